// SPDX-License-Identifier: GPL-3.0-or-later
// Os tres motores para os testes e o benchmark da pagina, todos dos pacotes
// do Debian e sem rede: o Chromium (cromio.js) e o Firefox pelo
// puppeteer-core (o Firefox pelo WebDriver BiDi), o WebKit (o MiniBrowser
// do WebKitGTK) pelo seu WebDriver, com o selenium-webdriver, num Xvfb nosso. Cada motor da o
// mesmo punhado de operacoes sobre uma pagina, para que os testes sejam um
// so conjunto.
"use strict";
const {spawn} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

const {abre_cromio, junta_erros, puppeteer} = require("./cromio.js");
const selenium = (modulo) => require(path.join(process.env.POLINOMIOS_SELENIUM || "selenium-webdriver", modulo));

const MOTORES = ["chromium", "firefox", "webkit"];

// O Firefox sem ecra pelo WebDriver BiDi; o puppeteer faz-lhe um perfil
// temporario, ja sem as actualizacoes e a telemetria. As duas preferencias
// deixam colar como o editor cola (ver cola_firefox).
function abre_firefox() {
  return puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.POLINOMIOS_FIREFOX || "/usr/bin/firefox-esr",
    headless: true,
    extraPrefsFirefox: {"dom.events.testing.asyncClipboard": true, "dom.execCommand.paste.enabled": true},
  });
}

// Colar: o evento paste que o xterm.js recebe, com o texto no seu
// clipboardData. O Chromium e o WebKit aceitam-no feito pela pagina; o
// Firefox da a um evento feito assim um clipboardData vazio, e o Ctrl+V do
// BiDi nao chega ao editor sem ecra: ai o texto vai para a area de
// transferencia a serio e o comando de colar do editor manda o evento, como
// num Ctrl+V. Devolve o caminho seguido.
async function cola_sintetico(avalia, texto) {
  await avalia((t) => {
    const dados = new DataTransfer();
    dados.setData("text/plain", t);
    document.activeElement.dispatchEvent(new ClipboardEvent("paste", {clipboardData: dados, bubbles: true}));
  }, texto);
  return "um ClipboardEvent feito pela pagina";
}

async function cola_firefox(avalia, texto) {
  const colado = await avalia(async (t) => {
    await navigator.clipboard.writeText(t);
    return document.execCommand("paste");
  }, texto);
  if (!colado) throw new Error("o Firefox recusou o comando de colar");
  return "a area de transferencia e o comando de colar do editor";
}

// ---- Chromium e Firefox: uma pagina do puppeteer ----

function pagina_puppeteer(page, registo, cola) {
  junta_erros(page, registo.erros);
  page.on("request", (r) => registo.pedidos.push(r.url()));
  const avalia = (f, ...args) => page.evaluate(f, ...args);
  return {
    vai: (url) => page.goto(url),
    avalia,
    cola: (texto) => cola(avalia, texto),
    escreve: (texto) => page.keyboard.type(texto),
    tecla: (nome) => page.keyboard.press(nome),
    async ctrl(letra) {
      await page.keyboard.down("Control");
      await page.keyboard.press(letra);
      await page.keyboard.up("Control");
    },
    janela: (largura, altura) => page.setViewport({width: largura, height: altura}),
    captura: (caminho) => page.screenshot({path: caminho}),
    fecha: () => page.close(),
  };
}

async function motor_puppeteer(nome, browser) {
  const registo = {erros: [], pedidos: []};
  return {
    nome,
    registo,
    async nova_pagina(largura, altura) {
      const page = await browser.newPage();
      await page.setViewport({width: largura, height: altura});
      return pagina_puppeteer(page, registo, nome === "firefox" ? cola_firefox : cola_sintetico);
    },
    fecha: () => browser.close(),
  };
}

// ---- WebKit: o WebKitWebDriver do Debian num Xvfb ----

// Um Xvfb num ecra livre, que ele proprio escolhe e nos diz pelo fd 3.
function abre_xvfb() {
  return new Promise((pronto, falha) => {
    const x = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                    {stdio: ["ignore", "ignore", "pipe", "pipe"]});
    let ecra = "";
    let erro = "";
    x.stderr.on("data", (d) => { erro += d; });
    x.stdio[3].on("data", (d) => {
      ecra += d;
      if (ecra.endsWith("\n")) pronto({ecra: ":" + ecra.trim(), processo: x});
    });
    x.on("error", falha);
    x.on("exit", (c) => falha(new Error("o Xvfb saiu com " + c + ": " + erro)));
    // Sem ele o MiniBrowser acaba tambem, mesmo que o teste caia a meio.
    process.on("exit", () => x.kill());
  });
}

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// As teclas com nome do puppeteer nas do WebDriver.
function teclas_webdriver(Key) {
  return {
    Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Delete: Key.DELETE, Home: Key.HOME, End: Key.END,
    ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  };
}

