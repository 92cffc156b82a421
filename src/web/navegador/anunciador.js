// SPDX-License-Identifier: GPL-3.0-or-later
// O que um leitor de ecra ouve do programa: numa regiao viva da pagina
// (educada e atomica, sem nome que se diga antes), as palavras de cada ecra
// (comum/anuncio.js), de uma vez, quando o programa espera pela pessoa. Um
// so elemento com um so texto, trocado por anuncio: linha a linha, o Orca
// no Firefox so diria a ultima das mudancas que esperam juntas, e no
// Chromium diria cada linha, fora de ordem.

import {anuncio} from "../comum/anuncio.js";

export class Anunciador {
  constructor(regiao) {
    this.regiao = regiao;
    this.texto = "";  // o que o programa escreveu desde o ultimo anuncio
  }

  junta(texto) {
    this.texto += texto;
  }

  // O programa espera pela pessoa: diz o que escreveu desde a ultima
  // resposta (e mais, se o houver).
  diz(mais = "") {
    const linhas = anuncio(this.texto + mais);
    this.texto = "";
    if (linhas.length === 0) return;
    const novo = document.createElement("p");
    novo.textContent = linhas.join("\n");
    this.regiao.replaceChildren(novo);
  }

  // A resposta ja estava dada (um bloco colado): esse ecra ja passou.
  esquece() {
    this.texto = "";
  }
}
