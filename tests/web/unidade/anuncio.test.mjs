// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pagina anuncia de um ecra: as palavras do programa para Linux,
// sem molduras nem linhas em branco.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import {test} from "node:test";

import {palavras} from "../../../src/web/comum/anuncio.js";

test("as molduras e os brancos saem, as palavras ficam", () => {
  const CASOS = [
    ["\t*****\n\t* PROGRAMA :  X *\n\t*****\n", "PROGRAMA : X"],
    ["\t##########\n\t##                ##\n\t##  1 - Polinomios  (n<100)    ##\n", "1 - Polinomios (n<100)"],
    ["\t *****************\n\t **  Resultado  **\n\t *****************\n\n\tAs raizes sao: 2 e 1\n",
     "Resultado\nAs raizes sao: 2 e 1"],
    // O que e do polinomio fica, mesmo com * e # pelo meio.
    ["\tO monomio e':3*x^2.\n", "O monomio e':3*x^2."],
    ["\t1x^2 + -3x^1 + 2.\n\n\n\tOpccao-> ", "1x^2 + -3x^1 + 2.\nOpccao->"],
    ["\x1b[7m O programa terminou. \x1b[0m", "O programa terminou."],
    ["\n\t\t\n   \n", ""],
  ];
  for (const [texto, esperado] of CASOS) assert.equal(palavras(texto), esperado, JSON.stringify(texto));
});

test("um resultado e o seu menu, do programa para Linux, em poucas centenas de caracteres",
     {skip: !(process.env.POLINOMIOS_LINUX && fs.existsSync(process.env.POLINOMIOS_LINUX)) &&
            "POLINOMIOS_LINUX nao da o programa para Linux"}, () => {
  const antes = spawnSync(process.env.POLINOMIOS_LINUX, [], {input: "3\n1\n-3\n2\n"}).stdout.toString("latin1");
  const depois = spawnSync(process.env.POLINOMIOS_LINUX, [], {input: "3\n1\n-3\n2\n4\n"}).stdout.toString("latin1");
  const ecra = depois.slice(antes.length - 1);  // o que escreveu depois do 4
  const dito = palavras(ecra);
  assert.match(dito, /^Resultado\nAs raizes sao: 2 e 1\nMENU SECUNDARIO - POLINOMIOS DE 2o GRAU\n/);
  assert.match(dito, /\n4 - Calcular as raizes\n/);
  assert.doesNotMatch(dito, /[#*]{2}|\n\n/);
  assert.ok(dito.length < 400, dito.length + " caracteres:\n" + dito);
});
