// SPDX-License-Identifier: GPL-3.0-or-later
// O terminal: o xterm.js com a letra que lhe da as colunas dos menus, do
// tamanho da janela visivel (que o teclado do sistema encolhe).

import {Terminal} from "@xterm/xterm";
import {FitAddon} from "@xterm/addon-fit";
import {por_animacao, segue_tamanho} from "./agenda.js";

// Os menus e o banner tem ate 51 colunas (com as tabulacoes de 8): a letra
// encolhe ate caberem, mas nao abaixo de LETRA_MINIMA.
const COLUNAS = 51;
const LETRA = 15;
const LETRA_MINIMA = 9;

// Tab numa resposta e um branco, como num terminal; Escape e depois Tab (ou
// Shift+Tab) deixa o navegador levar o foco para fora, como no CodeMirror.
// A descricao da entrada (#ajuda-terminal) di-lo.
function sai_com_escape_e_tab(term) {
  let escape = false;
  term.attachCustomKeyEventHandler((e) => {
    if (e.type !== "keydown") return true;
    if (e.key === "Escape") {
      escape = true;
      return false;
    }
    const sai = escape && e.key === "Tab";
    if (e.key !== "Shift") escape = false;
    return !sai;
  });
  term.textarea.setAttribute("aria-describedby", "ajuda-terminal");
}

// pagina: o elemento que ocupa a janela visivel; area: onde fica o terminal.
// ao_ajustar(colunas) depois de cada ajuste.
export function abre_terminal(pagina, area, ao_ajustar) {
  // O nome da entrada do terminal, em portugues; a regiao viva do xterm.js
  // nao fala (pagina.css), a pagina tem a sua (anunciador.js).
  Terminal.strings.promptLabel = "Resposta ao programa";
  Terminal.strings.tooMuchOutput = "";
  const term = new Terminal({
    convertEol: true,  // o programa muda de linha so com \n
    screenReaderMode: true,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Roboto Mono", "Droid Sans Mono", "Courier New", monospace',
    fontSize: LETRA,
  });
  const ajuste = new FitAddon();
  term.loadAddon(ajuste);
  term.open(area);
  sai_com_escape_e_tab(term);

  // Com a pagina aproximada (escala diferente de 1) fica a janela toda.
  function ocupa_o_visivel() {
    const vv = window.visualViewport;
    if (vv && Math.abs(vv.scale - 1) < 0.01) {
      pagina.style.top = vv.offsetTop + "px";
      pagina.style.height = vv.height + "px";
    } else {
      pagina.style.top = "0";
      pagina.style.height = window.innerHeight + "px";
    }
  }

  // A maior letra ate LETRA com que o terminal tem COLUNAS colunas.
  function escolhe_letra() {
    let letra = LETRA;
    term.options.fontSize = letra;
    for (;;) {
      const d = ajuste.proposeDimensions();
      if (!d || d.cols >= COLUNAS || letra <= LETRA_MINIMA) break;
      const estimada = Math.floor(letra * d.cols / COLUNAS * 2) / 2;
      letra = Math.max(LETRA_MINIMA, Math.min(letra - 0.5, estimada));
      term.options.fontSize = letra;
    }
  }

  function ajusta() {
    ocupa_o_visivel();
    const no_fim = term.buffer.active.viewportY === term.buffer.active.baseY;
    escolhe_letra();
    ajuste.fit();
    if (no_fim) term.scrollToBottom();
    ao_ajustar(term.cols);
  }
  const pede_ajuste = por_animacao(ajusta);
  window.addEventListener("resize", pede_ajuste);
  segue_tamanho(area, pede_ajuste);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", pede_ajuste);
    window.visualViewport.addEventListener("scroll", pede_ajuste);
  }

  return {
    term,
    ajusta,
    // Escreve e espera que o xterm.js o tenha posto no ecra.
    escreve: (texto) => new Promise((feito) => term.write(texto, feito)),
  };
}
