// SPDX-License-Identifier: GPL-3.0-or-later
// O que um leitor de ecra ouve do programa: numa regiao viva da pagina
// (role="log", educada), as palavras de cada ecra (comum/anuncio.js), uma
// vez, quando o programa espera pela pessoa. A do xterm.js fica calada: diria
// tudo outra vez, as molduras simbolo a simbolo, e em ingles.

import {palavras} from "../comum/anuncio.js";

// Os anuncios que ficam na regiao, para quem a quiser reler.
const GUARDADOS = 8;

export class Anunciador {
  constructor(regiao) {
    this.regiao = regiao;
    this.texto = "";  // o que o programa escreveu desde o ultimo anuncio
    this.utf8 = new TextDecoder();
  }

  // O que chega ao terminal, em UTF-8 (consola_web.cpp converte os textos
  // ISO-8859-1 do programa); um caracter pode vir partido entre escritas.
  junta(bytes) {
    this.texto += this.utf8.decode(bytes, {stream: true});
  }

  // O programa espera pela pessoa: diz o que escreveu desde a ultima
  // resposta (e mais, se o houver).
  diz(mais = "") {
    const linhas = palavras(this.texto + mais).split("\n").filter(Boolean);
    this.texto = "";
    if (linhas.length === 0) return;
    const anuncio = document.createElement("div");
    for (const l of linhas) {
      const p = document.createElement("p");
      p.textContent = l;
      anuncio.appendChild(p);
    }
    this.regiao.appendChild(anuncio);
    while (this.regiao.childElementCount > GUARDADOS) this.regiao.firstElementChild.remove();
  }

  // A resposta ja estava dada (um bloco colado): esse ecra ja passou.
  esquece() {
    this.texto = "";
  }
}
