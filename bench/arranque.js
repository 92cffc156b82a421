// SPDX-License-Identifier: GPL-3.0-or-later
// O que os benchmarks da pagina e do sitio medem do mesmo modo: uma pagina
// nova ate o banner estar no ecra, e as medianas.
"use strict";

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const fmt = (v) => v.toFixed(1);
const resumo = (v) => "mediana " + fmt(mediana(v)) + " ms, min " + fmt(Math.min(...v)) +
                      ", max " + fmt(Math.max(...v)) + " (" + v.length + " paginas)";

// Corre na pagina antes dos scripts dela: regista quando o banner e o menu
// principal ficam no ecra (o quadro em que se pintam), quando uma sessao
// guardada acaba de voltar (o seu ultimo ecra, com a nota), o instante do
// primeiro toque, e o tempo de cada tecla ate ao seu eco (o quadro depois
// de o campo ou o DOM do ecra mudar).
// Serve a pagina de agora e as de antes, que tinham o xterm.js
// (.xterm-rows).
function observa() {
  const b = window.__bench = {banner: null, menu: null, toque: null, ecos: [], dom: null, ecra: null, reposta: null};
  addEventListener("pointerdown", (e) => { if (b.toque === null) b.toque = e.timeStamp; }, true);
  document.addEventListener("DOMContentLoaded", () => { b.dom = performance.now(); });
  const texto = () => {
    const e = document.getElementById("texto") || document.querySelector(".xterm-rows");
    return e ? e.textContent : "";
  };
  const no_quadro = (nome) => requestAnimationFrame(() => { if (b[nome] === null) b[nome] = performance.now(); });
  let tecla = null;
  const eco = () => {
    if (tecla === null) return;
    const t = tecla;
    tecla = null;
    requestAnimationFrame(() => b.ecos.push(performance.now() - t));
  };
  addEventListener("keydown", (e) => { tecla = e.timeStamp; }, true);
  addEventListener("input", eco, true);
  const vigia = new MutationObserver(() => {
    const t = texto();
    if (b.banner === null && t.includes("Prima qualquer tecla")) no_quadro("banner");
    // Uma sessao guardada: o seu ultimo ecra no lugar do banner.
    const e = document.getElementById("texto");
    if (b.ecra === null && e && e.dataset.ecra === "reposto") no_quadro("ecra");
    if (b.menu === null && t.includes("MENU PRINCIPAL")) no_quadro("menu");
    const nota = document.getElementById("nota");
    if (b.reposta === null && nota && nota.textContent === "Sess\u00e3o retomada.") no_quadro("reposta");
    if (document.querySelector(".xterm-rows")) eco();
  });
  vigia.observe(document, {childList: true, subtree: true, characterData: true});
}

// Um telefone mediano: 390x844, de toque.
const TELEMOVEL = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};

// Uma pagina nova de `onde` (um navegador ou um contexto do puppeteer), com
// o processador abrandado `taxa` vezes (Emulation.setCPUThrottlingRate,
// antes da navegacao; so no Chromium), aberta em url: {page, banner, ida},
// o instante do banner desde o inicio da navegacao e a navegacao, que pode
// ainda nao ter acabado (o banner ve-se antes). janela: o que setViewport
// recebe.
async function ate_ao_banner(onde, url, taxa, janela = {width: 1000, height: 1000}) {
  const page = await onde.newPage();
  await page.setViewport(janela);
  page.on("pageerror", (e) => console.error("pageerror", e.message));
  page.on("error", (e) => console.error("error", e.message));
  if (taxa !== 1) await (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", {rate: taxa});
  await page.evaluateOnNewDocument(observa);
  const ida = page.goto(url);
  let banner = null;
  const limite = Date.now() + 60000;
  while (banner === null) {
    if (Date.now() > limite) throw new Error("o banner nao chegou a " + url);
    // A meio da navegacao o documento pode ainda ser o anterior, ou mudar.
    banner = await page.evaluate(() => (window.__bench ? window.__bench.banner : null)).catch(() => null);
    if (banner === null) await new Promise((r) => setTimeout(r, 5));
  }
  return {page, banner, ida};
}

// Com o banner no ecra, um toque nele passa a pausa (como uma pessoa que o
// ve): {menu, toque}, os instantes em que o menu principal fica no ecra e
// em que o toque chegou a pagina, desde o inicio da navegacao.
async function toque_ate_ao_menu(page) {
  await page.touchscreen.tap(195, 200);
  await page.waitForFunction(() => window.__bench.menu !== null, {polling: 10, timeout: 60000});
  return page.evaluate(() => ({menu: window.__bench.menu, toque: window.__bench.toque}));
}

module.exports = {TELEMOVEL, mediana, fmt, resumo, ate_ao_banner, toque_ate_ao_menu};
