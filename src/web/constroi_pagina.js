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
import path from "node:path";
import {createRequire} from "node:module";

const opcoes = {};
const args = process.argv.slice(2);
for (let i = 0; i + 1 < args.length; i += 2) opcoes[args[i].replace(/^--/, "")] = args[i + 1];
for (const o of ["modelo", "modulo", "entrada", "node-modules", "saida"]) {
  if (!opcoes[o]) {
    console.error("uso: node constroi_pagina.js --modelo M --versao V --modulo J --entrada E --node-modules N --saida S");
    process.exit(2);
  }
}
const node_modules = path.resolve(opcoes["node-modules"]);
const esbuild = createRequire(path.join(node_modules, "x.js"))("esbuild");

// Sem data nem caminhos no resultado: os mesmos bytes de qualquer pasta.
const resultado = await esbuild.build({
  entryPoints: [opcoes.entrada],
  bundle: true,
  minify: true,
  format: "iife",
  target: ["es2020"],
  nodePaths: [node_modules],
  outdir: "pagina",
  write: false,
  legalComments: "none",
  charset: "ascii",
  logLevel: "warning",
});
const saida = (ext) => {
  const f = resultado.outputFiles.filter((o) => o.path.endsWith(ext));
  if (f.length !== 1) throw new Error("o esbuild deu " + f.length + " ficheiros " + ext);
  return f[0].text;
};

// O modulo do emscripten e um script classico que define criaPolinomios:
// minifica-se sem mudar esse nome.
const modulo = (await esbuild.transform(fs.readFileSync(opcoes.modulo, "utf8"), {
  minify: true, target: "es2020", legalComments: "none", charset: "ascii"})).code;

// Um "</script" dentro de um script acabaria o elemento antes do tempo; o
// mesmo com "</style" no CSS.
const scripts = [modulo, saida(".js")].map((s) => s.replace(/<\/(script)/gi, "<\\/$1"));
const css = saida(".css").replace(/<\/(style)/gi, "<\\/$1");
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

const pagina = fs.readFileSync(opcoes.modelo, "utf8")
  .replace("@VERSAO@", () => opcoes.versao || "")
  .replace("@CSP@", () => csp)
  .replace("@CSS@", () => css)
  .replace("@SCRIPTS@", () => scripts.map((s) => "<script>" + s + "</script>").join("\n"));
fs.writeFileSync(opcoes.saida, pagina);
