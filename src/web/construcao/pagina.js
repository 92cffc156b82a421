// SPDX-License-Identifier: GPL-3.0-or-later
// Faz a pagina num so ficheiro: o primeiro ecra ja no HTML; o cedo.js, o
// modulo do emscripten e os modulos da pagina (juntos pelo esbuild) em
// scripts dentro dela; o wasm comprimido (gzip) em base64 num bloco de
// dados, que o cedo.js comeca a compilar: menos de metade do que seria o
// wasm em base64 a ler e a descodificar num telefone. O navegador
// descomprime-o; onde nao sabe, com o DecompressionStream que o script
// antes do cedo.js lhe da (inflador.js).
// A Content-Security-Policy so deixa correr esses scripts (pelos seus
// hashes) e o wasm, e nao deixa ir buscar nada.
//
//   node construcao/pagina.js --modelo M --versao V --modulo sitio-modulo/polinomios.js \
//        --programa-node polinomios.js --entrada pagina.js --node-modules N --saida S
import fs from "node:fs";
import zlib from "node:zlib";
import {cedo, confere_separados, inflador, junta, minifica, vigia} from "./esbuild.js";
import {dentro_de_script, enche_modelo, resumo_do_programa} from "./modelo.js";
import {opcoes_da_linha} from "./opcoes.js";
import {hash, politica} from "./politica.js";
import {primeiros_ecras} from "./primeiro_ecra.js";

const opcoes = opcoes_da_linha(["modelo", "modulo", "programa-node", "entrada", "node-modules", "saida"],
  "node construcao/pagina.js --modelo M --versao V --modulo J --programa-node P --entrada E " +
  "--node-modules N --saida S");
const node_modules = opcoes["node-modules"];
const pagina = await junta(opcoes.entrada, node_modules);
const primeiro = await cedo(node_modules);
confere_separados(primeiro, pagina);
const modulo = await minifica(fs.readFileSync(opcoes.modulo, "utf8"), node_modules);
const wasm_cru = fs.readFileSync(opcoes.modulo.replace(/\.js$/, ".wasm"));
const wasm = zlib.gzipSync(wasm_cru, {level: 9}).toString("base64");

const scripts = [await vigia(node_modules), await inflador(node_modules), primeiro.js, modulo, pagina.js]
  .map(dentro_de_script);
fs.writeFileSync(opcoes.saida, enche_modelo(fs.readFileSync(opcoes.modelo, "utf8"), {
  versao: opcoes.versao,
  csp: politica({scripts: scripts.map(hash)}),
  programa: resumo_do_programa(wasm_cru),
  css: pagina.css,
  ecras: await primeiros_ecras(opcoes["programa-node"]),
  // O vigia primeiro; o bloco do wasm e o inflador antes do cedo.js, que os
  // usa.
  scripts: [
    "<script>" + scripts[0] + "</script>",
    '<script type="application/octet-stream" id="wasm">' + wasm + "</script>",
    ...scripts.slice(1).map((s) => "<script>" + s + "</script>"),
  ].join("\n"),
}));
