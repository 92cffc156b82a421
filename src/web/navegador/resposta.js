// SPDX-License-Identifier: GPL-3.0-or-later
// O campo da resposta, logo a seguir a pergunta: o navegador edita nele o
// que sabe (letras, setas, Backspace, Delete, Home, End, composicoes e
// palavras dos teclados do sistema), a pagina faz as teclas do readline que
// ele nao tem (o historico, Ctrl-A/E/K/U/W/D) e o Enter, e as teclas da
// pagina escrevem nele. As respostas acabadas vao para a entrada
// (comum/entrada.js), onde o programa as le. Tab leva o foco, como em
// qualquer formulario.

import {Linha, guarda} from "../comum/editor.js";
import {comando_do_evento, passa_a_pausa} from "../comum/teclas.js";

// Onde uma tecla pode passar a pausa: o campo, o ecra, ou a pagina sem foco
// em nada; num botao ou no grafico as teclas sao deles.
const DA_PAUSA = (alvo) => !alvo || alvo === document.body || alvo.closest("#ecra");

export class Resposta {
  // pagina leva a classe com-sistema enquanto o teclado do sistema esta
  // pedido.
  constructor({campo, formulario, pagina, entrada}) {
    this.campo = campo;
    this.pagina = pagina;
    this.entrada = entrada;
    this.historico = [];  // as respostas dadas nesta pagina
    this.linha = new Linha(this.historico);
    this.ouve(formulario);
  }

  // Um comando do editor (comum/teclas.js) sobre o campo.
  comando(c) {
    const e = this.campo;
    if (c === "acaba") return this.acaba();
    if (c === "fim_ou_apaga" && e.value === "") return this.entrada.da(null);
    this.linha.poe(e.value, e.selectionStart ?? e.value.length);
    if (this.linha.aplica(c) === "igual") return;
    e.value = this.linha.texto;
    const k = this.linha.cursor_utf16;
    e.setSelectionRange(k, k);
  }

  // Escreve no sitio do cursor (por cima do que estiver seleccionado).
  escreve(texto) {
    const e = this.campo;
    const fim = e.selectionEnd ?? e.value.length;
    e.setRangeText(texto, e.selectionStart ?? fim, fim, "end");
  }

  // Enter: a resposta segue como esta, e o que se escrever depois ja e da
  // seguinte, mesmo que o programa ainda nao a tenha pedido.
  acaba() {
    const texto = this.campo.value;
    guarda(this.historico, texto);
    this.limpa();
    this.entrada.da(texto);
  }

  limpa() {
    this.campo.value = "";
    this.linha = new Linha(this.historico);
  }

  // Um bloco colado passa como num terminal: na pausa o primeiro caracter
  // passa-a; cada linha responde a uma pergunta, a ultima (se nao acabar na
  // mudanca de linha) fica no campo.
  cola(texto) {
    if (this.entrada.tecla()) texto = texto.slice(texto.codePointAt(0) > 0xffff ? 2 : 1);
    const partes = texto.replace(/\r\n?/g, "\n").split("\n");
    this.escreve(partes[0]);
    for (const p of partes.slice(1)) {
      this.acaba();
      this.escreve(p);
    }
  }

  // Uma tecla da pagina: {escreve: texto} ou {comando}.
  tecla(t) {
    if (this.entrada.tecla()) return;
    if (t.escreve) this.escreve(t.escreve);
    else this.comando(t.comando);
  }

  // Um toque no ecra: passa a pausa.
  toque() {
    this.entrada.tecla();
  }

  // Um KeyboardEvent (ou o que dele guardou o arranque): true se a pagina o
  // fez, e o navegador nao o deve fazer.
  trata(ev) {
    if (this.entrada.na_pausa) {
      if (!passa_a_pausa(ev)) return false;
      this.entrada.tecla();
      return true;
    }
    const c = comando_do_evento(ev);
    if (!c) return false;
    this.comando(c);
    return true;
  }

  // O que se fez antes de o script da pagina correr (cedo.js), pela ordem.
  repete(eventos) {
    for (const ev of eventos) {
      if (ev.toque) this.toque();
      else if (ev.colado !== undefined) this.cola(ev.colado);
      else if (ev.texto !== undefined) this.tecla({escreve: ev.texto});
      else if (!this.trata(ev) && ev.key.length === 1 && !ev.ctrlKey && !ev.metaKey) this.escreve(ev.key);
    }
  }

  foca() {
    this.campo.focus({preventScroll: true});
  }

  // O teclado do sistema so aparece quando pedido (num ecra de toque): ate
  // la o campo tem o foco com inputmode "none", para um teclado fisico (num
  // tablet) escrever nele sem que o do sistema tape o ecra.
  alterna_teclado(botao) {
    const e = this.campo;
    const ligar = e.inputMode === "none";
    e.inputMode = ligar ? "text" : "none";
    botao.setAttribute("aria-pressed", String(ligar));
    this.pagina.classList.toggle("com-sistema", ligar);
    e.blur();
    this.foca();
  }

  ouve(formulario) {
    const e = this.campo;
    document.addEventListener("keydown", (ev) => {
      if (ev.isComposing || ev.keyCode === 229 || ev.defaultPrevented) return;
      if (ev.target === e ? this.trata(ev) : DA_PAUSA(ev.target) && this.entrada.na_pausa && this.trata(ev))
        ev.preventDefault();
    });
    // Um Enter que chegue so como submissao do formulario (teclados do
    // sistema que nao mandam a tecla).
    formulario.addEventListener("submit", (ev) => {
      ev.preventDefault();
      if (!this.entrada.tecla()) this.acaba();
    });
    // Na pausa, o que um teclado do sistema escreve so a passa, e nao fica
    // escrito (como num terminal).
    e.addEventListener("beforeinput", (ev) => {
      if (!this.entrada.na_pausa) return;
      if (ev.cancelable) ev.preventDefault();
      this.entrada.tecla();
    });
    e.addEventListener("paste", (ev) => {
      const texto = ev.clipboardData && ev.clipboardData.getData("text/plain");
      if (!texto || (!this.entrada.na_pausa && !/[\r\n]/.test(texto))) return;
      ev.preventDefault();
      this.cola(texto);
    });
  }
}
