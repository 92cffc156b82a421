// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina num telemovel e num tablet, no Chromium sem ecra com a emulacao
// de dispositivos (toque, ponteiro grosso): o terminal cabe no ecra com as
// colunas dos menus, as teclas da pagina e o teclado do sistema (teclas 229,
// composicoes, palavras sugeridas) dao as respostas tal como escritas, e um
// toque passa a pausa. So no Chromium: os teclados do sistema emulam-se com
// o protocolo do DevTools (Input.insertText, Input.imeSetComposition), que
// os outros motores nao tem. A pagina vem do mesmo adaptador que os outros
// testes usam (navegadores.js), com o protocolo do DevTools por cima.
//
//   POLINOMIOS_PAGINA=.../polinomios.html POLINOMIOS_LINUX=.../polinomios \
//   POLINOMIOS_CAPTURAS=.../pasta node --test telemovel.test.js
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const {after, before, test} = require("node:test");

const {abre_motor} = require("./navegadores.js");
const {FIM, dorme, espera, espera_na_pagina, abre_pagina, fecha_motor, espera_leitura, teclas,
       responde_e_espera, ate_passar, sessao_inteira, aleatorio} = require("./ecra.js");
const {TEXTOS, aparado, EDICOES} = require("./dados_testes.js");

const CAPTURAS = process.env.POLINOMIOS_CAPTURAS;
const PAUSA = aparado(TEXTOS.PAUSA);
const COLUNAS = 51;

// Os ecras dos testes: telemovel pequeno, telemovel de pe e deitado, tablet.
const ECRAS = [
  {nome: "360x640", width: 360, height: 640, deviceScaleFactor: 3},
  {nome: "390x844", width: 390, height: 844, deviceScaleFactor: 3},
  {nome: "844x390", width: 844, height: 390, deviceScaleFactor: 3},
  {nome: "768x1024", width: 768, height: 1024, deviceScaleFactor: 2},
];
const AGENTE = "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 " +
               "(KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36";

// Uma sessao com os tres submenus: um polinomio (valor, primitiva), um
// monomio (produto), um de 2o grau (raizes, com o resultado 29 linhas acima
// da pergunta), e sair.
const SESSAO = ["1", "2", "1", "0", "3", "3", "2", "1.5", "5", "0",
                "2", "3", "2", "6", "-2", "3", "0",
                "3", "1", "-3", "2", "4", "0", "0"];

let motor;

before(async () => {
  motor = await abre_motor("chromium");
});

after(() => fecha_motor(motor));

const muda_para = (page, e) => page.janela(e.width, e.height, {escala: e.deviceScaleFactor});

// Com animacao_ms, cada animacao vem esse tempo mais tarde, como num
// telemovel ocupado: o terminal so se ajusta ao espaco novo depois.
function abre(ecra_, {animacao_ms = 0} = {}) {
  const opcoes = {toque: true, escala: ecra_.deviceScaleFactor, agente: AGENTE};
  return abre_pagina(motor, ecra_.width, ecra_.height, opcoes, async (page) => {
    page.cdp = await page.puppeteer.createCDPSession();
    if (animacao_ms > 0) {
      await page.puppeteer.evaluateOnNewDocument((ms) => {
        const pede = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (f) => pede(() => setTimeout(() => f(performance.now()), ms));
      }, animacao_ms);
    }
  });
}

// ---- As maneiras de escrever ----

const tecla_da_pagina = (page, nome) => page.toca(`#teclas button[data-tecla="${nome}"]`);

// Cada caracter pelas teclas da pagina, depois o Enter delas.
async function pelas_teclas(page, texto) {
  for (const c of texto) {
    await tecla_da_pagina(page, {".": "ponto", "-": "menos", "e": "e"}[c] || "k" + c);
  }
  await tecla_da_pagina(page, "enter");
}

