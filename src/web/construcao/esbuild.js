// SPDX-License-Identifier: GPL-3.0-or-later
// O esbuild (npm, pinned): junta os modulos de uma entrada da pagina num
// script e num CSS, minificados, e minifica os scripts classicos (o modulo
// do emscripten, o cedo.js). Sem data nem caminhos no resultado: os mesmos
// bytes de qualquer pasta.
import fs from "node:fs";
import path from "node:path";
import {createRequire} from "node:module";
import {fileURLToPath} from "node:url";

const web = path.join(path.dirname(fileURLToPath(import.meta.url)), "..");
const esbuild_de = (node_modules) => createRequire(path.join(path.resolve(node_modules), "x.js"))("esbuild");

// {js, css, modulos}: o script e o CSS que saem da entrada (o CSS "" se
// ela nao tiver nenhum), e os modulos que deram algo ao script.
export async function junta(entrada, node_modules) {
  const resultado = await esbuild_de(node_modules).build({
    metafile: true,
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
  const js = Object.values(resultado.metafile.outputs).find((o) => o.entryPoint);
  const modulos = Object.entries(js.inputs).filter(([, i]) => i.bytesInOutput > 0).map(([m]) => m);
  return {js: saida(".js"), css: saida(".css"), modulos};
}

// Um modulo nos dois scripts (o cedo.js e o da pagina) seria duas copias
// dele, com dois estados: o do cedo.js passa ao da pagina pelo
// polinomios_cedo(). A construcao para se algum estiver nos dois.
export function confere_separados(cedo, pagina) {
  const nos_dois = cedo.modulos.filter((m) => pagina.modulos.includes(m));
  if (nos_dois.length > 0)
    throw new Error("modulos no cedo.js e no script da pagina ao mesmo tempo: " + nos_dois.join(", "));
}

// Um script classico minificado, sem mudar os nomes que ele define (o
// modulo do emscripten define criaPolinomios).
export async function minifica(texto, node_modules) {
  return (await esbuild_de(node_modules).transform(texto, {
    minify: true, target: "es2020", legalComments: "none", charset: "ascii"})).code;
}

// O script que corre antes de todos os outros, dentro da pagina (cedo.js),
// com os modulos que ele importa.
export const cedo = (node_modules) => junta(path.join(web, "cedo.js"), node_modules);

// O vigia (vigia.js), minificado para o JavaScript de 2009: o esbuild
// traduz o que sabe (as setas, ?.) e para no que nao sabe (const, class).
export async function vigia(node_modules) {
  return (await esbuild_de(node_modules).transform(fs.readFileSync(path.join(web, "vigia.js"), "utf8"), {
    minify: true, target: "es5", legalComments: "none", charset: "ascii"})).code;
}

// O inflador do ficheiro unico (inflador.js), que so corre onde falta o
// DecompressionStream, e o aviso de copyright do fflate, que e MIT, a ir
// com ele.
export async function inflador(node_modules) {
  const fflate = path.join(path.resolve(node_modules), "fflate");
  const versao = JSON.parse(fs.readFileSync(path.join(fflate, "package.json"), "utf8")).version;
  const aviso = fs.readFileSync(path.join(fflate, "LICENSE"), "utf8").match(/^Copyright .*$/m)[0];
  return "/* fflate " + versao + ": " + aviso + ", MIT License */\n" +
    'if(typeof DecompressionStream>"u"){' + (await junta(path.join(web, "inflador.js"), node_modules)).js + "}";
}
