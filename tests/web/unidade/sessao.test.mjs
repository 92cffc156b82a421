// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao fora da pagina, no node: o que o programa recebeu, guardado e
// numa ligacao, lido de volta igual; o que nao e uma sessao recusado; e a
// entrada que a repoe ao programa antes do que a pessoa der.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Entrada} from "../../../src/web/comum/entrada.js";
import {MAXIMO_DA_LIGACAO, da_ligacao, do_guardado, para_guardar, para_ligacao} from "../../../src/web/comum/sessao.js";

// Uma sessao com o que uma pessoa pode escrever: numeros, virgulas,
// espacos, vazio, letras com acento, os simbolos que o fragmento usa, um
// caracter fora do Latin-1, e o fim da entrada.
const SESSAO = [true, "1", "2", "-1.5e3", "2,5", " 7 ", "", "~!,%", "a+b", "\u00e1gua", "\u20ac", "x\ty", null];

test("uma sessao vai e volta igual, guardada e pela ligacao", () => {
  assert.deepEqual(do_guardado(para_guardar(SESSAO, "\tOpccao-> ")), {eventos: SESSAO, ecra: "\tOpccao-> "});
  assert.deepEqual(do_guardado('{"sessao": [true]}'), {eventos: [true], ecra: ""});
  const f = para_ligacao(SESSAO);
  assert.match(f, /^s=[A-Za-z0-9.+\-~!,%]*$/, "so caracteres que nenhum navegador muda num fragmento");
  assert.deepEqual(da_ligacao("#" + f), {eventos: SESSAO});
  assert.deepEqual(da_ligacao(para_ligacao([])), {eventos: []});
  assert.equal(da_ligacao(""), null);
  assert.equal(da_ligacao("#"), null);
});

test("na ligacao, o que a leitura recusaria vai como ?, que o programa le da mesma maneira", () => {
  assert.deepEqual(da_ligacao(para_ligacao([true, "<b>1", "2\u0001"])), {eventos: [true, "?b?1", "2?"]});
});

test("uma sessao longa demais para uma ligacao nao a faz", () => {
  const longa = [true, ...Array(MAXIMO_DA_LIGACAO / 2).fill("1")];
  assert.equal(para_ligacao(longa), null);
  assert.ok(para_ligacao(longa.slice(0, 1000)));
});

test("um fragmento que nao e uma sessao e recusado", () => {
  const CASOS = [
    ["outro fragmento", "#topo"],
    ["comprido demais", "#s=~," + "1,".repeat(MAXIMO_DA_LIGACAO)],
    ["<script>, como o navegador o da", "#s=~,%3Cscript%3Ealert(1)%3C/script%3E"],
    ["<script> cru", "#s=~,<script>alert(1)</script>"],
    ["percentagem incompleta", "#s=~,1%2"],
    ["percentagem que nao e UTF-8", "#s=~,%C3%28"],
    ["binario", "#s=~,%00%01%FF"],
    ["controlos", "#s=~,1%0A2"],
    ["nao comeca pela pausa", "#s=1,2"],
    ["o fim a meio", "#s=~,1,!,2"],
    ["espaco por codificar", "#s=~,1 2"],
    ["aspas e parenteses", "#s=~,\"1\")"],
    ["javascript:", "#s=javascript:alert(1)"],
  ];
  for (const [nome, f] of CASOS) assert.deepEqual(da_ligacao(f), {erro: true}, nome);
});

test("o guardado estragado ou de outra coisa nao e uma sessao", () => {
  for (const g of [null, "", "{", "null", "[]", '{"sessao": 3}', '{"sessao": [1, 2]}', '{"sessao": ["1", true]}',
                   '{"sessao": [true, null, "1"]}'])
    assert.equal(do_guardado(g), null, g);
  // O que a pessoa escreveu e guardado tal como esta.
  assert.deepEqual(do_guardado(para_guardar([true, "<b>"])).eventos, [true, "<b>"]);
});

// Um programa que le pela entrada como o da pagina: a pausa, e depois
// respostas ate ao fim da entrada ou a quantas pedir.
async function programa(e, quantas = Infinity) {
  const lido = [];
  await e.qualquer_tecla();
  lido.push(true);
  while (lido.length <= quantas) {
    const r = await e.resposta();
    lido.push(r);
    if (r === null) break;
  }
  return lido;
}

const depois = () => new Promise((r) => setTimeout(r, 0));

async function cumprida(p) {
  let feito = false;
  p.then(() => { feito = true; });
  await depois();
  return feito;
}

test("a sessao reposta chega ao programa antes do que a pessoa der; depois as teclas sao da pessoa", async () => {
  const e = new Entrada();
  const registos = [];
  e.ao_registar.push((s) => registos.push(s.slice()));
  let reposta = 0;
  e.ao_repor.push(() => reposta++);
  e.repoe([true, "3", "1"]);
  assert.equal(e.na_pausa, false, "a pausa e da sessao");
  // Uma tecla e uma resposta dadas enquanto o programa ainda nao chegou:
  // nao passam a pausa, e vem depois da sessao.
  assert.equal(e.tecla(), false);
  assert.equal(e.enter("9"), "");
  const lido = programa(e, 4);
  await depois();
  assert.equal(reposta, 1);
  e.enter("5");
  assert.deepEqual(await lido, [true, "3", "1", "9", "5"]);
  assert.deepEqual(e.sessao, [true, "3", "1", "9", "5"]);
  assert.deepEqual(e.historico, ["9", "3", "1", "5"], "as da sessao e as da pessoa, pela ordem em que foram dadas");
  // Guarda-se uma vez no fim da reposicao, e depois a cada resposta.
  assert.deepEqual(registos, [[true, "3", "1"], [true, "3", "1", "9"], [true, "3", "1", "9", "5"]]);
});

test("uma sessao que o programa nao le como foi guardada (outra versao) para onde deixa de servir", async () => {
  const e = new Entrada();
  e.repoe([true, "3", true, "4"]);
  const lido = programa(e, 2);
  await depois();
  e.enter("8");
  assert.deepEqual(await lido, [true, "3", "8"]);
  assert.deepEqual(e.sessao, [true, "3", "8"]);
});

test("uma sessao nova: a execucao acaba pelo fim da entrada, que nao e da sessao, e esquece-se", async () => {
  const e = new Entrada();
  const guardado = [];
  e.ao_registar.push((s) => guardado.splice(0, guardado.length, ...s));
  e.tecla();
  const lido = programa(e);
  e.enter("1");
  await depois();
  e.fecha();
  assert.deepEqual(await lido, [true, "1", null]);
  assert.deepEqual(guardado, [true, "1"]);
  // O programa, a acabar, ainda le: o fim outra vez; e nao ha pausa.
  assert.equal(await e.resposta(), null);
  assert.equal(await cumprida(e.qualquer_tecla()), true);
  e.esquece_sessao();
  assert.deepEqual(guardado, []);
  // Na execucao seguinte a pausa e as respostas voltam a ser da pessoa.
  e.recomeca();
  assert.equal(e.na_pausa, true);
  assert.equal(await cumprida(e.resposta()), false);
});

test("uma sessao nova antes de o programa comecar: a reposicao nao se faz, a pausa volta a pessoa", () => {
  const e = new Entrada();
  const pausas = [];
  e.ao_mudar.push((p) => pausas.push(p));
  e.repoe([true, "3"]);
  e.desiste();
  assert.deepEqual(pausas, [false, true]);
  assert.equal(e.tecla(), true);
});
