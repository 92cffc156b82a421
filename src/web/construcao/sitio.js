// SPDX-License-Identifier: GPL-3.0-or-later
// Faz o sitio numa pasta: a pagina (index.html) com o primeiro ecra no
// HTML e os scripts e o wasm em ficheiros a parte (menos o cedo.js, que vai
// dentro), o manifesto, os icones feitos do icone.svg e, no fim, o service
// worker que guarda todos eles (versao.js). Todos os enderecos sao
// relativos: o sitio funciona debaixo de qualquer caminho.
//
//   node construcao/sitio.js --modelo pagina.html.in --versao V --modulo sitio-modulo/polinomios.js \
//        --programa-node polinomios.js --entrada entrada.js --node-modules N \
//        --rsvg-convert R --saida PASTA
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {cedo, confere_separados, junta, minifica, vigia} from "./esbuild.js";
import {dentro_de_script, enche_modelo, resumo_do_programa} from "./modelo.js";
import {opcoes_da_linha} from "./opcoes.js";
import {hash, politica} from "./politica.js";
import {primeiros_ecras} from "./primeiro_ecra.js";
import {escreve_trabalhador} from "./versao.js";
import {em_paleta} from "./png.js";

const sitio = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "sitio");
const opcoes = opcoes_da_linha(["modelo", "modulo", "programa-node", "entrada", "node-modules", "rsvg-convert",
                                "saida"],
  "node construcao/sitio.js --modelo M --versao V --modulo J --programa-node P --entrada E " +
  "--node-modules N --rsvg-convert R --saida PASTA");
const node_modules = opcoes["node-modules"];
const saida = opcoes.saida;

// A cor de fundo da pagina: a do ecra de arranque e da barra do sistema.
const FUNDO = "#000000";
// A do icone (icone.svg): a volta do desenho, no icone que a mascara corta.
const FUNDO_ICONE = "#102027";

// Uma pasta nova: nada de uma construcao anterior fica no sitio (nem, por
// isso, na lista do service worker).
fs.rmSync(saida, {recursive: true, force: true});
fs.mkdirSync(saida, {recursive: true});
const escreve = (nome, conteudo) => fs.writeFileSync(path.join(saida, nome), conteudo);

// ---- Os icones ----
// lado: o do PNG; desenho: o lado do icone.svg dentro dele, centrado, com a
// cor do icone a volta (o iPhone e as mascaras do Android cortam os cantos).
function icone(nome, lado, desenho = lado) {
  const margem = String((lado - desenho) / 2);
  execFileSync(opcoes["rsvg-convert"], [
    "-w", String(desenho), "-h", String(desenho), "--page-width", String(lado), "--page-height", String(lado),
    "--left", margem, "--top", margem, "-b", FUNDO_ICONE, "-o", path.join(saida, nome), path.join(sitio, "icone.svg")]);
  em_paleta(path.join(saida, nome));
}
icone("icone-192.png", 192);
icone("icone-512.png", 512);
// Na mascara o desenho fica no circulo de 80% do lado que nunca se corta.
icone("icone-mascara-512.png", 512, 410);
icone("apple-touch-icon.png", 180, 160);

// ---- O manifesto ----
const manifesto = {
  name: "Polin\u00f3mios: calculadora de polin\u00f3mios",
  short_name: "Polin\u00f3mios",
  description: "Valor, derivada, primitiva, soma, produto e ra\u00edzes de polin\u00f3mios, sem rede.",
  lang: "pt",
  dir: "ltr",
  id: "./",
  start_url: "./",
  scope: "./",
  display: "standalone",
  background_color: FUNDO,
  theme_color: FUNDO,
  icons: [
    {src: "icone-192.png", sizes: "192x192", type: "image/png", purpose: "any"},
    {src: "icone-512.png", sizes: "512x512", type: "image/png", purpose: "any"},
    {src: "icone-mascara-512.png", sizes: "512x512", type: "image/png", purpose: "maskable"},
  ],
};
escreve("manifest.webmanifest", JSON.stringify(manifesto) + "\n");

// ---- Os scripts e o wasm ----
// O modulo do emscripten acha o wasm pelo seu proprio endereco: os dois vao
// lado a lado, com os nomes que o script espera.
// Os scripts vem pelo fetch e correm com o seu texto na pagina
// (navegador/arranque.js): a politica deixa-os pelos hashes, como os do
// ficheiro unico.
const wasm = opcoes.modulo.replace(/\.js$/, ".wasm");
const modulo = await minifica(fs.readFileSync(opcoes.modulo, "utf8"), node_modules);
escreve("polinomios.js", modulo);
escreve(path.basename(wasm), fs.readFileSync(wasm));
const pagina = await junta(opcoes.entrada, node_modules);
escreve("pagina.js", pagina.js);

// ---- A pagina ----
// Tao estrita como a do ficheiro unico: scripts pelos hashes, wasm,
// manifesto e service worker so do proprio sitio, nada mais de fora.
const primeiro = await cedo(node_modules);
confere_separados(primeiro, pagina);
const cedo_js = dentro_de_script(primeiro.js);
const vigia_js = dentro_de_script(await vigia(node_modules));
const csp = politica({
  scripts: [hash(vigia_js), hash(cedo_js), hash(modulo), hash(pagina.js)],
  mais: [
    "connect-src 'self'",  // o wasm e os scripts, pelo fetch
    "worker-src 'self'",
    "manifest-src 'self'",
  ],
  // os icones do manifesto e do iPhone: o navegador carrega-os com as
  // regras da pagina, e sem eles o sitio nao se instala
  imagens: ["'self'"],
});
const cabeca = [
  '<link rel="manifest" href="manifest.webmanifest">',
  '<meta name="theme-color" content="' + FUNDO + '">',
  '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
  // sem ele o navegador pede /favicon.ico, fora do sitio
  '<link rel="icon" type="image/png" sizes="192x192" href="icone-192.png">',
  '<meta name="apple-mobile-web-app-title" content="' + "Polin&oacute;mios" + '">',
  // Os scripts pedem-se ja, e correm depois de o primeiro ecra se pintar:
  // poe-nos o cedo.js (navegador/arranque.js), pela ordem.
  '<link rel="preload" href="polinomios.js" as="fetch" crossorigin data-script>',
  '<link rel="preload" href="pagina.js" as="fetch" crossorigin data-script>',
].join("\n");
const modelo = fs.readFileSync(opcoes.modelo, "utf8");
if (!modelo.includes("</head>")) throw new Error(opcoes.modelo + " sem </head>");
escreve("index.html", enche_modelo(modelo.replace("</head>", () => cabeca + "\n</head>"), {
  versao: opcoes.versao, csp, programa: resumo_do_programa(fs.readFileSync(wasm)), css: pagina.css, ecras: await primeiros_ecras(opcoes["programa-node"]),
  scripts: "<script>" + vigia_js + "</script>\n<script>" + cedo_js + "</script>",
}));

// ---- Por fim, o service worker, com todos os outros ja escritos ----
escreve_trabalhador(saida);
