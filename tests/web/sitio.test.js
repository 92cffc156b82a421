// SPDX-License-Identifier: GPL-3.0-or-later
// O sitio (build-web/site/) servido como num alojamento qualquer, debaixo de
// /polinomios/ num servidor nosso em 127.0.0.1: a primeira visita guarda-o
// todo; sem servidor, uma pagina nova abre e faz uma sessao inteira; uma
// versao nova (B) do sitio substitui a que esta guardada (A), pelo botao
// Actualizar agora ou no arranque seguinte, e depois corre sem rede: no
// Chromium, no Firefox e no WebKit. So no Chromium: o manifesto e os erros
// de instalacao pelo protocolo do DevTools, e o arranque num telefone
// (390x844, toque), que os outros dois nao emulam.
//
//   POLINOMIOS_MOTOR=chromium|firefox|webkit POLINOMIOS_SITIO=.../site \
//   [POLINOMIOS_CAPTURAS=pasta] node --test sitio.test.js
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {after, before, describe, test} = require("node:test");
const {pathToFileURL} = require("node:url");

const {AGENTE_TELEMOVEL, abre_motor} = require("./navegadores.js");
const {TEXTOS, aparado} = require("./dados_testes.js");
const {FIM, tela} = require("./tela.js");
const {ate, espera, espera_na_pagina} = require("./espera.js");
const {antes_de_cada_resposta, ecra_do_transcrito} = require("./linux.js");
const {espera_leitura, passa_pausa, responde_e_espera, teclas} = require("./sessao.js");
const {Servidor} = require("./servidor.js");
const {apaga_do_sistema, submissao_do_sistema, tecla_229} = require("./teclado_do_sistema.js");

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";
const SITIO = process.env.POLINOMIOS_SITIO;
const CAPTURAS = process.env.POLINOMIOS_CAPTURAS;
const PAUSA = aparado(TEXTOS.PAUSA);
const RAIZES = "As raizes sao: 2 e 1";

// versao.js e anuncio.js sao modulos ES (como tudo em src/web/).
const versao = import(pathToFileURL(path.join(__dirname, "../../src/web/construcao/versao.js")).href);
const anuncio_de = import(pathToFileURL(path.join(__dirname, "../../src/web/comum/anuncio.js")).href)
  .then((m) => m.anuncio);

let temporaria;
before(() => {
  assert.ok(SITIO && fs.existsSync(path.join(SITIO, "index.html")), "POLINOMIOS_SITIO: o sitio construido");
  temporaria = fs.mkdtempSync(path.join(os.tmpdir(), "polinomios-sitio-"));
});
after(() => fs.rmSync(temporaria, {recursive: true, force: true}));

// ---- O ecra e a sessao ----

const titulo = (page) => page.avalia(() => document.title);
const controlada = (page) => espera_na_pagina(page, () => navigator.serviceWorker.controller !== null, null,
                                        "o service worker a controlar a pagina");
const com_banner = (page) => espera(page, (t) => t.includes(PAUSA), "a pausa do banner");

const responde = (page, resposta) => responde_e_espera(page, () => teclas(page, [resposta, {tecla: "Enter"}]));

// Passa a pausa, da as raizes de x^2 - 3x + 2 e sai: o programa inteiro.
async function sessao_das_raizes(page) {
  await passa_pausa(page);
  for (const r of ["3", "1", "-3", "2", "4"]) await responde(page, r);
  await espera(page, (t) => t.includes(RAIZES), "as raizes");
  await responde(page, "0");
  await page.escreve("0");
  await page.tecla("Enter");
  await espera(page, (t) => t.includes(FIM), "o fim do programa");
  assert.equal(await page.avalia(() => window.polinomios.ultimo_estado), 0);
}

// As caches da origem: {nome: [ficheiros, relativos ao sitio]}.
const caches_da_origem = (page) => page.avalia(async () => {
  const todas = {};
  for (const nome of await caches.keys()) {
    const cache = await caches.open(nome);
    todas[nome] = (await cache.keys()).map((r) => r.url.slice(new URL(".", location.href).href.length)).sort();
  }
  return todas;
});

// A pasta de um sitio guardada, numa cache com o nome da sua versao, com
// os seus ficheiros todos (menos o service worker) e so eles.
async function so_a_cache_de(page, pasta, url) {
  const {ficheiros} = await versao;
  const versao_da_pasta = fs.readFileSync(path.join(pasta, "trabalhador.js"), "utf8").match(/VERSAO = "(\w+)"/)[1];
  assert.deepEqual(await caches_da_origem(page), {["polinomios " + url + " " + versao_da_pasta]: ficheiros(pasta)});
}

