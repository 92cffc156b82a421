// SPDX-License-Identifier: GPL-3.0-or-later
// As esperas dos testes da pagina: uma so (ate), com o limite de todos os
// testes, e as que dela se fazem (o ecra, uma condicao na pagina, umas
// assercoes que passem).
"use strict";
const assert = require("node:assert/strict");

const {ecra} = require("./tela.js");

// So para apanhar uma pagina parada; nada aqui leva mais de uns segundos. O
// limite e o de todos os testes (POLINOMIOS_LIMITE_S, do CMakeLists.txt de
// cima).
const ESPERA_MS = 1000 * Number(process.env.POLINOMIOS_LIMITE_S || 60);

const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

// A unica espera dos testes da pagina: corre confere() ate dar um valor
// que nao seja undefined, e devolve-o. Uma falha de assert, ou um erro
// enquanto a pagina ainda navega (quando `navega`), so conta no fim do
// limite; entao falha com a descricao e o que ultimo() disser do ecra.
async function ate(confere, {descricao = "", navega = false, ultimo = null} = {}) {
  const limite = Date.now() + ESPERA_MS;
  for (;;) {
    let erro = null;
    try {
      const r = await confere();
      if (r !== undefined) return r;
    } catch (e) {
      if (!(e instanceof assert.AssertionError) && !navega) throw e;
      erro = e;
    }
    if (Date.now() > limite) {
      if (erro && !descricao) throw erro;
      assert.fail("a espera de " + descricao + (ultimo ? "; " + await ultimo() : "") +
                  (erro ? "\n" + erro.message : ""));
    }
    await dorme(25);
  }
}

// Espera que o ecra (o texto, as linhas) cumpra a condicao; devolve as
// linhas.
const espera = (page, condicao, descricao) => {
  let linhas = [];
  return ate(async () => {
    linhas = await ecra(page);
    return condicao(linhas.join("\n"), linhas) ? linhas : undefined;
  }, {descricao: descricao || String(condicao), ultimo: () => "no ecra:\n" + linhas.join("\n")});
};

// Espera que a funcao f, corrida na pagina com o argumento arg, de verdade;
// uma pagina a meio de navegar tenta-se de novo.
const espera_na_pagina = (page, f, arg, descricao) =>
  ate(async () => ((await page.avalia(f, arg)) ? true : undefined), {descricao, navega: true});

// Corre confere (que le a pagina e faz as suas assercoes) ate passar: o
// que se ve muda numa animacao, depois de o programa ler. Ao fim do limite,
// a ultima falha.
const ate_passar = (confere) => ate(async () => {
  const r = await confere();
  return r === undefined ? null : r;
});

module.exports = {ESPERA_MS, dorme, ate, espera, espera_na_pagina, ate_passar};
