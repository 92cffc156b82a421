// SPDX-License-Identifier: GPL-3.0-or-later
// As sessoes guardadas lado a lado, no node, com um armazenamento de faz
// de conta (com quota): cada uma com o seu nome, a mais recente primeiro,
// uma escrita que nao cabe deixa o que la estava, a sessao das versoes de
// antes passa a ser uma das guardadas, e com que sessao abre cada janela.
import assert from "node:assert/strict";
import {test} from "node:test";

import {CHAVES, Guardadas, ao_abrir} from "../../../src/web/comum/guardadas.js";

// Um Storage com uma quota em caracteres (chaves e valores), como o do
// navegador: o que nao cabe lanca QuotaExceededError e nada muda.
class Armazem {
  constructor(quota = Infinity) {
    this.m = new Map();
    this.quota = quota;
  }
  get length() { return this.m.size; }
  key(i) { return [...this.m.keys()][i] ?? null; }
  getItem(k) { return this.m.has(k) ? this.m.get(k) : null; }
  removeItem(k) { this.m.delete(k); }
  setItem(k, v) {
    const usado = [...this.m].reduce((n, [a, b]) => n + (a === k ? 0 : a.length + b.length), 0);
    if (usado + k.length + String(v).length > this.quota) {
      const e = new Error("cheio");
      e.name = "QuotaExceededError";
      throw e;
    }
    this.m.set(k, String(v));
  }
}

const relogio = () => {
  let t = 1000;
  return () => t++;
};
const com = (local = new Armazem(), janela = new Armazem()) =>
  ({g: new Guardadas({local, janela, agora: relogio()}), local, janela});
const sessao = (eventos, ecra = "E") => ({eventos, ecra, no_ecra: eventos.length, programa: "P"});

test("cada sessao com o seu nome, lado a lado; a mais recente primeiro", () => {
  const {g} = com();
  assert.equal(g.escreve({nome: "a", ...sessao([true, "1"])}), "ok");
  assert.equal(g.escreve({nome: "b", ...sessao([true, "2"])}), "ok");
  assert.equal(g.escreve({nome: "a", ...sessao([true, "1", "3"])}), "ok");
  assert.deepEqual(g.lista().map((s) => s.nome), ["a", "b"]);
  assert.deepEqual(g.le("a").eventos, [true, "1", "3"]);
  assert.deepEqual(g.le("b").eventos, [true, "2"]);
  assert.equal(g.le("c"), null);
});

test("uma escrita que nao cabe diz-se, e a copia que la estava fica inteira (a sessao e o resumo)", () => {
  const local = new Armazem(400);
  const {g} = com(local);
  assert.equal(g.escreve({nome: "a", ...sessao([true, "1"])}), "ok");
  const antes = new Map(local.m);
  assert.equal(g.escreve({nome: "a", ...sessao([true, "1", "x".repeat(300)])}), "cheio");
  assert.deepEqual(local.m, antes);
  // Uma sessao nova que nao cabe nao deixa nada a meio.
  assert.equal(g.escreve({nome: "b", ...sessao([true, "y".repeat(200)])}), "cheio");
  assert.deepEqual(local.m, antes);
});

test("sem armazenamento (recusado, uma janela privada) nada se le nem se guarda, e nada lanca", () => {
  const recusa = new Proxy({}, {get() { throw Object.assign(new Error("recusado"), {name: "SecurityError"}); }});
  for (const local of [null, recusa]) {
    const g = new Guardadas({local, janela: local});
    assert.equal(g.le("a"), null);
    assert.deepEqual(g.lista(), []);
    assert.notEqual(g.escreve({nome: "a", ...sessao([true, "1"])}), "ok");
    assert.equal(g.da_janela(), null);
    g.poe_na_janela({nome: "a"});
    g.reclama("a", "i");
    assert.equal(ao_abrir(g, {janela: null, duplicada: false, ligacao: null, novo_nome: () => "n"}).nome, "n");
  }
});

