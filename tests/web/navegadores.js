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

// Porque um motor nao emula um ecra de toque (null se emula), para os
// testes o dizerem logo ao declarar os casos. O WebKitWebDriver do WebKitGTK
// faz de uma accao de toque uma do rato: nem dois dedos, nem um ponteiro
// grosso.
const SEM_TOQUE = {
  chromium: null,
  firefox: null,
  webkit: "o WebKitWebDriver do WebKitGTK nao emula um ecra de toque: faz das accoes de toque " +
          "accoes do rato (pointerType mouse), com um so ponteiro",
};
const SEM_ESTREITA = "a janela do MiniBrowser nao fica mais estreita que a sua barra de ferramentas";
// O WebKitWebDriver nao desliga o JavaScript (nem de uma pagina, nem do
// MiniBrowser).
const SEM_JS = "o WebKitWebDriver nao desliga o JavaScript";

// O agente de um telemovel Android, para as paginas de toque.
const AGENTE_TELEMOVEL = "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) " +
                         "Chrome/156.0.0.0 Mobile Safari/537.36";

// O que cada pagina de cada motor faz (abre_motor diz o que e cada uma).
// Uma pagina a que falte uma falha ao abrir, e nao a meio de um teste.
const CONTRATO = ["vai", "avalia", "cola", "escreve", "tecla", "ctrl", "shift", "janela", "captura", "roda",
                  "arrasta", "clica", "toca", "toca_em", "pinca", "fecha"];
function cumpre(pagina, motor) {
  const faltam = CONTRATO.filter((f) => typeof pagina[f] !== "function");
  if (faltam.length > 0) throw new Error("a pagina do " + motor + " nao tem " + faltam.join(", "));
  return pagina;
}

// O Firefox sem ecra pelo WebDriver BiDi; o puppeteer faz-lhe um perfil
// temporario, ja sem as actualizacoes e a telemetria. Com toque, o Firefox
// inteiro passa a ser um ecra de toque, como o modo de design adaptavel o
// faz: o ponteiro principal e grosso e sem hover, ha pontos de toque. O
// BiDi nao emula o toque por pagina (o setTouchOverride do puppeteer nao
// muda nada no Firefox 153). Nem desliga o JavaScript de uma pagina: sem_js
// e um Firefox com ele desligado.
function abre_firefox({toque = false, sem_js = false} = {}) {
  const de_toque = {"ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1,
                    "dom.w3c_touch_events.enabled": 1, "dom.maxtouchpoints.testing.value": 5};
  return puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.POLINOMIOS_FIREFOX || "/usr/bin/firefox-esr",
    headless: true,
    extraPrefsFirefox: {...(toque ? de_toque : {}), ...(sem_js ? {"javascript.enabled": false} : {})},
  });
}

// Colar: o evento paste que o campo da resposta recebe, com o
// texto no seu clipboardData, feito pela pagina em todos os motores. O
// Firefox da a um evento feito assim um clipboardData vazio: ai fica o
// nosso. O comando de colar do editor nao serve: o Firefox so o corre com
// uma activacao recente da pessoa, e a meio de uma sessao colada deixou de
// o correr.
function cola(avalia, texto) {
  return avalia((t) => {
    const dados = new DataTransfer();
    dados.setData("text/plain", t);
    const evento = new ClipboardEvent("paste", {clipboardData: dados, bubbles: true, cancelable: true});
    if (!evento.clipboardData || evento.clipboardData.getData("text/plain") !== t)
      Object.defineProperty(evento, "clipboardData", {value: dados});
    document.activeElement.dispatchEvent(evento);
  }, texto);
}

// ---- Chromium e Firefox: uma pagina do puppeteer ----

