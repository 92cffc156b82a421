// SPDX-License-Identifier: GPL-3.0-or-later
// O ecra da pagina como o DOM o tem: o texto e o campo da resposta, as
// linhas como se veem, as colunas que cabem e as linhas que o navegador
// partiu. Uma pagina so precisa de avalia(f, ...args), que corre f nela
// (navegadores.js da-o em todos os motores).
"use strict";

// A mensagem da pagina no fim de uma execucao.
const FIM = "O programa terminou";

// O texto do ecra, como o programa o escreveu, e o que esta no campo da
// resposta.
const tela = (page) => page.avalia(() => ({texto: document.getElementById("texto").textContent,
                                           campo: document.getElementById("resposta").value}));

// Quantas colunas cabem numa linha do ecra, na letra que ele tem agora.
const colunas = (page) => page.avalia(() => {
  const tela = document.getElementById("tela");
  const sonda = document.createElement("span");
  // fora da linha e sem partir: a largura e a dos 100 caracteres
  sonda.style.cssText = "position: absolute; visibility: hidden; white-space: pre";
  sonda.textContent = "0".repeat(100);
  document.getElementById("texto").appendChild(sonda);  // na letra do texto
  const largura = sonda.getBoundingClientRect().width / 100;
  sonda.remove();
  const estilo = getComputedStyle(tela);
  return Math.floor((tela.clientWidth - parseFloat(estilo.paddingLeft) - parseFloat(estilo.paddingRight)) / largura);
});

// As linhas do ecra de ate 51 colunas (as dos menus e do banner, com as
// tabulacoes de 8) que o navegador partiu em mais de uma linha, como se
// veem: nenhuma, num ecra certo.
const partidas = (page) => page.avalia(() => {
  const no = document.getElementById("texto").firstChild;
  if (!no || no.nodeType !== Node.TEXT_NODE) return [];
  const texto = no.data;
  const largura = (l) => Array.from(l).reduce((c, ch) => (ch === "\t" ? c + 8 - (c % 8) : c + 1), 0);
  const ruins = [];
  let inicio = 0;
  for (const linha of texto.split("\n")) {
    if (linha.trim() !== "" && largura(linha) <= 51) {
      const r = document.createRange();
      r.setStart(no, inicio);
      r.setEnd(no, inicio + linha.length);
      // (o WebKit da tambem um rectangulo vazio no fim da linha de cima)
      const topos = new Set(Array.from(r.getClientRects()).filter((c) => c.width > 0).map((c) => Math.round(c.top)));
      if (topos.size > 1) ruins.push(linha);
    }
    inicio += linha.length + 1;
  }
  return ruins;
});

// As linhas do ecra como se veem (as tabulacoes de 8 em brancos), com a
// resposta a ser escrita na linha da pergunta, sem os brancos do fim.
async function ecra(page) {
  const {texto, campo} = await tela(page);
  return linhas_no_terminal(texto + campo);
}

// As linhas de um texto como se veem: tabulacoes ate a paragem seguinte de
// 8 colunas, sem os brancos do fim nem as linhas vazias do fim.
function linhas_no_terminal(texto) {
  const linhas = texto.split("\n").map((linha) => {
    let s = "";
    for (const c of linha) s += c === "\t" ? " ".repeat(8 - (s.length % 8)) : c;
    return s.trimEnd();
  });
  while (linhas.length > 0 && linhas[linhas.length - 1] === "") linhas.pop();
  return linhas;
}

module.exports = {FIM, tela, colunas, partidas, ecra, linhas_no_terminal};
