// SPDX-License-Identifier: GPL-3.0-or-later
// Um arranque que falha diz-se, em cada motor: o sitio servido por um
// servidor nosso que falha de proposito (o wasm que nao existe, chega
// estragado ou cortado, a ligacao que cai numa primeira visita, um script
// da pagina que nao chega, uma politica de seguranca que recusa o wasm, o
// wasm ou um script que deixa de chegar), e o ficheiro unico com o wasm
// estragado. Em cada caso o ecra e o leitor de ecra ouvem o porque, em
// portugues, e as teclas dadas entretanto nao se perdem, nem depois de
// recarregar: depois de o servidor se compor, Tentar de novo arranca o
// programa sem sair da pagina e ele le-as. As setas trazem as respostas
// guardadas antes de o programa arrancar.
// O ficheiro unico como o ve um navegador mais antigo: sem
// DecompressionStream corre uma sessao inteira; sem WebAssembly, ou num
// motor que nao conhece 'wasm-unsafe-eval', diz em que navegadores corre,
// sem tentar de novo; sem JavaScript, ou num navegador que nao corre o da
// pagina, tambem.
//
//   POLINOMIOS_MOTOR=chromium|firefox|webkit POLINOMIOS_SITIO=.../site \
//   POLINOMIOS_PAGINA=.../polinomios.html POLINOMIOS_AXE=.../axe-core node --test arranque.test.js
"use strict";
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {after, before, describe, test} = require("node:test");
const {pathToFileURL} = require("node:url");

const {SEM_JS, abre_motor} = require("./navegadores.js");
const {TEXTOS, aparado} = require("./dados_testes.js");
const {espera, espera_na_pagina} = require("./espera.js");
const {SESSAO_INTEIRA, passa_pausa, sessao_inteira, teclas} = require("./sessao.js");
const {violacoes} = require("./axe.js");
const {Servidor} = require("./servidor.js");

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";
const SITIO = process.env.POLINOMIOS_SITIO;
const PAGINA = process.env.POLINOMIOS_PAGINA;
const PAUSA = aparado(TEXTOS.PAUSA);
const NAO_ABRIU = "N\u00e3o foi poss\u00edvel abrir a calculadora.";

let motor;
let temporaria;
before(async () => {
  assert.ok(SITIO && fs.existsSync(path.join(SITIO, "index.html")), "POLINOMIOS_SITIO: o sitio construido");
  temporaria = fs.mkdtempSync(path.join(os.tmpdir(), "polinomios-arranque-"));
  motor = await abre_motor(MOTOR);
});
after(async () => {
  await motor.fecha();
  fs.rmSync(temporaria, {recursive: true, force: true});
  // Os pedidos que falharam e o que a politica recusou dao erros na
  // consola; nenhuma excepcao do script fica por apanhar.
  const excepcoes = motor.registo.erros.filter((e) => /pageerror/.test(e) && !/Content-Security-Policy/.test(e));
  assert.deepEqual(excepcoes, [], "excepcoes por apanhar");
});

// O aviso da falha: o texto no ecra, o que a regiao viva diz, a descricao
// do campo da resposta, e o botao (null se nao o ha).
const aviso = (page) => page.avalia(() => {
  const a = document.getElementById("falha");
  const b = a && a.querySelector("button");
  return a && {texto: a.querySelector("p").textContent, botao: b ? b.textContent : null,
               regiao: document.getElementById("anuncios").textContent,
               pergunta: document.getElementById("pergunta").textContent};
});