// emula: o que setViewport recebe alem do tamanho, para cada mudanca de
// tamanho o manter (o toque e a escala de um telemovel).
function pagina_puppeteer(page, registo, emula) {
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
    async shift(nome) {
      await page.keyboard.down("Shift");
      await page.keyboard.press(nome);
      await page.keyboard.up("Shift");
    },
    // Com o toque do Chromium, a orientacao do ecra segue o tamanho.
    async janela(largura, altura, {escala} = {}) {
      if (escala) emula.deviceScaleFactor = escala;
      const deitado = emula.isMobile ? {isLandscape: largura > altura} : {};
      await page.setViewport({...emula, ...deitado, width: largura, height: altura});
    },
    captura: (caminho) => page.screenshot({path: caminho}),
    async roda(x, y, dy) {
      await page.mouse.move(x, y);
      await page.mouse.wheel({deltaY: dy});
    },
    async arrasta(de, ate, passos) {
      await page.mouse.move(de.x, de.y);
      await page.mouse.down();
      await page.mouse.move(ate.x, ate.y, {steps: passos});
      await page.mouse.up();
    },
    clica: (seletor) => page.click(seletor),
    toca: (seletor) => page.tap(seletor),
    toca_em: (x, y) => page.touchscreen.tap(x, y),
    // Dois dedos na horizontal, a volta do centro, de uma distancia ao
    // centro a outra; cada passo move um dedo e depois o outro.
    async pinca(centro, de, ate, passos) {
      const dedos = [await page.touchscreen.touchStart(centro.x - de, centro.y),
                     await page.touchscreen.touchStart(centro.x + de, centro.y)];
      for (let k = 1; k <= passos; k++) {
        const d = de + (ate - de) * k / passos;
        await dedos[0].move(centro.x - d, centro.y);
        await dedos[1].move(centro.x + d, centro.y);
      }
      for (const dedo of dedos) await dedo.end();
    },
    // Para os casos que so o protocolo do DevTools faz (telemovel.test.js).
    puppeteer: page,
    async fecha() {
      await avalia(esquece_a_sessao).catch(() => {});
      await page.close();
    },
  };
}

// A pagina guarda a sessao no navegador, e a seguinte abria uma copia dela
// (no WebKit, a mesma janela: a mesma): fechar uma pagina esquece as
// guardadas e a da janela, e ela ja nao guarda mais nada (o programa podia
// ainda estar a acabar uma resposta).
function esquece_a_sessao() {
  try {
    localStorage.clear();
    sessionStorage.clear();
    Storage.prototype.setItem = () => {};
  } catch {
    // sem armazenamento
  }
}

