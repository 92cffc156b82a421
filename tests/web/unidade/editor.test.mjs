// SPDX-License-Identifier: GPL-3.0-or-later
// O editor das respostas e a tabela das teclas, no node: as teclas do
// readline, aplicadas, deixam a linha esperada; o teclado e as teclas da
// pagina chegam aos mesmos comandos, e o campo faz ele mesmo o resto.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Linha, guarda} from "../../../src/web/comum/editor.js";
import {MAPA, comando_do_evento, existe, passa_a_pausa} from "../../../src/web/comum/teclas.js";
import dados from "../dados_testes.js";

// Uma tecla com o nome do puppeteer, ou com Ctrl, como KeyboardEvent.
const evento = (passo) => ({key: passo.ctrl || passo.tecla, ctrlKey: !!passo.ctrl, altKey: false, metaKey: false});

// O comando de uma tecla, o da pagina ou o nativo do campo (que a tabela
// tambem diz qual e).
function comando(passo) {
  const l = passo.ctrl ? MAPA.find((m) => m.ctrl === passo.ctrl) : MAPA.find((m) => m.tecla === passo.tecla);
  assert.ok(l, "tecla sem comando: " + JSON.stringify(passo));
  return l.comando;
}

// O que o campo faz ele mesmo ao escrever: o texto entra no cursor.
function escreve(e, texto) {
  const k = e.cursor_utf16;
  e.poe(e.texto.slice(0, k) + texto + e.texto.slice(k), k + texto.length);
}

// Aplica os passos a uma linha nova: texto escrito, ou [comando].
function edita(passos, historico = []) {
  const e = new Linha(historico);
  for (const p of passos) if (Array.isArray(p)) e.aplica(p[0]); else escreve(e, p);
  return {texto: e.texto, cursor: e.cursor};
}

test("as edicoes partilhadas com os testes do terminal deixam -3", () => {
  for (const [nome, passos] of dados.EDICOES) {
    const cmds = passos.flatMap((p) => (typeof p === "string" ? Array.from(p) : [[comando(p)]]));
    assert.equal(edita(cmds).texto, "-3", nome);
  }
});

test("cada comando na linha e no cursor", () => {
  const CASOS = [
    // nome, passos, texto, cursor
    ["escrever varios de uma vez, no cursor", ["1", "2", ["esquerda"], "ab"], "1ab2", 3],
    ["a esquerda no inicio e a direita no fim nao passam", [["esquerda"], "1", ["direita"], ["direita"]], "1", 1],
    ["Backspace; no inicio nao apaga", ["1", "2", ["apaga_antes"], ["apaga_antes"], ["apaga_antes"]], "", 0],
    ["Delete apaga debaixo do cursor", ["1", "2", ["inicio"], ["apaga"]], "2", 0],
    ["Ctrl-K corta ate ao fim", ["123", ["esquerda"], ["esquerda"], ["corta_fim"]], "1", 1],
    ["Ctrl-U corta ate ao inicio", ["123", ["esquerda"], ["corta_inicio"]], "3", 0],
    ["Ctrl-W corta a palavra e os brancos depois dela", ["1 22  ", ["corta_palavra"]], "1 ", 2],
    ["Ctrl-W: um tab tambem separa palavras", ["1\t22", ["corta_palavra"]], "1\t", 2],
    ["comandos que nao ha nao fazem nada", ["1", ["nada"]], "1", 1],
    ["caracteres fora do plano basico contam como um", ["\u{1d54f}", "1", ["esquerda"], ["esquerda"],
                                                        ["apaga_antes"]], "\u{1d54f}1", 0],
  ];
  for (const [nome, passos, texto, cursor] of CASOS) {
    const e = edita(passos);
    assert.deepEqual([e.texto, e.cursor], [texto, cursor], nome);
  }
});

