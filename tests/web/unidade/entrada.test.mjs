// SPDX-License-Identifier: GPL-3.0-or-later
// A entrada da pagina, no node: a tecla que passa a pausa (mesmo dada antes
// de o programa la chegar), o que acaba as respostas (Enter, Ctrl-D, um
// bloco colado) e o que o campo fica a ter, as respostas dadas antes de
// perguntadas, o fim da entrada, e o recomeco.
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

// O campo da resposta, como o navegador o edita: escrever e apagar no
// cursor sao dele; uma tecla na pausa so a passa (e o que a pagina faz
// antes e depois de o seu script chegar). Cada passo: ["escreve", texto],
// ["apaga"] (Backspace), ["cursor", k], ["enter"], ["ctrl-d"], ["cola",
// texto], ["toque"].
function corre(passos) {
  const e = new Entrada();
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
  return {respostas: e.linhas, campo: texto, cursor: k, na_pausa: e.na_pausa, historico: e.historico};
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

test("quem segue a pausa sabe quando ela passa e quando volta, uma vez cada", async () => {
  const e = new Entrada();
  const mudancas = [];
  e.ao_mudar.push((na) => mudancas.push(na));
  e.tecla();
  e.tecla();
  await e.qualquer_tecla();
  e.recomeca();
  const recomeco = e.qualquer_tecla();
  e.tecla();
  await recomeco;
  e.vem_pausa();
  assert.deepEqual(mudancas, [false, true, false, true]);
});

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
