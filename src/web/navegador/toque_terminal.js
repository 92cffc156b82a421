// SPDX-License-Identifier: GPL-3.0-or-later
// O terminal num ecra de toque: um toque passa a pausa e o fim de uma
// execucao, sem dar o foco ao xterm.js (que abriria o teclado do sistema);
// arrastar o dedo desloca-o pelas linhas que ja sairam do ecra (o xterm.js
// so o faz com a roda do rato).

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

  // Com eventos de toque, e nao de ponteiro: um touch-action: none no
  // terminal, que os de ponteiro pediriam, faz o Chromium perder o toque
  // seguinte numa tecla.
  let dedo = null;  // a altura onde o dedo estava, e o que falta de uma linha
  area.addEventListener("touchstart", (e) => {
    dedo = e.touches.length === 1 ? {y: e.touches[0].clientY, resto: 0} : null;
  }, {passive: true});
  area.addEventListener("touchmove", (e) => {
    if (!dedo || e.touches.length !== 1) return;
    const y = e.touches[0].clientY;
    const altura_linha = area.querySelector(".xterm-rows").getBoundingClientRect().height / term.rows;
    dedo.resto += dedo.y - y;
    dedo.y = y;
    const linhas = Math.trunc(dedo.resto / altura_linha);
    if (linhas !== 0) {
      term.scrollLines(linhas);
      dedo.resto -= linhas * altura_linha;
    }
    e.preventDefault();
  }, {passive: false});
  area.addEventListener("touchend", () => { dedo = null; });
}
