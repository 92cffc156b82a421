// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina num motor sem ecra (Chromium, Firefox ou WebKit), tecla a tecla
// como uma pessoa: o texto no ecra (o DOM do xterm.js, que tambem e o que um
// leitor de ecra le) contra o transcrito do programa para Linux, a edicao das
// respostas, o historico, colar, os acentos, limpar o ecra e a pausa,
// Ctrl-D, recomecar; nenhum pedido sai da pagina e nenhum erro acontece nela.
// Os mesmos casos em todos os motores; o que um motor nao pode correr diz
// porque e fica por correr.
//
//   POLINOMIOS_MOTOR=firefox POLINOMIOS_PAGINA=.../polinomios.html \
//   POLINOMIOS_LINUX=.../polinomios POLINOMIOS_CAPTURA=.../pagina.png \
//   node --test pagina.test.js
"use strict";
const assert = require("node:assert/strict");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const {after, before, describe, test} = require("node:test");
const {pathToFileURL} = require("node:url");

const {abre_motor} = require("./navegadores.js");

// Os textos do dialogo e as teclas de edicao que os testes usam.
const PAUSA = "Prima qualquer tecla para continuar . . .";
const PEDE_OPCAO = "Opccao->";
const FIM = "O programa terminou";
const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";
const PAGINA = process.env.POLINOMIOS_PAGINA;
const LINUX = process.env.POLINOMIOS_LINUX;
// So para apanhar uma pagina parada; nada aqui leva mais de uns segundos.
const ESPERA_MS = 60000;

let motor;

before(async () => {
  assert.ok(PAGINA && fs.existsSync(PAGINA), "POLINOMIOS_PAGINA: a pagina construida");
  motor = await abre_motor(MOTOR);
});

after(async () => {
  if (!motor) return;
  await motor.fecha();
  const pagina = pathToFileURL(PAGINA).href;
  const de_fora = motor.registo.pedidos.filter((u) => !u.startsWith("data:") && u !== pagina);
  assert.deepEqual(de_fora, [], "a pagina nao pede nada fora dela");
  assert.deepEqual(motor.registo.erros, [], "a pagina nao tem erros");
});

// ---- A pagina e o seu ecra ----

async function abre() {
  const page = await motor.nova_pagina(1000, 1000);
  await page.vai(pathToFileURL(PAGINA).href);
  await espera(page, (t) => t.includes(PAUSA));
  return page;
}

// As linhas do ecra como o DOM as mostra, sem os brancos do fim.
async function ecra(page) {
  const linhas = await page.avalia(() => Array.from(document.querySelectorAll(".xterm-rows > div"),
                                                    (d) => d.textContent.replace(/\u00a0/g, " ").trimEnd()));
  while (linhas.length > 0 && linhas[linhas.length - 1] === "") linhas.pop();
  return linhas;
}

const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

async function espera(page, condicao, descricao) {
  const limite = Date.now() + ESPERA_MS;
  for (;;) {
    const linhas = await ecra(page);
    if (condicao(linhas.join("\n"), linhas)) return linhas;
    if (Date.now() > limite)
      assert.fail("a espera de " + (descricao || condicao) + "; no ecra:\n" + linhas.join("\n"));
    await dorme(25);
  }
}

// Espera que a funcao f, corrida na pagina com o argumento arg, de verdade.
async function espera_na_pagina(page, f, arg, descricao) {
  const limite = Date.now() + ESPERA_MS;
  while (!(await page.avalia(f, arg))) {
    if (Date.now() > limite) assert.fail("a espera de " + descricao);
    await dorme(25);
  }
}

// Espera que o programa esteja a espera da resposta numero n (desde o inicio
// desta execucao).
const leituras = (page) => page.avalia(() => window.polinomios.leituras);
const espera_leitura = (page, n) =>
  espera_na_pagina(page, (k) => window.polinomios.leituras >= k, n, "a leitura " + n);

// Cada passo: texto escrito tecla a tecla, ou uma tecla com nome do
// puppeteer ({tecla: "ArrowLeft"}), ou uma com Ctrl ({ctrl: "a"}).
async function teclas(page, passos) {
  for (const p of passos) {
    if (typeof p === "string") await page.escreve(p);
    else if (p.ctrl) await page.ctrl(p.ctrl);
    else await page.tecla(p.tecla);
  }
}