// O WebDriver classico nao corre nada antes dos scripts da pagina: os erros
// apanham-se a partir do fim do carregamento (um erro antes disso nao deixa
// o banner aparecer) e os pedidos vem da Resource Timing da pagina.
function vigia_erros() {
  const erros = window.__polinomios_erros = [];
  addEventListener("error", (e) => erros.push("pageerror: " + e.message));
  addEventListener("unhandledrejection", (e) => erros.push("pageerror: " + e.reason));
  for (const tipo of ["error", "warn"]) {
    const original = console[tipo];
    console[tipo] = (...args) => {
      erros.push("console " + tipo + ": " + args.join(" "));
      original.apply(console, args);
    };
  }
}

// Com sem_esperar, driver.get volta logo que a navegacao comeca (para o
// benchmark vigiar o banner desde o inicio).
async function motor_webkit(sem_esperar) {
  // O selenium-webdriver so fala com o driver que lhe damos: sem Builder,
  // nunca chama o selenium-manager, que iria buscar um driver a rede.
  const {WebDriver, Key} = selenium("");
  const remote = selenium("remote");
  const http = selenium("http");
  const xvfb = await abre_xvfb();
  const porta = await selenium("net/portprober").findFreePort();
  const servico = new remote.DriverService(process.env.POLINOMIOS_WEBKITWEBDRIVER || "/usr/bin/WebKitWebDriver", {
    port: porta,
    loopback: true,
    args: ["--port=" + porta, "--host=local"],
    env: {...process.env, DISPLAY: xvfb.ecra},
  });
  let driver;
  try {
    const url = await servico.start();
    driver = await WebDriver.createSession(new http.Executor(new http.HttpClient(url)), {
      browserName: "MiniBrowser",
      pageLoadStrategy: sem_esperar ? "none" : "normal",
      "webkitgtk:browserOptions": {binary: process.env.POLINOMIOS_MINIBROWSER || MINIBROWSER, args: ["--automation"]},
    });
  } catch (e) {
    await servico.kill();
    xvfb.processo.kill();
    throw e;
  }
  const nomes = teclas_webdriver(Key);
  const registo = {erros: [], pedidos: []};
  const avalia = (f, ...args) => driver.executeScript(f, ...args);
  const accoes = () => driver.actions({async: true});

  // A area da pagina com o tamanho pedido: a janela tem a mais o que o
  // MiniBrowser poe a volta.
  async function janela(largura, altura) {
    await driver.manage().window().setRect({width: largura, height: altura});
    const dentro = await avalia(() => [innerWidth, innerHeight]);
    await driver.manage().window().setRect({width: 2 * largura - dentro[0], height: 2 * altura - dentro[1]});
  }

  // Uma pagina de cada vez, na mesma janela; fechar recolhe o que a pagina
  // registou.
  async function fecha_pagina() {
    const dela = await avalia(() => ({
      erros: window.__polinomios_erros || [],
      pedidos: performance.getEntriesByType("resource").map((r) => r.name),
    }));
    registo.erros.push(...dela.erros);
    registo.pedidos.push(...dela.pedidos);
    await driver.get("about:blank");
  }

  return {
    nome: "webkit",
    registo,
    async nova_pagina(largura, altura) {
      await janela(largura, altura);
      return {
        async vai(url) {
          await driver.get(url);
          registo.pedidos.push(url);
          if (!sem_esperar) await avalia(vigia_erros);
        },
        avalia,
        cola: (texto) => cola_sintetico(avalia, texto),
        escreve: (texto) => accoes().sendKeys(texto).perform(),
        async tecla(nome) {
          if (!nomes[nome] && nome.length !== 1) throw new Error("tecla sem nome no WebDriver: " + nome);
          await accoes().sendKeys(nomes[nome] || nome).perform();
        },
        ctrl: (letra) => accoes().keyDown(Key.CONTROL).sendKeys(letra).keyUp(Key.CONTROL).perform(),
        janela,
        async captura(caminho) {
          fs.writeFileSync(caminho, Buffer.from(await driver.takeScreenshot(), "base64"));
        },
        fecha: fecha_pagina,
      };
    },
    async fecha() {
      try {
        await driver.quit();
      } finally {
        await servico.kill();
        xvfb.processo.kill();
      }
    },
  };
}

// O motor pelo nome: nova_pagina(largura, altura) da uma pagina com vai,
// avalia, cola, escreve, tecla, ctrl, janela, captura e fecha; registo junta os
// erros e os pedidos de todas as paginas.
async function abre_motor(nome, {sem_esperar = false} = {}) {
  if (nome === "chromium") return motor_puppeteer(nome, await abre_cromio());
  if (nome === "firefox") return motor_puppeteer(nome, await abre_firefox());
  if (nome === "webkit") return motor_webkit(sem_esperar);
  throw new Error("motor desconhecido: " + nome + " (" + MOTORES.join(", ") + ")");
}

module.exports = {MOTORES, abre_cromio, abre_firefox, abre_motor};
