// SPDX-License-Identifier: GPL-3.0-or-later
// O campo da resposta e a vida da pagina, no node: a tecla que passa a
// pausa (mesmo dada antes de o programa la chegar), o que acaba as
// respostas (Enter, Ctrl-D, um bloco colado) e o que o campo fica a ter, e
// o que passa dos limites e nao se da, nem em parte. O que o programa faz
// com elas e de vida.test.mjs.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Entrada} from "../../../src/web/comum/entrada.js";
import {LIMITES} from "../../../src/web/comum/limites.js";
import {NOTAS, Vida} from "../../../src/web/comum/vida.js";

let n = 0;
const nova_entrada = () => new Entrada(new Vida({novo_nome: () => "s" + ++n}));

// A promessa cumpriu-se, dado o tempo de correr tudo o que ja pode correr?
async function cumprida(p) {
  let feito = false;
  p.then(() => { feito = true; });
  await new Promise((r) => setTimeout(r, 0));
  return feito;
}

// O campo da resposta, como o navegador o edita: escrever e apagar no
// cursor sao dele; uma tecla na pausa so a passa (e o que a pagina faz
// antes e depois de o seu script chegar). Cada passo: ["escreve", texto],
// ["apaga"] (Backspace), ["cursor", k], ["enter"], ["ctrl-d"], ["cola",
// texto], ["toque"].
function corre(passos, e = nova_entrada()) {
  let texto = "";
  let k = 0;
  const passa = () => e.tecla();
  for (const [o, arg] of passos) {
    if (o === "escreve") {
      if (!passa()) [texto, k] = [texto.slice(0, k) + arg + texto.slice(k), k + arg.length];
    } else if (o === "apaga") {
      if (!passa() && k > 0) [texto, k] = [texto.slice(0, k - 1) + texto.slice(k), k - 1];
    } else if (o === "cursor") {
      k = arg;
    } else if (o === "enter") {
      texto = e.enter(texto);
      k = Math.min(k, texto.length);
    } else if (o === "ctrl-d") {
      if (!e.fim_ou_apaga(texto)) texto = texto.slice(0, k) + texto.slice(k + 1);
    } else if (o === "cola") {
      const r = e.cola(arg, {texto, inicio: k, fim: k});
      if (r) [texto, k] = [r.texto, r.cursor];
      else [texto, k] = [texto.slice(0, k) + arg + texto.slice(k), k + arg.length];
    } else if (o === "toque") {
      passa();
    }
  }
  return {respostas: e.vida.estado.eventos.filter((r) => r !== true), campo: texto, cursor: k, na_pausa: e.na_pausa,
          historico: e.historico, nota: e.vida.estado.nota.texto};
}

test("o campo antes e depois da pausa: as respostas e o texto que fica", () => {
  const CASOS = [
    // nome, passos, respostas, o campo no fim
    ["teclas dadas cedo editam como depois: 3, 12 Backspace 3 da 13, 0",
     [["escreve", "k"], ["escreve", "3"], ["enter"], ["escreve", "1"], ["escreve", "2"], ["apaga"], ["escreve", "3"],
      ["enter"], ["escreve", "0"], ["enter"]], ["3", "13", "0"], ""],
    ["Backspace na pausa so a passa, e nao apaga", [["apaga"], ["escreve", "12"], ["apaga"]], [], "1"],
    ["um toque passa a pausa; a tecla seguinte ja escreve", [["toque"], ["escreve", "7"]], [], "7"],
    ["Enter na pausa so a passa; o seguinte responde vazio", [["enter"], ["enter"]], [""], ""],
    ["a resposta segue inteira, com o cursor a meio", [["toque"], ["escreve", "-3"], ["cursor", 1], ["enter"]],
     ["-3"], ""],
    ["colado na pausa: o primeiro caracter passa-a, cada linha responde, a ultima fica",
     [["cola", "k3\n1\n-3"]], ["3", "1"], "-3"],
    ["colado no meio do texto: a linha inteira segue, o resto fica no campo",
     [["toque"], ["escreve", "abcd"], ["cursor", 2], ["cola", "1\n2"]], ["ab1cd"], "2"],
    ["colado com CRLF e mudanca de linha no fim", [["toque"], ["cola", "1\r\n2\r\n"]], ["1", "2"], ""],
    ["uma linha colada fora da pausa fica com o campo", [["toque"], ["escreve", "1"], ["cola", "23"]], [], "123"],
    ["uma linha colada na pausa: so o resto se escreve", [["cola", "k12"]], [], "12"],
    ["Ctrl-D: na pausa passa-a; com texto apaga no cursor; vazio acaba a entrada",
     [["ctrl-d"], ["escreve", "5"], ["cursor", 0], ["ctrl-d"], ["ctrl-d"]], [null], ""],
  ];
  for (const [nome, passos, respostas, campo] of CASOS) {
    const r = corre(passos);
    assert.deepEqual([r.respostas, r.campo, r.na_pausa], [respostas, campo, false], nome);
  }
});

