// SPDX-License-Identifier: GPL-3.0-or-later
// O sitio (build-web/site/) servido em 127.0.0.1 debaixo de /polinomios/,
// no Chromium sem ecra, com o processador abrandado 4 vezes (um telefone
// mediano; POLINOMIOS_CPU da outras taxas, separadas por virgulas): o tempo
// do inicio da navegacao ate o banner estar no ecra, na primeira visita
// (um perfil sem nada guardado, tudo da rede) e nas seguintes (da cache do
// service worker, com o codigo ja compilado guardado pelo navegador).
// Medianas; nao e um teste.
//
//   node bench/sitio.js build-web/site [vezes]
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const {abre_cromio} = require("../tests/web/cromio.js");
const {Servidor} = require("../tests/web/servidor.js");
const {resumo, ate_ao_banner} = require("./arranque.js");

const sitio = process.argv[2];
const vezes = Number(process.argv[3] || 15);
const taxas = (process.env.POLINOMIOS_CPU || "4").split(",").map(Number);

// Uma pagina nova no contexto, abrandada, ate ao banner: o seu tempo, e se
// veio do service worker.
async function arranque(contexto, url, taxa) {
  const {page, banner, ida} = await ate_ao_banner(contexto, url, taxa);
  await ida;
  const do_trabalhador = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  await page.close();
  return {t: banner, do_trabalhador};
}

(async () => {
  const ficheiros = fs.readdirSync(sitio).sort();
  let bytes = 0;
  let gzip = 0;
  for (const f of ficheiros) {
    const b = fs.readFileSync(path.join(sitio, f));
    bytes += b.length;
    gzip += zlib.gzipSync(b, {level: 9}).length;
  }
  console.log("sitio: " + ficheiros.length + " ficheiros, " + bytes + " bytes, " + gzip + " com gzip -9 (cada um)");
  const servidor = await new Servidor().abre(path.resolve(sitio));
  const browser = await abre_cromio();
  try {
    for (const taxa of taxas) {
      const primeiras = [];
      for (let i = 0; i < vezes; i++) {
        const contexto = await browser.createBrowserContext();
        primeiras.push((await arranque(contexto, servidor.url, taxa)).t);
        await contexto.close();
      }
      // Duas visitas antes de medir: a primeira instala o service worker,
      // a segunda (ja por ele) deixa o navegador guardar o wasm compilado.
      const contexto = await browser.createBrowserContext();
      await arranque(contexto, servidor.url, 1);
      await arranque(contexto, servidor.url, 1);
      await new Promise((r) => setTimeout(r, 2000));
      const seguintes = [];
      for (let i = 0; i < vezes; i++) {
        const {t, do_trabalhador} = await arranque(contexto, servidor.url, taxa);
        if (!do_trabalhador) throw new Error("uma visita seguinte sem o service worker");
        seguintes.push(t);
      }
      await contexto.close();
      console.log("chromium, sitio, processador " + (taxa === 1 ? "tal como esta" : "abrandado " + taxa + " vezes") + ":");
      console.log("  primeira visita, do inicio da navegacao ao banner: " + resumo(primeiras));
      console.log("  visitas seguintes (service worker): " + resumo(seguintes));
    }
  } finally {
    await browser.close();
    await servidor.fecha();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
