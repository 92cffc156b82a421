// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina num motor sem ecra (o Chromium, se nao se escolher outro): o
// tamanho do ficheiro, o tempo desde o inicio da navegacao ate o banner
// estar no ecra, e o tempo de cada tecla ate ao seu eco no ecra (do keydown
// ao quadro depois de o campo da resposta mudar). Medianas; nao e um teste. No Chromium cada
// medida faz-se com o processador tal como esta e abrandado 4 vezes (um
// telefone mediano); POLINOMIOS_CPU da outras taxas, separadas por virgulas.
//
//   [POLINOMIOS_MOTOR=chromium|firefox|webkit] node bench/pagina.js build-web/polinomios.html [vezes]
//
// No WebKit (pelo WebDriver, que nada corre antes dos scripts da pagina) so
// o tempo ate ao banner, vigiado desde que o documento novo existe.
"use strict";
const fs = require("node:fs");
const zlib = require("node:zlib");
const {pathToFileURL} = require("node:url");

const {abre_cromio, abre_firefox, abre_motor} = require("../tests/web/navegadores.js");
const {mediana, fmt, resumo, ate_ao_banner} = require("./arranque.js");

const pagina = process.argv[2];
const vezes = Number(process.argv[3] || 15);
const taxas = (process.env.POLINOMIOS_CPU || "1,4").split(",").map(Number);

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";

// O instante do banner, vigiado a partir de agora: "cedo" enquanto o
// documento ainda e o anterior, null se o banner ja la estiver.
function banner_daqui(url) {
  if (location.href !== url) return "cedo";
  const tem = () => document.getElementById("texto") &&
                    document.getElementById("texto").textContent.includes("Prima qualquer tecla");
  if (tem()) return null;
  return new Promise((feito) => {
    const vigia = new MutationObserver(() => {
      if (tem()) {
        vigia.disconnect();
        feito(performance.now());
      }
    });
    vigia.observe(document, {childList: true, subtree: true, characterData: true});
  });
}

async function arranques_webkit() {
  const motor = await abre_motor("webkit", {sem_esperar: true});
  const url = pathToFileURL(pagina).href;
  const arranques = [];
  for (let i = 0; i < vezes; i++) {
    const page = await motor.nova_pagina(1000, 1000);
    await page.vai(url);
    // Um script que apanhe o documento anterior perde-se com ele: de novo.
    const vigia = () => page.avalia(banner_daqui, url).catch((e) => {
      if (e.name === "NoSuchFrameError") return "cedo";
      throw e;
    });
    let t;
    while ((t = await vigia()) === "cedo") await new Promise((r) => setTimeout(r, 5));
    if (t === null) throw new Error("o banner veio antes de o podermos vigiar");
    arranques.push(t);
    await page.fecha();
  }
  await motor.fecha();
  console.log("do inicio da navegacao ao banner (webkit): " + resumo(arranques));
}

// vezes paginas novas, cada uma com o processador abrandado `taxa` vezes
// (Emulation.setCPUThrottlingRate, antes da navegacao; so no Chromium).
async function mede(browser, taxa) {
  const arranques = [];
  const ecos = [];
  for (let i = 0; i < vezes; i++) {
    const {page, banner, ida} = await ate_ao_banner(browser, pathToFileURL(pagina).href, taxa);
    await ida;
    arranques.push(banner);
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
  if (MOTOR === "webkit") return arranques_webkit();
  const browser = MOTOR === "firefox" ? await abre_firefox() : await abre_cromio();
  for (const taxa of MOTOR === "chromium" ? taxas : [1]) {
    const {arranques, ecos} = await mede(browser, taxa);
    const p90 = [...ecos].sort((a, b) => a - b)[Math.floor(ecos.length * 0.9)];
    console.log(MOTOR + ", processador " + (taxa === 1 ? "tal como esta" : "abrandado " + taxa + " vezes") + ":");
    console.log("  do inicio da navegacao ao banner: " + resumo(arranques));
    console.log("  da tecla ao eco: mediana " + fmt(mediana(ecos)) + " ms, p90 " + fmt(p90) + ", max " +
                fmt(Math.max(...ecos)) + " (" + ecos.length + " teclas)");
  }
  await browser.close();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
