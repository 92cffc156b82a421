// SPDX-License-Identifier: GPL-3.0-or-later
// As divisoes dos eixos e a vista automatica do grafico.
import assert from "node:assert/strict";
import {test} from "node:test";

import {amplia, desloca, divisoes, vista_de} from "../../../src/web/comum/eixos.js";
import {curva} from "../../../src/web/comum/cena.js";

// Um valor redondo escreve-se com poucos algarismos: sem o rabo de um
// k * passo calculado em binario (0.6000000000000001, 0.30000000000000004).
const redondo = (v) => !/(0{5,}[1-9]|9{5,})\d*(e|$)/.test(String(v));

test("divisoes: valores redondos, as duas pontas, o passo igual", () => {
  const CASOS = [
    // a, b, quantas, as divisoes esperadas (ou null: so as propriedades)
    [0, 1, 5, [0, 0.2, 0.4, 0.6, 0.8, 1]],
    [-0.3, 0.3, 6, [-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3]],
    [0.1, 0.7, 6, [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7]],
    [-5, 5, 10, [-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5]],
    [0.8, 2.2, 7, [0.8, 1, 1.2, 1.4, 1.6, 1.8, 2, 2.2]],
    [123456, 123457, 5, [123456, 123456.2, 123456.4, 123456.6, 123456.8, 123457]],
    [1e-300, 3e-300, 4, [1e-300, 1.5e-300, 2e-300, 2.5e-300, 3e-300]],
    [-1e308, 1e308, 4, [-1e308, -5e307, 0, 5e307, 1e308]],
    [-1.7976931348623157e308, 1.7976931348623157e308, 4, null],
    [3.3e-7, 9.1e-7, 5, null],
    [-2.5e21, 7.75e22, 6, null],
  ];
  for (const [a, b, quantas, esperadas] of CASOS) {
    const d = divisoes(a, b, quantas);
    const nome = a + " a " + b + ": " + JSON.stringify(d);
    if (esperadas) assert.deepEqual(d, esperadas, nome);
    assert.ok(d.length >= quantas / 2 && d.length <= 2 * quantas + 1, nome);
    for (const v of d) {
      assert.ok(v >= a && v <= b, nome + ": " + v + " fora");
      assert.ok(redondo(v), nome + ": " + v + " nao e redondo");
      assert.ok(!Object.is(v, -0), nome + ": -0");
    }
    const passos = d.slice(1).map((v, i) => v - d[i]);
    for (const p of passos) assert.ok(Math.abs(p - passos[0]) <= 1e-9 * Math.abs(passos[0]), nome + ": passos");
  }
});

test("a vista automatica tem dentro os zeros, os pontos de viragem e o ponto de f(x)", () => {
  const CASOS = [
    ["2o grau", [2, -3, 1], [{x: 4, y: 6}]],
    ["cubica", [0, -3, 0, 1], []],
    ["zeros longe", [1e-3 * -1e6, -1e6 - 1e-3, 1], []],
    ["constante", [7], [{x: -1e6, y: 7}]],
    ["grau 99", Float64Array.from({length: 100}, (_, i) => (i === 99 ? 1 : i === 0 ? -1 : 0)), []],
  ];
  for (const [nome, coef, pontos] of CASOS) {
    const k = curva("principal", coef, "");
    const marcas = [...k.analise.zeros.map((x) => ({x, y: 0})), ...pontos];
    const v = vista_de([k], marcas);
    const dentro = (x, y) => x > v.x0 && x < v.x1 && y > v.y0 && y < v.y1;
    for (const m of marcas) assert.ok(dentro(m.x, m.y), nome + ": (" + m.x + ", " + m.y + ") fora de " + JSON.stringify(v));
    for (const x of k.criticos) assert.ok(dentro(x, k.f(x)), nome + ": o ponto critico " + x);
    assert.ok(v.y0 < 0 && v.y1 > 0, nome + ": o eixo dos xx");
  }
});

test("ampliar: a volta do ponto dado, e nunca mais do que seis algarismos distinguem", () => {
  const v = {x0: -10, x1: 10, y0: -4, y1: 4};
  assert.deepEqual(amplia(v, 0.5, 2, 0), {x0: -4, x1: 6, y0: -2, y1: 2});
  assert.deepEqual(amplia(v, 2, 0, 0), {x0: -20, x1: 20, y0: -8, y1: 8});
  assert.equal(amplia({x0: 1e6, x1: 1e6 + 1, y0: -1, y1: 1}, 0.5, 1e6, 0), null, "largura abaixo de 1e-3 do centro");
  assert.equal(amplia({x0: -1e308, x1: 1e308, y0: -1, y1: 1}, 2, 0, 0), null, "transbordaria");
  // Uma vista que vai quase de um maior double ao outro ainda se aproxima.
  assert.deepEqual(amplia({x0: -1.5e308, x1: 1.5e308, y0: -1, y1: 1}, 0.5, 0, 0), {x0: -7.5e307, x1: 7.5e307, y0: -0.5, y1: 0.5});
});

test("mover a vista: o mesmo tamanho, e a beira para no maior double", () => {
  const M = Number.MAX_VALUE;
  const CASOS = [
    [{x0: -10, x1: 10, y0: -4, y1: 4}, 5, -1, {x0: -5, x1: 15, y0: -5, y1: 3}],
    [{x0: -1.5e308, x1: 1.5e308, y0: 0, y1: 1}, 1e308, 0, {x0: -1.5e308 + (M - 1.5e308), x1: M, y0: 0, y1: 1}],
    [{x0: 0, x1: 1, y0: -M, y1: M}, 0, -Infinity, {x0: 0, x1: 1, y0: -M, y1: M}],
  ];
  for (const [v, dx, dy, esperada] of CASOS) assert.deepEqual(desloca(v, dx, dy), esperada, JSON.stringify(v));
});