// O teclado do sistema: uma tecla com keyCode 229 e depois o texto, como
// os do Android; ou uma composicao que cresce e e confirmada; ou uma
// palavra confirmada de uma vez (sugestao, correccao). O Enter vem logo a
// seguir, sem esperar por nada.
const tecla_229 = async (page, c) => {
  await page.cdp.send("Input.dispatchKeyEvent", {type: "rawKeyDown", key: "Unidentified",
                                                  windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229});
  await page.cdp.send("Input.insertText", {text: c});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Unidentified",
                                                  windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229});
};
const enter_do_sistema = async (page) => {
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyDown", key: "Enter", code: "Enter",
                                                  windowsVirtualKeyCode: 13, text: "\r"});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Enter", code: "Enter",
                                                  windowsVirtualKeyCode: 13});
};
const MANEIRAS_DO_SISTEMA = {
  async teclas_229(page, texto) {
    for (const c of texto) await tecla_229(page, c);
  },
  async composicao(page, texto) {
    for (let i = 1; i <= texto.length; i++) {
      await page.cdp.send("Input.imeSetComposition",
                          {text: texto.slice(0, i), selectionStart: i, selectionEnd: i});
    }
    await page.cdp.send("Input.insertText", {text: texto});
  },
  async palavra(page, texto) {
    await page.cdp.send("Input.insertText", {text: texto});
  },
};
const NOMES_DO_SISTEMA = Object.keys(MANEIRAS_DO_SISTEMA);

async function pelo_sistema(page, texto, k) {
  await MANEIRAS_DO_SISTEMA[NOMES_DO_SISTEMA[k % NOMES_DO_SISTEMA.length]](page, texto);
  await enter_do_sistema(page);
}

async function liga_teclado_do_sistema(page) {
  await tecla_da_pagina(page, "teclado");
  const estado = await page.avalia(() => ({
    foco: document.activeElement && document.activeElement.id,
    modo: document.getElementById("entrada").inputMode,
  }));
  assert.deepEqual(estado, {foco: "entrada", modo: "text"});
}

// ---- O que se ve ----

// As medidas do ecra: colunas, letra, a linha da pergunta (a ultima com
// texto) dentro da janela visivel e sem nada por cima, nada a deslocar de
// lado, e se as linhas do terminal ja enchem a altura que ele tem (menos de
// uma linha de folga: o ajuste ao tamanho novo ja foi feito).
function medidas() {
  const linhas = Array.from(document.querySelectorAll(".xterm-rows > div"));
  let pergunta = null;
  for (const l of linhas) if (l.textContent.replace(/\u00a0/g, " ").trim() !== "") pergunta = l;
  const r = pergunta.getBoundingClientRect();
  const vv = window.visualViewport;
  const fim_texto = pergunta.textContent.replace(/\u00a0/g, " ").trimEnd().length;
  const x = r.left + Math.min(r.width - 1, fim_texto * r.width / linhas[0].textContent.length) - 2;
  const y = (r.top + r.bottom) / 2;
  const por_cima = document.elementFromPoint(Math.max(1, x), y);
  const terminal = document.getElementById("terminal");
  const estilo = getComputedStyle(terminal);
  const altura_util = terminal.getBoundingClientRect().height -
                      parseFloat(estilo.paddingTop) - parseFloat(estilo.paddingBottom);
  const altura_linhas = document.querySelector(".xterm-screen").getBoundingClientRect().height;
  return {
    colunas: window.polinomios.colunas,
    letra: parseFloat(getComputedStyle(document.querySelector(".xterm-rows")).fontSize),
    linhas: linhas.length,
    pergunta_visivel: r.top >= vv.offsetTop - 0.5 && r.bottom <= vv.offsetTop + vv.height + 0.5,
    pergunta_descoberta: terminal.contains(por_cima),
    de_lado: document.documentElement.scrollWidth - window.innerWidth,
    ajustado: Math.abs(altura_util - altura_linhas) < r.height,
  };
}

// O terminal ajusta-se e redesenha-se numa animacao depois de o tamanho
// mudar: espera-se por isso, e entao tudo tem de estar certo.
const ve_o_ecra = (page, nome) => ate_passar(async () => {
  const m = await page.avalia(medidas);
  assert.ok(m.ajustado, nome + ": o terminal ajustado ao tamanho " + JSON.stringify(m));
  assert.ok(m.colunas >= COLUNAS, nome + ": colunas " + JSON.stringify(m));
  assert.ok(m.pergunta_visivel && m.pergunta_descoberta, nome + ": a pergunta a vista " + JSON.stringify(m));
  assert.ok(m.de_lado <= 0, nome + ": a pagina nao desloca de lado " + JSON.stringify(m));
  return m;
});

