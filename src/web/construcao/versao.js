// SPDX-License-Identifier: GPL-3.0-or-later
// O service worker de uma pasta do sitio, escrito depois de todos os outros
// ficheiros: a versao e o hash dos nomes e dos bytes de todos eles, e a
// lista de ficheiros a guardar e exactamente a dos que la estao. Serve ao
// construcao/sitio.js e aos testes (que fazem uma versao B de um sitio).
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";

export const TRABALHADOR = "trabalhador.js";

// Os ficheiros do sitio sem o service worker, pela ordem dos bytes dos nomes.
export function ficheiros(pasta) {
  return fs.readdirSync(pasta).filter((f) => f !== TRABALHADOR).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

export function versao(pasta) {
  const hash = crypto.createHash("sha256");
  for (const f of ficheiros(pasta)) {
    const bytes = fs.readFileSync(path.join(pasta, f));
    hash.update(f + "\0" + bytes.length + "\0");
    hash.update(bytes);
  }
  return hash.digest("hex").slice(0, 16);
}

// Escreve pasta/trabalhador.js; devolve a versao.
export function escreve_trabalhador(pasta) {
  const v = versao(pasta);
  const codigo = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "sitio", TRABALHADOR), "utf8");
  const marca = "/* global VERSAO, FICHEIROS */\n";
  if (!codigo.includes(marca)) throw new Error(TRABALHADOR + " sem a linha " + marca);
  const valores = "const VERSAO = " + JSON.stringify(v) + ";\n" +
                  "const FICHEIROS = " + JSON.stringify(ficheiros(pasta)) + ";\n";
  // Sem as linhas de comentario: o sitio vai a um telefone com os bytes
  // contados (como os outros scripts, minificados pelo esbuild).
  const sem_comentarios = codigo.replace(marca, () => valores).replace(/^[ \t]*\/\/.*\n/gm, "");
  fs.writeFileSync(path.join(pasta, TRABALHADOR), sem_comentarios);
  return v;
}
