// SPDX-License-Identifier: GPL-3.0-or-later
// O que os testes da pagina precisam de saber do ecra e do programa para
// Linux, em qualquer motor: o texto do ecra como o DOM o mostra (com o que
// esta no campo da resposta), esperar por ele, responder e esperar pela
// pergunta seguinte, o transcrito do programa para Linux com as mesmas
// respostas, e uma sessao inteira conferida com ele; e o gerador com
// semente dos passeios ao acaso. Uma pagina so precisa de avalia(f, ...args), que corre
// f nela (navegadores.js da-o em todos os motores).
"use strict";
const assert = require("node:assert/strict");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const {pathToFileURL} = require("node:url");

const {TEXTOS, aparado} = require("./dados_testes.js");

const LINUX = process.env.POLINOMIOS_LINUX;
const PAGINA = process.env.POLINOMIOS_PAGINA;
// So para apanhar uma pagina parada; nada aqui leva mais de uns segundos. O
// limite e o de todos os testes (POLINOMIOS_LIMITE_S, do CMakeLists.txt de
// cima).
const ESPERA_MS = 1000 * Number(process.env.POLINOMIOS_LIMITE_S || 60);

const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

// A mensagem da pagina no fim de uma execucao.
const FIM = "O programa terminou";

// O texto do ecra, como o programa o escreveu, e o que esta no campo da
// resposta.
const tela = (page) => page.avalia(() => ({texto: document.getElementById("texto").textContent,
                                           campo: document.getElementById("resposta").value}));

// Quantas colunas cabem numa linha do ecra, na letra que ele tem agora.
const colunas = (page) => page.avalia(() => {
  const tela = document.getElementById("tela");
  const sonda = document.createElement("span");
  // fora da linha e sem partir: a largura e a dos 100 caracteres
  sonda.style.cssText = "position: absolute; visibility: hidden; white-space: pre";
  sonda.textContent = "0".repeat(100);
  document.getElementById("texto").appendChild(sonda);  // na letra do texto
  const largura = sonda.getBoundingClientRect().width / 100;
  sonda.remove();
  const estilo = getComputedStyle(tela);
  return Math.floor((tela.clientWidth - parseFloat(estilo.paddingLeft) - parseFloat(estilo.paddingRight)) / largura);
});

// As linhas do ecra de ate 51 colunas (as dos menus e do banner, com as
// tabulacoes de 8) que o navegador partiu em mais de uma linha, como se
// veem: nenhuma, num ecra certo.
const partidas = (page) => page.avalia(() => {
  const no = document.getElementById("texto").firstChild;
  if (!no || no.nodeType !== Node.TEXT_NODE) return [];
  const texto = no.data;
  const largura = (l) => Array.from(l).reduce((c, ch) => (ch === "\t" ? c + 8 - (c % 8) : c + 1), 0);
  const ruins = [];
  let inicio = 0;
  for (const linha of texto.split("\n")) {
    if (linha.trim() !== "" && largura(linha) <= 51) {
      const r = document.createRange();
      r.setStart(no, inicio);
      r.setEnd(no, inicio + linha.length);
      // (o WebKit da tambem um rectangulo vazio no fim da linha de cima)
      const topos = new Set(Array.from(r.getClientRects()).filter((c) => c.width > 0).map((c) => Math.round(c.top)));
      if (topos.size > 1) ruins.push(linha);
    }
    inicio += linha.length + 1;
  }
  return ruins;
});

// As linhas do ecra como se veem (as tabulacoes de 8 em brancos), com a
// resposta a ser escrita na linha da pergunta, sem os brancos do fim.
async function ecra(page) {
  const {texto, campo} = await tela(page);
  return linhas_no_terminal(texto + campo);
}

// A unica espera dos testes da pagina: corre confere() ate dar um valor
// que nao seja undefined, e devolve-o. Uma falha de assert, ou um erro
// enquanto a pagina ainda navega (quando `navega`), so conta no fim do
// limite; entao falha com a descricao e o que ultimo() disser do ecra.
async function ate(confere, {descricao = "", navega = false, ultimo = null} = {}) {
  const limite = Date.now() + ESPERA_MS;
  for (;;) {
    let erro = null;
    try {
      const r = await confere();
      if (r !== undefined) return r;
    } catch (e) {
      if (!(e instanceof assert.AssertionError) && !navega) throw e;
      erro = e;
    }
    if (Date.now() > limite) {
      if (erro && !descricao) throw erro;
      assert.fail("a espera de " + descricao + (ultimo ? "; " + await ultimo() : "") +
                  (erro ? "\n" + erro.message : ""));
    }
    await dorme(25);
  }
}

