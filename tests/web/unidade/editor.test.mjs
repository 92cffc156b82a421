// SPDX-License-Identifier: GPL-3.0-or-later
// O editor das respostas e a tabela das teclas, no node: as teclas que um
// terminal manda, partidas e aplicadas, deixam a linha esperada; o teclado
// do sistema e as teclas da pagina chegam aos mesmos comandos.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Linha, guarda} from "../../../src/web/comum/editor.js";
import {MAPA, parte, sequencia_de, sequencia_do_evento} from "../../../src/web/comum/teclas.js";
import dados from "../dados_testes.js";

// O que o xterm.js manda para uma tecla com o nome do puppeteer, ou com Ctrl.
function sequencia(passo) {
  const l = passo.ctrl ? MAPA.find((m) => m.ctrl === passo.ctrl) : MAPA.find((m) => m.tecla === passo.tecla);
  assert.ok(l, "tecla sem comando: " + JSON.stringify(passo));
  return l.sequencias[0];
}

// Aplica as teclas a uma linha nova; devolve a linha e o que a ultima deu.
function edita(teclas, historico = []) {
  const e = new Linha(historico);
  let r;
  for (const t of teclas) r = e.aplica(t);
  return {texto: e.texto, cursor: e.cursor, r};
}

test("as edicoes partilhadas com os testes do terminal deixam -3", () => {
  for (const [nome, passos] of dados.EDICOES) {
    const teclas = passos.flatMap((p) => (typeof p === "string" ? Array.from(p) : [sequencia(p)]));
    const {r} = edita([...teclas, "\r"]);
    assert.deepEqual(r, {fim: "-3"}, nome);
  }
});

test("cada tecla do terminal na linha e no cursor", () => {
  const CASOS = [
    // nome, teclas, texto, cursor
    ["escrever", ["1", "2"], "12", 2],
    ["as setas das duas formas e Ctrl-B/F", ["1", "2", "\x1b[D", "\x1bOD", "9", "\x06", "\x02"], "912", 1],
    ["Home e End de quatro formas", ["a", "b", "\x1b[1~", "x", "\x1b[4~", "y", "\x1bOH", "z", "\x1b[F"], "zxaby", 5],
    ["a esquerda no inicio e a direita no fim nao passam", ["\x1b[D", "1", "\x1b[C", "\x1b[C"], "1", 1],
    ["Backspace de duas formas; no inicio nao apaga", ["1", "2", "\x7f", "\b", "\x7f"], "", 0],
    ["Delete apaga debaixo do cursor", ["1", "2", "\x01", "\x1b[3~"], "2", 0],
    ["Ctrl-D numa linha com texto apaga como o Delete", ["1", "2", "\x01", "\x04"], "2", 0],
    ["Ctrl-K corta ate ao fim", ["1", "2", "3", "\x02", "\x02", "\x0b"], "1", 1],
    ["Ctrl-U corta ate ao inicio", ["1", "2", "3", "\x02", "\x15"], "3", 0],
    ["Ctrl-W corta a palavra e os brancos depois dela", ["1", " ", "2", "2", " ", " ", "\x17"], "1 ", 2],
    ["Tab separa como um espaco", ["1", "\t", "2"], "1 2", 3],
    ["outras teclas e sequencias nao fazem nada", ["1", "\x1b[15~", "\x07", "\x1b", "\0toque"], "1", 1],
    ["caracteres fora do plano basico contam como um", ["\u{1d54f}", "1", "\x02", "\x02", "\x7f"], "\u{1d54f}1", 0],
  ];
  for (const [nome, teclas, texto, cursor] of CASOS) {
    const e = edita(teclas);
    assert.deepEqual([e.texto, e.cursor], [texto, cursor], nome);
  }
});

