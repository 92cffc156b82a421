// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina ocupa a janela visivel, que o teclado do sistema encolhe: o
// campo da resposta fica sempre por cima dele. O Chromium ja encolhe a
// pagina (interactive-widget no viewport); o Safari so a janela visivel.

import {por_animacao} from "./agenda.js";

// pagina: o elemento de posicao fixa que tem tudo; depois(): a seguir a
// cada mudanca.
export function ocupa_a_janela_visivel(pagina, depois = () => {}) {
  function ocupa() {
    const vv = window.visualViewport;
    // Com a pagina aproximada (escala diferente de 1) fica a janela toda.
    if (vv && Math.abs(vv.scale - 1) < 0.01) {
      pagina.style.top = vv.offsetTop + "px";
      pagina.style.height = vv.height + "px";
    } else {
      pagina.style.top = "0";
      pagina.style.height = window.innerHeight + "px";
    }
    depois();
  }
  const pede = por_animacao(ocupa);
  window.addEventListener("resize", pede);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", pede);
    window.visualViewport.addEventListener("scroll", pede);
  }
  ocupa();
}
