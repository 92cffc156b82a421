// SPDX-License-Identifier: GPL-3.0-or-later
// O que um leitor de ecra diz de um ecra do programa: as palavras, sem as
// molduras de # e * (que ele leria simbolo a simbolo) nem linhas em branco,
// e os polinomios como se leem em voz alta.

// Uma linha so de # e * (e brancos) e moldura; numa linha com texto, os # e
// * das pontas separados dele por um branco tambem.
const MOLDURA = /^[#*\s]*$/;
const PONTAS = /^[#*]+\s+|\s+[#*]+$/g;

export function palavras(texto) {
  return texto
    .split(/\r?\n/)
    .map((l) => l.replace(/\s+/g, " ").trim())
    .filter((l) => !MOLDURA.test(l))
    .map((l) => l.replace(PONTAS, "").trim())
    .join("\n");
}

// Um leitor de ecra le "x^2" como "x 2" e "+ -3x" como "mais 3x" (ou nem
// isso, com a pontuacao que traz de fabrica): as potencias, os sinais e os
// expoentes dos numeros dizem-se por palavras, e os outros simbolos dos
// textos do programa que ele cala ("<", "<=", "=", o "+" de "C++") tambem;
// a seta dos convites ("Opccao->") e as reticencias sao so desenho, e o
// "e'" e um "e". So no
// que se anuncia: o ecra fica com o texto do programa.
const FALAS = [
  // 1e+08, 2.5e-07: vezes 10 elevado a
  [/(\d)e([+-]?)0*(\d+)/g, (_, d, s, n) => d + " vezes 10 elevado a " + (s === "-" ? "menos " : "") + n],
  [/C\+\+/g, "C mais mais"],
  // as reticencias do fim ("continuar . . .", "valida...") sao so pausa
  [/(\s*\.){2,}\s*$/g, ""],
  [/\s*->\s*$/g, ""],
  [/\s*->\s*/g, " "],
  [/\be'/g, "\u00e9"],
  [/(\w)\^(\w+)/g, "$1 elevado a $2"],
  [/(\d)\*x/g, "$1x"],
  [/([a-z])\*x/g, "$1 x"],
  [/ \+ -/g, " menos "],
  [/ \+ /g, " mais "],
  [/(\w)\+(?=\w)/g, "$1 mais "],
  // um numero negativo no inicio, depois de ":" ou de um branco
  [/(^|[\s:(])-(?=[\dx.])/g, (_, antes) => (antes === ":" ? ": " : antes) + "menos "],
  [/\s*<=\s*/g, " menor ou igual a "],
  [/\s*>=\s*/g, " maior ou igual a "],
  [/\s*<\s*/g, " menor que "],
  [/\s*>\s*/g, " maior que "],
  [/\s*=\s*/g, " igual a "],
  [/\*/g, " vezes "],
];
export function falado(linha) {
  return FALAS.reduce((l, [padrao, troca]) => l.replace(padrao, troca), linha);
}

// O anuncio de um ecra: as linhas que se dizem, cada uma como se fala.
export const anuncio = (texto) => palavras(texto).split("\n").filter(Boolean).map(falado);
