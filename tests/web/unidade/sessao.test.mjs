// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao fora da pagina, no node: o que o programa recebeu, guardado e
// numa ligacao, lido de volta igual; o que nao e uma sessao recusado; e os
// mesmos limites a guardar, a ler, a fazer uma ligacao e a abri-la, no
// limite e logo depois dele.
import assert from "node:assert/strict";
import {test} from "node:test";

import {LIMITES} from "../../../src/web/comum/limites.js";
import {comprimento_da_ligacao, da_ligacao, do_guardado, em_texto, para_guardar, para_ligacao} from
  "../../../src/web/comum/sessao.js";

const MAXIMO_DA_LIGACAO = LIMITES.ligacao;

// Uma sessao com o que uma pessoa pode escrever: numeros, virgulas,
// espacos, vazio, letras com acento, os simbolos que o fragmento usa, um
// caracter fora do Latin-1, e o fim da entrada.
const SESSAO = [true, "1", "2", "-1.5e3", "2,5", " 7 ", "", "~!,%", "a+b", "\u00e1gua", "\u20ac", "x\ty", null];

test("uma sessao vai e volta igual, guardada e pela ligacao", () => {
  const guardada = {ecra: "\tOpccao-> ", no_ecra: 5, programa: "sha256-x", quando: 1234};
  assert.deepEqual(do_guardado(para_guardar(SESSAO, guardada)), {eventos: SESSAO, ...guardada});
  // Uma das versoes de antes: so a sessao e o ecra.
  assert.deepEqual(do_guardado('{"sessao": [true, "1"], "ecra": "E"}'),
                   {eventos: [true, "1"], ecra: "E", no_ecra: 2, programa: "", quando: 0});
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

test("os limites: no limite guarda-se, liga-se e abre-se; logo depois, nem se guarda nem se abre", () => {
  const max = "1".repeat(LIMITES.resposta);
  const guardada = (eventos) => do_guardado(para_guardar(eventos));
  // O tamanho de uma resposta.
  assert.ok(guardada([true, max]));
  assert.equal(guardada([true, max + "1"]), null);
  assert.deepEqual(da_ligacao(para_ligacao([true, max])), {eventos: [true, max]});
  assert.deepEqual(da_ligacao("#s=~," + max + "1"), {erro: true});
  // O numero de respostas.
  const muitas = [true, ...Array(LIMITES.respostas).fill("")];
  assert.ok(guardada(muitas));
  assert.equal(guardada([...muitas, ""]), null);
  assert.ok(guardada([...muitas, null]), "o fim da entrada nao e uma resposta");
  // O comprimento da ligacao: o fragmento de exactamente o maximo abre.
  // "s=~" e 3 caracteres, cada resposta de 100 mais 101.
  const cem = Array(Math.floor((LIMITES.ligacao - 3) / 101) - 1).fill("1".repeat(100));
  const resto = LIMITES.ligacao - 3 - 101 * cem.length - 1;
  for (const [ultima, cabe] of [[resto - 1, true], [resto, true], [resto + 1, false]]) {
    const eventos = [true, ...cem, "2".repeat(ultima)];
    const f = para_ligacao(eventos);
    assert.equal(comprimento_da_ligacao(eventos), LIMITES.ligacao + ultima - resto);
    assert.equal(f !== null, cabe, comprimento_da_ligacao(eventos) + " caracteres");
    const feito = "#s=~," + [...cem, "2".repeat(ultima)].join(",");
    assert.deepEqual(da_ligacao(feito), cabe ? {eventos} : {erro: true});
  }
  // Uma resposta no limite com caracteres codificados: a ligacao diz que nao cabe, nunca a faz cortada.
  assert.equal(para_ligacao([true, "\u20ac".repeat(LIMITES.resposta)]), null);
});

test("uma sessao em texto: as respostas, uma por linha, e o ultimo ecra", () => {
  assert.equal(em_texto({eventos: [true, "3", "", "1 2", null], ecra: "\tOpccao-> "}),
               "Respostas:\n3\n\n1 2\n\n\u00daltimo ecr\u00e3:\n\tOpccao-> \n");
});
