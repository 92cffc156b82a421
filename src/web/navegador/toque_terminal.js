// SPDX-License-Identifier: GPL-3.0-or-later
// O terminal num ecra de toque: um toque passa a pausa e o fim de uma
// execucao, sem dar o foco ao xterm.js (que abriria o teclado do sistema);
// arrastar o dedo desloca-o pelas linhas que ja sairam do ecra (o xterm.js
// so o faz com a roda do rato).

import {segue_gestos} from "./gestos.js";

// grosso: o MediaQueryList do ponteiro grosso; foca(): da o foco a linha
// do teclado do sistema.
export function toque_no_terminal({area, term, grosso, toque, foca}) {
  area.addEventListener("mousedown", (e) => {
    if (!grosso.matches) return;
    e.preventDefault();
    e.stopPropagation();
  }, true);
  area.addEventListener("click", () => {
    toque();
    if (grosso.matches) foca();
  });
  term.textarea.addEventListener("focus", () => {
    if (grosso.matches) foca();
  });

  let resto = 0;  // o que falta de uma linha
  segue_gestos(area, {
    aceita: (e) => e.pointerType === "touch",
    move(dx, dy) {
      const altura_linha = area.querySelector(".xterm-rows").getBoundingClientRect().height / term.rows;
      resto -= dy;
      const linhas = Math.trunc(resto / altura_linha);
      if (linhas !== 0) {
        term.scrollLines(linhas);
        resto -= linhas * altura_linha;
      }
    },
  });
}