// ---- Em cada motor ----

// Uma visita de fora (com um motor novo, sem nada guardado) ate o service
// worker a controlar.
async function primeira_visita(motor, url) {
  const page = await motor.nova_pagina(1000, 800);
  await page.vai(url);
  await com_banner(page);
  await controlada(page);
  return page;
}

// Um motor novo (sem nada guardado) e um servidor com a pasta; no fim
// fecham-se os dois, e nenhuma pagina teve erros.
async function com_sitio(pasta, opcoes_servidor, corpo) {
  const servidor = await new Servidor(opcoes_servidor).abre(pasta);
  const motor = await abre_motor(MOTOR);
  try {
    await corpo(motor, servidor);
  } finally {
    await motor.fecha();
    await servidor.fecha();
  }
  assert.deepEqual(motor.registo.erros, [], "sem erros nas paginas");
  return {motor, servidor};
}

// O servidor para; uma pagina nova abre, com o banner, faz uma sessao
// inteira e recomeca, com o mesmo wasm (pedido uma so vez). Devolve o
// titulo dela.
async function sem_rede(motor, servidor) {
  await servidor.fecha();
  const page = await motor.nova_pagina(1000, 800);
  await page.vai(servidor.url);
  await com_banner(page);
  const t = await titulo(page);
  await sessao_das_raizes(page);
  await page.tecla("k");
  await espera(page, (texto) => texto.includes(PAUSA) && !texto.includes(FIM), "o banner de novo");
  const wasm = await page.avalia(() => performance.getEntriesByType("resource")
    .filter((r) => r.name.endsWith("/polinomios.wasm")).length);
  assert.equal(wasm, 1, "pedidos do polinomios.wasm");
  await page.fecha();
  return t;
}

describe("o sitio no " + MOTOR, () => {

  test("a primeira visita guarda o sitio todo; sem servidor, uma pagina nova faz uma sessao inteira",
       async () => {
    // Sem a cache HTTP, nada mais do que o service worker abre o sitio.
    const {motor, servidor} = await com_sitio(SITIO, {cache: "no-store"}, async (motor, servidor) => {
      const primeira = await primeira_visita(motor, servidor.url);
      await so_a_cache_de(primeira, SITIO, servidor.url);
      await primeira.fecha();
      await sem_rede(motor, servidor);
    });
    const de_fora = motor.registo.pedidos.filter((u) => !u.startsWith(servidor.url) && u !== "about:blank");
    assert.deepEqual(de_fora, [], "nada pedido fora do sitio");
  });

  // A versao B: o sitio A com outro titulo, e o service worker feito de
  // novo, como o construcao/sitio.js o faz (versao.js).
  async function versao_b() {
    const b = path.join(temporaria, "b");
    fs.rmSync(b, {recursive: true, force: true});
    fs.cpSync(SITIO, b, {recursive: true});
    const index = path.join(b, "index.html");
    const html = fs.readFileSync(index, "utf8");
    assert.ok(html.includes("<title>polinomios:"));
    fs.writeFileSync(index, html.replace("<title>polinomios:", "<title>polinomios B:"));
    (await versao).escreve_trabalhador(b);
    return b;
  }

  // Com B no servidor, a pagina de A (recarregada: um arranque com rede) ve
  // a versao nova e oferece-a. Cada maneira de a tomar deixa a pagina com B
  // e so a cache de B.
  const MANEIRAS = [
    {nome: "o botao Actualizar agora recarrega ja com B",
     async toma(motor, page) {
       await page.avalia(() => document.querySelector("#nova-versao button").click());
       return page;
     }},
    {nome: "sem o botao, B e a do arranque seguinte (todas as paginas fechadas)",
     async toma(motor, page, url) {
       await page.fecha();
       // O navegador so activa B depois de a ultima pagina de A ter ido de
       // todo, o que pode vir um pouco depois do fecho: um arranque que
       // ainda apanhe A fecha-se, e o seguinte tenta de novo.
       let nova = null;
       await ate(async () => {
         if (nova) await nova.fecha();
         nova = await motor.nova_pagina(1000, 800);
         await nova.vai(url);
         await com_banner(nova);
         return (await titulo(nova)).startsWith("polinomios B:") ? true : undefined;
       }, {descricao: "a versao B no arranque"});
       return nova;
     }},
  ];

  for (const maneira of MANEIRAS) {
    test("de A para B: " + maneira.nome + ", e B corre sem rede", async () => {
      const b = await versao_b();
      await com_sitio(SITIO, {}, async (motor, servidor) => {
        const page = await primeira_visita(motor, servidor.url);
        const titulo_a = await titulo(page);
        servidor.muda(b);
        await page.avalia(() => location.reload());
        await espera_na_pagina(page, () => document.querySelector("#nova-versao button") !== null, null,
                         "a oferta da versao nova");
        assert.equal(await titulo(page), titulo_a, "ate se tomar B, a pagina e a de A");

        const com_b = await maneira.toma(motor, page, servidor.url);
        await espera_na_pagina(com_b, () => document.title.startsWith("polinomios B:"), null, "a pagina de B");
        await com_banner(com_b);
        await so_a_cache_de(com_b, b, servidor.url);
        await com_b.fecha();
        assert.match(await sem_rede(motor, servidor), /^polinomios B:/);
      });
    });
  }
});