// A sessao inteira, com o ecra comparado com o transcrito do programa para
// Linux antes de cada resposta (as linhas que cabem em 51 colunas ficam
// cada uma numa linha do ecra), e a pergunta a vista.
const sessao = (page, nome, responde_com) =>
  sessao_inteira(page, SESSAO, (r, k) => responde_com(page, r, k),
                 (visto, k) => ve_o_ecra(page, nome + ", resposta " + k));

const toca_no_terminal = (page) => page.toca("#terminal");

// Um toque passa a pausa do banner: o programa pede a primeira resposta.
async function passa_a_pausa(page) {
  await toca_no_terminal(page);
  await espera_leitura(page, 1);
}

// O ecra ja mostra o pedido de uma opcao, no fim.
const pede_opcao = (page, nome) =>
  espera(page, (t, l) => l[l.length - 1].endsWith(aparado(TEXTOS.PEDE_OPCAO)), nome);

// O programa mostrou este polinomio de 2o grau e ja pede a opcao do
// sub-menu (o titulo "a*x^2+b*x+x" e os polinomios de antes nao contam).
async function mostrou_o_polinomio(page, esperado, nome) {
  const linhas = await pede_opcao(page, nome);
  assert.equal(linhas.filter((l) => l.includes("x^2 + ")).pop(), esperado, nome + ":\n" + linhas.join("\n"));
}

// Pelas teclas da pagina, as raizes de x^2 - 3x + 2, a partir do menu
// principal.
async function ate_as_raizes(page) {
  for (const r of ["3", "1", "-3", "2", "4"]) await responde_e_espera(page, () => pelas_teclas(page, r));
}

// ---- Os testes ----

for (const e of ECRAS) {
  test(e.nome + ": o terminal cabe no ecra, as teclas sao botoes com nome, uma sessao inteira pelas teclas",
       async () => {
    const page = await abre(e);
    const m = await ve_o_ecra(page, e.nome);
    console.log(`# ${e.nome}: ${m.colunas} colunas, letra de ${m.letra}px, ${m.linhas} linhas`);
    const botoes = await page.avalia(() => Array.from(document.querySelectorAll("#teclas button"), (b) => {
      const r = b.getBoundingClientRect();
      return {nome: b.getAttribute("aria-label") || b.textContent, largura: r.width, altura: r.height,
              dentro: r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight};
    }));
    const nomes = botoes.map((t) => t.nome).sort();
    assert.deepEqual(nomes, ["-", ".", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Anterior",
                             "Apagar", "Direita", "Enter", "Esconder teclas", "Esquerda", "Gr\u00e1fico f(x)",
                             "Seguinte", "Teclado", "e"].sort());
    for (const t of botoes) {
      assert.ok(t.largura >= 44 && t.altura >= 44 && t.dentro, e.nome + ": " + JSON.stringify(t));
    }
    // Um toque no terminal passa a pausa.
    await passa_a_pausa(page);
    await sessao(page, e.nome + " pelas teclas", (p, r) => pelas_teclas(p, r));
    if (CAPTURAS) {
      // Para a documentacao: as raizes de x^2 - 3x + 2 neste ecra.
      await toca_no_terminal(page);
      await espera(page, (t) => t.includes(PAUSA), "o banner de novo");
      await passa_a_pausa(page);
      await ate_as_raizes(page);
      // Deitado, com 21 linhas, o resultado ja subiu para fora do ecra.
      await page.captura(path.join(CAPTURAS, "pagina-" + e.nome + ".png"));
    }
    await page.fecha();
  });

  test(e.nome + ": uma sessao inteira pelo teclado do sistema (teclas 229, composicoes, palavras)",
       async () => {
    const page = await abre(e);
    await liga_teclado_do_sistema(page);  // a tecla passa tambem a pausa
    await espera_leitura(page, 1);
    await sessao(page, e.nome + " pelo teclado do sistema", pelo_sistema);
    await page.fecha();
  });
}

