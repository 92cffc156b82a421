// SPDX-License-Identifier: GPL-3.0-or-later
// As mesmas sessoes aleatorias pelo programa para Linux e pelo modulo no
// node (`node polinomios.js`): a saida, a saida de erros e o estado de
// saida tem de ser iguais byte a byte. As sessoes vem do gerador dos testes
// de sessoes; as que diferem ficam em PASTA, as outras apagam-se.
//
//   node compara_node.js PROGRAMA_LINUX GERADOR MODULO.js PRIMEIRA N PASTA
"use strict";
const {spawnSync} = require("child_process");
const fs = require("fs");
const path = require("path");

const [linux, gerador, modulo, primeira, n, pasta] = process.argv.slice(2);
if (!pasta) {
  console.error("uso: node compara_node.js PROGRAMA_LINUX GERADOR MODULO.js PRIMEIRA N PASTA");
  process.exit(2);
}
// So para apanhar um programa parado: uma sessao leva menos de 1 s.
const LIMITE_MS = 120000;

fs.rmSync(pasta, {recursive: true, force: true});
fs.mkdirSync(pasta, {recursive: true});
const g = spawnSync(gerador, [primeira, n, pasta], {stdio: "inherit"});
if (g.status !== 0) {
  console.error("o gerador de sessoes falhou");
  process.exit(1);
}

const corre = (comando, args, entrada) => {
  const r = spawnSync(comando, args, {input: entrada, timeout: LIMITE_MS, maxBuffer: 1 << 30});
  return {estado: r.status, sinal: r.signal, saida: r.stdout, erros: r.stderr};
};
const diz = (r) => r.sinal ? "sinal " + r.sinal : "estado " + r.estado;

let diferentes = 0;
const ultima = Number(primeira) + Number(n) - 1;
for (let semente = Number(primeira); semente <= ultima; semente++) {
  const base = path.join(pasta, String(semente));
  const entrada = fs.readFileSync(base + ".entrada");
  const l = corre(linux, [], entrada);
  const w = corre(process.execPath, [modulo], entrada);
  if (l.estado === w.estado && l.sinal === w.sinal && l.saida.equals(w.saida) && l.erros.equals(w.erros)) {
    fs.rmSync(base + ".entrada");
    continue;
  }
  diferentes++;
  for (const [nome, r] of [["linux", l], ["node", w]]) {
    fs.writeFileSync(base + "." + nome, r.saida);
    fs.writeFileSync(base + "." + nome + "-erros", r.erros);
  }
  console.log("semente " + semente + ": " + diz(l) + " no Linux, " + diz(w) + " no node; saidas " +
              (l.saida.equals(w.saida) ? "iguais" : "diferentes") + ", erros " +
              (l.erros.equals(w.erros) ? "iguais" : "diferentes"));
}
console.log(n + " sessoes (sementes " + primeira + " a " + ultima + "), " + diferentes + " diferentes");
if (diferentes > 0) console.log("as que diferem estao em " + pasta);
process.exit(diferentes === 0 ? 0 : 1);
