// SPDX-License-Identifier: GPL-3.0-or-later
// O vigia, antes dos outros scripts: um navegador antigo demais para o
// JavaScript da pagina (o de 2020: o Safari antes do 14, o Chrome antes do
// 80) nao corre o cedo.js, e o primeiro ecra ficava a espera de uma tecla
// que nada le. Escrito no JavaScript de 2009, que esses leem (a construcao
// minifica-o para ele): se o cedo.js nao correu, a pagina mostra o que diz
// sem JavaScript (os <noscript>: o aviso, e o campo e a barra escondidos).
document.addEventListener("DOMContentLoaded", function () {
  if (window.polinomios_cedo) return;
  var avisos = document.getElementsByTagName("noscript");
  for (var i = 0; i < avisos.length; i++) avisos[i].insertAdjacentHTML("afterend", avisos[i].textContent);
});