// botao: se se oferece tentar de novo (nao onde nada o remedeia).
async function espera_aviso(page, motivo, {botao = true} = {}) {
  await espera_na_pagina(page, () => document.getElementById("falha") !== null, null, "o aviso da falha");
  const a = await aviso(page);
  assert.ok(a.texto.startsWith(NAO_ABRIU), a.texto);
  assert.match(a.texto, motivo);
  assert.equal(a.botao, botao ? "Tentar de novo" : null);
  assert.equal(a.regiao, a.texto, "o leitor de ecra ouve o aviso");
  // O banner continua la, por cima.
  await espera(page, (t) => t.includes(PAUSA), "o banner com o aviso");
  // Tab vai do campo ao botao (ou ao controlo seguinte); quem voltar ao
  // campo ouve o aviso.
  await page.tecla("Tab");
  const foco = await page.avalia(() => document.activeElement.textContent);
  if (botao) assert.equal(foco, "Tentar de novo");
  assert.equal((await aviso(page)).pergunta, a.texto, "quem volta ao campo da resposta ouve-o");
  await page.shift("Tab");
  assert.equal(await page.avalia(() => document.activeElement.id), "resposta");
  return a;
}

const WASM = () => fs.readFileSync(path.join(SITIO, "polinomios.wasm"));

// Cada falha do sitio: o ficheiro e como falha, ou os cabecalhos a mais;
// o que o aviso diz; e se tentar de novo, com o servidor composto, arranca.
const CASOS = [
  {nome: "o polinomios.wasm nao existe (404)", avaria: () => ["polinomios.wasm", {estado: 404}],
   motivo: /servidor n\u00e3o deu o programa .*erro 404/, de_novo: true},
  {nome: "o polinomios.wasm chega estragado", avaria: () => ["polinomios.wasm", {corpo: Buffer.from("<html>"), vezes: 1}],
   motivo: /estragado ou incompleto/, de_novo: true},
  {nome: "o polinomios.wasm chega cortado a meio",
   avaria: () => ["polinomios.wasm", {corpo: WASM().subarray(0, WASM().length >> 1), vezes: 1}],
   motivo: /estragado ou incompleto/, de_novo: true},
  {nome: "a rede cai na primeira visita, a meio (a ligacao do wasm)", avaria: () => ["polinomios.wasm", {corta: true}],
   motivo: /liga\u00e7\u00e3o \u00e0 rede/, de_novo: true},
  {nome: "o script da pagina nao chega", avaria: () => ["pagina.js", {estado: 404}],
   motivo: /ficheiro da p\u00e1gina n\u00e3o chegou/, de_novo: true},
  {nome: "o script do programa nao chega", avaria: () => ["polinomios.js", {corta: true}],
   motivo: /ficheiro da p\u00e1gina n\u00e3o chegou/, de_novo: true},
  // O servidor aceita o pedido e nao responde: ao fim de 15 s sem nada, diz-se.
  {nome: "o polinomios.wasm deixa de chegar", retem: "polinomios.wasm", motivo: /deixou de responder/, de_novo: true},
  {nome: "o script da pagina deixa de chegar", retem: "pagina.js", motivo: /deixou de responder/, de_novo: true},
  {nome: "a politica de seguranca do servidor nao deixa compilar o wasm",
   cabecalhos: {"content-security-policy": "script-src 'self' 'unsafe-inline'"},
   motivo: /pol\u00edtica de seguran\u00e7a/, de_novo: false, botao: false},
];

// Os navegadores em que a calculadora corre, como o aviso e o <noscript>
// os dizem: os mesmos nos dois.
const NAVEGADORES = new RegExp("A calculadora funciona no Chrome e no Edge 97, no Firefox 102 e no Safari 16 " +
                               "\\(iOS 16 no iPhone e no iPad\\), ou mais recentes\\.");

// O que um navegador mais antigo nao tem, tirado antes dos scripts da
// pagina.
const SEM_DESCOMPRESSAO = "delete window.DecompressionStream;";

