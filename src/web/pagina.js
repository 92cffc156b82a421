// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina: um terminal xterm.js para o modulo da calculadora. As teclas
// entram, os bytes saem; as respostas editam-se na linha antes do Enter,
// como com o readline num terminal. Ao lado (ou por cima, num ecra
// estreito) o grafico do que o sub-menu tem. Num ecra de toque ha teclas da
// calculadora por baixo do terminal, e o teclado do sistema escreve numa
// linha da propria pagina, que o editor segue.
//
// Cada parte esta no seu ficheiro: comum/ corre em qualquer lado (e testa-se
// no node), navegador/ precisa do DOM. Aqui so se ligam umas as outras.

import "@xterm/xterm/css/xterm.css";
import "./pagina.css";
import {parte} from "./comum/teclas.js";
import {Anunciador} from "./navegador/anunciador.js";
import {Fila} from "./navegador/fila.js";
import {Grafico} from "./navegador/grafico.js";
import {editor_no_terminal} from "./navegador/linha_terminal.js";
import {LinhaDoSistema} from "./navegador/linha_sistema.js";
import {Programa} from "./navegador/programa.js";
import {abre_terminal} from "./navegador/terminal.js";
import {teclas_da_pagina} from "./navegador/teclas_da_pagina.js";
import {toque_no_terminal} from "./navegador/toque_terminal.js";

const programa = new Programa();  // antes do terminal: o wasm compila entretanto
const el = (id) => document.getElementById(id);
const pagina = el("pagina");
const area = el("terminal");

const terminal = abre_terminal(pagina, area, (colunas) => { programa.estado.colunas = colunas; });
const {term} = terminal;
const fila = new Fila(() => term.scrollToBottom());  // quem escreve ve a pergunta
term.onData((dados) => fila.poe(...parte(dados)));
const toque = () => fila.toque();

const sistema = new LinhaDoSistema({entrada: el("entrada"), formulario: el("formulario"), pagina, fila});
const edita_linha = editor_no_terminal({term, escreve: terminal.escreve, fila,
                                       segue: (linha, cursor) => sistema.segue(linha, cursor)});
const grafico = new Grafico(el("grafico"));

// Num ecra de toque: as teclas da pagina, e os toques no terminal.
const grosso = window.matchMedia("(pointer: coarse)");
toque_no_terminal({area, term, grosso, toque, foca: () => sistema.foca()});
const teclas = teclas_da_pagina({
  painel: el("teclas"), mostra: el("mostra-teclas"), pagina, tecla: (t) => sistema.tecla(t), toque,
  accoes: {
    teclado: (b) => sistema.alterna_teclado(b),
    grafico: () => grafico.alterna(),
  },
});

// Num ecra estreito o grafico mostra-se pela tecla f(x) ou, sem as teclas
// da pagina, pelo botao Grafico; os dois dizem se esta aberto, feche-o quem
// o fechar.
const mostra_grafico = el("mostra-grafico");
mostra_grafico.addEventListener("mousedown", (e) => e.preventDefault());  // o foco fica onde esta
mostra_grafico.addEventListener("click", () => grafico.alterna());
grafico.ao_alternar.push((aberto) => {
  mostra_grafico.setAttribute("aria-expanded", String(aberto));
  teclas.botao_do_grafico.setAttribute("aria-pressed", String(aberto));
});

function segue_o_ponteiro() {
  teclas.mostra_painel(grosso.matches);
  if (grosso.matches) {
    term.textarea.setAttribute("inputmode", "none");
    sistema.foca();
  } else {
    term.textarea.removeAttribute("inputmode");
    el("mostra-teclas").hidden = true;
    term.focus();
  }
}
grosso.addEventListener("change", segue_o_ponteiro);
segue_o_ponteiro();
terminal.ajusta();

// Para quem quiser saber (os testes).
window.polinomios = programa.estado;
window.grafico = grafico;

programa.liga({terminal, fila, edita_linha, grafico, anunciador: new Anunciador(el("anuncios")),
               ao_recomecar: () => sistema.limpa()});
programa.executa();
