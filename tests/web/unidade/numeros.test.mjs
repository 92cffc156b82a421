// SPDX-License-Identifier: GPL-3.0-or-later
// Os numeros do grafico escritos como o programa para Linux os escreve
// (printf("%.6g")): os mesmos valores passam pelo programa, como
// coeficientes de monomios, e pelo formata.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import {test} from "node:test";

import {formata} from "../../../src/web/comum/numeros.js";

const LINUX = process.env.POLINOMIOS_LINUX;
const sem_linux = !(LINUX && fs.existsSync(LINUX)) &&
    "POLINOMIOS_LINUX nao da o programa para Linux (o make test-web da-o)";

// Os casos dificeis: empates no setimo algarismo (ao par), os que sobem a
// potencia seguinte, as mudancas de formato, os extremos e os subnormais;
// depois numeros ao acaso de todas as grandezas, escritos pelo mais curto
// que o programa le de volta no mesmo double.
function valores() {
  const v = [0, -0, 0.5, -3, 1e8, 1e-8, 0.1, 1 / 3, 2 / 3, 1234565, 1234575, 12345650, 12.34375, 999999.5,
             9999995, 999999, 1e6, 123456, 1234567, 0.0001, 0.00001, 0.000123456789, 1e-5 * 0.99999,
             100000, 1e15, 1e21, 2 ** 53, 2 ** -20, 1.7976931348623157e308, 2.2250738585072014e-308,
             4.9406564584124654e-324, 1.5e-310, 4.5, 0.125, 1e100, 6.02214076e23, -2.5e-7, 3.0517578125e-05];
  let semente = 20061;
  const acaso = () => (semente = (semente * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let i = 0; i < 400; i++) {
    const x = (acaso() < 0.5 ? -1 : 1) * (1 + acaso()) * 10 ** Math.floor(acaso() * 600 - 300);
    v.push(i % 2 ? x : Number(x.toPrecision(1 + (i % 9))));
  }
  return v;
}

test("formata da o que o programa para Linux escreve", {skip: sem_linux}, () => {
  const lista = valores();
  // Cada valor como coeficiente de um monomio de grau 0, e de volta ao menu
  // principal; no fim sai.
  const entrada = lista.map((v) => "2\n" + (Object.is(v, -0) ? "-0" : String(v)) + "\n0\n0\n").join("") + "0\n";
  const r = spawnSync(LINUX, [], {input: entrada, maxBuffer: 1 << 28});
  assert.equal(r.status, 0);
  const prefixo = "\tO monomio e':";
  const escritos = Buffer.from(r.stdout).toString("latin1").split("\n").filter((l) => l.startsWith(prefixo))
    .map((l) => l.slice(prefixo.length, -"*x^0.".length));
  assert.equal(escritos.length, lista.length);
  lista.forEach((v, i) => assert.equal(formata(v), escritos[i], "o valor " + v));
});

test("formata com outras precisoes, NaN e infinitos", () => {
  const CASOS = [
    [NaN, 6, "nan"], [Infinity, 6, "inf"], [-Infinity, 6, "-inf"],
    [Math.PI, 3, "3.14"], [Math.PI, 12, "3.14159265359"], [0.5, 1, "0.5"], [2.5, 1, "2"], [3.5, 1, "4"],
    [123456789, 3, "1.23e+08"], [-0.000012345, 2, "-1.2e-05"],
  ];
  for (const [v, p, esperado] of CASOS) assert.equal(formata(v, p), esperado, v + " com " + p);
});
