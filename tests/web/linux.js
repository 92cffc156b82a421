// SPDX-License-Identifier: GPL-3.0-or-later
// O programa para Linux com as mesmas respostas que a pagina recebe: o
// transcrito, o texto antes de cada resposta, e se um ecra e um ecra dele.
"use strict";
const assert = require("node:assert/strict");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");

const LINUX = process.env.POLINOMIOS_LINUX;

const latin1 = (bytes) => Buffer.from(bytes).toString("latin1");

// O que o programa para Linux escreve com estas respostas, uma por linha.
function do_linux(respostas) {
  assert.ok(LINUX && fs.existsSync(LINUX), "POLINOMIOS_LINUX: o programa para Linux");
  const r = spawnSync(LINUX, [], {input: respostas.map((a) => a + "\n").join("")});
  assert.equal(r.status, 0);
  return latin1(r.stdout);
}

// O transcrito do programa para Linux com as respostas dadas, e o texto que
// ele tinha escrito antes de ler cada uma: no fim da entrada escreve "\n",
// e o resto e o que escreveu ate a pergunta seguinte.
function antes_de_cada_resposta(respostas) {
  const partes = [];
  let anterior = "";
  for (let k = 0; k <= respostas.length; k++) {
    const saida = do_linux(respostas.slice(0, k));
    assert.ok(saida.endsWith("\n") && saida.startsWith(anterior));
    const ate_aqui = k < respostas.length ? saida.slice(0, -1) : saida;
    partes.push(ate_aqui.slice(anterior.length));
    anterior = ate_aqui;
  }
  return partes;
}

// O ecra e um ecra do transcrito? O texto desde a ultima limpeza: o fim do
// que o programa escreveu, com a mudanca de linha que ele escreve depois de
// limpar (a limpeza pode vir a meio de uma linha: depois de uma pergunta
// respondida na mesma linha que a anterior).
const ecra_do_transcrito = (texto, escrito) => texto.startsWith("\n") && escrito.endsWith(texto);

module.exports = {do_linux, antes_de_cada_resposta, ecra_do_transcrito};
