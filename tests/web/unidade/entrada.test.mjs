// SPDX-License-Identifier: GPL-3.0-or-later
// A entrada da pagina, no node: a tecla que passa a pausa (mesmo dada antes
// de o programa la chegar), as respostas dadas antes de perguntadas, o fim
// da entrada, e o recomeco.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Entrada} from "../../../src/web/comum/entrada.js";

// A promessa cumpriu-se, dado o tempo de correr tudo o que ja pode correr?
async function cumprida(p) {
  let feito = false;
  p.then(() => { feito = true; });
  await new Promise((r) => setTimeout(r, 0));
  return feito;
}

test("a pausa do arranque: a primeira tecla e dela, mesmo antes de o programa la estar", async () => {
  const e = new Entrada();
  assert.equal(e.na_pausa, true);
  assert.equal(e.tecla(), true, "a tecla passa a pausa e nao se escreve");
  assert.equal(e.tecla(), false, "a seguinte ja e da resposta");
  e.da("3");
  assert.equal(await cumprida(e.qualquer_tecla()), true);
  assert.equal(e.na_pausa, false);
  assert.equal(await e.resposta(), "3");
});

test("o programa na pausa espera pela tecla; depois dela as teclas sao das respostas", async () => {
  const e = new Entrada();
  const pausa = e.qualquer_tecla();
  assert.equal(await cumprida(pausa), false);
  e.tecla();
  assert.equal(await cumprida(pausa), true);
  assert.equal(e.tecla(), false);
});

test("respostas: pela ordem, antes ou depois de perguntadas; null e o fim da entrada", async () => {
  const e = new Entrada();
  await (e.tecla(), e.qualquer_tecla());
  e.da("1");
  e.da("2");
  assert.equal(e.tem_resposta, true);
  assert.deepEqual([await e.resposta(), await e.resposta()], ["1", "2"]);
  assert.equal(e.tem_resposta, false);
  const pedida = e.resposta();
  assert.equal(await cumprida(pedida), false);
  e.da(null);
  assert.equal(await pedida, null);
});

test("recomecar: o que se deu antes nao conta; a tecla recomeca, e a seguinte e da pausa do arranque", async () => {
  const e = new Entrada();
  await (e.tecla(), e.qualquer_tecla());
  e.da("9");
  e.recomeca();
  assert.equal(e.tem_resposta, false);
  const recomeco = e.qualquer_tecla();
  e.tecla();
  await recomeco;
  e.vem_pausa();
  // Uma tecla dada antes de o programa novo chegar a pausa passa-a.
  assert.equal(e.tecla(), true);
  assert.equal(await cumprida(e.qualquer_tecla()), true);
});
