// SPDX-License-Identifier: GPL-3.0-or-later
// O DecompressionStream("gzip") do ficheiro unico para os navegadores que
// nao o tem (o Firefox antes do 113, o Safari antes do 16.4), com o gunzip
// do fflate (npm, pinned): o arranque (navegador/arranque.js, descomprime)
// usa-o como ao do navegador. Escreve-se o bloco inteiro e descomprime-se
// ao fechar; um gzip estragado e um erro na leitura. A construcao so o
// deixa correr onde falta.
import {gunzipSync} from "fflate";

window.DecompressionStream = class {
  constructor() {
    const partes = [];
    let saida;
    this.readable = new ReadableStream({start: (c) => { saida = c; }});
    this.writable = new WritableStream({
      write: (p) => { partes.push(p); },
      close: () => {
        const todo = new Uint8Array(partes.reduce((n, p) => n + p.length, 0));
        partes.reduce((n, p) => (todo.set(p, n), n + p.length), 0);
        try {
          saida.enqueue(gunzipSync(todo));
          saida.close();
        } catch (e) {
          saida.error(e);
        }
      },
    });
  }
};