// Espera que o ecra (o texto, as linhas) cumpra a condicao; devolve as
// linhas.
const espera = (page, condicao, descricao) => {
  let linhas = [];
  return ate(async () => {
    linhas = await ecra(page);
    return condicao(linhas.join("\n"), linhas) ? linhas : undefined;
  }, {descricao: descricao || String(condicao), ultimo: () => "no ecra:\n" + linhas.join("\n")});
};

// Espera que a funcao f, corrida na pagina com o argumento arg, de verdade;
// uma pagina a meio de navegar tenta-se de novo.
const espera_na_pagina = (page, f, arg, descricao) =>
  ate(async () => ((await page.avalia(f, arg)) ? true : undefined), {descricao, navega: true});

// A pagina construida num motor (navegadores.js), ja com a pausa do
// arranque no ecra; antes_de_ir corre com a pagina ainda vazia.
async function abre_pagina(motor, largura, altura, opcoes, antes_de_ir = async () => {}) {
  assert.ok(PAGINA && fs.existsSync(PAGINA), "POLINOMIOS_PAGINA: a pagina construida");
  const page = await motor.nova_pagina(largura, altura, opcoes);
  await antes_de_ir(page);
  await page.vai(pathToFileURL(PAGINA).href);
  await espera(page, (t) => t.includes(aparado(TEXTOS.PAUSA)), "a pausa do arranque");
  return page;
}

// Fecha o motor; nenhuma das suas paginas pediu nada fora dela nem teve
// erros.
async function fecha_motor(motor) {
  if (!motor) return;
  await motor.fecha();
  const pagina = pathToFileURL(PAGINA).href;
  const de_fora = motor.registo.pedidos.filter((u) => !u.startsWith("data:") && u !== pagina);
  assert.deepEqual(de_fora, [], "a pagina nao pede nada fora dela");
  assert.deepEqual(motor.registo.erros, [], "a pagina nao tem erros");
}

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

// Corre confere (que le a pagina e faz as suas assercoes) ate passar: o
// que se ve muda numa animacao, depois de o programa ler. Ao fim do limite,
// a ultima falha.
const ate_passar = (confere) => ate(async () => {
  const r = await confere();
  return r === undefined ? null : r;
});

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

// As linhas de um texto como se veem: tabulacoes ate a paragem seguinte de
// 8 colunas, sem os brancos do fim nem as linhas vazias do fim.
function linhas_no_terminal(texto) {
  const linhas = texto.split("\n").map((linha) => {
    let s = "";
    for (const c of linha) s += c === "\t" ? " ".repeat(8 - (s.length % 8)) : c;
    return s.trimEnd();
  });
  while (linhas.length > 0 && linhas[linhas.length - 1] === "") linhas.pop();
  return linhas;
}

// O ecra e um ecra do transcrito? O texto desde a ultima limpeza: o fim do
// que o programa escreveu, com a mudanca de linha que ele escreve depois de
// limpar (a limpeza pode vir a meio de uma linha: depois de uma pergunta
// respondida na mesma linha que a anterior).
const ecra_do_transcrito = (texto, escrito) => texto.startsWith("\n") && escrito.endsWith(texto);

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

// Um gerador com semente (mulberry32): o mesmo passeio em cada corrida.
function aleatorio(semente) {
  let s = semente >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

module.exports = {ESPERA_MS, FIM, SESSAO_INTEIRA, dorme, ate, tela, colunas, partidas, ecra, espera, espera_na_pagina,
                  abre_pagina, fecha_motor, leituras, espera_leitura, passa_pausa,
                  teclas, percorre_historico, responde_e_espera, ate_passar, do_linux, antes_de_cada_resposta, linhas_no_terminal,
                  ecra_do_transcrito, sessao_inteira, aleatorio};