// Uma copia do ficheiro unico, em temporaria: antes, um script que corre
// antes dos da pagina (e que a politica da copia deixa, pelo seu hash);
// sem_wasm_unsafe_eval, a politica como a le um motor que nao conhece
// 'wasm-unsafe-eval' (ignora-o); estraga, o bloco do wasm estragado;
// sem_es2020, como a ve um navegador que nao le o JavaScript de 2020 (o do
// cedo.js e o da pagina: vazios).
function copia_do_ficheiro({nome, antes, sem_wasm_unsafe_eval, estraga, sem_es2020}) {
  assert.ok(PAGINA && fs.existsSync(PAGINA), "POLINOMIOS_PAGINA: a pagina construida");
  let html = fs.readFileSync(PAGINA, "utf8");
  const bloco = '<script type="application/octet-stream" id="wasm">';
  assert.ok(html.includes(bloco));
  if (estraga) html = html.replace(/(<script type="application\/octet-stream" id="wasm">)[^<]{8}/, "$1AAAAAAAA");
  if (sem_wasm_unsafe_eval) html = html.replace(/(http-equiv="Content-Security-Policy" content="[^"]*) 'wasm-unsafe-eval'/, "$1");
  const deixa = (script) => {
    const hash = "'sha256-" + crypto.createHash("sha256").update(script).digest("base64") + "'";
    html = html.replace(/(http-equiv="Content-Security-Policy" content="[^"]*script-src )/, "$1" + hash + " ");
  };
  if (antes) {
    deixa(antes);
    html = html.replace(bloco, "<script>" + antes + "</script>\n" + bloco);
  }
  if (sem_es2020) {
    deixa("");
    const partes = html.split("<script>");
    const vazios = partes.filter((p, i) => i > 0 && /polinomios_cedo(=|\(\))/.test(p.slice(0, p.indexOf("</script>"))));
    assert.equal(vazios.length, 2, "o cedo.js e o script da pagina");
    html = partes.map((p) => vazios.includes(p) ? p.slice(p.indexOf("</script>")) : p).join("<script>");
  }
  const copia = path.join(temporaria, nome.replace(/[^a-z0-9]+/gi, "-") + ".html");
  fs.writeFileSync(copia, html);
  return copia;
}

// Cada maneira de o ficheiro unico nao arrancar: o que o aviso diz, e se
// tentar de novo se oferece.
const CASOS_DO_FICHEIRO = [
  {nome: "com o wasm estragado", estraga: true, motivo: /estragado ou incompleto/, botao: true},
  {nome: "sem DecompressionStream, com o wasm estragado", antes: SEM_DESCOMPRESSAO, estraga: true,
   motivo: /estragado ou incompleto/, botao: true},
  {nome: "sem WebAssembly (desligado, ou um navegador que nao o tem)", antes: "delete window.WebAssembly;",
   motivo: /n\u00e3o corre WebAssembly/, botao: false},
  {nome: "num motor que nao conhece 'wasm-unsafe-eval' (o Chrome antes do 97, o Safari antes do 16)",
   sem_wasm_unsafe_eval: true, motivo: /pol\u00edtica de seguran\u00e7a/, botao: false},
];