test("editar e o historico pelas teclas da pagina, e com o teclado do sistema a mistura", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  // Cada caso deixa -3 como coeficiente b de x^2 + bx + 2: primeiro so as
  // teclas da pagina, depois com o teclado do sistema, que esconde as delas
  // que ele tem.
  const SO_TECLAS = [
    ["Esquerda", ["k3", "esquerda", "menos"]],
    ["Apagar", ["menos", "k4", "apagar", "k3"]],
    ["Direita", ["menos", "esquerda", "direita", "k3"]],
    ["Esquerda e Apagar", ["menos", "k9", "k3", "esquerda", "apagar"]],
  ];
  const COM_O_SISTEMA = [
    ["o sistema e Esquerda", [{sistema: "3"}, "esquerda", {sistema: "-"}]],
    ["o Backspace do sistema", [{sistema: "-4"}, {apaga: true}, {sistema: "3"}]],
    ["Esquerda, Direita e o sistema", [{sistema: "-"}, "esquerda", "direita", {sistema: "3"}]],
    ["no meio da linha", [{sistema: "-93"}, "esquerda", {apaga: true}]],
  ];
  const escreve = async (passos) => {
    for (const p of passos) {
      if (typeof p === "string") await tecla_da_pagina(page, p);
      else if (p.sistema) await MANEIRAS_DO_SISTEMA.teclas_229(page, p.sistema);
      else {
        await page.cdp.send("Input.dispatchKeyEvent", {type: "rawKeyDown", key: "Backspace", code: "Backspace",
                                                        windowsVirtualKeyCode: 8});
        await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Backspace", code: "Backspace",
                                                        windowsVirtualKeyCode: 8});
      }
    }
  };
  let sistema = false;
  const responde = (passos) => responde_e_espera(page, async () => {
    if (sistema) {
      await escreve(passos.map((p) => (p[0] === "k" ? {sistema: p.slice(1)} : p)));
      await enter_do_sistema(page);
    } else {
      await escreve(passos);
      await tecla_da_pagina(page, "enter");
    }
  });
  const edicoes = async (casos) => {
    for (const [nome, passos] of casos) {
      await responde(["k3"]);
      await responde(["k1"]);
      await responde(passos);
      await responde(["k2"]);
      await mostrou_o_polinomio(page, "        1x^2 + -3x^1 + 2.", nome);
      await responde(["k0"]);
    }
  };
  await edicoes(SO_TECLAS);
  await liga_teclado_do_sistema(page);
  sistema = true;
  await edicoes(COM_O_SISTEMA);
  await tecla_da_pagina(page, "teclado");
  sistema = false;
  // O historico: Anterior volta as respostas dadas, Seguinte ao que estava
  // a ser escrito.
  await responde(["k3"]);
  await responde(["k1"]);
  await responde(["menos", "k3"]);
  const na_linha = (texto) => espera(page, (t, l) => l[l.length - 1].endsWith("->" + texto), texto + " na linha");
  await escreve(["k9", "anterior"]);
  await na_linha("-3");
  await escreve(["anterior"]);
  await na_linha("1");
  await escreve(["seguinte", "seguinte"]);
  await na_linha("9");
  await escreve(["apagar", "anterior", "anterior"]);
  await responde([]);
  await mostrou_o_polinomio(page, "        1x^2 + -3x^1 + 1.", "o polinomio");
  // Colar na linha da pagina: cada linha do bloco responde a uma pergunta.
  await responde(["k0"]);
  assert.equal(await page.avalia(() => document.activeElement.id), "entrada");
  await page.cola("1\r\n2\r\n1\r\n0\r\n3\r\n4\r\n");
  const linhas = await espera(page, (t) => t.includes("e' 2"), "o grau");
  assert.ok(linhas.includes("        O grau do  Polinomio  e' 2"), linhas.join("\n"));
  await page.fecha();
});

// As teclas de edicao de um terminal com o readline (EDICOES), num teclado
// fisico ligado ao tablet: vao para a linha da pagina. Tab separa respostas.
const EDICOES_FISICAS = [...EDICOES, ["Tab separa", ["-3", {tecla: "Tab"}, "9"]]];

