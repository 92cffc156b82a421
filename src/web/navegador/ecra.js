// SPDX-License-Identifier: GPL-3.0-or-later
// O ecra do programa, como texto da pagina: tudo o que ele escreveu desde a
// ultima limpeza, com as tabulacoes e as molduras como estao, e o campo da
// resposta logo a seguir, na linha da pergunta. Limpar comeca um ecra novo
// e deita fora o anterior. O deslocamento e o da pagina. Antes de o
// programa escrever, mostra o que a vida da pagina diz (navegador/vistas.js:
// o banner, o menu feito na construcao, o ecra de uma sessao guardada).
// Quando o programa espera e o resultado do ecra ficou por cima do que se
// ve (num telemovel, o ecra de um sub-menu nao cabe), uma copia dele fica
// no alto, por cima da pergunta, ate a pessoa deslocar para o ver: o texto
// do ecra fica inteiro, e o menu e o resto a um deslocamento.

import {bloco_do_resultado} from "../comum/fixo.js";

export class Ecra {
  // caixa: o elemento que desloca; texto: onde vai o que o programa
  // escreve (o primeiro ecra ja vem na pagina, feito na construcao; o campo
  // da resposta fica logo a seguir).
  constructor({caixa, texto}) {
    this.caixa = caixa;
    this.texto = texto;
    this.no = texto.lastChild && texto.lastChild.nodeType === Node.TEXT_NODE ? texto.lastChild : null;
    // Quem deslocou para cima para reler fica onde esta quando a janela muda.
    this.no_fundo = true;
    // A copia do resultado, antes do texto, na mesma letra; um leitor de
    // ecra ja o ouviu.
    this.fixo = document.createElement("div");
    this.fixo.id = "fixo";
    this.fixo.hidden = true;
    this.fixo.setAttribute("aria-hidden", "true");
    this.fixo.appendChild(document.createElement("div"));
    texto.parentElement.before(this.fixo);
    this.a_espera = false;
    caixa.addEventListener("scroll", () => {
      this.no_fundo = caixa.scrollTop + caixa.clientHeight >= caixa.scrollHeight - 4;
      this.fixa();
    }, {passive: true});
  }

  // O programa espera (ou deixou de esperar): o resultado a vista.
  espera(sim) {
    this.a_espera = sim;
    this.fixa();
  }

  // A copia ve-se se o resultado comeca acima do que se ve.
  fixa() {
    const no = this.no;
    const b = this.a_espera && no && this.texto.firstChild === no ? bloco_do_resultado(no.data) : null;
    let mostra = false;
    if (b) {
      const r = document.createRange();
      r.setStart(no, b.inicio);
      r.setEnd(no, b.inicio + 1);
      mostra = r.getBoundingClientRect().top < this.caixa.getBoundingClientRect().top;
      if (mostra) this.fixo.firstChild.textContent = no.data.slice(b.inicio, b.fim);
    }
    this.fixo.hidden = !mostra;
  }

  // O texto do ecra, como o programa o escreveu.
  get conteudo() {
    return this.texto.textContent;
  }

  escreve(texto) {
    if (texto === "") return;
    if (this.no) {
      this.no.appendData(texto);
    } else {
      this.no = document.createTextNode(texto);
      this.texto.appendChild(this.no);
    }
  }

  limpa() {
    this.texto.textContent = "";
    this.no = null;
    this.fixo.hidden = true;
  }

  // Um ecra inteiro, de uma vez, no fundo.
  mostra(texto) {
    this.limpa();
    this.escreve(texto);
    this.mostra_pergunta();
  }

  // A mensagem da pagina no fim de uma execucao, numa linha so dela.
  mensagem(texto) {
    const c = this.conteudo;
    if (c !== "" && !c.endsWith("\n")) this.escreve("\n");
    const m = document.createElement("span");
    m.className = "mensagem";
    m.textContent = texto;
    this.texto.appendChild(m);
    this.no = null;
  }

  // O programa espera: a pergunta e o campo a vista, no fundo.
  mostra_pergunta() {
    this.caixa.scrollTop = this.caixa.scrollHeight;
    this.no_fundo = true;
  }

  // A janela mudou de tamanho (o teclado do sistema, rodar o telemovel).
  ajusta() {
    if (this.no_fundo) this.mostra_pergunta();
    this.fixa();
  }
}
