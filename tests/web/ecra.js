// SPDX-License-Identifier: GPL-3.0-or-later
// O que os testes da pagina precisam de saber do ecra e do programa para
// Linux, em qualquer motor: as linhas que o xterm.js mostra, esperar por
// elas, e o transcrito do programa para Linux com as mesmas respostas, como
// um terminal o mostra. Uma pagina so precisa de avalia(f, ...args), que
// corre f nela (navegadores.js da-o em todos os motores).
"use strict";
const assert = require("node:assert/strict");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");

const LINUX = process.env.POLINOMIOS_LINUX;
// So para apanhar uma pagina parada; nada aqui leva mais de uns segundos. O
// limite e o de todos os testes (POLINOMIOS_LIMITE_S, do CMakeLists.txt de
// cima).
const ESPERA_MS = 1000 * Number(process.env.POLINOMIOS_LIMITE_S || 60);

const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

// As linhas do ecra como o DOM as mostra, sem os brancos do fim.
async function ecra(page) {
  const linhas = await page.avalia(() => Array.from(document.querySelectorAll(".xterm-rows > div"),
                                                    (d) => d.textContent.replace(/\u00a0/g, " ").trimEnd()));
  while (linhas.length > 0 && linhas[linhas.length - 1] === "") linhas.pop();
  return linhas;
}

async function espera(page, condicao, descricao) {
  const limite = Date.now() + ESPERA_MS;
  for (;;) {
    const linhas = await ecra(page);
    if (condicao(linhas.join("\n"), linhas)) return linhas;
    if (Date.now() > limite)
      assert.fail("a espera de " + (descricao || condicao) + "; no ecra:\n" + linhas.join("\n"));
    await dorme(25);
  }
}

// Espera que a funcao f, corrida na pagina com o argumento arg, de verdade.
async function espera_na_pagina(page, f, arg, descricao) {
  const limite = Date.now() + ESPERA_MS;
  while (!(await page.avalia(f, arg))) {
    if (Date.now() > limite) assert.fail("a espera de " + descricao);
    await dorme(25);
  }
}

// Espera que o programa esteja a espera da resposta numero n (desde o inicio
// desta execucao).
const leituras = (page) => page.avalia(() => window.polinomios.leituras);
const espera_leitura = (page, n) =>
  espera_na_pagina(page, (k) => window.polinomios.leituras >= k, n, "a leitura " + n);

const latin1 = (bytes) => Buffer.from(bytes).toString("latin1");

// O transcrito do programa para Linux com as respostas dadas, e o texto que
// ele tinha escrito antes de ler cada uma: no fim da entrada escreve "\n",
// e o resto e o que escreveu ate a pergunta seguinte.
function antes_de_cada_resposta(respostas) {
  assert.ok(LINUX && fs.existsSync(LINUX), "POLINOMIOS_LINUX: o programa para Linux");
  const partes = [];
  let anterior = "";
  for (let k = 0; k <= respostas.length; k++) {
    const r = spawnSync(LINUX, [], {input: respostas.slice(0, k).map((a) => a + "\n").join("")});
    assert.equal(r.status, 0);
    const saida = latin1(r.stdout);
    assert.ok(saida.endsWith("\n") && saida.startsWith(anterior));
    const ate_aqui = k < respostas.length ? saida.slice(0, -1) : saida;
    partes.push(ate_aqui.slice(anterior.length));
    anterior = ate_aqui;
  }
  return partes;
}

// As linhas que um terminal de tantas colunas mostra para um texto:
// tabulacoes ate a paragem seguinte de 8 colunas, as linhas mais compridas
// partidas, sem os brancos do fim nem as linhas vazias do fim.
function linhas_no_terminal(texto, colunas = Infinity) {
  const linhas = texto.split("\n").flatMap((linha) => {
    let s = "";
    for (const c of linha) s += c === "\t" ? " ".repeat(8 - (s.length % 8)) : c;
    const partes = [];
    do {
      partes.push(s.slice(0, colunas).trimEnd());
      s = s.slice(colunas);
    } while (s.trimEnd() !== "");
    return partes;
  });
  while (linhas.length > 0 && linhas[linhas.length - 1] === "") linhas.pop();
  return linhas;
}

// O ecra mostra o fim do transcrito, linha a linha? No cimo podem estar as
// linhas em branco deixadas pela ultima limpeza, que o transcrito nao tem.
function fim_do_transcrito(visto, linhas) {
  const escritas = visto.slice(visto.findIndex((l) => l !== ""));
  return escritas.length >= 1 && escritas.length <= linhas.length &&
         escritas.every((l, i) => l === linhas[linhas.length - escritas.length + i]);
}

module.exports = {ESPERA_MS, dorme, ecra, espera, espera_na_pagina, leituras, espera_leitura,
                  antes_de_cada_resposta, linhas_no_terminal, fim_do_transcrito};
