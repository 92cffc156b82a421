// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina impressa, no Chromium (so ele imprime para PDF sem janela,
// page.pdf): depois de uma sessao, o PDF de uma folha A4 tem, lido pelo
// pdftotext (poppler-utils), as linhas do ecra e o grafico desenhado para o
// papel (as divisoes, os rotulos dos pontos, a legenda), e nada dos botoes,
// das teclas, do campo da resposta nem da leitura do ponto; e texto escuro
// num fundo branco (a folha vista pelo pdftoppm). Num ecra largo, com o
// grafico ao lado, depois de f(1.5) num dos ecras mais compridos; e num
// telemovel com toque, onde o grafico estava escondido atras da sua tecla,
// com as tres curvas de uma soma. Depois, o ecra volta ao desenho dele.
//
//   POLINOMIOS_PAGINA=.../polinomios.html POLINOMIOS_LINUX=.../polinomios \
//   [POLINOMIOS_CAPTURAS=pasta] node --test impressao.test.js
"use strict";
const assert = require("node:assert/strict");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {test} = require("node:test");

const {AGENTE_TELEMOVEL, abre_motor} = require("./navegadores.js");
const {tela, linhas_no_terminal} = require("./tela.js");
const {ate_passar} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {passa_pausa, responde_e_espera} = require("./sessao.js");

const CAPTURAS = process.env.POLINOMIOS_CAPTURAS;

// Os botoes que a pagina tem hoje ou vai ter: nenhum se imprime.
const NUNCA = ["Gr\u00e1fico", "Nova sess\u00e3o", "Copiar liga\u00e7\u00e3o", "Guardar", "Teclado", "Mostrar teclas"];

// Cada caso: o ecra, as respostas, e o que o grafico impresso tem.
const CASOS = [
  {nome: "num ecra largo, com f(1.5)", ficheiro: "largo", largura: 1400, altura: 900, opcoes: {},
   sessao: ["3", "1", "-3", "2", "4", "3", "1.5"], curvas: 1, rotulos: ["(1, 0)", "(1.5, -0.25)", "(2, 0)"]},
  {nome: "num telemovel, com uma soma", ficheiro: "telemovel", largura: 390, altura: 844,
   opcoes: {toque: true, escala: 3, agente: AGENTE_TELEMOVEL},
   sessao: ["3", "1", "-3", "2", "6", "2", "1", "0"], curvas: 3},
];

const junto = (texto) => texto.replace(/\s+/g, " ").trim();
// Uma palavra inteira (Som nao e Somar).
const tem_palavra = (texto, palavra) =>
  new RegExp("(^|[^\\p{L}])" + palavra.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "($|[^\\p{L}])", "u").test(texto);

// O que o papel deve ter: o grafico desenhado como para imprimir (o
// beforeprint da pagina), e os textos dos controlos que se veem no ecra.
function para_imprimir(page) {
  return page.avalia(() => {
    window.dispatchEvent(new Event("beforeprint"));
    const svg = document.querySelector("#grafico svg");
    const textos = (sel) => Array.from(svg.querySelectorAll(sel), (t) => t.textContent);
    const r = {
      divisoes_x: textos("text.divisao-x"),
      divisoes_y: textos("text.divisao-y"),
      rotulos: textos("text.rotulo-ponto"),
      legenda: Array.from(document.querySelectorAll("#grafico .legenda li"), (li) => li.textContent),
      leitura: document.querySelector("#grafico .leitura").textContent,
      controlos: Array.from(document.querySelectorAll("button"))
        .flatMap((b) => [b.textContent.trim(), b.getAttribute("aria-label") || ""]).filter(Boolean),
    };
    window.dispatchEvent(new Event("afterprint"));
    return r;
  });
}

// A folha em tons de cinzento (PGM de 8 bits), 30 pontos por polegada.
function cinzentos(pdf, pasta) {
  const r = spawnSync("pdftoppm", ["-gray", "-r", "30", "-singlefile", pdf, path.join(pasta, "folha")]);
  assert.equal(r.status, 0, String(r.stderr));
  const b = fs.readFileSync(path.join(pasta, "folha.pgm"));
  const [, largura, altura, maximo] = b.toString("latin1", 0, 40).match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/).map(Number);
  assert.equal(maximo, 255);
  return {largura, altura, pixeis: b.subarray(b.length - largura * altura)};
}

