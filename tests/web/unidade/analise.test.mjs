// SPDX-License-Identifier: GPL-3.0-or-later
// Os zeros reais e os pontos criticos que o grafico marca, contra
// polinomios de resposta conhecida.
import assert from "node:assert/strict";
import {test} from "node:test";

import {analisa, avaliador, grau_de} from "../../../src/web/comum/analise.js";

// O produto de polinomios (coeficientes de x^0 para cima).
const vezes = (...ps) => ps.reduce((p, q) => {
  const r = new Array(p.length + q.length - 1).fill(0);
  p.forEach((a, i) => q.forEach((b, j) => { r[i + j] += a * b; }));
  return r;
});
// Um polinomio de grau 99 dado pelos seus termos [grau, coeficiente].
const grau99 = (...termos) => {
  const c = new Float64Array(100);
  for (const [g, a] of termos) c[g] = a;
  return c;
};

const perto = (x, esperado, tolerancia) =>
  Math.abs(x - esperado) <= tolerancia * Math.max(1, Math.abs(esperado));

test("zeros e pontos criticos conhecidos", () => {
  const CASOS = [
    // nome, coeficientes, zeros, criticos, tolerancia relativa
    ["recta", [3, -2], [1.5], [], 0],
    ["sem zeros reais", [1, 0, 1], [], [0], 0],
    ["zero duplo", vezes([-2, 1], [-2, 1]), [2], [2], 1e-12],
    ["zero triplo", vezes([-1, 1], [-1, 1], [-1, 1]), [1], [1], 1e-12],
    // Zeros juntos: os coeficientes arredondados ja os mudam perto de 1e-10.
    ["zeros a 1e-6 um do outro", vezes([-1, 1], [-1.000001, 1]), [1, 1.000001], [1.0000005], 1e-9],
    ["zeros longe um do outro", vezes([-1e-3, 1], [-1e6, 1]), [1e-3, 1e6], [500000.0005], 1e-12],
    ["zeros de 1e-8 a 1e8", vezes([1e-8, 1], [-1e8, 1]), [-1e-8, 1e8], [5e7], 1e-11],
    ["cubica com dois pontos de viragem", [0, -3, 0, 1], [-Math.sqrt(3), 0, Math.sqrt(3)], [-1, 1], 1e-12],
    ["grau 99: x^99 - 1", grau99([99, 1], [0, -1]), [1], [0], 1e-12],
    ["grau 99: x^99 - 2^99", grau99([99, 1], [0, -(2 ** 99)]), [2], [0], 1e-12],
    ["grau 99: x^99 + x, monotono", grau99([99, 1], [1, 1]), [0], [], 0],
    ["grau 99: x^97 (x^2 - 4), zero de ordem 97", grau99([99, 1], [97, -4]), [-2, 0, 2],
     [-Math.sqrt(4 * 97 / 99), 0, Math.sqrt(4 * 97 / 99)], 1e-12],
    ["coeficientes enormes", [-1e300, 0, 1e-10], [-1e155, 1e155], [0], 1e-12],
    // Normalizados so pelo maior, o 1e-200 ficava abaixo do menor double.
    ["1e-200x^2 + x + 1e200", [1e200, 1, 1e-200], [], [-5e199], 1e-12],
    ["1e200x^2 + x + 1e-200", [1e-200, 1, 1e200], [], [-5e-201], 1e-12],
    ["zeros 1e-200 e 1e200", vezes([-1e-200, 1], [-1e200, 1]), [1e-200, 1e200], [5e199], 1e-12],
  ];
  for (const [nome, c, zeros, criticos, tol] of CASOS) {
    const a = analisa(c);
    for (const [que, achados, esperados] of [["zeros", a.zeros, zeros], ["criticos", a.criticos, criticos]]) {
      assert.equal(achados.length, esperados.length, nome + ": " + que + " " + JSON.stringify(achados));
      achados.forEach((x, i) => assert.ok(perto(x, esperados[i], tol),
                                          nome + ": " + que + " " + x + " em vez de " + esperados[i]));
    }
  }
});

test("cada zero achado anula o polinomio a menos do arredondamento", () => {
  // Polinomios ao acaso de graus ate 99, com zeros inteiros conhecidos
  // dentro: pelo menos esses sao achados, por ordem.
  let semente = 4242;
  const acaso = () => (semente = (semente * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let caso = 0; caso < 40; caso++) {
    const raizes = [...new Set(Array.from({length: 1 + (caso % 4)}, () => Math.round(acaso() * 20 - 10)))]
      .sort((a, b) => a - b);
    // Vezes um fator sem zeros reais, de grau par, para chegar a grau alto.
    const par = 2 * Math.floor(acaso() * 45);
    const sem_zeros = new Array(par + 1).fill(0);
    sem_zeros[0] = 1;
    sem_zeros[par] = 1;
    const c = vezes(sem_zeros, ...raizes.map((r) => [-r, 1]));
    const {zeros} = analisa(c);
    const n = grau_de(c);
    for (const r of raizes)
      assert.ok(zeros.some((z) => Math.abs(z - r) <= 1e-9 * Math.max(1, Math.abs(r))),
                "caso " + caso + " (grau " + n + "): falta o zero " + r + " em " + JSON.stringify(zeros));
    for (let i = 1; i < zeros.length; i++) assert.ok(zeros[i] > zeros[i - 1], "por ordem");
  }
});

test("f(x) nos limites dos doubles: o valor, se cabe num; senao o infinito do seu sinal", () => {
  const CASOS = [
    // coeficientes, x, f(x) esperado
    [[3, -2], 1.5, 0],
    // 1e308 * 1.8 transborda em Horner, e 1.8e308 - 1.7e308 cabe.
    [[-1.7e308, 1e308], 1.8, 1e307],
    [[1e308, 1e308, 1e308], 2, Infinity],
    [[1e308, 1e308, 1e308], -3, Infinity],
    [[0, 0, 0, -1e300], 1e3, -Infinity],
    [[1e-300, 0, 1], 1e200, Infinity],
  ];
  for (const [c, x, esperado] of CASOS) {
    const y = avaliador(Float64Array.from(c), grau_de(c))(x);
    assert.ok(y === esperado || Math.abs(y - esperado) <= 1e-12 * Math.abs(esperado), c + " em " + x + ": " + y);
  }
});
