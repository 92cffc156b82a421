// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pagina anuncia de um ecra: as palavras do programa para Linux,
// sem molduras nem linhas em branco.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import {test} from "node:test";

import {anuncio, falado, palavras} from "../../../src/web/comum/anuncio.js";

test("as molduras e os brancos saem, as palavras ficam", () => {
  const CASOS = [
    ["\t*****\n\t* PROGRAMA :  X *\n\t*****\n", "PROGRAMA : X"],
    ["\t##########\n\t##                ##\n\t##  1 - Polinomios  (n<100)    ##\n", "1 - Polinomios (n<100)"],
    ["\t *****************\n\t **  Resultado  **\n\t *****************\n\n\tAs raizes sao: 2 e 1\n",
     "Resultado\nAs raizes sao: 2 e 1"],
    // O que e do polinomio fica, mesmo com * e # pelo meio.
    ["\tO monomio e':3*x^2.\n", "O monomio e':3*x^2."],
    ["\t1x^2 + -3x^1 + 2.\n\n\n\tOpccao-> ", "1x^2 + -3x^1 + 2.\nOpccao->"],
    [" O programa terminou. ", "O programa terminou."],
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

test("os polinomios e os simbolos dizem-se por palavras: potencias, sinais, expoentes, comparacoes", () => {
  const CASOS = [
    ["1x^2 + -3x^1 + 2.", "1x elevado a 2 menos 3x elevado a 1 mais 2."],
    ["12x^3 + 0.", "12x elevado a 3 mais 0."],
    ["O monomio e':3*x^4.", "O monomio \u00e9:3x elevado a 4."],
    ["O monomio e':-0.5*x^3.", "O monomio \u00e9: menos 0.5x elevado a 3."],
    ["-2x^2 + 1e+08x^1 + -1.5e-07.", "menos 2x elevado a 2 mais 1 vezes 10 elevado a 8x elevado a 1 menos " +
                                      "1.5 vezes 10 elevado a menos 7."],
    ["As raizes sao: 1e+08 e 1e-08", "As raizes sao: 1 vezes 10 elevado a 8 e 1 vezes 10 elevado a menos 8"],
    ["O valor de f(-2) e': -4", "O valor de f(menos 2) \u00e9: menos 4"],
    ["Introduza o monomio da forma a*x^n.", "Introduza o monomio da forma a x elevado a n."],
    ["Pretende manipular polinomios de 2 grau: a*x^2+b*x+x", "Pretende manipular polinomios de 2 grau: " +
                                                              "a x elevado a 2 mais b x mais x"],
    // O que um leitor cala com a pontuacao de fabrica; a seta dos convites
    // e so desenho.
    ["1 - Calcular a primitiva", "1 - Calcular a primitiva"],
    ["Opccao->", "Opccao"],
    ["Prima qualquer tecla para continuar . . .", "Prima qualquer tecla para continuar"],
    ["A opccao escolhida nao e valida...", "A opccao escolhida nao e valida"],
    ["Coeficiente a de a*x^n->", "Coeficiente a de a x elevado a n"],
    ["1 - Polinomios (n<100)", "1 - Polinomios (n menor que 100)"],
    ["Introduza o grau do polinomio ( 0<= Grau <100 ):",
     "Introduza o grau do polinomio ( 0 menor ou igual a Grau menor que 100 ):"],
    ["Linguagem: C++", "Linguagem: C mais mais"],
    ["O valor de f(2)=5", "O valor de f(2) igual a 5"],
    ["nao e possivel resolver em R^2", "nao e possivel resolver em R elevado a 2"],
  ];
  for (const [linha, dito] of CASOS) assert.equal(falado(linha), dito, linha);
  assert.deepEqual(anuncio("\t ***\n\t**  Resultado  **\n\n\t1x^2 + -1.\n"), ["Resultado", "1x elevado a 2 menos 1."]);
});

test("nada do que o programa escreve numa sessao inteira se diz com um sinal que um leitor cale", () => {
  const sessao = fs.readFileSync(new URL("../../dados/sessao_completa.saida", import.meta.url), "latin1");
  const sinais = new Set(anuncio(sessao).join("\n").match(/[^\p{L}\p{N}\s]/gu));
  // os que ele diz ou que so separam: pausas, o sinal de menos, parenteses
  assert.deepEqual([...sinais].filter((c) => !":/-().,".includes(c)), []);
});
