// SPDX-License-Identifier: GPL-3.0-or-later
// O que os benchmarks da pagina e do sitio medem do mesmo modo: uma pagina
// nova ate o banner estar no ecra, e as medianas.
"use strict";

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const fmt = (v) => v.toFixed(1);
const resumo = (v) => "mediana " + fmt(mediana(v)) + " ms, min " + fmt(Math.min(...v)) +
                      ", max " + fmt(Math.max(...v)) + " (" + v.length + " paginas)";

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
  vigia.observe(document, {childList: true, subtree: true, characterData: true});
}

// Uma pagina nova de `onde` (um navegador ou um contexto do puppeteer), com
// o processador abrandado `taxa` vezes (Emulation.setCPUThrottlingRate,
// antes da navegacao; so no Chromium), aberta em url: {page, banner}, o
// instante do banner desde o inicio da navegacao.
async function ate_ao_banner(onde, url, taxa) {
  const page = await onde.newPage();
  await page.setViewport({width: 1000, height: 1000});
  page.on("pageerror", (e) => console.error("pageerror", e.message));
  page.on("error", (e) => console.error("error", e.message));
  if (taxa !== 1) await (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", {rate: taxa});
  await page.evaluateOnNewDocument(observa);
  await page.goto(url);
  await page.waitForFunction(() => window.__bench.banner !== null, {polling: 10, timeout: 60000});
  return {page, banner: await page.evaluate(() => window.__bench.banner)};
}

module.exports = {mediana, fmt, resumo, ate_ao_banner};
