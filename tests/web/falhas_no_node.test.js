// SPDX-License-Identifier: GPL-3.0-or-later
// `node polinomios.js` onde a escrita na saida padrao falha, contra o
// programa para Linux: a mesma linha na saida de erros, o mesmo estado, e
// o programa acaba sem esperar pelo resto da entrada. O node ignora o
// SIGPIPE: uma saida sem leitor e para ele o que e para o programa para
// Linux lancado com o SIGPIPE ignorado.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const {spawn} = require("node:child_process");
const fs = require("node:fs");

const MODULO = process.env.POLINOMIOS_MODULO;
const LINUX = process.env.POLINOMIOS_LINUX;
const LIMITE_MS = 1000 * Number(process.env.POLINOMIOS_LIMITE_S || 60);

const linha = (razao) => `polinomios: erro de escrita: ${razao}\n`;

// Os pipes do spawn do node sao sockets (um leitor que desiste da
// ECONNRESET, nao EPIPE): para um pipe de verdade, o head da shell.
const ate_ao_head = "\"$0\" \"$@\" | head -c 100 >/dev/null; exit ${PIPESTATUS[0]}";
const construcoes = {
  node: (argumentos) => [process.execPath, [MODULO, ...argumentos]],
  linux: (argumentos) => [LINUX, argumentos],
  node_para_o_head: (argumentos) => ["bash", ["--norc", "--noprofile", "-c", ate_ao_head, process.execPath, MODULO, ...argumentos]],
  // Como o deixaria quem o lanca com o SIGPIPE ignorado.
  linux_sem_sigpipe_para_o_head: (argumentos) => ["bash", ["--norc", "--noprofile", "-c", "trap '' PIPE; " + ate_ao_head, LINUX, ...argumentos]],
};

// Corre uma construcao com a saida dada; a entrada e um pipe que nunca
// fecha, com `respostas` escritas ou `sem_fim` respostas sem fim: so acaba a
// tempo quem deixa de ler. Da o estado (null se o limite o matou) e a saida
// de erros.
function corre(construcao, {argumentos = [], saida, respostas = "", sem_fim = false}) {
  const [programa, args] = construcoes[construcao](argumentos);
  return new Promise((feito) => {
    const filho = spawn(programa, args, {stdio: ["pipe", saida, "pipe"], env: {PATH: process.env.PATH}});
    const erros = [];
    filho.stderr.on("data", (b) => erros.push(b));
    filho.stdin.on("error", () => {});  // quem acabou ja nao le
    if (respostas) filho.stdin.write(respostas);
    if (sem_fim) {
      const bloco = "9\n".repeat(2048);  // opcao invalida: o menu outra vez
      const alimenta = () => { if (filho.stdin.write(bloco)) setImmediate(alimenta); };
      filho.stdin.on("drain", alimenta);
      alimenta();
    }
    const limite = setTimeout(() => filho.kill("SIGKILL"), LIMITE_MS);
    filho.on("close", (estado, sinal) => {
      clearTimeout(limite);
      filho.stdin.destroy();
      feito({estado, sinal, erros: Buffer.concat(erros).toString("latin1")});
    });
  });
}

test("uma saida cheia: a linha do disco cheio, estado 1, e nada mais se le", async (t) => {
  assert.ok(MODULO && LINUX, "POLINOMIOS_MODULO e POLINOMIOS_LINUX");
  const casos = [
    {nome: "o dialogo", argumentos: [], respostas: "1 2 1 2 3 2 0\n"},
    {nome: "--help", argumentos: ["--help"]},
    {nome: "--version", argumentos: ["--version"]},
    {nome: "-V", argumentos: ["-V"]},
  ];
  for (const caso of casos) {
    await t.test(caso.nome, async () => {
      const vistos = {};
      for (const construcao of ["node", "linux"]) {
        const cheio = fs.openSync("/dev/full", "w");
        try {
          vistos[construcao] = await corre(construcao, {...caso, saida: cheio});
        } finally {
          fs.closeSync(cheio);
        }
      }
      assert.deepEqual(vistos.linux, {estado: 1, sinal: null, erros: linha("No space left on device")});
      assert.deepEqual(vistos.node, vistos.linux);
    });
  }
});

test("uma saida cujo leitor desiste: a linha do pipe partido e estado 1", async () => {
  assert.ok(MODULO && LINUX, "POLINOMIOS_MODULO e POLINOMIOS_LINUX");
  // O head le os primeiros 100 bytes e vai-se embora.
  const vistos = {};
  for (const construcao of ["node_para_o_head", "linux_sem_sigpipe_para_o_head"])
    vistos[construcao] = await corre(construcao, {saida: "ignore", sem_fim: true});
  assert.deepEqual(vistos.linux_sem_sigpipe_para_o_head, {estado: 1, sinal: null, erros: linha("Broken pipe")});
  assert.deepEqual(vistos.node_para_o_head, vistos.linux_sem_sigpipe_para_o_head);
});