test("768x1024 com um teclado fisico: as teclas de edicao e o historico", async () => {
  const page = await abre(ECRAS[3]);
  await page.tecla("k");
  await espera_leitura(page, 1);
  const responde = (passos) => responde_e_espera(page, () => teclas(page, [].concat(passos, [{tecla: "Enter"}])));
  for (const [nome, passos] of EDICOES_FISICAS) {
    await responde("3");
    await responde("1");
    await responde(passos);
    if (nome !== "Tab separa") await responde("2");
    await mostrou_o_polinomio(page, "        1x^2 + -3x^1 + " + (nome === "Tab separa" ? "9." : "2."), nome);
    await responde("0");
  }
  // Acima volta a resposta anterior, abaixo ao que estava escrito.
  await responde("3");
  await responde("-2");
  const na_linha = (texto) => espera(page, (t, l) => l[l.length - 1].endsWith("->" + texto), texto + " na linha");
  await teclas(page, ["5", {tecla: "ArrowUp"}]);
  await na_linha("-2");
  await teclas(page, [{tecla: "ArrowDown"}]);
  await na_linha("5");
  await teclas(page, [{tecla: "ArrowUp"}, {tecla: "ArrowUp"}]);
  await na_linha("3");
  await page.fecha();
});

test("toques: a pausa, o fim de uma execucao e o recomeco; esconder e mostrar as teclas", async () => {
  const page = await abre(ECRAS[0]);
  // Na pausa, uma tecla da pagina passa-a e nao fica escrita.
  await tecla_da_pagina(page, "k5");
  await espera_leitura(page, 1);
  // O DOM do xterm.js muda numa animacao depois da escrita.
  await pede_opcao(page, "o menu");
  await pelas_teclas(page, "0");
  await espera(page, (t) => t.includes(FIM), "o fim do programa");
  // Um toque no terminal recomeca-o do banner; outro passa a pausa.
  await toca_no_terminal(page);
  await espera(page, (t) => t.includes(PAUSA) && !t.includes(FIM), "o banner de novo");
  assert.equal(await page.avalia(() => window.polinomios.execucoes), 2);
  await passa_a_pausa(page);
  // Esconder as teclas da ao terminal a altura delas; um botao mostra-as.
  const altura = () => page.avalia(() => document.getElementById("terminal").getBoundingClientRect().height);
  const com = await altura();
  await tecla_da_pagina(page, "esconder");
  await espera_na_pagina(page, (a) => document.getElementById("teclas").hidden &&
                                     document.getElementById("terminal").getBoundingClientRect().height > a + 100,
                         com, "as teclas escondidas e o terminal mais alto");
  await page.toca("#mostra-teclas");
  await espera_na_pagina(page, () => !document.getElementById("teclas").hidden, null, "as teclas de volta");
  await pelas_teclas(page, "3");
  await espera(page, (t) => t.includes("coeficiente de maior grau"), "o 2o grau");
  await page.fecha();
});

test("um toque logo depois de as teclas mudarem de sitio vai para a tecla, antes de o terminal se ajustar",
     async () => {
  const page = await abre(ECRAS[1], {animacao_ms: 150});
  await passa_a_pausa(page);
  // Com o teclado do sistema so ha uma fila de teclas; sem ele voltam todas,
  // onde o terminal estava ate se ajustar.
  await liga_teclado_do_sistema(page);
  await ve_o_ecra(page, "com o teclado do sistema");
  await tecla_da_pagina(page, "teclado");
  await pelas_teclas(page, "3");
  await espera_leitura(page, 2);
  await espera(page, (t, l) => l[l.length - 1].includes("coeficiente de maior grau"), "o programa recebeu o 3");
  await page.fecha();
});

