// SPDX-License-Identifier: GPL-3.0-or-later
// O que um leitor de ecra ouve do programa: numa regiao viva da pagina
// (educada e atomica, sem nome que se diga antes), as palavras de cada ecra
// (comum/anuncio.js), de uma vez, quando o programa espera pela pessoa. Um
// so elemento trocado por anuncio: linha a linha, um leitor de ecra que
// junta as mudancas a espera so diria a ultima.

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
    const novo = document.createElement("div");
    for (const l of linhas) {
      const p = document.createElement("p");
      p.textContent = l;
      novo.appendChild(p);
    }
    this.regiao.replaceChildren(novo);
  }

  // A resposta ja estava dada (um bloco colado): esse ecra ja passou.
  esquece() {
    this.texto = "";
  }
}
