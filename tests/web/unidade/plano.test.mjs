// SPDX-License-Identifier: GPL-3.0-or-later
// O desenho do grafico em numeros (a vista automatica, as divisoes, os
// caminhos, os rotulos dos pontos), para o que o programa aceita nos
// extremos e para graficos apinhados, em varios tamanhos: nenhum numero do
// desenho e NaN ou infinito; cada ponto marcado fica na vista; os numeros
// das divisoes e os rotulos nao se tapam nem saem do desenho; cada ponto e
// dito por um rotulo, e o teclado chega a cada um.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Cena} from "../../../src/web/comum/cena.js";
import {vista_de} from "../../../src/web/comum/eixos.js";
import {plano} from "../../../src/web/comum/plano.js";
import {CARACTER} from "../../../src/web/comum/rotulos.js";
import {marcado_seguinte, pontos_da_curva} from "../../../src/web/comum/traco.js";

// O produto de polinomios (coeficientes de x^0 para cima).
const vezes = (...ps) => ps.reduce((p, q) => {
  const r = new Array(p.length + q.length - 1).fill(0);
  p.forEach((a, i) => q.forEach((b, j) => { r[i + j] += a * b; }));
  return r;
});
const soma = (p, q) => Array.from({length: Math.max(p.length, q.length)}, (_, i) => (p[i] || 0) + (q[i] || 0));
const linha = (c) => "\t" + Array.from(c).join(",") + ".\n";

const ALTERNADOS = Array.from({length: 100}, (_, i) => (i % 2 ? -1e300 : 1e300));
const GRANDE = [1e308, 1e308, 1e308];
const CUBICA = [-2, 0, 1.5, -0.5];
const QUINTICA = vezes([0, 1], [-1, 0, 1], [-4, 0, 1]);  // zeros -2, -1, 0, 1, 2
// Grau 99: x^89 vezes os zeros -5 a 5 (0 de ordem 89).
const GRAU99 = vezes(Array.from({length: 90}, (_, i) => (i === 89 ? 1 : 0)),
                     ...[1, 2, 3, 4, 5].map((k) => [-k * k, 0, 1]));

