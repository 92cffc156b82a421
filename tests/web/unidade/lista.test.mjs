// SPDX-License-Identifier: GPL-3.0-or-later
// A lista das sessoes guardadas, no node: a ordem, quando em palavras, a
// que chegou cada uma (do seu ultimo ecra), a desta janela e as mais
// antigas marcadas; e apagar com desfazer no armazenamento.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Guardadas, alcance_de} from "../../../src/web/comum/guardadas.js";
import {linhas_da_lista, quando_em_palavras, texto_da_linha} from "../../../src/web/comum/lista.js";

const local = (a, m, d, h = 12, min = 0) => new Date(a, m - 1, d, h, min).getTime();

test("quando, em palavras: hoje com a hora, ontem, o dia e o mes, e o ano se nao e este", () => {
  const agora = local(2026, 3, 14, 9, 30);
  const CASOS = [
    [local(2026, 3, 14, 0, 5), "hoje, 00:05"],
    [local(2026, 3, 14, 14, 5), "hoje, 14:05"],  // um relogio adiantado noutra janela
    [local(2026, 3, 13, 23, 59), "ontem"],
    [local(2026, 3, 12, 8, 0), "12 de mar\u00e7o"],
    [local(2026, 1, 1), "1 de janeiro"],
    [local(2025, 12, 31), "31 de dezembro de 2025"],
  ];
  for (const [quando, texto] of CASOS) assert.equal(quando_em_palavras(quando, agora), texto, texto);
  // Na passagem de ano, ontem e ontem.
  assert.equal(quando_em_palavras(local(2025, 12, 31, 22), local(2026, 1, 1, 1)), "ontem");
});

test("a que chegou uma sessao: o ultimo polinomio do seu ultimo ecra, o menu principal, ou a pergunta", () => {
  const CASOS = [
    ["\n\n\t *****************\n\t **  Resultado  **\n\t *****************\n\t6x^1 + 2.\n\n\tMENU SECUNDARIO\n\tOpccao-> ",
     "6x^1 + 2."],
    ["\t1x^2 + -3x^1 + 2.\n\t **  Resultado  **\n\t-0.5x^3 + 4.5x^2 + -4x^1 + -1.\n\tOpccao-> ",
     "-0.5x^3 + 4.5x^2 + -4x^1 + -1."],
    ["\tO monomio e':-2.5*x^4.\n\tOpccao-> ", "-2.5*x^4."],
    ["\t1e+308x^2 + inf.\n", "1e+308x^2 + inf."],
    ["\t0.\n", "0."],
    ["\n\n\n\t        MENU PRINCIPAL \n\n\t####\n\n\tOpccao-> ", "menu principal"],
    ["\n\tIntroduza o grau do polinomio-> ", "Introduza o grau do polinomio->"],
    // As raizes, o grau, um valor: o resultado, que nao e um polinomio.
    ["\n\t *****************\n\t **  Resultado  **\n\t *****************\n\tAs raizes sao: 2 e 1\n\n\tOpccao-> ",
     "As raizes sao: 2 e 1"],
    ["\tO grau do polinomio e': 2\n\tOpccao-> ", "Opccao->"],
    ["", "o banner"],
  ];
  for (const [ecra, alcance] of CASOS) assert.equal(alcance_de(ecra), alcance, JSON.stringify(ecra));
});

test("as linhas: a mais recente primeiro, a desta janela dita, sem espaco as tres mais antigas das outras", () => {
  const agora = local(2026, 3, 14, 15, 0);
  const sessoes = [
    {nome: "a", quando: local(2026, 3, 12), alcance: "2x^2 + 0."},
    {nome: "b", quando: local(2026, 3, 14, 14, 5), alcance: "menu principal"},
    {nome: "c", quando: local(2026, 3, 13), alcance: ""},
    {nome: "d", quando: local(2026, 3, 1), alcance: "1."},
    {nome: "e", quando: local(2026, 2, 1), alcance: "3."},
  ];
  const l = linhas_da_lista(sessoes, {agora, desta: ["e"], antigas: true});
  assert.deepEqual(l.map((x) => x.nome), ["b", "c", "a", "d", "e"]);
  assert.deepEqual(l.map(texto_da_linha), [
    "hoje, 14:05: menu principal",
    "ontem: menu principal (das mais antigas)",
    "12 de mar\u00e7o: 2x^2 + 0. (das mais antigas)",
    "1 de mar\u00e7o: 1. (das mais antigas)",
    "1 de fevereiro: 3. (esta janela)",
  ]);
  assert.equal(l.find((x) => x.nome === "e").antiga, false, "a desta janela nao se marca");
  assert.deepEqual(linhas_da_lista(sessoes, {agora}).filter((x) => x.antiga), []);
});

test("apagar tira a sessao e o seu resumo; desfazer pu-los como estavam", () => {
  const m = new Map();
  const armazem = {get length() { return m.size; }, key: (i) => [...m.keys()][i] ?? null,
                   getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)),
                   removeItem: (k) => m.delete(k)};
  let t = 0;
  const g = new Guardadas({local: armazem, janela: null, agora: () => ++t});
  g.escreve({nome: "a", eventos: [true, "1"], ecra: "\t1.\n", no_ecra: 2, programa: "P"});
  g.escreve({nome: "b", eventos: [true, "2"], ecra: "", no_ecra: 2, programa: "P"});
  g.reclama("a", "pagina");
  const antes = new Map(m);
  const desfaz = g.apaga("a");
  assert.deepEqual(g.lista().map((s) => s.nome), ["b"]);
  assert.equal(g.le("a"), null);
  desfaz();
  antes.delete("polinomios.dono.a");  // quem a tinha, se ainda a tem, reclama-a outra vez
  assert.deepEqual(m, antes);
  assert.deepEqual(g.lista().map((s) => [s.nome, s.alcance]), [["b", "o banner"], ["a", "1."]]);
});
