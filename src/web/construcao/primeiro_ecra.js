// SPDX-License-Identifier: GPL-3.0-or-later
// O primeiro ecra das paginas (o banner e a pausa), do proprio programa.
import path from "node:path";
import {createRequire} from "node:module";

// O primeiro ecra da pagina, tal como o programa o escreve ate a pausa do
// arranque: corre-se o modulo para o node (o mesmo programa) com uma
// consola de terminal que so guarda o que ele escreve.
export function primeiro_ecra(modulo_node) {
  const cria = createRequire(import.meta.url)(path.resolve(modulo_node));
  const utf8 = new TextDecoder();
  let texto = "";
  const falha = (o) => () => { throw new Error("o programa " + o + " antes da pausa do arranque"); };
  return new Promise((feito, erro) => {
    const consola = {
      terminal: true,
      escreve: (bytes) => { texto += utf8.decode(bytes, {stream: true}); return true; },
      le: falha("leu"),
      limpa: falha("limpou o ecra"),
      espera_tecla: () => { feito(texto); return new Promise(() => {}); },
    };
    cria({consola, print: falha("escreveu por print"), printErr: (t) => erro(new Error(t))})
      .then((m) => m.ccall("main", "number", ["number", "number"], [0, 0], {async: true}))
      .then(() => erro(new Error("o programa acabou antes da pausa do arranque")), erro);
  });
}