// Cada caso: o que o programa da ao grafico (o polinomio, o segundo, o
// resultado, as raizes que calculou, f(x)); fora: os papeis com valores que
// nao cabem num double na vista automatica; juntos(a, b): os pares de pontos
// que os numeros nao deixam a 8 pixeis (um ponto muito perto de outro, e um
// terceiro longe).
const CASOS = [
  {nome: "1e308x^2 + 1e308x + 1e308", curvas: {principal: GRANDE}},
  {nome: "a constante 1.7e308", curvas: {principal: [1.7e308]}},
  {nome: "1e-200x^2 + x + 1e200", curvas: {principal: [1e200, 1, 1e-200]}},
  {nome: "1e200x^2 + x + 1e-200", curvas: {principal: [1e-200, 1, 1e200]}},
  {nome: "1e-300x + 1e300, de zero -1e600", curvas: {principal: [1e300, 1e-300]}},
  // c(2^k y) com os extremos iguais passava do maior double; a vista, da
  // ordem dos zeros complexos (1e300i), tem valores que nao cabem.
  {nome: "1e-300x^3 + 1e300x", curvas: {principal: [0, 1e300, 0, 1e-300]}, fora: ["principal"]},
  {nome: "grau 99, +-1e300 alternados", curvas: {principal: ALTERNADOS}, fora: ["principal"]},
  {nome: "1e308(x^2 + x + 1) mais x^2 + x + 1",
   curvas: {principal: GRANDE, operando: [1, 1, 1], resultado: soma(GRANDE, [1, 1, 1])}},
  {nome: "x^2 - 1e8x + 1 e as suas raizes", curvas: {principal: [1, -1e8, 1]}, raizes: [1e8, 1e-8]},
  {nome: "a cubica mais uma parabola", curvas: {principal: CUBICA, operando: [1, -4, 3], resultado: soma(CUBICA, [1, -4, 3])}},
  {nome: "3x^4 vezes 2x^3", curvas: {principal: [0, 0, 0, 0, 3], operando: [0, 0, 0, 2], resultado: [0, 0, 0, 0, 0, 0, 0, 6]}},
  {nome: "tres curvas com zeros comuns", curvas: {principal: QUINTICA, operando: [0, 1, 0, -1],
                                                  resultado: soma(QUINTICA, [0, 1, 0, -1])}},
  // -2 e -2.07354, 1.92896 e 2: a 8 pixeis so com menos margem.
  {nome: "tres curvas e dez pontos", curvas: {principal: QUINTICA, operando: [-2.25, 0, 1], resultado: soma(QUINTICA, [-2.25, 0, 1])}},
  {nome: "zeros juntos: 1, 1.001 e 1.002", curvas: {principal: vezes([-1, 1], [-1.001, 1], [-1.002, 1])}},
  {nome: "zeros 0, 0.001 e 1000", curvas: {principal: vezes([0, 1], [-0.001, 1], [-1000, 1])},
   juntos: (a, b) => a.x < 1 && b.x < 1},
  {nome: "zero triplo, uma parabola e f(x)", curvas: {principal: vezes([-1, 1], [-1, 1], [-1, 1])}, valor: [1.5, 0.125],
   depois: {operando: [-1, 0, 1], resultado: soma(vezes([-1, 1], [-1, 1], [-1, 1]), [-1, 0, 1])}},
  {nome: "o 2o grau com raiz dupla e f(x) nela", curvas: {principal: [1, -2, 1]}, raizes: [1, 1], valor: [1, 0]},
  // Os zeros da derivada a 0.05 ou menos dos do polinomio, numa vista de 10.
  {nome: "grau 99 com onze zeros, e a derivada", curvas: {principal: GRAU99, resultado: GRAU99.slice(1).map((a, i) => (i + 1) * a)},
   juntos: (a, b) => a.papel !== b.papel},
];

function cena_de(caso) {
  const c = new Cena();
  const {principal, ...resto} = caso.curvas;
  c.polinomio("principal", principal, linha(principal));
  if (caso.raizes) c.raizes(...caso.raizes);
  if (caso.valor) c.valor(...caso.valor);
  for (const [papel, coef] of Object.entries(resto)) c.polinomio(papel, coef, linha(coef));
  // Depois do f(x), uma soma: o ponto vai-se, ficam as tres curvas.
  if (caso.depois) for (const [papel, coef] of Object.entries(caso.depois)) c.polinomio(papel, coef, linha(coef));
  return c;
}

// O ecra largo, meio telemovel, o papel, o ficheiro com o grafico
// escondido, e o minimo do desenho.
const TAMANHOS = [[560, 760], [380, 400], [703, 360], [600, 400], [120, 100]];

// Cada numero do plano finito, e nenhum texto com NaN ou Infinity.
function finito(valor, onde) {
  if (typeof valor === "number") assert.ok(Number.isFinite(valor), onde + ": " + valor);
  else if (typeof valor === "string") assert.doesNotMatch(valor, /NaN|Infinity/, onde);
  else if (valor && typeof valor === "object") for (const k in valor) finito(valor[k], onde + "." + k);
}

const tocam = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const dentro = (c, a) => c.x0 >= a.x0 && c.x1 <= a.x1 && c.y0 >= a.y0 && c.y1 <= a.y1;