test("o historico: acima e abaixo, o rascunho guardado, as pontas", () => {
  const historico = [];
  for (const r of ["3", "1", "1", "", "-3"]) guarda(historico, r);
  assert.deepEqual(historico, ["3", "1", "-3"], "sem vazias nem a ultima repetida");
  const e = new Linha(historico);
  const passos = [
    ["9", "9"], [["anterior"], "-3"], [["anterior"], "1"], [["anterior"], "3"], [["anterior"], "3"],
    [["seguinte"], "1"], [["seguinte"], "-3"], [["seguinte"], "9"], [["seguinte"], "9"],
  ];
  for (const [p, esperado] of passos) {
    if (Array.isArray(p)) e.aplica(p[0]);
    else escreve(e, p);
    assert.equal(e.texto, esperado, "depois de " + JSON.stringify(p));
    assert.equal(e.cursor, Array.from(esperado).length);
  }
  // Mudar uma linha do historico nao muda o historico.
  e.aplica("anterior");
  escreve(e, "5");
  assert.deepEqual(historico, ["3", "1", "-3"]);
  assert.equal(e.texto, "-35");
});

test("o estado do campo: o cursor em unidades UTF-16, nos dois sentidos", () => {
  const e = new Linha();
  e.poe("\u{1d54f}12", 3);  // o par substituto e duas unidades
  assert.deepEqual([e.texto, e.cursor, e.cursor_utf16], ["\u{1d54f}12", 2, 3]);
  e.aplica("apaga_antes");
  assert.deepEqual([e.texto, e.cursor_utf16], ["\u{1d54f}2", 2]);
  e.poe("abc");  // sem cursor: no fim
  assert.equal(e.cursor, 3);
});

test("o teclado e as teclas da pagina: o que a pagina faz e o que deixa ao campo", () => {
  const CASOS = [
    [{key: "Enter"}, "acaba"],
    [{key: "ArrowUp"}, "anterior"],
    [{key: "ArrowDown"}, "seguinte"],
    [{key: "a", ctrlKey: true}, "inicio"],
    [{key: "U", ctrlKey: true}, "corta_inicio"],
    [{key: "d", ctrlKey: true}, "fim_ou_apaga"],
    [{key: "w", ctrlKey: true}, "corta_palavra"],
    // O que o campo ja faz ele mesmo, ou ninguem; Tab leva o foco.
    [{key: "Tab"}, null],
    [{key: "ArrowLeft"}, null],
    [{key: "Backspace"}, null],
    [{key: "Home"}, null],
    [{key: "x", ctrlKey: true}, null],
    [{key: "a", ctrlKey: true, altKey: true}, null],
    [{key: "1"}, null],
  ];
  for (const [ev, esperado] of CASOS) {
    const e = {ctrlKey: false, altKey: false, metaKey: false, ...ev};
    assert.equal(comando_do_evento(e), esperado, JSON.stringify(ev));
  }
  // Cada tecla dos testes de edicao tem um comando.
  for (const [, passos] of dados.EDICOES)
    for (const p of passos) if (typeof p !== "string") assert.ok(comando(p), JSON.stringify(p));
  assert.equal(existe("apaga_antes"), "apaga_antes");
  assert.throws(() => existe("nada"));
  assert.equal(evento({tecla: "Enter"}).key, "Enter");
});

test("a pausa passa com uma tecla que escreva ou edite, nunca com Tab nem com as do navegador", () => {
  const CASOS = [
    [{key: "k"}, true], [{key: "Enter"}, true], [{key: " "}, true], [{key: "\u00e7"}, true],
    [{key: "\u{1d54f}"}, true], [{key: "ArrowDown"}, true], [{key: "Backspace"}, true], [{key: "Home"}, true],
    // o foco, os modificadores, as teclas mortas e das composicoes
    [{key: "Tab"}, false], [{key: "Shift"}, false], [{key: "Control"}, false], [{key: "NumLock"}, false],
    [{key: "Dead"}, false], [{key: "Process"}, false], [{key: "Fn"}, false], [{key: "Unidentified"}, false],
    // as do navegador: recarregar, ferramentas, procurar, zoom, parar, menu
    [{key: "F5"}, false], [{key: "F12"}, false], [{key: "Escape"}, false], [{key: "ContextMenu"}, false],
    [{key: "PageDown"}, false], [{key: "r", ctrlKey: true}, false], [{key: "f", ctrlKey: true}, false],
    [{key: "+", ctrlKey: true}, false], [{key: "c", ctrlKey: true}, false], [{key: "v", metaKey: true}, false],
    [{key: "ArrowLeft", altKey: true}, false],
  ];
  for (const [ev, esperado] of CASOS)
    assert.equal(passa_a_pausa({ctrlKey: false, altKey: false, metaKey: false, ...ev}), esperado, JSON.stringify(ev));
});
