// SPDX-License-Identifier: GPL-3.0-or-later
// O campo da resposta, logo a seguir a pergunta, desde o primeiro instante
// da pagina (o cedo.js fa-lo antes de tudo o resto; o script da pagina usa
// o mesmo): o navegador edita nele o que sabe (letras, setas, Backspace,
// Delete, Home, End, seleccoes, composicoes e palavras dos teclados do
// sistema), a pagina faz as teclas do readline que ele nao tem (o
// historico, Ctrl-A/E/K/U/W/D), e a entrada (comum/entrada.js) diz o que
// passa a pausa, o que acaba uma resposta e o que o campo fica a ter. As
// teclas da pagina escrevem nele. Tab leva o foco, como em qualquer
// formulario.

import {Linha} from "../comum/editor.js";
import {LIMITES} from "../comum/limites.js";
import {comando_do_evento, passa_a_pausa} from "../comum/teclas.js";

// Onde uma tecla ou um toque pode passar a pausa: o campo, o ecra, ou a
// pagina sem foco em nada; num botao (tambem o do aviso de uma falha, no
// ecra) ou no grafico sao deles.
const DA_PAUSA = (alvo) => !alvo || alvo === document.body || (alvo.closest("#ecra") && !alvo.closest("button"));

export class Resposta {
  // caixa: o ecra, onde um toque passa a pausa; pagina leva a classe
  // com-sistema enquanto o teclado do sistema esta pedido.
  constructor({campo, formulario, caixa, pagina, entrada}) {
    this.campo = campo;
    this.pagina = pagina;
    this.entrada = entrada;
    this.linha = new Linha(entrada.historico);
    // O teclado do sistema: so aqui se sabe se esta pedido; o campo, a
    // pagina e a tecla Teclado (mostradores) mostram-no.
    this.grosso = false;      // o ponteiro e um dedo
    this.com_sistema = false;
    this.mostradores = [];
    this.ouve(formulario, caixa);
  }

  // Um comando do editor (comum/teclas.js) sobre o campo.
  comando(c) {
    const e = this.campo;
    if (c === "acaba") return this.acaba();
    if (c === "fim_ou_apaga") {
      if (this.entrada.fim_ou_apaga(e.value)) return;
      c = "apaga";
    }
    this.linha.poe(e.value, e.selectionStart ?? e.value.length);
    if (this.linha.aplica(c) === "igual") return;
    this.poe(this.linha.texto, this.linha.cursor_utf16);
  }

  poe(texto, cursor) {
    this.campo.value = texto;
    this.campo.setSelectionRange(cursor, cursor);
  }

  // Escreve no sitio do cursor (por cima do que estiver seleccionado), se
  // a resposta ainda leva o texto.
  escreve(texto) {
    const e = this.campo;
    const fim = e.selectionEnd ?? e.value.length;
    const inicio = e.selectionStart ?? fim;
    if (this.nao_cabe(inicio, fim, texto)) return;
    e.setRangeText(texto, inicio, fim, "end");
  }

  // O texto, escrito no lugar de inicio..fim, faz a resposta passar do
  // maximo: a pessoa ouve-o (o campo, pelo maxlength, ja nao o leva).
  nao_cabe(inicio, fim, texto) {
    if (this.campo.value.length - (fim - inicio) + texto.length <= LIMITES.resposta) return false;
    this.entrada.vida.recusa("resposta");
    return true;
  }

  // Enter: a resposta segue como esta, e o que se escrever depois ja e da
  // seguinte, mesmo que o programa ainda nao a tenha pedido.
  acaba() {
    this.campo.value = this.entrada.enter(this.campo.value);
    this.linha = new Linha(this.entrada.historico);
  }

  // Um bloco colado: true se a pagina o pos no campo (varias linhas, ou na
  // pausa), false se o campo o cola ele mesmo.
  cola(texto) {
    const e = this.campo;
    const r = this.entrada.cola(texto, {texto: e.value, inicio: e.selectionStart ?? e.value.length,
                                        fim: e.selectionEnd ?? e.value.length});
    if (!r) return false;
    this.poe(r.texto, r.cursor);
    this.linha = new Linha(this.entrada.historico);
    return true;
  }

