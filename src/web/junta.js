// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pagina num so ficheiro e o sitio fazem do mesmo modo: o esbuild
// junta os modulos de uma entrada e o xterm.js num script e num CSS,
// minificados, e minifica o modulo do emscripten. Sem data nem caminhos no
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

// O modulo do emscripten e um script classico que define criaPolinomios:
// minifica-se sem mudar esse nome.
export async function minifica_modulo(texto, node_modules) {
  return (await esbuild_de(node_modules).transform(texto, {
    minify: true, target: "es2020", legalComments: "none", charset: "ascii"})).code;
}
