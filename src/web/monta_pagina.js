// SPDX-License-Identifier: GPL-3.0-or-later
// Faz a pagina num so ficheiro: o modelo com o CSS e os scripts dentro, e
// uma Content-Security-Policy que so deixa correr esses scripts (pelos seus
// hashes) e o wasm, e nao deixa ir buscar nada.
//
//   node monta_pagina.js --modelo M --versao V --css C... --js J... --saida S
//
// Um --js que acaba em .mjs e um modulo ES (o xterm.js tem essa construcao,
// mais pequena que a UMD) e passa a script classico: os nomes que exporta
// ficam globais, como os da UMD.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const vm = require("vm");

const opcoes = {css: [], js: []};
const args = process.argv.slice(2);
for (let i = 0; i + 1 < args.length; i += 2) {
  const nome = args[i].replace(/^--/, "");
  if (Array.isArray(opcoes[nome])) opcoes[nome].push(args[i + 1]);
  else opcoes[nome] = args[i + 1];
}
if (!opcoes.modelo || !opcoes.saida || opcoes.js.length === 0) {
  console.error("uso: node monta_pagina.js --modelo M --versao V --css C... --js J... --saida S");
  process.exit(2);
}

const le = (f) => fs.readFileSync(f, "utf8");

// O modulo tem de acabar num so `export{a as B,c as D};` (e o comentario do
// source map) e nao ter mais import nem export: o vm compila o resultado
// como script classico e recusa-o se algum ficou. Outra forma para o build.
function em_script_classico(f) {
  const texto = le(f).replace(/\n\/\/# sourceMappingURL=\S+\s*$/, "\n");
  const fim = /\bexport\s*\{([^{}]*)\}\s*;?\s*$/.exec(texto);
  const nomes = fim && fim[1].split(",").map((e) => /^\s*([\w$]+)(?:\s+as\s+([\w$]+))?\s*$/.exec(e));
  if (!nomes || nomes.some((n) => !n)) {
    console.error(f + ": o modulo nao acaba num export{...} simples; a conversao nao serve");
    process.exit(1);
  }
  // Numa funcao, as variaveis do modulo nao colidem com as de outro script.
  const script = "(function () {\n\"use strict\";\n" + texto.slice(0, fim.index) + "\n" +
      nomes.map((n) => "globalThis." + (n[2] || n[1]) + " = " + n[1] + ";\n").join("") + "})();\n";
  try {
    new vm.Script(script, {filename: f});
  } catch (e) {
    console.error(f + ": nao passa a script classico: " + e.message);
    process.exit(1);
  }
  return script;
}

// Um "</script" dentro de um script acabaria o elemento antes do tempo.
const scripts = opcoes.js.map((f) => (f.endsWith(".mjs") ? em_script_classico(f) : le(f))
  .replace(/<\/(script)/gi, "<\\/$1"));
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

const pagina = le(opcoes.modelo)
  .replace("@VERSAO@", () => opcoes.versao || "")
  .replace("@CSP@", () => csp)
  .replace("@CSS@", () => opcoes.css.map(le).join("\n"))
  .replace("@SCRIPTS@", () => scripts.map((s) => "<script>" + s + "</script>").join("\n"));
fs.writeFileSync(opcoes.saida, pagina);