  // O campo volta a vazio (o programa recomeca).
  limpa() {
    this.campo.value = "";
    this.novo_historico();
  }

  // O historico mudou (uma sessao reposta): as setas comecam do fim dele.
  novo_historico() {
    this.linha = new Linha(this.entrada.historico);
  }

  // Uma tecla da pagina: {escreve: texto} ou {comando}.
  tecla(t) {
    if (this.entrada.tecla()) return;
    if (t.escreve) this.escreve(t.escreve);
    else this.comando(t.comando);
  }

  // Um toque no ecra, ou um botao da pagina: passa a pausa.
  toque() {
    this.entrada.tecla();
  }

  // Um KeyboardEvent: true se a pagina o fez, e o navegador nao o deve
  // fazer.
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

  foca() {
    this.campo.focus({preventScroll: true});
  }

  // O teclado do sistema so aparece quando pedido (num ecra de toque): ate
  // la o campo tem o foco com inputmode "none", para um teclado fisico (num
  // tablet) escrever nele sem que o do sistema tape o ecra. Sem dedo nao ha
  // nada a pedir.
  teclado({grosso = this.grosso, ligado = this.com_sistema}) {
    this.grosso = grosso;
    this.com_sistema = grosso && ligado;
    const e = this.campo;
    if (grosso) e.inputMode = this.com_sistema ? "text" : "none";
    else e.removeAttribute("inputmode");
    this.pagina.classList.toggle("com-sistema", this.com_sistema);
    for (const b of this.mostradores) b.setAttribute("aria-pressed", String(this.com_sistema));
  }

  // A tecla Teclado: pede-o ou manda-o embora (o foco de novo no campo faz
  // o sistema reparar no inputmode novo).
  alterna_teclado() {
    this.teclado({ligado: !this.com_sistema});
    this.campo.blur();
    this.foca();
  }

  mostra_teclado_em(botao) {
    this.mostradores.push(botao);
    this.teclado({});
  }

  ouve(formulario, caixa) {
    const e = this.campo;
    document.addEventListener("keydown", (ev) => {
      if (ev.isComposing || ev.keyCode === 229 || ev.defaultPrevented) return;
      if (ev.target === e ? this.trata(ev) : DA_PAUSA(ev.target) && this.entrada.na_pausa && this.trata(ev))
        ev.preventDefault();
    });
    // Um Enter que chegue so como submissao do formulario (teclados do
    // sistema que nao mandam a tecla); nunca sai da pagina.
    formulario.addEventListener("submit", (ev) => {
      ev.preventDefault();
      this.acaba();
    });
    // Na pausa, o que um teclado do sistema escreve ou apaga so a passa, e
    // nao fica escrito (como num terminal). Depois, o campo faz ele mesmo.
    // Uma composicao nao se deixa cancelar: o que ela escreveu sai quando
    // acaba.
    let desfaz_composicao = false;
    e.addEventListener("beforeinput", (ev) => {
      if (!this.entrada.na_pausa) {
        if (ev.inputType === "insertText" && ev.data) this.nao_cabe(e.selectionStart, e.selectionEnd, ev.data);
        return;
      }
      if (ev.cancelable) ev.preventDefault();
      else desfaz_composicao = ev.isComposing || /Composition/.test(ev.inputType);
      this.entrada.tecla();
    });
    e.addEventListener("compositionend", () => {
      if (desfaz_composicao) this.limpa();
      desfaz_composicao = false;
    });
    e.addEventListener("paste", (ev) => {
      const texto = ev.clipboardData && ev.clipboardData.getData("text/plain");
      if (texto && this.cola(texto)) ev.preventDefault();
    });
    // Um toque ou um clique no ecra passa a pausa logo que o dedo ou o botao
    // desce (o menu aparece sem esperar pelo fim do toque), e leva o foco ao
    // campo, a menos que a pessoa esteja a seleccionar texto.
    caixa.addEventListener("pointerdown", (ev) => {
      if (DA_PAUSA(ev.target)) this.toque();
    });
    caixa.addEventListener("click", (ev) => {
      const s = window.getSelection();
      if (DA_PAUSA(ev.target) && (!s || s.isCollapsed)) this.foca();
    });
  }
}
