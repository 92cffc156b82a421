// SPDX-License-Identifier: GPL-3.0-or-later
// Responder a pagina e esperar pela pergunta seguinte (pelas leituras do
// programa), as teclas e o historico das respostas, e uma sessao inteira
// conferida, ecra a ecra, com o transcrito do programa para Linux.
"use strict";
const assert = require("node:assert/strict");

const {FIM, tela, linhas_no_terminal} = require("./tela.js");
const {espera, espera_na_pagina, ate_passar} = require("./espera.js");
const {antes_de_cada_resposta, ecra_do_transcrito} = require("./linux.js");

// Espera que o programa esteja a espera da resposta numero n (desde o inicio
// desta execucao).
const leituras = (page) => page.avalia(() => window.polinomios.leituras);
const espera_leitura = (page, n) =>
  espera_na_pagina(page, (k) => window.polinomios.leituras >= k, n, "a leitura " + n);

// Uma tecla passa a pausa do arranque: o programa pede a primeira resposta.
async function passa_pausa(page) {
  await page.tecla("k");
  await espera_leitura(page, 1);
}

// Uma sessao inteira pelos tres sub-menus: um polinomio (valor,
// primitiva), um monomio (produto), um de 2o grau (raizes), e sair.
const SESSAO_INTEIRA = ["1", "2", "1", "0", "3", "3", "2", "1", "5", "0",
                        "2", "3", "2", "6", "2", "3", "0",
                        "3", "1", "-3", "2", "4", "0", "0"];

// Cada passo: texto escrito tecla a tecla, ou uma tecla com nome do
// puppeteer ({tecla: "ArrowLeft"}), ou uma com Ctrl ({ctrl: "a"}).
async function teclas(page, passos) {
  for (const p of passos) {
    if (typeof p === "string") await page.escreve(p);
    else if (p.ctrl) await page.ctrl(p.ctrl);
    else await page.tecla(p.tecla);
  }
}

// O historico das respostas, passo a passo: cada passo da as suas teclas
// (por da(teclas): o teclado, as teclas da pagina) e o campo fica com o
// texto do passo.
async function percorre_historico(page, da, passos) {
  for (const [teclas_, texto] of passos) {
    await da(teclas_);
    await ate_passar(async () => assert.equal((await tela(page)).campo, texto, "depois de " + JSON.stringify(teclas_)));
  }
}

// Da quantas respostas pela accao (escrita, colada, tocada) e espera que o
// programa peca a seguinte.
async function responde_e_espera(page, accao, quantas = 1) {
  const n = await leituras(page);
  await accao();
  await espera_leitura(page, n + quantas);
}

// Uma sessao inteira, a pausa ja passada: antes de cada resposta o ecra e o
// ecra do transcrito do programa para Linux com as mesmas respostas, byte a
// byte (molduras e tabulacoes incluidas), e o campo esta vazio;
// confere(visto, k) diz o resto; responde_com(resposta, k) da a resposta. A
// ultima acaba o programa.
async function sessao_inteira(page, respostas, responde_com, confere = () => {}) {
  const partes = antes_de_cada_resposta(respostas);
  let escrito = "";
  for (let k = 0; k < respostas.length; k++) {
    escrito += partes[k];
    await espera_leitura(page, k + 1);
    const {texto, campo} = await tela(page);
    assert.equal(campo, "", "o campo antes da resposta " + k);
    assert.ok(ecra_do_transcrito(texto, escrito),
              "o ecra antes da resposta " + k + ":\n" + texto + "\n---- o fim do transcrito:\n" + escrito.slice(-2000));
    const visto = linhas_no_terminal(texto);
    await confere(visto, k);
    if (k + 1 < respostas.length) await responde_e_espera(page, () => responde_com(respostas[k], k));
    else await responde_com(respostas[k], k);
    escrito += respostas[k] + "\n";
  }
  await espera(page, (t) => t.includes(FIM), "o fim do programa");
  assert.equal(await page.avalia(() => window.polinomios.ultimo_estado), 0);
}

// O armazenamento da pagina cheio ate ao ultimo caracter: nem mais uma
// resposta cabe (o que ja la esta fica).
const enche_o_armazenamento = (page) => page.avalia(() => {
  for (const tamanho of [1 << 16, 1 << 10, 64, 1]) {
    try {
      for (let k = 0; ; k++) localStorage.setItem("enche" + tamanho + "-" + k, "x".repeat(tamanho));
    } catch {
      // cheio
    }
  }
});

module.exports = {SESSAO_INTEIRA, enche_o_armazenamento, leituras, espera_leitura, passa_pausa, teclas, percorre_historico,
                  responde_e_espera, sessao_inteira};