// O Chromium emula o toque e desliga o JavaScript em cada pagina; o
// Firefox precisa de outro navegador para cada um, aberto a primeira vez
// que e preciso.
async function motor_puppeteer(nome, abre) {
  const registo = {erros: [], pedidos: []};
  const navegadores = {normal: await abre({toque: false})};
  return {
    nome,
    registo,
    sem_toque: SEM_TOQUE[nome],
    largura_minima: 0,
    async nova_pagina(largura, altura, {toque = false, escala = 1, agente, sem_js = false} = {}) {
      let emula = {deviceScaleFactor: escala};
      let qual = "normal";
      if (toque && nome === "chromium") emula = {...emula, isMobile: true, hasTouch: true};
      else if (toque) qual = "toque";
      if (sem_js && nome !== "chromium") qual = "sem_js";
      if (!navegadores[qual]) navegadores[qual] = await abre({toque: qual === "toque", sem_js: qual === "sem_js"});
      const page = await navegadores[qual].newPage();
      if (sem_js && nome === "chromium") await page.setJavaScriptEnabled(false);
      if (agente) await page.setUserAgent(agente);
      const p = cumpre(pagina_puppeteer(page, registo, emula), nome);
      await p.janela(largura, altura);
      return p;
    },
    async fecha() {
      for (const b of Object.values(navegadores)) await b.close();
    },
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
    Escape: Key.ESCAPE, Tab: Key.TAB, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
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
  const {WebDriver, Key, By, Origin} = selenium("");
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

  // O X aplica o tamanho pedido quando pode, as vezes depois de setRect
  // responder: espera-se que o tamanho da pagina fique o mesmo meio segundo.
  const mede = () => avalia(() => [innerWidth, innerHeight]);
  async function assenta(rect) {
    await driver.manage().window().setRect(rect);
    let dentro = await mede();
    for (let i = 0, iguais = 0; i < 60 && iguais < 10; i++) {
      await new Promise((r) => setTimeout(r, 50));
      const agora = await mede();
      iguais = agora[0] === dentro[0] && agora[1] === dentro[1] ? iguais + 1 : 0;
      dentro = agora;
    }
    return dentro;
  }
  // A janela do MiniBrowser nao fica mais pequena que a sua barra de
  // ferramentas: a pagina mais estreita que ela deixa.
  const minima = await assenta({width: 100, height: 100});

  // A area da pagina com o tamanho pedido: a janela tem a mais o que o
  // MiniBrowser poe a volta.
  async function janela(largura, altura, {escala} = {}) {
    if (escala) throw new Error("o WebKitWebDriver nao muda a escala de uma pagina");
    if (largura < minima[0] || altura < minima[1])
      throw new Error("a pagina do WebKit nao fica mais pequena que " + minima.join("x") + ": " + SEM_ESTREITA);
    let pedido = {width: largura, height: altura};
    let dentro;
    for (let tentativa = 0; tentativa < 5; tentativa++) {
      dentro = await assenta(pedido);
      if (dentro[0] === largura && dentro[1] === altura) return;
      pedido = {width: pedido.width + largura - dentro[0], height: pedido.height + altura - dentro[1]};
    }
    throw new Error("a pagina do WebKit nao chegou a " + largura + "x" + altura + ": ficou " + dentro);
  }

  // Uma pagina de cada vez, na mesma janela; fechar recolhe o que a pagina
  // registou.
  async function fecha_pagina() {
    await avalia(esquece_a_sessao).catch(() => {});
    const dela = await avalia(() => ({
      erros: window.__polinomios_erros || [],
      pedidos: performance.getEntriesByType("resource").map((r) => r.name),
    }));
    registo.erros.push(...dela.erros);
    registo.pedidos.push(...dela.pedidos);
    await driver.get("about:blank");
  }

  const {Device} = selenium("lib/input");
  const ponto = (p) => ({x: Math.round(p.x), y: Math.round(p.y), origin: Origin.VIEWPORT});
  const sem_toque = () => { throw new Error(SEM_TOQUE.webkit); };
  // O WebKitGTK manda a roda para onde o rato esta, e cada roda guarda o
  // que ja andou e so manda a diferenca: o rato vai la antes, e cada volta
  // e de uma roda nova.
  let rodas = 0;
  async function roda(x, y, dy) {
    const nova = new Device(Device.Type.WHEEL, "roda-" + ++rodas);
    const p = ponto({x, y});
    await accoes().move(p).insert(nova, {type: "scroll", ...p, deltaX: 0, deltaY: dy, duration: 0}).perform();
  }

  return {
    nome: "webkit",
    registo,
    sem_toque: SEM_TOQUE.webkit,
    largura_minima: minima[0],
    async nova_pagina(largura, altura, {toque = false, escala = 1, agente, sem_js = false} = {}) {
      if (toque) sem_toque();
      if (sem_js) throw new Error(SEM_JS);
      if (escala !== 1 || agente) throw new Error("o WebKitWebDriver nao muda a escala nem o agente de uma pagina");
      await janela(largura, altura);
      return cumpre({
        async vai(url) {
          await driver.get(url);
          registo.pedidos.push(url);
          if (!sem_esperar) await avalia(vigia_erros);
        },
        avalia,
        cola: (texto) => cola(avalia, texto),
        escreve: (texto) => accoes().sendKeys(texto).perform(),
        async tecla(nome) {
          if (!nomes[nome] && nome.length !== 1) throw new Error("tecla sem nome no WebDriver: " + nome);
          await accoes().sendKeys(nomes[nome] || nome).perform();
        },
        ctrl: (letra) => accoes().keyDown(Key.CONTROL).sendKeys(letra).keyUp(Key.CONTROL).perform(),
        shift: (nome) => accoes().keyDown(Key.SHIFT).sendKeys(nomes[nome] || nome).keyUp(Key.SHIFT).perform(),
        janela,
        async captura(caminho) {
          fs.writeFileSync(caminho, Buffer.from(await driver.takeScreenshot(), "base64"));
        },
        roda,
        async arrasta(de, ate, passos) {
          let a = accoes().move(ponto(de)).press();
          for (let k = 1; k <= passos; k++)
            a = a.move({...ponto({x: de.x + (ate.x - de.x) * k / passos, y: de.y + (ate.y - de.y) * k / passos}),
                        duration: 0});
          await a.release().perform();
        },
        clica: async (seletor) => (await driver.findElement(By.css(seletor))).click(),
        toca: sem_toque,
        toca_em: sem_toque,
        pinca: sem_toque,
        fecha: fecha_pagina,
      }, "webkit");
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

// O motor pelo nome: nova_pagina(largura, altura, {toque, escala, agente, sem_js})
// da uma pagina com o CONTRATO: vai, avalia, cola, escreve, tecla, ctrl,
// shift, janela(largura, altura, {escala}), captura, fecha, e o rato e os
// dedos: roda(x, y, dy), arrasta(de, ate, passos), clica(seletor),
// toca(seletor), toca_em(x, y) e pinca(centro, de, ate, passos), em pixeis
// da janela; toque so onde SEM_TOQUE[nome] e null; sem_js (o JavaScript da
// pagina desligado) nao no WebKit (SEM_JS). registo junta os erros e os
// pedidos de todas as paginas.
async function abre_motor(nome, {sem_esperar = false} = {}) {
  if (nome === "chromium") return motor_puppeteer(nome, abre_cromio);
  if (nome === "firefox") return motor_puppeteer(nome, abre_firefox);
  if (nome === "webkit") return motor_webkit(sem_esperar);
  throw new Error("motor desconhecido: " + nome + " (" + MOTORES.join(", ") + ")");
}

module.exports = {MOTORES, SEM_TOQUE, SEM_JS, AGENTE_TELEMOVEL, CONTRATO, abre_cromio, abre_firefox, abre_motor};