test("Enter acaba com o texto; Ctrl-D numa linha vazia acaba sem ele", () => {
  assert.deepEqual(edita(["1", "\x02", "\r"]).r, {fim: "1"});
  assert.deepEqual(edita(["\n"]).r, {fim: ""});
  assert.deepEqual(edita(["\x04"]).r, {fim: null});
  assert.deepEqual(edita(["1", "\x7f", "\x04"]).r, {fim: null});
});

test("o historico: acima e abaixo, o rascunho guardado, as pontas", () => {
  const historico = [];
  for (const r of ["3", "1", "1", "", "-3"]) guarda(historico, r);
  assert.deepEqual(historico, ["3", "1", "-3"], "sem vazias nem a ultima repetida");
  const e = new Linha(historico);
  const passos = [
    ["9", "9"], ["\x1b[A", "-3"], ["\x1bOA", "1"], ["\x1b[A", "3"], ["\x1b[A", "3"],
    ["\x1b[B", "1"], ["\x1b[B", "-3"], ["\x1bOB", "9"], ["\x1b[B", "9"],
  ];
  for (const [t, esperado] of passos) {
    e.aplica(t);
    assert.equal(e.texto, esperado, "depois de " + JSON.stringify(t));
    assert.equal(e.cursor, Array.from(esperado).length);
  }
  // Mudar uma linha do historico nao muda o historico.
  e.aplica("\x1b[A");
  e.aplica("5");
  assert.deepEqual(historico, ["3", "1", "-3"]);
  assert.equal(e.texto, "-35");
});

test("o estado da linha do teclado do sistema: o cursor em unidades UTF-16", () => {
  const e = new Linha();
  e.poe("\u{1d54f}12", 3);  // o par substituto e duas unidades
  assert.deepEqual([e.texto, e.cursor], ["\u{1d54f}12", 2]);
  e.aplica("\x7f");
  assert.equal(e.texto, "\u{1d54f}2");
});

test("parte: as sequencias de escape inteiras, um caracter de cada vez", () => {
  const CASOS = [
    ["12\r", ["1", "2", "\r"]],
    ["\x1b[A\x1bOB\x1b[3~x", ["\x1b[A", "\x1bOB", "\x1b[3~", "x"]],
    ["\x1b[1;5C-", ["\x1b[1;5C", "-"]],
    ["\x1bx\x1b", ["\x1bx", "\x1b"]],
    ["\x1b[", ["\x1b["]],  // cortada no fim: fica o que veio
    ["\u{1d54f}\u00e1", ["\u{1d54f}", "\u00e1"]],
  ];
  for (const [dados_, teclas] of CASOS) assert.deepEqual(parte(dados_), teclas, JSON.stringify(dados_));
});

test("o teclado do sistema e as teclas da pagina chegam aos mesmos comandos", () => {
  const CASOS = [
    [{key: "Enter"}, "\r"],
    [{key: "Tab"}, "\t"],
    [{key: "ArrowUp"}, "\x1b[A"],
    [{key: "ArrowDown"}, "\x1b[B"],
    [{key: "a", ctrlKey: true}, "\x01"],
    [{key: "U", ctrlKey: true}, "\x15"],
    [{key: "d", ctrlKey: true}, "\x04"],
    // O que a linha ja faz ela mesma, ou ninguem:
    [{key: "ArrowLeft"}, null],
    [{key: "Backspace"}, null],
    [{key: "Home"}, null],
    [{key: "x", ctrlKey: true}, null],
    [{key: "a", ctrlKey: true, altKey: true}, null],
    [{key: "1"}, null],
  ];
  for (const [evento, esperado] of CASOS) {
    const e = {ctrlKey: false, altKey: false, metaKey: false, ...evento};
    assert.equal(sequencia_do_evento(e), esperado, JSON.stringify(evento));
  }
  for (const [comando, esperado] of [["apaga_antes", "\x7f"], ["esquerda", "\x1b[D"], ["anterior", "\x1b[A"],
                                     ["acaba", "\r"]])
    assert.equal(sequencia_de(comando), esperado, comando);
  assert.throws(() => sequencia_de("nada"));
});