// ---- So no Chromium ----

const SO_CHROMIUM = MOTOR !== "chromium" &&
  "o manifesto, os erros de instalacao e a emulacao de um telefone so os da o protocolo do DevTools do Chromium";

// Os lados de um PNG, do seu cabecalho IHDR.
function lados_png(ficheiro) {
  const b = fs.readFileSync(ficheiro);
  assert.equal(b.toString("latin1", 12, 16), "IHDR", ficheiro);
  return b.readUInt32BE(16) + "x" + b.readUInt32BE(20);
}

test("antes de o script da pagina chegar: as teclas do navegador sao dele; a tecla da pausa mostra ja o menu " +
     "do programa; o campo edita-se como depois (teclas, composicao, teclado do sistema, colar), e as respostas " +
     "contam, pela ordem",
     {skip: MOTOR !== "chromium" &&
            "so o puppeteer deixa navegar sem esperar pelo fim do carregamento, e so o Chromium emula os teclados " +
            "do sistema"}, async () => {
  await com_sitio(SITIO, {}, async (motor, servidor) => {
    const solta = servidor.retem("pagina.js");
    const page = await motor.nova_pagina(1000, 800);
    const cdp = page.cdp = await page.puppeteer.createCDPSession();
    const ida = page.puppeteer.goto(servidor.url);
    await espera_na_pagina(page, () => (document.getElementById("texto") || {}).textContent.includes("Prima qualquer"),
                     null, "o primeiro ecra, do HTML");
    const sem_script = () => page.avalia(() => [typeof window.polinomios, typeof window.polinomios_cedo]);
    assert.deepEqual(await sem_script(), ["undefined", "function"], "o script da pagina ainda nao correu");

    // Escape, F12, F3 e Ctrl-F ficam com o navegador, e a pausa fica.
    await page.avalia(() => {
      window.vistas = [];
      addEventListener("keydown", (e) => window.vistas.push(e.key + (e.defaultPrevented ? " tomada" : "")));
    });
    await teclas(page, [{tecla: "Escape"}, {tecla: "F12"}, {tecla: "F3"}, {ctrl: "f"}]);
    assert.deepEqual(await page.avalia(() => window.vistas.filter((k) => k !== "Control")),
                     ["Escape", "F12", "F3", "f"]);
    const na_pausa = () => page.avalia(() => document.getElementById("ecra").classList.contains("na-pausa"));
    assert.equal(await na_pausa(), true);

    // A tecla da pausa, numa composicao (que nao se cancela: o que ela
    // escreveu sai no fim): o menu principal, ja, o do programa, e o que
    // se diz.
    await cdp.send("Input.imeSetComposition", {text: "k", selectionStart: 1, selectionEnd: 1});
    await cdp.send("Input.insertText", {text: "k"});
    assert.equal(await page.avalia(() => document.getElementById("resposta").value), "", "a pausa nao escreve");
    const respostas = ["3", "13", "-3", "2", "4"];
    const partes = antes_de_cada_resposta(respostas);
    const menu = await page.avalia(() => ({texto: document.getElementById("texto").textContent,
                                           dito: document.getElementById("anuncios").textContent}));
    assert.ok(ecra_do_transcrito(menu.texto, partes[0]), "o menu feito na construcao:\n" + menu.texto);
    assert.equal(menu.dito, (await anuncio_de)(menu.texto).join("\n"), "o leitor de ecra ouve o menu");
    assert.equal(await na_pausa(), false);

    // O 2o grau; a = 12, Backspace, 3; b = 3, Home, -; c = uma composicao
    // que muda antes de confirmada, um 9 do teclado do sistema e o seu
    // Backspace, e o Ir; e as raizes, coladas.
    await teclas(page, ["3", {tecla: "Enter"}, "12", {tecla: "Backspace"}, "3", {tecla: "Enter"},
                        "3", {tecla: "Home"}, "-", {tecla: "Enter"}]);
    for (const parte of ["7", "2"])
      await cdp.send("Input.imeSetComposition", {text: parte, selectionStart: 1, selectionEnd: 1});
    await cdp.send("Input.insertText", {text: "2"});
    await tecla_229(page, "9");
    assert.equal(await page.avalia(() => document.getElementById("resposta").value), "29");
    await apaga_do_sistema(page);
    assert.equal(await page.avalia(() => document.getElementById("resposta").value), "2");
    await submissao_do_sistema(page);
    await page.cola("4\n");
    assert.equal(await page.avalia(() => document.getElementById("resposta").value), "", "o campo vazio");
    assert.deepEqual(await sem_script(), ["undefined", "function"], "tudo antes do script da pagina");

    solta();
    await ida;
    await espera_leitura(page, respostas.length + 1);
    const {texto} = await tela(page);
    const escrito = partes.map((p, k) => p + (k < respostas.length ? respostas[k] + "\n" : "")).join("");
    assert.ok(ecra_do_transcrito(texto, escrito.replace(/\n$/, "")),
              "o ecra depois das respostas dadas cedo:\n" + texto);
    await page.fecha();
  });
});

