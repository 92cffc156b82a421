// SPDX-License-Identifier: GPL-3.0-or-later
// Um texto partido em linhas (a legenda do grafico num ficheiro): juntas, as
// linhas sao o texto; nenhuma passa de n caracteres sem contar os brancos do
// fim; parte-se depois de um espaco sempre que a palavra cabe na linha.
import assert from "node:assert/strict";
import {test} from "node:test";

import {parte_em_linhas} from "../../../src/web/comum/linhas.js";

test("parte_em_linhas: nos espacos, e uma palavra maior que a linha onde calhar", () => {
  const CASOS = [
    ["polin\u00f3mio: 1x^2 + -3x^1 + 2.", 81, ["polin\u00f3mio: 1x^2 + -3x^1 + 2."]],
    ["abcd efgh", 9, ["abcd efgh"]],
    ["abcd efgh", 8, ["abcd ", "efgh"]],
    ["aa bb cc", 5, ["aa bb ", "cc"]],
    ["aaaaaaaaaa b", 4, ["aaaa", "aaaa", "aa b"]],
    ["a  b", 1, ["a  ", "b"]],
    ["", 10, [""]],
  ];
  for (const [texto, n, linhas] of CASOS) assert.deepEqual(parte_em_linhas(texto, n), linhas, texto + " em " + n);
});

test("parte_em_linhas: juntas dao o texto, cada uma cabe, e nenhuma acaba antes de tempo", () => {
  // Textos como a legenda de um polinomio grande: termos de comprimentos
  // variados, alguns maiores que a linha.
  let semente = 7;
  const aleatorio = (k) => (semente = (semente * 48271) % 2147483647) % k;
  for (let caso = 0; caso < 200; caso++) {
    const termos = Array.from({length: 1 + aleatorio(40)}, () => "x".repeat(1 + aleatorio(14)));
    const texto = termos.join(" ".repeat(1 + aleatorio(2) * aleatorio(2)));
    const n = 3 + aleatorio(30);
    const linhas = parte_em_linhas(texto, n);
    assert.equal(linhas.join(""), texto, texto + " em " + n);
    for (let i = 0; i < linhas.length; i++) {
      assert.ok(linhas[i].trimEnd().length <= n && linhas[i] !== "", JSON.stringify(linhas));
      // A palavra seguinte nao cabia nesta linha.
      const seguinte = i + 1 < linhas.length ? linhas[i + 1].split(" ")[0] : null;
      if (seguinte && linhas[i].endsWith(" ")) assert.ok((linhas[i] + seguinte).length > n, JSON.stringify(linhas));
    }
  }
});
