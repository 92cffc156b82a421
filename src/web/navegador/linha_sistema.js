// SPDX-License-Identifier: GPL-3.0-or-later
// A linha da pagina onde escreve o teclado do sistema (#entrada), nunca a
// area de texto do xterm.js. O editor segue o valor da linha, que o
// navegador mantem ele mesmo com tudo o que um teclado do sistema faz
// (teclas 229, composicoes, palavras sugeridas). So o Enter e as teclas que
// a linha nao tem (historico, Ctrl-...) passam como teclas.

import {parte, sequencia_do_evento} from "../comum/teclas.js";
import {TOQUE} from "./fila.js";

export class LinhaDoSistema {
  // pagina leva a classe com-sistema enquanto o teclado do sistema esta
  // pedido.
  constructor({entrada, formulario, pagina, fila}) {
    this.entrada = entrada;
    this.pagina = pagina;
    this.fila = fila;
    this.ultimo = {texto: "", cursor: 0};  // o ultimo estado enviado ao editor
    this.compondo = false;  // a meio de uma composicao a linha e do teclado
    this.ouve(formulario);
  }

  envia_estado() {
    const e = this.entrada;
    const agora = {texto: e.value, cursor: e.selectionStart ?? e.value.length};
    if (agora.texto === this.ultimo.texto && agora.cursor === this.ultimo.cursor) return;
    this.ultimo = agora;
    this.fila.poe(agora);
  }

  limpa() {
    this.entrada.value = "";
    this.ultimo = {texto: "", cursor: 0};
  }

  // Enter: a linha segue como esta, e o que se escrever depois ja e da
  // resposta seguinte, mesmo que o programa ainda nao a tenha pedido.
  enter() {
    this.envia_estado();
    this.fila.poe("\r");
    this.limpa();
  }

  // Uma tecla que a linha nao faz ela mesma (as da calculadora, o
  // historico, Ctrl-...): o editor ve primeiro o que a linha tem agora.
  tecla(t) {
    if (t === "\r") {
      this.enter();
    } else {
      this.envia_estado();
      this.fila.poe(t);
    }
  }

  // O editor mudou a linha por outro caminho: a linha da pagina fica igual,
  // a menos que o utilizador tenha escrito nela entretanto.
  segue(caracteres, cursor) {
    const e = this.entrada;
    if (this.compondo || e.value !== this.ultimo.texto) return;
    const texto = caracteres.join("");
    const unidades = caracteres.slice(0, cursor).join("").length;
    if (e.value !== texto) e.value = texto;
    if (document.activeElement === e) e.setSelectionRange(unidades, unidades);
    this.ultimo = {texto, cursor: unidades};
  }

  foca() {
    this.entrada.focus({preventScroll: true});
  }

  // O teclado do sistema so aparece quando pedido: ate la a linha tem o foco
  // com inputmode "none", para um teclado fisico (num tablet) escrever
  // nela, sem que o do sistema tape o ecra.
  alterna_teclado(botao) {
    const e = this.entrada;
    const ligar = e.inputMode === "none";
    e.inputMode = ligar ? "text" : "none";
    botao.setAttribute("aria-pressed", String(ligar));
    this.pagina.classList.toggle("com-sistema", ligar);
    e.blur();
    this.foca();
  }

  ouve(formulario) {
    const e = this.entrada;
    // Escape e depois Tab sai da linha, como no terminal.
    let escape = false;
    e.addEventListener("keydown", (ev) => {
      if (ev.isComposing || ev.keyCode === 229) return;
      const sai = escape && ev.key === "Tab";
      if (ev.key !== "Shift") escape = ev.key === "Escape";
      if (sai) return;
      const t = sequencia_do_evento(ev);
      if (t === null) return;
      ev.preventDefault();
      this.tecla(t);
    });
    // Um Enter que chegue so como submissao do formulario.
    formulario.addEventListener("submit", (ev) => {
      ev.preventDefault();
      this.enter();
    });
    e.addEventListener("input", () => this.envia_estado());
    e.addEventListener("compositionstart", () => { this.compondo = true; });
    e.addEventListener("compositionend", () => {
      this.compondo = false;
      this.envia_estado();
    });
    document.addEventListener("selectionchange", () => {
      if (document.activeElement === e) this.envia_estado();
    });
    // Um bloco colado passa como no terminal: cada linha responde a uma
    // pergunta (a linha da pagina perderia as mudancas de linha).
    e.addEventListener("paste", (ev) => {
      const texto = ev.clipboardData && ev.clipboardData.getData("text/plain");
      if (!texto) return;
      ev.preventDefault();
      this.envia_estado();
      this.fila.poe(...parte(texto.replace(/\r\n?/g, "\n")));
    });
    // Uma tecla qualquer na linha tambem passa a pausa, e (como no terminal)
    // nao fica escrita.
    e.addEventListener("beforeinput", (ev) => {
      if (!this.fila.espera_qualquer) return;
      if (ev.cancelable) ev.preventDefault();
      this.fila.poe(TOQUE);
    });
  }
}