test("o cursor depois de um bloco colado fica no fim do que se colou", () => {
  assert.equal(corre([["toque"], ["escreve", "ab"], ["cursor", 1], ["cola", "x\nyz"]]).cursor, 2);
  assert.equal(corre([["toque"], ["escreve", "ab"], ["cursor", 1], ["cola", "\u{1d54f}"]]).cursor, 3);
});

test("o historico guarda cada resposta nao vazia, das teclas e dos blocos colados, sem repetir a ultima", () => {
  const r = corre([["toque"], ["escreve", "3"], ["enter"], ["enter"], ["escreve", "3"], ["enter"],
                   ["cola", "4\n\n5\n"]]);
  assert.deepEqual(r.historico, ["3", "4", "5"]);
});

test("o que passa dos limites nao se da, nem em parte, e diz-se; o que cabe da-se inteiro", () => {
  const max = "7".repeat(LIMITES.resposta);
  const CASOS = [
    // nome, passos, respostas, o campo no fim, o aviso
    ["Enter com uma resposta no limite", [["toque"], ["escreve", max], ["enter"]], [max], "", ""],
    ["Enter com uma a mais: fica no campo", [["toque"], ["escreve", max + "8"], ["enter"]], [], max + "8",
     NOTAS.resposta],
    ["um bloco com uma linha a mais: nenhuma linha se da, e o campo fica", [["toque"], ["escreve", "1"],
     ["cola", "2\n" + max + "8\n3"]], [], "1", NOTAS.resposta],
    ["um bloco com varias respostas por linha, no limite, da-se inteiro", [["toque"], ["cola", "1 2 3\n" + max + "\n"]],
     ["1 2 3", max], "", ""],
    ["uma linha colada que faria o campo passar do limite", [["toque"], ["escreve", "9"], ["cola", max]], [], "9",
     NOTAS.resposta],
  ];
  for (const [nome, passos, respostas, campo, nota] of CASOS) {
    const r = corre(passos);
    assert.deepEqual([r.respostas, r.campo, r.nota], [respostas, campo, nota], nome);
  }
});

test("um bloco que passaria do numero de respostas nao se da; o que fica no limite da-se", () => {
  const e = nova_entrada();
  e.tecla();
  const quase = Array(LIMITES.respostas - 1).fill("1").join("\n") + "\n";
  assert.deepEqual(e.cola(quase, {texto: ""}), {texto: "", cursor: 0});
  assert.equal(e.vida.estado.respostas, LIMITES.respostas - 1);
  assert.deepEqual(e.cola("2\n3\n", {texto: ""}), {texto: "", cursor: 0});
  assert.equal(e.vida.estado.respostas, LIMITES.respostas - 1, "nenhuma das duas");
  assert.equal(e.vida.estado.nota.texto, NOTAS.respostas);
  e.cola("2\n", {texto: ""});
  assert.equal(e.vida.estado.respostas, LIMITES.respostas);
});
