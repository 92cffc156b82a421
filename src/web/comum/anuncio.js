// SPDX-License-Identifier: GPL-3.0-or-later
// O que um leitor de ecra diz de um ecra do programa: as palavras, sem as
// molduras de # e * (que ele leria simbolo a simbolo) nem linhas em branco.

// Uma linha so de # e * (e brancos) e moldura; numa linha com texto, os # e
// * das pontas separados dele por um branco tambem.
const MOLDURA = /^[#*\s]*$/;
const PONTAS = /^[#*]+\s+|\s+[#*]+$/g;

export function palavras(texto) {
  return texto
    .replace(/\x1b\[[0-9;?]*[ -/]*[@-~]/g, "")  // sequencias de escape, se as houver
    .split(/\r?\n/)
    .map((l) => l.replace(/\s+/g, " ").trim())
    .filter((l) => !MOLDURA.test(l))
    .map((l) => l.replace(PONTAS, "").trim())
    .join("\n");
}