describe("um arranque que falha, no " + MOTOR, () => {
  for (const c of CASOS) {
    test(c.nome + (c.de_novo ? ": diz-se, e tentar de novo arranca com as teclas ja dadas" : ": diz-se"),
         async () => {
      // Um servidor (uma origem) por caso: nem a cache nem um service
      // worker de um caso chegam ao seguinte.
      const servidor = await new Servidor({cache: "no-store", cabecalhos: c.cabecalhos || {}}).abre(SITIO);
      const conserta = c.avaria ? servidor.avaria(...c.avaria()) : c.retem ? servidor.retem(c.retem) : () => {};
      const page = await motor.nova_pagina(1000, 800);
      try {
        await page.vai(servidor.url);
        await espera_aviso(page, c.motivo, {botao: c.botao !== false});
        if (!c.de_novo) return;
        // A pausa, o 2o grau e o coeficiente a, dados com o aviso no ecra;
        // depois, so pelo teclado, do campo ao botao.
        await teclas(page, ["k", "3", {tecla: "Enter"}, "1", {tecla: "Enter"}]);
        conserta();
        await page.tecla("Tab");
        assert.equal(await page.avalia(() => document.activeElement.textContent), "Tentar de novo");
        await page.tecla("Enter");
        await espera(page, (t) => t.includes("coeficiente do termo em x"), "o programa com as respostas dadas");
        assert.equal(await page.avalia(() => window.polinomios.leituras), 3);
        assert.equal(await page.avalia(() => document.getElementById("falha")), null, "o aviso foi-se");
        assert.equal(await page.avalia(() => document.activeElement.id), "resposta", "o foco de volta ao campo");
      } finally {
        await page.fecha();
        await servidor.fecha();
      }
    });
  }

  test("com o arranque a falhar, as respostas dadas ficam guardadas ao recarregar, e o programa le-as quando arranca",
       async () => {
    const servidor = await new Servidor({cache: "no-store"}).abre(SITIO);
    const conserta = servidor.avaria("polinomios.wasm", {estado: 404});
    const page = await motor.nova_pagina(1000, 800);
    try {
      await page.vai(servidor.url);
      await espera_aviso(page, /erro 404/);
      await teclas(page, ["k", "3", {tecla: "Enter"}, "1", {tecla: "Enter"}]);
      await espera_na_pagina(page, () => Object.keys(localStorage).some((k) => k.startsWith("polinomios.sessoes.") &&
        localStorage.getItem(k).includes('"sessao":[true,"3","1"]')), null, "as respostas guardadas");
      // Recarregada: o ecra a que as respostas chegaram (o menu, sem o
      // programa), e o aviso outra vez.
      await page.vai(servidor.url);
      await espera_na_pagina(page, () => document.getElementById("falha") !== null, null, "o aviso outra vez");
      assert.match((await aviso(page)).texto, /erro 404/);
      await espera(page, (t) => t.includes("MENU PRINCIPAL"), "o menu");
      conserta();
      await page.tecla("Tab");
      await page.tecla("Enter");
      await espera(page, (t) => t.includes("coeficiente do termo em x"), "o programa com as respostas guardadas");
      assert.equal(await page.avalia(() => window.polinomios.leituras), 3);
      assert.equal(await page.avalia(() => document.getElementById("nota").textContent), "Sess\u00e3o retomada.");
    } finally {
      await page.fecha();
      await servidor.fecha();
    }
  });

  test("as setas trazem as respostas guardadas desde o primeiro instante, antes de o programa arrancar", async () => {
    const servidor = await new Servidor({cache: "no-store"}).abre(SITIO);
    // Sem o service worker (retido), o sitio vem sempre do servidor.
    const sem_trabalhador = servidor.retem("trabalhador.js");
    const page = await motor.nova_pagina(1000, 800);
    try {
      await page.vai(servidor.url);
      await espera(page, (t) => t.includes(PAUSA), "o banner");
      await teclas(page, ["k", "3", {tecla: "Enter"}, "1", {tecla: "Enter"}]);
      await espera(page, (t) => t.includes("coeficiente do termo em x"), "o programa");
      // Recarregada, o script da pagina nao chega: o programa nao arranca.
      const solta = servidor.retem("pagina.js");
      await page.vai(servidor.url);
      await espera(page, (t) => t.includes("coeficiente do termo em x"), "o ecra guardado, logo");
      for (const [tecla, campo] of [["ArrowUp", "1"], ["ArrowUp", "3"], ["ArrowDown", "1"]]) {
        await page.tecla(tecla);
        assert.equal(await page.avalia(() => document.getElementById("resposta").value), campo, tecla);
      }
      assert.equal(await page.avalia(() => window.polinomios === undefined), true, "o programa ainda nao arrancou");
      solta();
      await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                             "a sessao retomada pelo programa");
      sem_trabalhador();
    } finally {
      await page.fecha();
      await servidor.fecha();
    }
  });

  for (const c of CASOS_DO_FICHEIRO) {
    test("o ficheiro unico " + c.nome + ": diz-se" + (c.botao ? "" : ", sem tentar de novo"), async () => {
      const page = await motor.nova_pagina(1000, 800);
      try {
        await page.vai(pathToFileURL(copia_do_ficheiro(c)).href);
        const a = await espera_aviso(page, c.motivo, {botao: c.botao});
        if (!c.botao) {
          assert.match(a.texto, NAVEGADORES, "em que navegadores corre");
          assert.deepEqual(await violacoes(page), [], "o axe-core no aviso");
        }
      } finally {
        await page.fecha();
      }
    });
  }

  test("o ficheiro unico sem DecompressionStream (o Firefox antes do 113, o Safari antes do 16.4): " +
       "uma sessao inteira, com o inflador que ele traz", async () => {
    const erros = motor.registo.erros.length;
    const pedidos = motor.registo.pedidos.length;
    const copia = copia_do_ficheiro({nome: "sem-descompressao", antes: SEM_DESCOMPRESSAO});
    const page = await motor.nova_pagina(1000, 1000);
    try {
      await page.vai(pathToFileURL(copia).href);
      await passa_pausa(page);
      // Tirado antes dos scripts da pagina: o que ha e o do inflador.
      assert.equal(await page.avalia(() => typeof DecompressionStream), "function", "o inflador correu");
      await sessao_inteira(page, SESSAO_INTEIRA, (r) => teclas(page, [r, {tecla: "Enter"}]));
    } finally {
      await page.fecha();
    }
    assert.deepEqual(motor.registo.erros.slice(erros), [], "a pagina nao tem erros");
    const de_fora = motor.registo.pedidos.slice(pedidos).filter((u) => !/^(data|blob|about):/.test(u) &&
                                                                        u !== pathToFileURL(copia).href);
    assert.deepEqual(de_fora, [], "a pagina nao pede nada fora dela");
  });

  // Sem o JavaScript da pagina: o que os <noscript> dizem, e o vigia mostra
  // onde o cedo.js nao correu.
  const SEM_PROGRAMA = [
    {nome: "sem JavaScript", sem_js: true},
    {nome: "num navegador que nao le o JavaScript de 2020 (o Safari antes do 14, o Chrome antes do 80)", sem_es2020: true},
  ];
  for (const c of SEM_PROGRAMA) {
    test("o ficheiro unico " + c.nome + " diz em que navegadores corre, sem tentar de novo",
         {skip: c.sem_js && MOTOR === "webkit" ? SEM_JS : false}, async () => {
      const page = await motor.nova_pagina(1000, 800, {sem_js: c.sem_js});
      try {
        await page.vai(pathToFileURL(c.sem_js ? PAGINA : copia_do_ficheiro(c)).href);
        await espera_na_pagina(page, () => document.getElementById("falha") !== null, null, "o aviso");
        const visto = await page.avalia(() => {
          const a = document.getElementById("falha");
          const aberto = (id) => getComputedStyle(document.getElementById(id)).display !== "none";
          return {texto: a.textContent.replace(/\s+/g, " "), botao: a.querySelector("button") !== null,
                  campo: aberto("formulario"), barra: aberto("barra"), ecra: document.getElementById("texto").textContent};
        });
        assert.ok(visto.texto.startsWith(NAO_ABRIU), visto.texto);
        assert.match(visto.texto, /n\u00e3o corre o seu programa, ou tem o JavaScript desligado/);
        assert.match(visto.texto, NAVEGADORES);
        assert.deepEqual([visto.botao, visto.campo, visto.barra], [false, false, false], "nada que nao funcione");
        assert.ok(visto.ecra.includes(PAUSA), "o banner continua la");
        // Sem JavaScript o axe-core nao corre; o vigia mostra o mesmo aviso.
        if (!c.sem_js) assert.deepEqual(await violacoes(page), [], "o axe-core no aviso");
      } finally {
        await page.fecha();
      }
    });
  }
});