test("arrastar o dedo no terminal mostra as linhas de cima; uma tecla volta a pergunta", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  // Um polinomio de grau 40: as perguntas dos coeficientes passam do ecra.
  assert.equal(await page.avalia(() => document.activeElement.id), "entrada");
  await page.cola("1\n40\n" + "1\n".repeat(30));
  // O grau da primeira pergunta de um coeficiente no ecra.
  const grau_no_cimo = (linhas) => {
    const m = /coeficiente de grau (\d+)/.exec(linhas.join("\n"));
    return m ? Number(m[1]) : Infinity;
  };
  const grau_antes = grau_no_cimo(await espera(page, (t) => t.includes("coeficiente de grau 30:"),
                                               "o coeficiente de grau 30"));
  const arrasta = async (de, ate) => {
    await page.cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: 200, y: de}]});
    for (let k = 1; k <= 10; k++) {
      await page.cdp.send("Input.dispatchTouchEvent",
                          {type: "touchMove", touchPoints: [{x: 200, y: de + (ate - de) * k / 10}]});
    }
    await page.cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  };
  await arrasta(150, 550);
  // Mais de 5 perguntas acima, e a de agora fora do ecra.
  await espera(page, (t, l) => grau_no_cimo(l) < grau_antes - 5 && !t.includes("grau 30:"), "as linhas de cima");
  await tecla_da_pagina(page, "k7");
  await espera(page, (t, l) => l[l.length - 1].trim() === "7" && l[l.length - 2].includes("grau 30:"), "o 7 na linha da pergunta");
  await ve_o_ecra(page, "depois de escrever");
  await page.fecha();
});

test("o teclado do sistema tapa metade do ecra: o terminal encolhe e a pergunta fica a vista", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  await ate_as_raizes(page);
  // Com as teclas da pagina, o resultado ainda esta no ecra.
  let linhas = await pede_opcao(page, "o menu");
  assert.ok(linhas.some((l) => l.includes("As raizes sao: 2 e 1")), linhas.join("\n"));
  // A janela visivel como o teclado do sistema a deixa (o Chromium sem ecra
  // nao tem um: a janela visivel muda como num telemovel).
  await liga_teclado_do_sistema(page);
  await page.avalia(() => {
    const vv = window.visualViewport;
    Object.defineProperty(vv, "height", {configurable: true, get: () => 500});
    vv.dispatchEvent(new Event("resize"));
  });
  await espera_na_pagina(page, () => document.getElementById("pagina").getBoundingClientRect().height <= 500,
                         null, "a pagina na janela visivel");
  await ve_o_ecra(page, "com o teclado do sistema");
  await MANEIRAS_DO_SISTEMA.teclas_229(page, "0");
  await enter_do_sistema(page);
  linhas = await espera(page, (t) => t.includes(TEXTOS.TITULO_MENU_PRINCIPAL), "o menu principal");
  await ve_o_ecra(page, "com o teclado do sistema, no menu");
  // Deitado, o teclado do sistema deixa 200 pixeis: as teclas da pagina
  // passam para baixo do terminal, numa fila.
  await muda_para(page, ECRAS[2]);
  await page.avalia(() => {
    Object.defineProperty(window.visualViewport, "height", {configurable: true, get: () => 200});
    window.visualViewport.dispatchEvent(new Event("resize"));
  });
  await espera_na_pagina(page, () => document.getElementById("pagina").getBoundingClientRect().height <= 200 &&
                                     document.getElementById("teclas").getBoundingClientRect().bottom <= 200,
                         null, "a pagina e as teclas na janela visivel");
  await ve_o_ecra(page, "deitado, com o teclado do sistema");
  await page.fecha();
});

test("rodar o telemovel e voltar: as colunas, a pergunta e o ecra ficam certos", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  await ate_as_raizes(page);
  const colunas = [];
  for (const e of [ECRAS[2], ECRAS[1], ECRAS[0], ECRAS[3], ECRAS[1]]) {
    await muda_para(page, e);
    await espera_na_pagina(page, (w) => document.getElementById("teclas").getBoundingClientRect().right <= w &&
                                        window.polinomios.colunas >= 51, e.width, "as teclas e as colunas em " + e.nome);
    colunas.push((await ve_o_ecra(page, "rodado para " + e.nome)).colunas);
    const linhas = await pede_opcao(page, e.nome + ", o menu");
    assert.ok(linhas.some((l) => l.includes("##  0 - Sair")), e.nome + ":\n" + linhas.join("\n"));
  }
  console.log("# colunas ao rodar: " + colunas.join(", "));
  await page.fecha();
});

