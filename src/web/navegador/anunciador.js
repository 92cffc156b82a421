// SPDX-License-Identifier: GPL-3.0-or-later
// O que um leitor de ecra ouve do programa: numa regiao viva da pagina
// (educada e atomica, sem nome que se diga antes), as palavras de cada ecra
// (comum/anuncio.js), de uma vez, quando o programa espera pela pessoa. Um
// so elemento com um so texto, trocado por anuncio: linha a linha, o Orca
// no Firefox so diria a ultima das mudancas que esperam juntas, e no
// Chromium diria cada linha, fora de ordem.
//
// A pergunta do ecra e tambem a descricao do campo da resposta: quem volta
// a ele ouve-a. So muda quando o campo nao tem o foco (senao, quando o
// perde): o Orca diz a descricao nova do campo com o foco, e cada pergunta
// ouvia-se duas vezes, a ajuda do campo com ela. O primeiro ecra (o
// banner) diz-se assim, pela descricao do campo que tem o foco quando a
// pagina abre, nao pela regiao viva, que um leitor ainda a tomar conta da
// pagina nova pode nao ouvir. O que ja se
// ouviu de outra maneira (o banner, o menu feito na construcao) fica em
// data-dito na regiao, e nao se diz outra vez.

import {anuncio} from "../comum/anuncio.js";

export class Anunciador {
  // campo: o que a pergunta descreve.
  constructor({regiao, pergunta, campo}) {
    this.regiao = regiao;
    this.pergunta = pergunta;
    this.campo = campo;
    this.texto = "";  // o que o programa escreveu desde o ultimo anuncio
    this.pergunta_nova = null;  // a espera de o campo perder o foco
    this.antes = "";  // o que se diz antes do ecra seguinte (a sessao retomada)
    campo.addEventListener("blur", () => this.poe_pergunta());
  }

  poe_pergunta() {
    if (this.pergunta_nova === null) return;
    this.pergunta.textContent = this.pergunta_nova;
    this.pergunta_nova = null;
  }

  junta(texto) {
    this.texto += texto;
  }

  // O programa espera pela pessoa: diz o que escreveu desde a ultima
  // resposta (e mais, se o houver).
  diz(mais = "") {
    const linhas = anuncio(this.texto + mais);
    this.texto = "";
    if (this.antes) linhas.unshift(this.antes);
    this.antes = "";
    if (linhas.length === 0) return;
    const texto = linhas.join("\n");
    const dito = this.regiao.dataset.dito;
    delete this.regiao.dataset.dito;
    if (texto !== dito) this.fala(texto);  // senao a descricao do campo fica a que ja era
  }

  // Diz um texto ja em palavras (um ecra, o menu feito na construcao, uma
  // falha ao arrancar): a regiao viva troca-o, e a sua ultima linha e a
  // pergunta do campo (logo, ou quando ele perder o foco). ja_ouvido: o
  // programa vai escrever o mesmo ecra, e nao se diz outra vez.
  fala(texto, {ja_ouvido = false} = {}) {
    this.pergunta_nova = texto.split("\n").pop();
    if (document.activeElement !== this.campo) this.poe_pergunta();
    this.avisa(texto);
    if (ja_ouvido) this.regiao.dataset.dito = texto;
  }

  // Um aviso da pagina (a ligacao copiada, o ficheiro guardado): nao e
  // uma pergunta, e o campo continua descrito pela que era.
  avisa(texto) {
    const novo = document.createElement("p");
    novo.textContent = texto;
    this.regiao.replaceChildren(novo);
  }

  // A resposta ja estava dada (um bloco colado, uma tecla antes da pausa):
  // esse ecra ja passou.
  esquece() {
    this.texto = "";
  }

  // Ao abrir, o que o campo diz antes do banner (com o foco, ouve-se com
  // ele): uma sessao que vai voltar, uma ligacao que nao tinha uma.
  antes_do_banner(texto, {em_vez = false} = {}) {
    this.pergunta.textContent = texto + (em_vez ? "" : "\n" + this.pergunta.textContent);
  }
}
