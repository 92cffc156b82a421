// SPDX-License-Identifier: GPL-3.0-or-later
// O resultado de um ecra que a pagina mantem a vista por cima da pergunta,
// no node, nos ecras do programa para Linux: o banner e as linhas do
// resultado, ate a primeira em branco; nada, num ecra sem resultado.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {test} from "node:test";

import {bloco_do_resultado} from "../../../src/web/comum/fixo.js";

const BANNER = "\t *****************\n\t **  Resultado  **\n\t *****************\n";

test("o bloco do resultado: o banner e as linhas do resultado, ate a primeira em branco", () => {
  const CASOS = [
    ["\n\n\n" + BANNER + "\tAs raizes sao: 2 e 1\n\n\n\t  MENU\n\tOpccao-> ", BANNER + "\tAs raizes sao: 2 e 1"],
    // Uma linha em branco entre o banner e o resultado (o valor de f(x)).
    ["\n" + BANNER + "\n\tO valor de f(1.5)=10.75\n\n\tOpccao-> ", BANNER + "\n\tO valor de f(1.5)=10.75"],
    // Varios: o ultimo; o de cima faz parte do que o programa recapitula.
    [BANNER + "\t1.\n\n" + BANNER + "\t2.\n\t3.\n\n\tOpccao-> ", BANNER + "\t2.\n\t3."],
    ["\n\n\t        MENU PRINCIPAL \n\n\tOpccao-> ", null],
    // O banner escrito, o resultado ainda nao (ou so a pergunta): nada.
    [BANNER, null],
    [BANNER + "\tOpccao-> ", null],
  ];
  for (const [texto, bloco] of CASOS) {
    const b = bloco_do_resultado(texto);
    assert.equal(b && texto.slice(b.inicio, b.fim), bloco, JSON.stringify(texto));
  }
});

test("em cada operacao de cada sub-menu do programa para Linux ha um resultado, e e o que ele escreveu", (t) => {
  const LINUX = process.env.POLINOMIOS_LINUX;
  if (!LINUX) return t.skip("POLINOMIOS_LINUX nao da o programa para Linux");
  const OPERACOES = [["1", "2", "1", "2", "3"], ["2", "3", "4"], ["3", "1", "-3", "2"]];
  const DE_CADA = [[["1", "5"], ["2"], ["3", "1.5"], ["4"], ["5", "1", "1", "4"]],
                   [["1", "5"], ["2"], ["3", "2"], ["4"], ["5", "2", "4"], ["6", "2", "3"], ["7", "1", "1", "2"]],
                   [["1", "5"], ["2"], ["3", "1.5"], ["4"], ["5"], ["6", "1", "1", "1"]]];
  OPERACOES.forEach((entrada, s) => {
    for (const op of DE_CADA[s]) {
      const r = spawnSync(LINUX, [], {input: [...entrada, ...op].join("\n") + "\n"});
      // Pelo pipe o programa nao limpa o ecra: o ultimo resultado do
      // transcrito e o da operacao.
      const ecra = r.stdout.toString("latin1");
      const b = bloco_do_resultado(ecra);
      assert.ok(b, entrada.concat(op).join(" "));
      const bloco = ecra.slice(b.inicio, b.fim);
      assert.ok(bloco.startsWith(BANNER) && bloco.length > BANNER.length && !bloco.endsWith("\n"), bloco);
    }
  });
});
