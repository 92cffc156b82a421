// SPDX-License-Identifier: GPL-3.0-or-later
// O Chromium sem ecra para os testes e o benchmark da pagina, com um perfil
// novo que se apaga no fim (os outros motores estao em navegadores.js).
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const puppeteer = require(process.env.POLINOMIOS_PUPPETEER || "puppeteer-core");

async function abre_cromio() {
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), "polinomios-chromium-"));
  // Como root o Chromium so arranca sem a sandbox; o resto desliga o que ele
  // faria na rede por conta propria.
  const browser = await puppeteer.launch({
    executablePath: process.env.POLINOMIOS_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--user-data-dir=" + perfil],
  });
  const fecha = browser.close.bind(browser);
  browser.close = async () => {
    await fecha();
    fs.rmSync(perfil, {recursive: true, force: true});
  };
  return browser;
}

// Junta a erros o que uma pagina do puppeteer (Chromium ou Firefox) da como
// erro: as excepcoes e os erros e avisos da consola.
function junta_erros(page, erros, prefixo = "") {
  page.on("pageerror", (e) => erros.push(prefixo + "pageerror: " + e.message));
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warn") erros.push(prefixo + "console " + m.type() + ": " + m.text());
  });
}

module.exports = {abre_cromio, junta_erros, puppeteer};
