// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pagina num so ficheiro e o sitio fazem do mesmo modo: as opcoes
// da linha de comandos; o esbuild junta os modulos de uma entrada e o
// xterm.js num script e num CSS, minificados, e minifica o modulo do
// emscripten; e o modelo da pagina enche-se. Sem data nem caminhos no
// resultado: os mesmos bytes de qualquer pasta.
import path from "node:path";
import {createRequire} from "node:module";

const esbuild_de = (node_modules) => createRequire(path.join(path.resolve(node_modules), "x.js"))("esbuild");

// {js, css}: o script e o CSS que saem da entrada.
export async function junta(entrada, node_modules) {
  const resultado = await esbuild_de(node_modules).build({
    entryPoints: [entrada],
    bundle: true,
    minify: true,
    format: "iife",
    target: ["es2020"],
    nodePaths: [path.resolve(node_modules)],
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

// O modelo da pagina com a versao, a Content-Security-Policy, o CSS e os
// scripts (o HTML dos elementos). Um "</style" no CSS acabaria o elemento
// antes do tempo.
export function enche_modelo(modelo, {versao, csp, css, scripts}) {
  return modelo
    .replace("@VERSAO@", () => versao || "")
    .replace("@CSP@", () => csp)
    .replace("@CSS@", () => css.replace(/<\/(style)/gi, "<\\/$1"))
    .replace("@SCRIPTS@", () => scripts);
}

// O modulo do emscripten e um script classico que define criaPolinomios:
// minifica-se sem mudar esse nome.
export async function minifica_modulo(texto, node_modules) {
  return (await esbuild_de(node_modules).transform(texto, {
    minify: true, target: "es2020", legalComments: "none", charset: "ascii"})).code;
}