for (const e of CASOS) {
  test("impressa " + e.nome + ": uma folha A4 com o ecra e o grafico, sem botoes nem teclas", async () => {
    // Um Chromium por ecra: a pagina retoma a sessao que outra deixou
    // guardada.
    const motor = await abre_motor("chromium");
    try {
      const page = await abre_pagina(motor, e.largura, e.altura, e.opcoes);
      await passa_pausa(page);
      await responde_e_espera(page, () => page.cola(e.sessao.map((r) => r + "\n").join("")), e.sessao.length);
      const visivel = await page.avalia(() => document.querySelector("#grafico svg").getBoundingClientRect().width > 0);
      assert.equal(visivel, !e.opcoes.toque, "o grafico a vista no ecra");
      if (visivel) {
        // O ponto do teclado no grafico, e a sua leitura.
        await page.avalia(() => document.querySelector("#grafico .area").focus());
        await page.tecla("ArrowRight");
        await ate_passar(async () => assert.notEqual(await page.avalia(() =>
          document.querySelector("#grafico .leitura").textContent), ""));
        await page.avalia(() => document.getElementById("resposta").focus());
      }
      // Uma resposta a meio, no campo.
      await page.escreve("987");
      await ate_passar(async () => assert.equal((await tela(page)).campo, "987"));
      const ecra = linhas_no_terminal((await tela(page)).texto).filter((l) => l.trim() !== "");
      const esperado = await para_imprimir(page);
      assert.ok(esperado.divisoes_x.length >= 3 && esperado.divisoes_y.length >= 3, JSON.stringify(esperado));
      if (e.rotulos) assert.deepEqual([...esperado.rotulos].sort(), e.rotulos);
      assert.ok(esperado.rotulos.length > 0);
      assert.equal(esperado.legenda.length, e.curvas, esperado.legenda.join("\n"));
      assert.equal(esperado.legenda[0], "polin\u00f3mio: 1x^2 + -3x^1 + 2.");

      const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "polinomios-impressao-"));
      const pdf = path.join(pasta, "pagina.pdf");
      fs.writeFileSync(pdf, await page.puppeteer.pdf({format: "A4"}));
      const r = spawnSync("pdftotext", ["-layout", pdf, "-"], {encoding: "utf8"});
      assert.equal(r.status, 0, r.stderr);
      const papel = r.stdout;
      const linhas = papel.split("\n");
      const todo = junto(papel);

      assert.equal((papel.match(/\f/g) || []).length, 1, "uma folha:\n" + papel);
      for (const l of ecra) assert.ok(todo.includes(junto(l)), "a linha do ecra " + JSON.stringify(l) + "\n" + papel);
      // As divisoes de x numa linha, as de y cada uma no inicio da sua.
      assert.ok(todo.includes(esperado.divisoes_x.join(" ")), esperado.divisoes_x.join(" ") + "\n" + papel);
      for (const d of esperado.divisoes_y)
        assert.ok(linhas.some((l) => l.trim().split(/\s+/)[0] === d), "a divisao " + d + "\n" + papel);
      for (const t of [...esperado.rotulos, ...esperado.legenda]) assert.ok(todo.includes(t), t + "\n" + papel);

      // Nenhum controlo: os nomes que se nao leem ja no que se imprime
      // (f(x) e os algarismos estao no menu), e os de NUNCA sempre.
      const impresso = [...ecra, ...esperado.rotulos, ...esperado.legenda, ...esperado.divisoes_x,
                        ...esperado.divisoes_y].join("\n");
      const controlos = [...new Set([...esperado.controlos, ...NUNCA])]
        .filter((c) => NUNCA.includes(c) || !tem_palavra(impresso, c));
      assert.ok(controlos.includes("Vista autom\u00e1tica") && controlos.includes("Fechar"), controlos.join(", "));
      if (e.opcoes.toque) assert.ok(controlos.includes("\u232b") && controlos.includes("Apagar"), controlos.join(", "));
      for (const c of controlos) assert.ok(!tem_palavra(papel, c), "o controlo " + c + " impresso\n" + papel);
      assert.ok(!papel.includes("987"), "a resposta a meio impressa");
      if (visivel) assert.ok(!todo.includes(junto(esperado.leitura)), "a leitura do ponto impressa");

      // A preto num fundo branco: a folha quase toda branca, e o ecra (no
      // seu terco de cima) escrito a escuro.
      const folha = cinzentos(pdf, pasta);
      const escuros = (de, ate) => {
        const faixa = folha.pixeis.subarray(Math.floor(de * folha.altura) * folha.largura,
                                            Math.floor(ate * folha.altura) * folha.largura);
        return faixa.filter((p) => p < 128).length / faixa.length;
      };
      const media = folha.pixeis.reduce((s, p) => s + p, 0) / folha.pixeis.length;
      assert.ok(media > 220, "a folha e escura: " + media);
      assert.ok(escuros(0.08, 0.33) > 0.005, "o ecra nao se ve a escuro: " + escuros(0.08, 0.33));
      if (CAPTURAS) {
        spawnSync("pdftoppm", ["-png", "-r", "80", "-singlefile", pdf, path.join(CAPTURAS, "impressao-" + e.ficheiro)]);
      }
      fs.rmSync(pasta, {recursive: true, force: true});

      // Depois de imprimir, o grafico do ecra volta ao tamanho e as cores
      // do ecra.
      if (visivel) {
        await ate_passar(async () => {
          const g = await page.avalia(() => {
            const svg = document.querySelector("#grafico svg");
            const r = svg.getBoundingClientRect();
            return {vista: svg.getAttribute("viewBox").split(" ").slice(2).map(Number), tamanho: [r.width, r.height],
                    cor: svg.querySelector("path.curva").getAttribute("stroke")};
          });
          assert.ok(g.vista.every((v, i) => Math.abs(v - g.tamanho[i]) < 0.01), JSON.stringify(g));
          assert.equal(g.cor, "#4ea8ff");
        });
      }
      await page.fecha();
    } finally {
      await fecha_motor(motor);
    }
  });
}
