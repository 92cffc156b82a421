// SPDX-License-Identifier: GPL-3.0-or-later
// Os dois primeiros ecras das paginas, do proprio programa: o banner com a
// pausa, que vem no HTML, e o menu principal, que a pagina mostra logo que
// a pausa passa, antes de o programa ter arrancado (cedo.js); e o que um
// leitor de ecra diz de cada um (comum/anuncio.js).
import path from "node:path";
import {createRequire} from "node:module";
import {anuncio} from "../comum/anuncio.js";

// Corre-se o modulo para o node (o mesmo programa) com uma consola de
// terminal que guarda o que ele escreve: ate a pausa do arranque, o banner;
// a pausa passa logo, e do ecra limpo a primeira leitura, o menu.
export function primeiros_ecras(modulo_node) {
  const cria = createRequire(import.meta.url)(path.resolve(modulo_node));
  const utf8 = new TextDecoder();
  let texto = "";
  let banner = null;
  const falha = (o) => () => { throw new Error("o programa " + o + " antes do menu principal"); };
  const dito = (t) => anuncio(t).join("\n");
  return new Promise((feito, erro) => {
    const consola = {
      terminal: true,
      escreve: (bytes) => { texto += utf8.decode(bytes, {stream: true}); return true; },
      le: () => {
        if (banner === null) falha("leu")();
        feito({banner, anuncio_banner: dito(banner), menu: texto, anuncio_menu: dito(texto)});
        return new Promise(() => {});
      },
      limpa: () => {
        if (banner === null) falha("limpou o ecra")();
        texto = "";
      },
      espera_tecla: async () => {
        if (banner !== null) falha("esperou outra vez por uma tecla")();
        banner = texto;
      },
    };
    cria({consola, print: falha("escreveu por print"), printErr: (t) => erro(new Error(t))})
      .then((m) => m.ccall("main", "number", ["number", "number"], [0, 0], {async: true}))
      .then(() => erro(new Error("o programa acabou antes do menu principal")), erro);
  });
}
