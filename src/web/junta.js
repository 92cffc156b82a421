// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pagina num so ficheiro (constroi_pagina.js) e o sitio
// (sitio/constroi_sitio.js) fazem do mesmo modo: as opcoes da linha de
// comandos; o esbuild junta os modulos de uma entrada num script e num CSS,
// minificados, e minifica o modulo do emscripten e o cedo.js; o primeiro
// ecra, do proprio programa; a Content-Security-Policy; e o modelo da
// pagina enche-se. Sem data nem caminhos no resultado: os mesmos bytes de
// qualquer pasta.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import {createRequire} from "node:module";
import {fileURLToPath} from "node:url";

const aqui = path.dirname(fileURLToPath(import.meta.url));
const esbuild_de = (node_modules) => createRequire(path.join(path.resolve(node_modules), "x.js"))("esbuild");

// {js, css}: o script e o CSS que saem da entrada.
export async function junta(entrada, node_modules) {
  const resultado = await esbuild_de(node_modules).build({
    entryPoints: [entrada],
    bundle: true,
    minify: true,
    format: "iife",
    target: ["es2020"],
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
  return {js: saida(".js"), css: saida(".css")};
}

// As opcoes --nome valor da linha de comandos; sem uma das obrigatorias,
// diz o uso e sai.
export function opcoes_da_linha(obrigatorias, uso) {
  const opcoes = {};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) opcoes[args[i].replace(/^--/, "")] = args[i + 1];
  if (obrigatorias.some((o) => !opcoes[o])) {
    console.error("uso: " + uso);
    process.exit(2);
  }
  return opcoes;
}

// Um script classico minificado, sem mudar os nomes que ele define (o
// modulo do emscripten define criaPolinomios).
export async function minifica(texto, node_modules) {
  return (await esbuild_de(node_modules).transform(texto, {
    minify: true, target: "es2020", legalComments: "none", charset: "ascii"})).code;
}

// O script que corre antes de todos os outros, dentro da pagina (cedo.js).
export const cedo = (node_modules) => minifica(fs.readFileSync(path.join(aqui, "cedo.js"), "utf8"), node_modules);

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

// Um texto como HTML, dentro de um elemento.
const em_html = (texto) => texto.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

// O hash de um script dentro da pagina, para a Content-Security-Policy.
export const hash = (script) => "'sha256-" + crypto.createHash("sha256").update(script, "utf8").digest("base64") + "'";

// A Content-Security-Policy das duas paginas: nada de fora, scripts so os
// dados (pelos hashes, ou 'self' no sitio) e o wasm. Os estilos podem ir
// nos atributos: as cores das curvas e as areas das teclas vao la.
// mais: outras directivas do sitio (o manifesto, os icones, o worker).
export function politica({scripts, mais = []}) {
  return [
    "default-src 'none'",
    "script-src " + scripts.join(" ") + " 'wasm-unsafe-eval'",
    ...mais,
    "style-src 'unsafe-inline'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
}

// Um "</script" dentro de um script acabaria o elemento antes do tempo.
export const dentro_de_script = (s) => s.replace(/<\/(script)/gi, "<\\/$1");

// O modelo da pagina com a versao, a Content-Security-Policy, o CSS, o
// primeiro ecra e os scripts (o HTML dos elementos). Um "</style" no CSS
// acabaria o elemento antes do tempo.
export function enche_modelo(modelo, {versao, csp, css, ecra, scripts}) {
  return modelo
    .replace("@VERSAO@", () => versao || "")
    .replace("@CSP@", () => csp)
    .replace("@CSS@", () => css.replace(/<\/(style)/gi, "<\\/$1"))
    .replace("@PRIMEIRO_ECRA@", () => em_html(ecra))
    .replace("@SCRIPTS@", () => scripts);
}
