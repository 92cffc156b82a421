// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina num motor sem ecra (Chromium, Firefox ou WebKit), tecla a tecla
// como uma pessoa: o texto no ecra (o DOM, que tambem e o que um leitor de
// ecra le) contra o transcrito do programa para Linux, a edicao das
// respostas, o historico, colar, os acentos, limpar o ecra e a pausa,
// Ctrl-D, recomecar, as teclas dadas antes de o programa estar pronto;
// nenhum pedido sai da pagina e nenhum erro acontece nela.
// Os mesmos casos em todos os motores; o que um motor nao pode correr diz
// porque e fica por correr.
//
//   POLINOMIOS_MOTOR=firefox POLINOMIOS_PAGINA=.../polinomios.html \
//   POLINOMIOS_LINUX=.../polinomios POLINOMIOS_CAPTURA=.../pagina.png \
//   node --test pagina.test.js
"use strict";
const assert = require("node:assert/strict");
const {after, before, describe, test} = require("node:test");
const {pathToFileURL} = require("node:url");

const {AGENTE_TELEMOVEL, SEM_TOQUE, abre_motor} = require("./navegadores.js");
const {TEXTOS, aparado, EDICOES} = require("./dados_testes.js");
const {FIM, tela, colunas, partidas, ecra} = require("./tela.js");
const {ate_passar, espera, espera_na_pagina} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {antes_de_cada_resposta} = require("./linux.js");
const {SESSAO_INTEIRA, passa_pausa, teclas, percorre_historico, responde_e_espera, sessao_inteira} = require("./sessao.js");

const PAUSA = aparado(TEXTOS.PAUSA);
const PEDE_OPCAO = aparado(TEXTOS.PEDE_OPCAO);
const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";

let motor;

before(async () => {
  motor = await abre_motor(MOTOR);
});

after(() => fecha_motor(motor));

// ---- A pagina e o seu ecra ----

const abre = () => abre_pagina(motor, 1000, 1000);

// Responde a pergunta que esta no ecra e espera pela seguinte.
const responde = (page, passos) => responde_e_espera(page, () => teclas(page, [].concat(passos, [{tecla: "Enter"}])));

// Cada sub-menu (a entrada do seu polinomio) e cada operacao dele: o
// resultado de cada uma, e a pergunta, tem de se ver.
const SUB_MENUS = [
  {entrada: ["1", "2", "1", "2", "3"], operacoes: [["1", "5"], ["2"], ["3", "1.5"], ["4"], ["5", "1", "1", "4"]]},
  {entrada: ["2", "3", "4"],
   operacoes: [["1", "5"], ["2"], ["3", "2"], ["4"], ["5", "2", "4"], ["6", "2", "3"], ["7", "1", "1", "2"]]},
  {entrada: ["3", "1", "-3", "2"], operacoes: [["1", "5"], ["2"], ["3", "1.5"], ["4"], ["5"], ["6", "1", "1", "1"]]},
];

// O resultado do ecra e a pergunta a vista: o resultado no texto (todo
// dentro do que se ve) ou, por cima da pergunta, a copia dele; o campo
// dentro da janela, sem nada por cima. Devolve o que falta, ou null.
const resultado_e_pergunta = (page) => page.avalia(() => {
  const caixa = document.getElementById("ecra").getBoundingClientRect();
  const alto = Math.min(innerHeight, visualViewport ? visualViewport.height : innerHeight);
  const dentro = (r) => r.top >= Math.max(0, caixa.top) - 1 && r.bottom <= Math.min(caixa.bottom, alto) + 1;
  const no = document.getElementById("texto").firstChild;
  const texto = no.data;
  const k = texto.lastIndexOf("**  Resultado  **");
  if (k < 0) return "sem resultado no ecra";
  const inicio = texto.lastIndexOf("\n", texto.lastIndexOf("\n", k) - 1) + 1;
  const depois = texto.indexOf("\n\n", texto.indexOf("\n", texto.indexOf("\n", k) + 1) + 2);
  const r = document.createRange();
  r.setStart(no, inicio);
  r.setEnd(no, depois < 0 ? texto.length : depois);
  const fixo = document.getElementById("fixo");
  const copia = !fixo.hidden && fixo.firstChild.textContent;
  let onde = null;
  if (dentro(r.getBoundingClientRect()) && !copia) onde = "no texto";
  else if (copia && texto.slice(inicio).startsWith(copia) && copia.includes("Resultado") &&
           dentro(fixo.firstChild.getBoundingClientRect())) onde = "por cima";
  if (!onde) return "o resultado nao se ve (copia: " + JSON.stringify(copia) + ")";
  const c = document.getElementById("resposta").getBoundingClientRect();
  if (!dentro(c)) return "a pergunta nao se ve: " + JSON.stringify(c) + " em " + JSON.stringify(caixa);
  const em_cima = document.elementFromPoint(c.left + 2, c.top + c.height / 2);
  if (!em_cima || em_cima.id !== "resposta") return "algo por cima do campo: " + (em_cima && em_cima.id);
  return null;
});