test("instalavel: o manifesto, os icones, nenhum erro de instalacao; o arranque num telefone sem rede",
     {skip: SO_CHROMIUM}, async () => {
  await com_sitio(SITIO, {cache: "no-store"}, async (motor, servidor) => {
    const page = await motor.nova_pagina(1000, 800);
    await page.vai(servidor.url);
    await com_banner(page);
    const cdp = await page.puppeteer.createCDPSession();
    const {url, errors, data} = await cdp.send("Page.getAppManifest");
    assert.equal(url, servidor.url + "manifest.webmanifest");
    assert.deepEqual(errors, []);
    const manifesto = JSON.parse(data);
    assert.equal(manifesto.short_name, "Polin\u00f3mios");
    assert.match(manifesto.name, /polin\u00f3mios/);
    assert.equal(manifesto.lang, "pt");
    assert.equal(manifesto.start_url, "./");
    assert.equal(manifesto.display, "standalone");
    assert.ok(manifesto.theme_color && manifesto.background_color);
    // Cada icone tem o tamanho que o manifesto diz, e ha os tres.
    const icones = manifesto.icons.map((i) => {
      assert.equal(lados_png(path.join(SITIO, i.src)), i.sizes, i.src);
      return i.sizes + " " + i.purpose;
    });
    assert.deepEqual(icones.sort(), ["192x192 any", "512x512 any", "512x512 maskable"]);
    assert.equal(lados_png(path.join(SITIO, "apple-touch-icon.png")), "180x180");

    // Instalavel quando o service worker esta pronto.
    await controlada(page);
    await ate(async () => {
      const falta = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors;
      assert.deepEqual(falta, [], "erros de instalacao");
      return true;
    });
    const pronto = await page.avalia(async () => {
      const registo = await navigator.serviceWorker.ready;
      return {estado: registo.active.state, ambito: registo.scope};
    });
    assert.deepEqual(pronto, {estado: "activated", ambito: servidor.url});
    await page.fecha();
    await servidor.fecha();

    // A aplicacao instalada abre sem rede num telefone de 390x844, de pe.
    const telefone = await motor.nova_pagina(390, 844, {toque: true, escala: 3, agente: AGENTE_TELEMOVEL});
    const resposta = await telefone.puppeteer.goto(servidor.url);
    assert.ok(resposta.fromServiceWorker(), "a pagina veio do service worker");
    await com_banner(telefone);
    assert.ok(await telefone.avalia(() => document.querySelector("#teclas:not([hidden])") !== null),
              "as teclas da calculadora no ecra de toque");
    if (CAPTURAS) await telefone.captura(path.join(CAPTURAS, "sitio-inicio.png"));
    await telefone.fecha();
  });
});