// Responde a pergunta que esta no ecra e espera pela seguinte.
async function responde(page, passos) {
  const n = await leituras(page);
  await teclas(page, [].concat(passos, [{tecla: "Enter"}]));
  await espera_leitura(page, n + 1);
}

async function passa_pausa(page) {
  await page.tecla("k");
  await espera_leitura(page, 1);
}

// ---- O que o programa para Linux escreve ----

const latin1 = (bytes) => Buffer.from(bytes).toString("latin1");

// O transcrito do programa para Linux com as respostas dadas, e o texto que
// ele tinha escrito antes de ler cada uma: no fim da entrada escreve "\n",
// e o resto e o que escreveu ate a pergunta seguinte.
function antes_de_cada_resposta(respostas) {
  assert.ok(LINUX && fs.existsSync(LINUX), "POLINOMIOS_LINUX: o programa para Linux");
  const partes = [];
  let anterior = "";
  for (let k = 0; k <= respostas.length; k++) {
    const r = spawnSync(LINUX, [], {input: respostas.slice(0, k).map((a) => a + "\n").join("")});
    assert.equal(r.status, 0);
    const saida = latin1(r.stdout);
    assert.ok(saida.endsWith("\n") && saida.startsWith(anterior));
    const ate_aqui = k < respostas.length ? saida.slice(0, -1) : saida;
    partes.push(ate_aqui.slice(anterior.length));
    anterior = ate_aqui;
  }
  return partes;
}

// As linhas que um terminal mostra para um texto: tabulacoes ate a paragem
// seguinte de 8 colunas, sem os brancos do fim nem as linhas vazias do fim.
function linhas_no_terminal(texto) {
  const linhas = texto.split("\n").map((linha) => {
    let s = "";
    for (const c of linha) s += c === "\t" ? " ".repeat(8 - (s.length % 8)) : c;
    return s.trimEnd();
  });
  while (linhas.length > 0 && linhas[linhas.length - 1] === "") linhas.pop();
  return linhas;
}

// ---- Os testes ----