test("a sessao das versoes de antes passa a ser uma das guardadas; so depois se apaga a antiga", () => {
  const {g, local} = com();
  local.setItem(CHAVES.antiga, JSON.stringify({sessao: [true, "3"], ecra: "E"}));
  assert.equal(g.traz_a_antiga("n1"), "n1");
  assert.equal(local.getItem(CHAVES.antiga), null);
  assert.deepEqual(g.le("n1").eventos, [true, "3"]);
  // Sem lugar para a guardar, fica onde estava.
  const cheio = new Armazem(0);
  cheio.m.set(CHAVES.antiga, JSON.stringify({sessao: [true, "3"]}));
  assert.equal(new Guardadas({local: cheio, janela: null}).traz_a_antiga("n2"), null);
  assert.ok(cheio.getItem(CHAVES.antiga));
});

test("com que sessao abre cada janela, e com que nome", () => {
  const {g} = com();
  g.escreve({nome: "velha", ...sessao([true, "1"])});
  g.escreve({nome: "recente", ...sessao([true, "2"])});
  const novo_nome = () => "novo";
  const CASOS = [
    // nome, {janela, duplicada, ligacao}, o que abre: {nome, origem, eventos, reclama, nota}
    ["uma janela nova: uma copia da mais recente, com nome proprio", {janela: null},
     {nome: "novo", origem: "recente", eventos: [true, "2"], reclama: undefined}],
    ["a mesma janela, recarregada: a sua, e fica com o nome", {janela: {nome: "velha", viva: false}},
     {nome: "velha", origem: null, eventos: [true, "1"], reclama: true}],
    ["recarregada, uma copia que a pessoa ainda nao mudou: repete a mesma",
     {janela: {nome: "novo2", origem: "velha"}}, {nome: "novo2", origem: "velha", eventos: [true, "1"], reclama: true}],
    ["recarregada, sem nada guardado (so a pausa passou): o banner, com o seu nome",
     {janela: {nome: "sem"}}, {nome: "sem", origem: null, eventos: [], reclama: true}],
    ["um separador duplicado: uma copia da sessao do outro, com nome proprio",
     {janela: {nome: "velha", viva: true}, duplicada: true}, {nome: "novo", origem: "velha", eventos: [true, "1"]}],
    ["uma ligacao: uma sessao nova, que se guarda (sem origem); a da janela fica",
     {janela: {nome: "velha"}, ligacao: {eventos: [true, "9"]}}, {nome: "novo", origem: undefined, eventos: [true, "9"]}],
    ["uma ligacao que nao e uma sessao: o banner, um nome novo, o aviso",
     {janela: {nome: "velha"}, ligacao: {erro: true}}, {nome: "novo", eventos: [], nota: "ligacao_invalida"}],
    ["uma ligacao sem respostas", {janela: null, ligacao: {eventos: []}}, {nome: "novo", eventos: [], nota: "ligacao_vazia"}],
  ];
  for (const [nome, {janela = null, duplicada = false, ligacao = null}, esperado] of CASOS) {
    const a = ao_abrir(g, {janela, duplicada, ligacao, novo_nome});
    const so = Object.fromEntries(Object.keys(esperado).map((k) => [k, a[k]]));
    assert.deepEqual(so, esperado, nome);
  }
  // Abrir nao escreve nada: uma ligacao, boa ou ma, nao toca no que esta guardado.
  assert.deepEqual(g.lista().map((s) => s.nome), ["recente", "velha"]);
});

test("uma janela nova salta uma sessao estragada e abre a mais recente que se le", () => {
  const {g, local} = com();
  g.escreve({nome: "boa", ...sessao([true, "1"])});
  g.escreve({nome: "estragada", ...sessao([true, "2"])});
  local.setItem(CHAVES.sessao + "estragada", "{");
  assert.equal(ao_abrir(g, {janela: null, novo_nome: () => "n"}).origem, "boa");
});

test("o dono de um nome: a ultima pagina que o reclamou", () => {
  const {g} = com();
  assert.equal(g.dono("a"), null);
  g.reclama("a", "pagina-1");
  g.reclama("a", "pagina-2");
  assert.equal(g.dono("a"), "pagina-2");
  g.poe_na_janela({nome: "a", origem: null, viva: true});
  assert.deepEqual(g.da_janela(), {nome: "a", origem: null, viva: true});
});
