// SPDX-License-Identifier: GPL-3.0-or-later
// O custo de redesenhar o grafico depois de um resultado, no Chromium sem
// ecra, num ecra largo: o polinomio do sub-menu e um resultado novo de grau
// 99 com coeficientes grandes (cada um diferente, para nada vir de uma
// analise ja feita). Mede o desenho em JavaScript (zeros, vista, caminhos,
// SVG) e ate ao fim do frame seguinte (o estilo, a disposicao e a pintura
// do SVG novo). E tres curvas com dez pontos marcados, rotulos incluidos,
// num processador quatro vezes mais lento. Medianas; nao e um teste.
//
//   node bench/grafico.js build-web/polinomios.html [vezes]
"use strict";
const {pathToFileURL} = require("node:url");

const {abre_cromio} = require("../tests/web/cromio.js");

const pagina = process.argv[2];
const vezes = Number(process.argv[3] || 60);
const ordena = (v) => [...v].sort((a, b) => a - b);
const quantil = (v, q) => ordena(v)[Math.min(v.length - 1, Math.floor(v.length * q))];
const fmt = (v) => v.toFixed(1);

(async () => {
  const browser = await abre_cromio();
  const page = await browser.newPage();
  await page.setViewport({width: 1400, height: 900});
  page.on("pageerror", (e) => console.error("pageerror", e.message));
  await page.goto(pathToFileURL(pagina).href);
  await page.waitForFunction(() => window.grafico && window.polinomios.a_correr, {polling: 10});
  const medidas = await page.evaluate(async (vezes) => {
    let semente = 99;
    const acaso = () => (semente = (semente * 1103515245 + 12345) % 2147483648) / 2147483648;
    const grau99 = () => Float64Array.from({length: 100}, () => (acaso() - 0.5) * 10 ** (40 + 20 * acaso()));
    const linha = (c) => "\t" + Array.from(c).map((a, i) => a.toPrecision(6) + "x^" + i).reverse().join(" + ") + ".\n";
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const g = window.grafico;
    const principal = grau99();
    g.polinomio("principal", principal, linha(principal));
    g.redesenha();
    await frame();
    const js = [];
    const ate_ao_frame = [];
    for (let i = 0; i < vezes; i++) {
      const r = grau99();
      const texto = linha(r);
      const t0 = performance.now();
      g.polinomio("resultado", r, texto);
      g.redesenha();
      const t1 = performance.now();
      await frame();
      js.push(t1 - t0);
      ate_ao_frame.push(performance.now() - t0);
    }
    return {js, ate_ao_frame, caminhos: document.querySelectorAll("#grafico path.curva").length,
            pontos: Array.from(document.querySelectorAll("#grafico path.curva"))
                .map((p) => p.getAttribute("d").split(/[ML]/).length - 1)};
  }, vezes);
  const diz = (nome, v) => console.log(nome + ": mediana " + fmt(quantil(v, 0.5)) + " ms, p90 " + fmt(quantil(v, 0.9)) +
                                       ", max " + fmt(Math.max(...v)) + " (" + v.length + " vezes)");
  console.log("grafico, grau 99 (" + medidas.caminhos + " curvas, " + medidas.pontos.join(" e ") + " pontos no ultimo):");
  diz("  redesenhar depois de um resultado (JavaScript)", medidas.js);
  diz("  ate ao fim do frame seguinte", medidas.ate_ao_frame);

  // Tres curvas e dez pontos marcados (os cinco zeros de x^5 - 5x^3 + 4x,
  // os dois de x^2 - 2.25 e os tres da soma), com o processador quatro vezes
  // mais lento: redesenhar tudo (a vista, os caminhos, os rotulos, o SVG),
  // com os zeros ja achados, como ao mover ou ampliar.
  await page.emulateCPUThrottling(4);
  const rotulos = await page.evaluate((vezes) => {
    const g = window.grafico;
    const soma = [0, 4, 0, -5, 0, 1].map((a, i) => a + ([-2.25, 0, 1][i] || 0));
    g.polinomio("principal", [0, 4, 0, -5, 0, 1], "\t1x^5 + -5x^3 + 4x^1 + 0.\n");
    g.polinomio("operando", [-2.25, 0, 1], "\t1x^2 + -2.25.\n");
    g.polinomio("resultado", soma, "\t1x^5 + -5x^3 + 1x^2 + 4x^1 + -2.25.\n");
    g.redesenha();
    const js = [];
    for (let i = 0; i < vezes; i++) {
      const t0 = performance.now();
      g.redesenha();
      js.push(performance.now() - t0);
    }
    return {js, marcas: document.querySelectorAll("#grafico circle").length,
            rotulos: document.querySelectorAll("#grafico text.rotulo-ponto").length,
            guias: document.querySelectorAll("#grafico .guia-rotulo").length};
  }, vezes);
  await page.emulateCPUThrottling(1);
  await browser.close();
  console.log("grafico, 3 curvas e " + rotulos.marcas + " pontos marcados (" + rotulos.rotulos + " rotulos, " +
              rotulos.guias + " guias), processador 4x mais lento (objectivo: 16 ms):");
  diz("  redesenhar com os rotulos (JavaScript)", rotulos.js);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
