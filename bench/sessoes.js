// SPDX-License-Identifier: GPL-3.0-or-later
// A lista das sessoes guardadas num telefone mediano (Chromium sem ecra,
// 390x844 de toque, o processador abrandado 4 vezes), com 20 sessoes de
// 2000 respostas guardadas: do toque em Sessoes (no menu da tecla Sessao)
// ate a lista pintada, e do toque numa delas ate o seu ultimo ecra estar
// no ecra (o programa repoe-na depois). Medianas; nao e um teste.
//
//   node bench/sessoes.js build-web/polinomios.html [vezes]
"use strict";
const {pathToFileURL} = require("node:url");
const {abre_cromio} = require("../tests/web/cromio.js");
const {SESSAO_INTEIRA} = require("../tests/web/sessao.js");
const {TELEMOVEL, mediana, fmt} = require("./arranque.js");

const pagina = process.argv[2];
const vezes = Number(process.argv[3] || 15);
const TAXA = 4;
const OBJECTIVOS = {lista: 100, ecra: 300};
const RESPOSTAS = Array.from({length: 2000}, (_, k) => SESSAO_INTEIRA[k % (SESSAO_INTEIRA.length - 1)]);

(async () => {
  const browser = await abre_cromio();
  const medidas = {lista: [], ecra: []};
  try {
    // As 20 sessoes, cada uma com o ecra a que chegou: a pagina repoe a
    // primeira e guarda-a com ele; as outras sao copias dela, mais antigas.
    const prepara = await browser.newPage();
    await prepara.goto(pathToFileURL(pagina).href);
    const nome = await prepara.evaluate((r) => {
      const nome = JSON.parse(sessionStorage.getItem("polinomios.janela")).nome;
      localStorage.setItem("polinomios.sessoes." + nome, JSON.stringify({sessao: [true, ...r], quando: Date.now()}));
      localStorage.setItem("polinomios.resumos." + nome, JSON.stringify({quando: Date.now()}));
      return nome;
    }, RESPOSTAS);
    await prepara.reload();
    await prepara.waitForFunction((n) => /"ecra":"[^"]/.test(localStorage.getItem("polinomios.sessoes." + n)),
                                  {polling: 10, timeout: 60000}, nome);
    await prepara.evaluate((n) => {
      const s = localStorage.getItem("polinomios.sessoes." + n);
      const r = localStorage.getItem("polinomios.resumos." + n);
      for (let k = 0; k < 19; k++) {
        localStorage.setItem("polinomios.sessoes.antiga" + k, s);
        localStorage.setItem("polinomios.resumos.antiga" + k, r.replace(/"quando":\d+/, '"quando":' + (1e12 + k)));
      }
    }, nome);
    await prepara.close();
    for (let k = 0; k < vezes; k++) {
      const page = await browser.newPage();
      await page.setViewport(TELEMOVEL);
      page.on("pageerror", (e) => console.error("pageerror", e.message));
      // Uma janela nova: abre uma copia da mais recente, e o programa repoe-na.
      await page.goto(pathToFileURL(pagina).href);
      await page.waitForFunction(() => document.getElementById("nota").textContent === "Sess\u00e3o retomada.",
                                 {polling: 10, timeout: 60000});
      await (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", {rate: TAXA});
      await page.tap('#teclas button[data-tecla="sessao"]');
      const m = await page.evaluate(async () => {
        const pintado = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        const t0 = performance.now();
        document.getElementById("abre-sessoes").click();
        await pintado();
        const lista = performance.now() - t0;
        const b = Array.from(document.querySelectorAll("#sessoes li:not(.desta) button.abre")).pop();
        const ultimo = JSON.parse(localStorage.getItem("polinomios.sessoes." + b.dataset.nome)).ecra;
        const texto = document.getElementById("texto");
        const t1 = performance.now();
        b.click();
        for (let q = 0; q < 500 && texto.textContent !== ultimo; q++) await pintado();
        return {lista, ecra: texto.textContent === ultimo ? performance.now() - t1 : Infinity};
      });
      medidas.lista.push(m.lista);
      medidas.ecra.push(m.ecra);
      await page.close();
    }
  } finally {
    await browser.close();
  }
  const ok = (x, o) => (x <= o ? "ok" : "FALHA") + " (objectivo " + o + ")";
  const l = mediana(medidas.lista);
  const e = mediana(medidas.ecra);
  console.log("sessoes, chromium 390x844 de toque, processador abrandado " + TAXA + " vezes, 20 sessoes de " +
              RESPOSTAS.length + " respostas, medianas de " + vezes + ": a lista aberta " + fmt(l) + " ms " +
              ok(l, OBJECTIVOS.lista) + "; uma reaberta, o seu ultimo ecra " + fmt(e) + " ms " + ok(e, OBJECTIVOS.ecra));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