// ---- Os testes ----

describe("no " + MOTOR, () => {

  // Telemoveis ao alto e deitado: no Chromium com as teclas da pagina (o
  // toque emulado), nos outros sem elas.
  for (const [largura, altura] of [[320, 568], [360, 640], [390, 844], [844, 390]]) {
    test(largura + "x" + altura + ": depois de cada operacao o resultado e a pergunta estao a vista", async (t) => {
      if (largura < motor.largura_minima) return t.skip("a pagina mais estreita deste motor tem " +
                                                          motor.largura_minima + " px");
      const toque = MOTOR === "chromium";
      const page = await abre_pagina(motor, largura, altura,
                                     toque ? {toque: true, escala: 2, agente: AGENTE_TELEMOVEL} : {});
      await passa_pausa(page);
      for (const {entrada, operacoes} of SUB_MENUS) {
        for (const r of entrada) await responde(page, r);
        for (const op of operacoes) {
          for (const r of op) await responde(page, r);
          const contexto = entrada.concat(op).join(" ");
          await ate_passar(async () => assert.equal(await resultado_e_pergunta(page), null, contexto));
        }
        await responde(page, "0");
      }
      await page.fecha();
    });
  }

  test("uma sessao inteira, tecla a tecla, mostra no ecra o que o programa para Linux escreve",
       async () => {
    const page = await abre();
    await passa_pausa(page);
    // O ecra foi limpo pelo caminho: tem menos linhas do que cabem nele.
    await sessao_inteira(page, SESSAO_INTEIRA, (r) => teclas(page, [r, {tecla: "Enter"}]), async (visto) => {
      assert.ok(visto.length < 45, "linhas no ecra: " + visto.length);
      assert.deepEqual(await partidas(page), [], "as linhas dos menus numa linha cada");
    });
    await page.fecha();
  });

  // As EDICOES (tests/dados/teclas_edicao.txt) deixam todas -3 como
  // coeficiente b de x^2 + bx + 2; as teclas sao as de um terminal com o
  // readline.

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
    const acima = {tecla: "ArrowUp"};
    const abaixo = {tecla: "ArrowDown"};
    await percorre_historico(page, (t) => teclas(page, t), [
      [["9", acima], "-3"], [[acima], "1"], [[acima, acima], "3"], [[abaixo], "1"], [[abaixo, abaixo], "9"]]);
    await teclas(page, [{tecla: "Backspace"}, {tecla: "ArrowUp"}]);
    await responde(page, [{tecla: "ArrowUp"}]);
    await espera(page, (t, l) => l.includes("        1x^2 + -3x^1 + 1."), "o polinomio");
    await page.fecha();
  });

  test("um bloco colado responde a varias perguntas, cada linha a sua", async () => {
    const page = await abre();
    await passa_pausa(page);
    await page.cola("1\n2\n1\n0\n3\n4\n");
    const linhas = await espera(page, (t) => t.includes("e' 2"), "o grau");
    assert.ok(linhas.includes("        O grau do  Polinomio  e' 2"), linhas.join("\n"));
    await page.fecha();
  });

  test("limpar o ecra, a pausa e os acentos", async () => {
    const page = await abre();
    // A pausa: o banner e o convite; uma tecla premida nao aparece.
    let linhas = await ecra(page);
    assert.ok(linhas[linhas.length - 1].startsWith(PAUSA), linhas.join("\n"));
    assert.ok(linhas.some((l) => l.includes(TEXTOS.NOME_NO_BANNER)));
    await passa_pausa(page);
    // Limpo: desde a primeira linha, so o que o programa escreve depois do
    // banner (a mudanca de linha de depois de limpar e o menu principal).
    // (no fim da entrada o programa escreve mais uma mudanca de linha)
    const transcrito = antes_de_cada_resposta([])[0].slice(0, -1);
    const fim_do_banner = "########################################\n";
    const menu = transcrito.slice(transcrito.lastIndexOf(fim_do_banner) + fim_do_banner.length);
    assert.equal((await tela(page)).texto, menu);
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

  test("a pagina: lingua, titulo, politica de seguranca, foco, o ecra segue a janela", async () => {
    const page = await abre();
    const info = await page.avalia(() => ({
      lingua: document.documentElement.lang,
      titulo: document.title,
      csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
      foco: document.activeElement && document.activeElement.id,
      scripts_de_fora: Array.from(document.scripts).filter((s) => s.src).length,
    }));
    assert.equal(info.lingua, "pt");
    assert.match(info.titulo, /polinomios/);
    assert.match(info.csp, /default-src 'none'/);
    assert.doesNotMatch(info.csp, /'unsafe-eval'|https?:|data:/);
    assert.equal(info.foco, "resposta", "o campo da resposta tem o foco ao abrir");
    assert.equal(info.scripts_de_fora, 0);
    // O ecra enche a janela e segue o seu tamanho; as 51 colunas dos menus
    // cabem sempre, e a pagina nao desloca de lado.
    const tamanho = async () => ({
      colunas: await colunas(page),
      partidas: await partidas(page),
      ...await page.avalia(() => ({
        altura: document.getElementById("ecra").getBoundingClientRect().height,
        de_lado: document.documentElement.scrollWidth - innerWidth,
      })),
    });
    const grande = await tamanho();
    await page.janela(700, 500);
    await espera_na_pagina(page, (a) => document.getElementById("ecra").getBoundingClientRect().height < a,
                           grande.altura, "um ecra mais baixo");
    const pequeno = await tamanho();
    assert.ok(grande.altura > 900 && pequeno.altura < 500, JSON.stringify({grande, pequeno}));
    for (const t of [grande, pequeno])
      assert.ok(t.colunas >= 51 && t.partidas.length === 0 && t.de_lado <= 0, JSON.stringify(t));
    await page.fecha();
  });

  test("as teclas dadas logo que a pagina abre contam, pela ordem: a pausa e as respostas", async () => {
    // O wasm so compila depois de o primeiro ecra se pintar: estas teclas
    // chegam, quase sempre, antes de o programa chegar a pausa.
    const page = await motor.nova_pagina(1000, 1000);
    await page.vai(pathToFileURL(process.env.POLINOMIOS_PAGINA).href);
    await teclas(page, ["k", "3", {tecla: "Enter"}, "1", {tecla: "Enter"}]);
    await espera(page, (t) => t.includes("coeficiente do termo em x"), "a pergunta do coeficiente b");
    assert.equal(await page.avalia(() => window.polinomios.leituras), 3);
    await page.fecha();
  });

  // Os casos do telemovel estao em telemovel.test.js, que so o Chromium
  // corre; os do grafico com toque correm em grafico.test.js.
  if (MOTOR !== "chromium") {
    test("num telemovel ou tablet: as teclas da pagina, os toques e o teclado do sistema",
         {skip: "so o Chromium emula os teclados do sistema (teclas 229, composicoes, pelo protocolo do " +
                "DevTools)" + (SEM_TOQUE[MOTOR] ? ", e " + SEM_TOQUE[MOTOR] : "") +
                "; os casos correm no Chromium em telemovel.test.js"},
         () => {});
  }
});
