// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina no Chromium sem ecra: o tamanho do ficheiro, o tempo desde o
// inicio da navegacao ate o banner estar no ecra, e o tempo de cada tecla
// ate ao seu eco no ecra (do keydown ao DOM do xterm.js mudar). Medianas;
// nao e um teste. Cada medida faz-se com o processador tal como esta e
// abrandado 4 vezes pelo Chromium (um telefone mediano); POLINOMIOS_CPU da
// outras taxas, separadas por virgulas.
//
//   node bench/pagina.js build-web/polinomios.html [vezes]
"use strict";
const fs = require("node:fs");
const zlib = require("node:zlib");
const {pathToFileURL} = require("node:url");

const {abre_cromio} = require("../tests/web/cromio.js");

const pagina = process.argv[2];
const vezes = Number(process.argv[3] || 15);
const taxas = (process.env.POLINOMIOS_CPU || "1,4").split(",").map(Number);
const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const fmt = (v) => v.toFixed(1);

// Corre na pagina antes dos scripts dela: regista quando o banner aparece e
// o tempo de cada tecla ate o DOM das linhas mudar.
function observa() {
  window.__bench = {banner: null, ecos: [], dom: null};
  document.addEventListener("DOMContentLoaded", () => { window.__bench.dom = performance.now(); });
  let tecla = null;
  addEventListener("keydown", (e) => { tecla = e.timeStamp; }, true);
  const vigia = new MutationObserver(() => {
    const linhas = document.querySelector(".xterm-rows");
    if (window.__bench.banner === null && linhas && linhas.textContent.includes("Prima qualquer tecla"))
      window.__bench.banner = performance.now();
    if (tecla !== null) {
      window.__bench.ecos.push(performance.now() - tecla);
      tecla = null;
    }
  });
  document.addEventListener("DOMContentLoaded", () =>
    vigia.observe(document.body, {childList: true, subtree: true, characterData: true}));
}

// vezes paginas novas, cada uma com o processador abrandado `taxa` vezes
// (Emulation.setCPUThrottlingRate, antes da navegacao).
async function mede(browser, taxa) {
  const arranques = [];
  const ecos = [];
  for (let i = 0; i < vezes; i++) {
    const page = await browser.newPage();
    await page.setViewport({width: 1000, height: 1000});
    page.on("pageerror", (e) => console.error("pageerror", e.message));
    page.on("error", (e) => console.error("error", e.message));
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: taxa});
    await page.evaluateOnNewDocument(observa);
    await page.goto(pathToFileURL(pagina).href);
    await page.waitForFunction(() => window.__bench.banner !== null, {polling: 10});
    arranques.push(await page.evaluate(() => window.__bench.banner));
    if (process.env.DOM) console.log(await page.evaluate(() => JSON.stringify(window.__bench)));
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.polinomios.leituras >= 1, {polling: 10});
    await page.evaluate(() => { window.__bench.ecos = []; });
    for (let k = 0; k < 20; k++) {
      await page.keyboard.press(String(k % 10));
      await new Promise((r) => setTimeout(r, 40 * taxa));
    }
    ecos.push(...await page.evaluate(() => window.__bench.ecos));
    await page.close();
  }
  return {arranques, ecos};
}

(async () => {
  const bytes = fs.readFileSync(pagina);
  console.log("pagina: " + bytes.length + " bytes, " + zlib.gzipSync(bytes, {level: 9}).length + " com gzip -9");
  const browser = await abre_cromio();
  for (const taxa of taxas) {
    const {arranques, ecos} = await mede(browser, taxa);
    const p90 = [...ecos].sort((a, b) => a - b)[Math.floor(ecos.length * 0.9)];
    console.log("processador " + (taxa === 1 ? "tal como esta" : "abrandado " + taxa + " vezes") + ":");
    console.log("  do inicio da navegacao ao banner: mediana " + fmt(mediana(arranques)) + " ms, " +
                "min " + fmt(Math.min(...arranques)) + ", max " + fmt(Math.max(...arranques)) +
                " (" + vezes + " paginas)");
    console.log("  da tecla ao eco: mediana " + fmt(mediana(ecos)) + " ms, p90 " + fmt(p90) + ", max " +
                fmt(Math.max(...ecos)) + " (" + ecos.length + " teclas)");
  }
  await browser.close();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
