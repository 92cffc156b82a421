// SPDX-License-Identifier: GPL-3.0-or-later
// O que o grafico mostra ao longo de um sub-menu: que curvas ficam de uma
// operacao para a seguinte, que pontos se marcam, e como se descreve.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Cena} from "../../../src/web/comum/cena.js";

const P = [2, -3, 1];  // x^2 - 3x + 2, zeros 1 e 2
const linha = (texto) => "\t" + texto + "\n";

test("as curvas que ficam depois de cada chamada do programa", () => {
  const c = new Cena();
  const papeis = () => c.curvas().map((k) => k.papel + ":" + k.forma);
  const PASSOS = [
    [() => c.polinomio("principal", P, linha("p.")), ["principal:p."]],
    [() => c.polinomio("operando", [1, 1], linha("q.")), ["principal:p.", "operando:q."]],
    [() => c.polinomio("resultado", [3, -2, 1], linha("p+q.")), ["principal:p.", "operando:q.", "resultado:p+q."]],
    // Uma operacao so com o polinomio do sub-menu tira o operando.
    [() => c.polinomio("resultado", [-3, 2], linha("p'.")), ["principal:p.", "resultado:p'."]],
    [() => c.valor(3, 2), ["principal:p."]],
    [() => c.polinomio("recusado", [0], linha("0.")), ["principal:p.", "resultado:0."]],
    [() => c.apaga(), []],
  ];
  for (const [passo, esperado] of PASSOS) {
    passo();
    assert.deepEqual(papeis(), esperado, passo.toString());
  }
});

test("as raizes marcadas: as do programa enquanto o polinomio e o mesmo, senao os zeros achados", () => {
  const c = new Cena();
  c.polinomio("principal", P, linha("p."));
  const raizes = () => c.marcas().filter((m) => m.raiz).map((m) => m.x);
  assert.deepEqual(raizes(), [1, 2]);
  c.raizes(2.0000001, 1);  // o que o programa escreveu ganha aos achados
  assert.deepEqual(raizes(), [1, 2.0000001]);
  c.polinomio("principal", P, linha("p."));  // o mesmo polinomio, escrito de novo
  assert.deepEqual(raizes(), [1, 2.0000001]);
  c.polinomio("principal", [-4, 0, 1], linha("x^2-4."));
  assert.deepEqual(raizes(), [-2, 2]);
  c.raizes(NaN, NaN);  // sem raizes reais, o programa da NaN
  assert.deepEqual(raizes(), []);
  c.valor(3, 5);
  assert.deepEqual(c.marcas().filter((m) => !m.raiz), [{x: 3, y: 5, papel: "principal", raiz: false}]);
});

test("a descricao diz cada polinomio na sua forma escrita, as raizes e o ponto", () => {
  const c = new Cena();
  assert.match(c.descricao(), /^Gr\u00e1fico vazio/);
  c.polinomio("principal", P, linha("1x^2 + -3x^1 + 2."));
  c.valor(0.5, 0.75);
  assert.equal(c.descricao(), "Gr\u00e1fico do polin\u00f3mio \u00ab1x^2 + -3x^1 + 2.\u00bb; ra\u00edzes (1, 0), (2, 0); " +
                              "ponto calculado (0.5, 0.75).");
  c.polinomio("principal", [Infinity, 1], linha("O monomio e':inf*x^0."));
  const d = c.descricao();
  assert.match(d, /\u00abinf\*x\^0\.\u00bb \(n\u00e3o desenhado/);
  assert.doesNotMatch(d, /ra\u00edzes/);
  c.polinomio("recusado", [0], linha("0."));
  assert.match(c.descricao(), /com o resultado recusado \(grau maior ou igual a 100\)/);
});
