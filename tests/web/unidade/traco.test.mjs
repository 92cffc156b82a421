// SPDX-License-Identifier: GPL-3.0-or-later
// O ponto que o teclado move no grafico: as teclas, os pontos marcados e o
// que se diz deles.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Cena} from "../../../src/web/comum/cena.js";
import {TECLAS_DO_GRAFICO, ajuda_do_grafico, comando_do_grafico, marcado_seguinte, pontos_da_curva, texto_do_ponto,
        x_da_tecla} from "../../../src/web/comum/traco.js";

test("as teclas movem o ponto um passo, dez, ou as pontas da vista", () => {
  const v = {x0: -2, x1: 8, y0: 0, y1: 1};
  const CASOS = [
    ["ArrowRight", 1, 1.1], ["ArrowLeft", 1, 0.9], ["PageUp", 1, 2], ["PageDown", 1, 0],
    ["Home", 1, -2], ["End", 1, 8], ["ArrowRight", null, 3.1], ["a", 1, null],
  ];
  for (const [tecla, x, esperado] of CASOS) {
    const novo = x_da_tecla(tecla, x, v);
    if (esperado === null) assert.equal(novo, null, tecla);
    else assert.ok(Math.abs(novo - esperado) < 1e-12, tecla + " de " + x + ": " + novo);
  }
  // Numa vista da largura de quase todos os doubles, o passo e o ponto
  // continuam finitos.
  const M = Number.MAX_VALUE;
  const larga = {x0: -M, x1: M, y0: 0, y1: 1};
  assert.equal(x_da_tecla("ArrowRight", null, larga), M / 50);
  assert.equal(x_da_tecla("PageUp", M, larga), M);
});

test("de ponto marcado em ponto marcado: raizes, f(x) e pontos de viragem, dando a volta", () => {
  const c = new Cena();
  c.polinomio("principal", [2, -3, 1], "\t1x^2 + -3x^1 + 2.\n");
  c.valor(4, 6);
  const [k] = c.curvas();
  const pontos = pontos_da_curva(c, k);
  assert.deepEqual(pontos.map((p) => texto_do_ponto(p.x, p.y, p.tipo)), [
    "raiz: x = 1; f(x) = 0",
    "ponto de viragem: x = 1.5; f(x) = -0.25",
    "raiz: x = 2; f(x) = 0",
    "ponto calculado: x = 4; f(x) = 6",
  ]);
  const visitados = [];
  let x = null;
  for (let i = 0; i < 5; i++) {
    x = marcado_seguinte(pontos, x, 1).x;
    visitados.push(x);
  }
  assert.deepEqual(visitados, [1, 1.5, 2, 4, 1]);
  assert.equal(marcado_seguinte(pontos, 1.2, -1).x, 1);
  assert.equal(marcado_seguinte(pontos, 1, -1).x, 4);
  assert.equal(marcado_seguinte([], 1, 1), null);
  assert.equal(texto_do_ponto(1 / 3, 1e-7), "x = 0.333333; f(x) = 1e-07");
});

test("as teclas do grafico: uma tabela da o comando e a ajuda; com Ctrl, Alt ou Meta nenhuma e dele", () => {
  const ev = (key, mais = {}) => ({key, altKey: false, ctrlKey: false, metaKey: false, ...mais});
  const CASOS = [["ArrowLeft", "move"], ["End", "move"], ["ArrowDown", "outra_curva"], ["M", "marcado"],
                 ["=", "amplia"], ["-", "amplia"], ["a", "vista_automatica"], ["S", "som"], ["x", null], ["Tab", null]];
  for (const [key, comando] of CASOS) assert.equal(comando_do_grafico(ev(key)), comando, key);
  for (const mod of ["altKey", "ctrlKey", "metaKey"]) assert.equal(comando_do_grafico(ev("+", {[mod]: true})), null, mod);
  // Cada tecla numa so linha, e a ajuda diz cada linha.
  const todas = TECLAS_DO_GRAFICO.flatMap((l) => l.teclas);
  assert.equal(new Set(todas).size, todas.length);
  for (const l of TECLAS_DO_GRAFICO) assert.ok(ajuda_do_grafico().includes(l.ajuda), l.ajuda);
});