describe("no " + MOTOR, () => {

  test("uma sessao inteira, tecla a tecla, mostra no ecra o que o programa para Linux escreve",
       async () => {
    // Um polinomio (valor, primitiva), um monomio (produto), um de 2o grau
    // (raizes), e sair.
    const respostas = ["1", "2", "1", "0", "3", "3", "2", "1", "5", "0",
                       "2", "3", "2", "6", "2", "3", "0",
                       "3", "1", "-3", "2", "4", "0", "0"];
    const partes = antes_de_cada_resposta(respostas);
    const page = await abre();
    await passa_pausa(page);
    let escrito = "";
    for (let k = 0; k <= respostas.length; k++) {
      escrito += partes[k];
      if (k === respostas.length) {
        // A ultima resposta (0) acabou o programa.
        await espera(page, (t) => t.includes(FIM), "o fim do programa");
      } else {
        const linhas = linhas_no_terminal(escrito);
        // O DOM do xterm.js muda a seguir a escrita, numa animacao: espera
        // pela pergunta.
        const visto = await espera(page, (t, l) => l[l.length - 1] === linhas[linhas.length - 1],
                                   "a pergunta " + k);
        // O ecra foi limpo pelo caminho: mostra o fim do transcrito, e menos
        // linhas do que cabem nele.
        assert.ok(visto.length >= 3 && visto.length < 45, "linhas no ecra: " + visto.length);
        assert.deepEqual(visto, linhas.slice(-visto.length), "antes da resposta " + k);
        if (k + 1 < respostas.length) await responde(page, respostas[k]);
        else await teclas(page, [respostas[k], {tecla: "Enter"}]);
        escrito += respostas[k] + "\n";
      }
    }
    assert.equal(await page.avalia(() => window.polinomios.ultimo_estado), 0);
    await page.fecha();
  });

  // Todas deixam -3 como coeficiente b de x^2 + bx + 2; as teclas sao as de
  // um terminal com o readline.
  const EDICOES = [
    ["seta esquerda", ["3", {tecla: "ArrowLeft"}, "-"]],
    ["Home", ["3", {tecla: "Home"}, "-"]],
    ["Ctrl-A", ["3", {ctrl: "a"}, "-"]],
    ["Delete e End", ["x-", {tecla: "Home"}, {tecla: "Delete"}, {tecla: "End"}, "3"]],
    ["Ctrl-E", ["-", {ctrl: "a"}, {ctrl: "e"}, "3"]],
    ["Backspace", ["-4", {tecla: "Backspace"}, "3"]],
    ["Ctrl-K", ["-399", {tecla: "ArrowLeft"}, {tecla: "ArrowLeft"}, {ctrl: "k"}]],
    ["Ctrl-U", ["99", {ctrl: "u"}, "-3"]],
    ["Ctrl-W", ["7 77", {ctrl: "w"}, {ctrl: "w"}, "-3"]],
    ["seta direita", ["-", {tecla: "ArrowLeft"}, {tecla: "ArrowRight"}, "3"]],
  ];

  test("as teclas de edicao deixam o numero editado na resposta", async () => {
    const page = await abre();
    await passa_pausa(page);
    for (const [nome, passos] of EDICOES) {
      await responde(page, "3");
      await responde(page, "1");
      await responde(page, passos);
      await responde(page, "2");
      await espera(page, (t, l) => l.includes("        1x^2 + -3x^1 + 2."), nome);
      await responde(page, "0");
    }
    await page.fecha();
  });

  test("as setas acima e abaixo voltam as respostas ja dadas nesta pagina", async () => {
    const page = await abre();
    await passa_pausa(page);
    await responde(page, "3");
    await responde(page, "1");
    await responde(page, "-3");
    // No coeficiente independente: acima da -3, depois 1, depois 3, a
    // primeira, onde fica; abaixo volta ao que estava a ser escrito.
    const na_linha = (texto) => espera(page, (t, l) => l[l.length - 1].endsWith("->" + texto), texto + " na linha");
    await teclas(page, ["9", {tecla: "ArrowUp"}]);
    await na_linha("-3");
    await teclas(page, [{tecla: "ArrowUp"}]);
    await na_linha("1");
    await teclas(page, [{tecla: "ArrowUp"}, {tecla: "ArrowUp"}]);
    await na_linha("3");
    await teclas(page, [{tecla: "ArrowDown"}]);
    await na_linha("1");
    await teclas(page, [{tecla: "ArrowDown"}, {tecla: "ArrowDown"}]);
    await na_linha("9");
    await teclas(page, [{tecla: "Backspace"}, {tecla: "ArrowUp"}, {tecla: "ArrowUp"}]);
    const n = await leituras(page);
    await teclas(page, [{tecla: "Enter"}]);
    await espera_leitura(page, n + 1);
    await espera(page, (t, l) => l.includes("        1x^2 + -3x^1 + 1."), "o polinomio");
    await page.fecha();
  });

  test("um bloco colado responde a varias perguntas, cada linha a sua", async (t) => {
    const page = await abre();
    await passa_pausa(page);
    t.diagnostic("colado por " + await page.cola("1\n2\n1\n0\n3\n4\n"));
    const linhas = await espera(page, (t) => t.includes("e' 2"), "o grau");
    assert.ok(linhas.includes("        O grau do  Polinomio  e' 2"), linhas.join("\n"));
    await page.fecha();
  });

  test("limpar o ecra, a pausa e os acentos", async () => {
    const page = await abre();
    // A pausa: o banner e o convite; uma tecla premida nao aparece.
    let linhas = await ecra(page);
    assert.ok(linhas[linhas.length - 1].startsWith(PAUSA), linhas.join("\n"));
    assert.ok(linhas.some((l) => l.includes("VARENTISCOLUMBRAQUETONIR")));
    await passa_pausa(page);
    // Limpo: desde a primeira linha, so o que o programa escreve depois do
    // banner (a mudanca de linha de depois de limpar e o menu principal).
    const transcrito = antes_de_cada_resposta([])[0];
    const fim_do_banner = "########################################\n";
    const menu = linhas_no_terminal(transcrito.slice(transcrito.lastIndexOf(fim_do_banner) + fim_do_banner.length));
    linhas = await espera(page, (t, l) => l[l.length - 1] === menu[menu.length - 1], "o menu");
    assert.deepEqual(linhas, menu);
    // As letras ISO-8859-1 dos textos aparecem como letras.
    await responde(page, "2");
    await responde(page, "3");
    await responde(page, "2");
    linhas = await espera(page, (t) => t.includes("Multiplica"), "o menu dos monomios");
    assert.ok(linhas.includes("        ##  6 - Multiplicac\u00e3o de dois  ##"), linhas.join("\n"));
    await responde(page, "5");
    await espera(page, (t) => t.includes("ter\u00e1 que introduzir"), "o acento de tera");
    await page.fecha();
  });

  test("Ctrl-D numa linha vazia acaba o programa; uma tecla recomeca-o do banner", async () => {
    const page = await abre();
    // O terminal tem o foco desde o inicio: a primeira tecla vai para ele.
    await passa_pausa(page);
    await teclas(page, ["1", {tecla: "Backspace"}, {ctrl: "d"}]);
    let linhas = await espera(page, (t) => t.includes(FIM), "o fim do programa");
    assert.ok(linhas[linhas.length - 2].endsWith(PEDE_OPCAO), "uma so mudanca de linha:\n" + linhas.join("\n"));
    assert.equal(await page.avalia(() => window.polinomios.ultimo_estado), 0);
    await page.tecla("x");
    linhas = await espera(page, (t) => t.includes(PAUSA), "o banner de novo");
    assert.ok(!linhas.join("\n").includes(FIM));
    assert.equal(await page.avalia(() => window.polinomios.execucoes), 2);
    // E a segunda execucao funciona: a opcao 0 acaba-a com estado 0.
    await passa_pausa(page);
    await teclas(page, ["0", {tecla: "Enter"}]);
    await espera(page, (t) => t.includes(FIM), "o fim da segunda execucao");
    assert.equal(await page.avalia(() => window.polinomios.ultimo_estado), 0);
    if (process.env.POLINOMIOS_CAPTURA) {
      await page.tecla("x");
      await passa_pausa(page);
      for (const r of ["3", "1", "-3", "2"]) await responde(page, r);
      await responde(page, "4");
      await page.captura(process.env.POLINOMIOS_CAPTURA);
    }
    await page.fecha();
  });

  test("a pagina: lingua, titulo, politica de seguranca, foco e leitor de ecra", async () => {
    const page = await abre();
    const info = await page.avalia(() => ({
      lingua: document.documentElement.lang,
      titulo: document.title,
      csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
      foco: document.activeElement && document.activeElement.classList.contains("xterm-helper-textarea"),
      leitor: document.querySelector(".xterm-accessibility") !== null,
      scripts_de_fora: Array.from(document.scripts).filter((s) => s.src).length,
    }));
    assert.equal(info.lingua, "pt");
    assert.match(info.titulo, /polinomios/);
    assert.match(info.csp, /default-src 'none'/);
    assert.doesNotMatch(info.csp, /'unsafe-eval'|https?:/);
    assert.ok(info.foco, "o terminal tem o foco ao abrir");
    assert.ok(info.leitor, "o modo de leitor de ecra do xterm.js esta ligado");
    assert.equal(info.scripts_de_fora, 0);
    // O terminal enche a janela e segue o seu tamanho.
    const tamanho = () => page.avalia(() => ({
      linhas: document.querySelectorAll(".xterm-rows > div").length,
      largura: document.querySelector(".xterm-screen").getBoundingClientRect().width,
    }));
    const grande = await tamanho();
    await page.janela(700, 500);
    await espera_na_pagina(page, (n) => document.querySelectorAll(".xterm-rows > div").length < n,
                           grande.linhas, "menos linhas");
    const pequeno = await tamanho();
    assert.ok(grande.linhas >= 45 && pequeno.linhas < 30, JSON.stringify({grande, pequeno}));
    assert.ok(grande.largura > 900 && pequeno.largura < 700, JSON.stringify({grande, pequeno}));
    await page.fecha();
  });
});
