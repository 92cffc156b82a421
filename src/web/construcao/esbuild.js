// SPDX-License-Identifier: GPL-3.0-or-later
// O esbuild (npm, pinned): junta os modulos de uma entrada da pagina num
// script e num CSS, minificados, e minifica os scripts classicos (o modulo
// do emscripten, o cedo.js). Sem data nem caminhos no resultado: os mesmos
// bytes de qualquer pasta.
import path from "node:path";
import {createRequire} from "node:module";
import {fileURLToPath} from "node:url";

const web = path.join(path.dirname(fileURLToPath(import.meta.url)), "..");
const esbuild_de = (node_modules) => createRequire(path.join(path.resolve(node_modules), "x.js"))("esbuild");

// {js, css}: o script e o CSS que saem da entrada (o CSS "" se ela nao
// tiver nenhum).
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
    if (f.length > 1) throw new Error("o esbuild deu " + f.length + " ficheiros " + ext);
    return f.length === 1 ? f[0].text : "";
  };
  return {js: saida(".js"), css: saida(".css")};
}

// Um script classico minificado, sem mudar os nomes que ele define (o
// modulo do emscripten define criaPolinomios).
export async function minifica(texto, node_modules) {
  return (await esbuild_de(node_modules).transform(texto, {
    minify: true, target: "es2020", legalComments: "none", charset: "ascii"})).code;
}

// O script que corre antes de todos os outros, dentro da pagina (cedo.js),
// com os modulos que ele importa.
export const cedo = async (node_modules) => (await junta(path.join(web, "cedo.js"), node_modules)).js;
