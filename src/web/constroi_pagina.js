// SPDX-License-Identifier: GPL-3.0-or-later
// Faz a pagina num so ficheiro: o esbuild junta os modulos da pagina e o
// xterm.js num script e num CSS, minificados; o modulo do emscripten vai
// num script antes dele. Uma Content-Security-Policy so deixa correr esses
// scripts (pelos seus hashes) e o wasm, e nao deixa ir buscar nada.
//
//   node constroi_pagina.js --modelo M --versao V --modulo polinomios_pagina.js \
//        --entrada pagina.js --node-modules N --saida S
import crypto from "node:crypto";
import fs from "node:fs";
import {enche_modelo, junta, minifica_modulo, opcoes_da_linha} from "./junta.js";

const opcoes = opcoes_da_linha(["modelo", "modulo", "entrada", "node-modules", "saida"],
  "node constroi_pagina.js --modelo M --versao V --modulo J --entrada E --node-modules N --saida S");
const pagina_js = await junta(opcoes.entrada, opcoes["node-modules"]);
const modulo = await minifica_modulo(fs.readFileSync(opcoes.modulo, "utf8"), opcoes["node-modules"]);

// Um "</script" dentro de um script acabaria o elemento antes do tempo.
const scripts = [modulo, pagina_js.js].map((s) => s.replace(/<\/(script)/gi, "<\\/$1"));
const hashes = scripts.map((s) => "'sha256-" + crypto.createHash("sha256").update(s, "utf8").digest("base64") + "'");
const csp = [
  "default-src 'none'",
  "script-src " + hashes.join(" ") + " 'wasm-unsafe-eval'",
  // o wasm vem dentro do script, num URL data: que o emscripten le com fetch
  "connect-src data:",
  // o xterm.js mede as letras e desenha com estilos que cria ele mesmo
  "style-src 'unsafe-inline'",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

fs.writeFileSync(opcoes.saida, enche_modelo(fs.readFileSync(opcoes.modelo, "utf8"), {
  versao: opcoes.versao, csp, css: pagina_js.css,
  scripts: scripts.map((s) => "<script>" + s + "</script>").join("\n"),
}));