test("1200 toques, teclas e mudancas de tamanho ao acaso; depois o programa ainda responde", async () => {
  const semente = Number(process.env.POLINOMIOS_SEMENTE || 20061203);
  const sorte = aleatorio(semente);
  const escolhe = (v) => v[Math.floor(sorte() * v.length)];
  const page = await abre(ECRAS[1]);
  const ACCOES = [
    [30, async () => {
      if (await page.avalia(() => document.getElementById("teclas").hidden)) {
        await page.toca("#mostra-teclas");
        return;
      }
      // So as teclas que se veem: com o teclado do sistema ha menos.
      const a_vista = await page.avalia(() => Array.from(document.querySelectorAll("#teclas button"),
                                                         (b) => b.getBoundingClientRect())
          .filter((r) => r.width > 0 && r.top >= 0 && r.bottom <= Math.min(innerHeight, visualViewport.height))
          .map((r) => ({x: r.left + r.width / 2, y: r.top + r.height / 2})));
      if (a_vista.length > 0) {
        const {x, y} = escolhe(a_vista);
        await page.toca_em(x, y);
      }
    }],
    // O terminal so se toca onde se ve: numa janela muito baixa as teclas
    // tapam-no todo.
    [6, async () => {
      const altura = await page.avalia(() => {
        const r = document.getElementById("terminal").getBoundingClientRect();
        return Math.min(r.bottom, innerHeight) - Math.max(r.top, 0);
      });
      if (altura > 1) await toca_no_terminal(page);
    }],
    [12, () => tecla_229(page, escolhe(["1", "2", "3", "0", "-", ".", "e", " ", ",", "x", "\u00e1"]))],
    [4, () => MANEIRAS_DO_SISTEMA.composicao(page, escolhe(["12", "-3", "0.5", "7"]))],
    [8, () => enter_do_sistema(page)],
    [2, () => page.cdp.send("Input.dispatchKeyEvent", {type: "keyDown", key: "d", code: "KeyD", modifiers: 2,
                                                       windowsVirtualKeyCode: 68})],
    [3, () => muda_para(page, escolhe(ECRAS))],
    [2, () => page.avalia((fraccao) => {
      const vv = window.visualViewport;
      const h = Math.floor(window.innerHeight * (0.3 + 0.7 * fraccao));
      Object.defineProperty(vv, "height", {configurable: true, get: () => h});
      vv.dispatchEvent(new Event("resize"));
    }, sorte())],
  ];
  const total = ACCOES.reduce((s, [peso]) => s + peso, 0);
  let execucoes_vistas = 1;
  for (let i = 0; i < 1200; i++) {
    let x = sorte() * total;
    const [, accao] = ACCOES.find(([peso]) => (x -= peso) < 0);
    await accao();
    if (sorte() < 0.1) await dorme(30);
    execucoes_vistas = Math.max(execucoes_vistas, await page.avalia(() => window.polinomios.execucoes));
  }
  // De volta a um estado conhecido: a janela visivel toda, a linha vazia e
  // Ctrl-D acaba a execucao; um toque recomeca-a e outro passa a pausa.
  await page.avalia(() => {
    delete window.visualViewport.height;
    window.visualViewport.dispatchEvent(new Event("resize"));
  });
  await muda_para(page, ECRAS[1]);
  const ctrl = (k) => page.cdp.send("Input.dispatchKeyEvent", {type: "keyDown", key: k, code: "Key" + k.toUpperCase(),
                                                              modifiers: 2, windowsVirtualKeyCode: k.toUpperCase().charCodeAt(0)});
  await page.avalia(() => document.getElementById("entrada").focus());
  for (let i = 0; !(await page.avalia(() => !window.polinomios.a_correr)); i++) {
    assert.ok(i < 200, "a execucao nao acaba com Ctrl-D");
    await ctrl("u");
    await ctrl("d");
    await dorme(25);
  }
  await espera(page, (t) => t.includes(FIM), "o fim da execucao");
  const antes = await page.avalia(() => window.polinomios.execucoes);
  await toca_no_terminal(page);
  await espera_na_pagina(page, (n) => window.polinomios.execucoes === n + 1, antes, "a execucao seguinte");
  await espera(page, (t) => t.includes(PAUSA), "o banner");
  await passa_a_pausa(page);
  await ate_as_raizes(page);
  const linhas = await espera(page, (t) => t.includes("As raizes sao"), "as raizes");
  assert.ok(linhas.includes("        As raizes sao: 2 e 1"), linhas.join("\n"));
  console.log(`# semente ${semente}: ${antes + 1} execucoes`);
  assert.ok(execucoes_vistas >= 1);
  await page.fecha();
});
