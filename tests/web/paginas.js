// SPDX-License-Identifier: GPL-3.0-or-later
// Abrir a pagina construida num motor, pronta na pausa do arranque, e
// fechar o motor conferindo que as paginas nao pediram nada de fora nem
// tiveram erros.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const {pathToFileURL} = require("node:url");

const {TEXTOS, aparado} = require("./dados_testes.js");
const {espera} = require("./espera.js");

const PAGINA = process.env.POLINOMIOS_PAGINA;

// A pagina construida num motor (navegadores.js), ja com a pausa do
// arranque no ecra; antes_de_ir corre com a pagina ainda vazia. Uma janela
// nova abre uma copia da sessao guardada mais recente: se um teste que
// falhou deixou uma, esquece-se, e a pagina abre de novo.
async function abre_pagina(motor, largura, altura, opcoes, antes_de_ir = async () => {}) {
  assert.ok(PAGINA && fs.existsSync(PAGINA), "POLINOMIOS_PAGINA: a pagina construida");
  const page = await motor.nova_pagina(largura, altura, opcoes);
  await antes_de_ir(page);
  await page.vai(pathToFileURL(PAGINA).href);
  const havia = await page.avalia(() => {
    const alguma = Object.keys(localStorage).some((k) => k.startsWith("polinomios."));
    if (alguma) {
      localStorage.clear();
      sessionStorage.clear();
    }
    return alguma;
  }).catch(() => false);  // sem armazenamento
  if (havia) await page.vai(pathToFileURL(PAGINA).href);
  await espera(page, (t) => t.includes(aparado(TEXTOS.PAUSA)), "a pausa do arranque");
  return page;
}

// Fecha o motor; nenhuma das suas paginas pediu nada fora dela nem teve
// erros. Um URL blob: e da propria pagina (o PNG do grafico abre o seu SVG
// por um), e o Chromium conta-o como pedido; about:blank nao e um pedido;
// o fragmento de um endereco (a sessao de uma ligacao) nunca vai a
// servidor nenhum.
async function fecha_motor(motor) {
  if (!motor) return;
  await motor.fecha();
  const pagina = pathToFileURL(PAGINA).href;
  const de_fora = motor.registo.pedidos.filter((u) => !/^(data|blob|about):/.test(u) &&
                                                       u.replace(/#.*$/s, "") !== pagina);
  assert.deepEqual(de_fora, [], "a pagina nao pede nada fora dela");
  assert.deepEqual(motor.registo.erros, [], "a pagina nao tem erros");
}

module.exports = {abre_pagina, fecha_motor};