test("o plano do grafico: finito, tudo dentro, nada tapado, cada ponto dito", () => {
  for (const caso of CASOS) {
    const cena = cena_de(caso);
    const curvas = cena.desenhaveis();
    const lista = cena.marcas();
    for (const [L, A] of TAMANHOS) {
      const onde = caso.nome + " em " + L + "x" + A;
      const v = vista_de(curvas, lista, L - 50);
      finito(v, onde + ": a vista");
      assert.ok(v.x0 < v.x1 && v.y0 < v.y1, onde + ": " + JSON.stringify(v));
      for (const m of lista)
        assert.ok(m.x >= v.x0 && m.x <= v.x1 && m.y >= v.y0 && m.y <= v.y1, onde + ": (" + m.x + ", " + m.y + ") fora");
      const p = plano({curvas, lista, v, L, A});
      const {px, py, ...resto} = p;
      finito(resto, onde);
      const area = {x0: p.area.esq, x1: p.area.dir, y0: p.area.topo, y1: p.area.fundo};
      assert.deepEqual(p.curvas.filter((c) => c.fora).map((c) => c.papel), caso.fora || [], onde + ": fora dos doubles");

      // Os numeros das divisoes inteiros no desenho, sem se tocarem.
      const caixas_x = p.ticks_x.filter((t) => t.texto).map((t) => ({x0: t.p - CARACTER * t.texto.length / 2,
                                              x1: t.p + CARACTER * t.texto.length / 2, y0: 0, y1: 1}));
      assert.ok(caixas_x.length >= (L < 200 ? 1 : 2) && p.ticks_y.length >= 2, onde + ": divisoes");
      caixas_x.forEach((c, i) => {
        assert.ok(c.x0 >= 0 && c.x1 <= L, onde + ": um numero das divisoes cortado " + JSON.stringify(c));
        if (i > 0) assert.ok(c.x0 >= caixas_x[i - 1].x1 + 2, onde + ": um numero das divisoes sobre o anterior");
      });
      for (const t of p.ticks_y) assert.ok(p.area.esq - 5 - CARACTER * t.texto.length >= 0, onde + ": " + t.texto);

      // Os rotulos dentro da area, sem se tocarem nem taparem um ponto.
      p.rotulos.forEach((r, i) => {
        assert.ok(dentro(r.caixa, area), onde + ": rotulo fora " + JSON.stringify(r));
        for (const o of p.rotulos.slice(i + 1)) assert.ok(!tocam(r.caixa, o.caixa), onde + ": rotulos sobrepostos");
        for (const m of L < 200 ? [] : p.marcas)
          assert.ok(!tocam(r.caixa, {x0: m.cx - 4, x1: m.cx + 4, y0: m.cy - 4, y1: m.cy + 4}), onde + ": tapa " + m.texto);
        for (const g of r.guias) assert.ok(p.marcas.some((m) => m.cx === g[0] && m.cy === g[1]), onde + ": guia");
      });
      // No minimo do desenho pode nao haver lugar para todos, nem longe dos pontos.
      if (L < 200) continue;
      const ditos = p.rotulos.map((r) => r.linhas.map((l) => l.texto).join(" ").replace(/ +/g, " "));
      for (const m of p.marcas) assert.ok(ditos.some((d) => d.includes(m.texto)), onde + ": " + m.texto + " sem rotulo");
      // Num desenho largo, os pontos a 8 pixeis uns dos outros, se os
      // numeros deixam.
      if (L < 560) continue;
      p.marcas.forEach((a, i) => {
        for (const b of p.marcas.slice(i + 1)) {
          if (a.texto === b.texto || (caso.juntos && caso.juntos(a, b))) continue;
          assert.ok(Math.hypot(a.cx - b.cx, a.cy - b.cy) >= 8, onde + ": " + a.texto + " e " + b.texto + " juntos");
        }
      });
    }
    // O teclado (M) passa por cada ponto marcado de cada curva.
    for (const k of curvas) {
      const pontos = pontos_da_curva(cena, k);
      const vistos = new Set();
      let x = null;
      for (let i = 0; i < pontos.length; i++) vistos.add(x = marcado_seguinte(pontos, x, 1).x);
      for (const m of lista.filter((q) => q.papel === k.papel)) assert.ok(vistos.has(m.x), caso.nome + ": M nao chega a " + m.x);
    }
  }
});
