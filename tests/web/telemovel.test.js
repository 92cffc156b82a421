// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina num telemovel e num tablet, no Chromium sem ecra com a emulacao
// de dispositivos (toque, ponteiro grosso): o ecra cabe com as colunas dos
// menus e a pergunta fica a vista (por cima das teclas e do teclado do
// sistema), as teclas da pagina e o teclado do sistema (teclas 229,
// composicoes, palavras sugeridas) dao as respostas tal como escritas, um
// toque passa a pausa, e so com o teclado fisico (Tab) chega-se a tudo e
// volta-se ao campo. So no Chromium: os teclados do sistema emulam-se com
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

const {AGENTE_TELEMOVEL, abre_motor} = require("./navegadores.js");
const {FIM, tela, colunas, partidas} = require("./tela.js");
const {dorme, ate, espera, espera_na_pagina, ate_passar} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {passa_pausa, espera_leitura, teclas, percorre_historico, responde_e_espera, sessao_inteira} = require("./sessao.js");
const {aleatorio} = require("./aleatorio.js");
const {enter_do_sistema, submissao_do_sistema, tecla_229} = require("./teclado_do_sistema.js");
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

// Uma sessao com os tres submenus: um polinomio (valor, primitiva com a
// constante 1.5, derivada), um monomio, um de 2o grau (raizes), e sair.
// Cada resposta e uma leitura do programa.
const SESSAO = ["1", "2", "1", "0", "3", "3", "2", "1", "1.5", "2", "0",
                "2", "3", "2", "6", "-2", "3", "0",
                "3", "1", "-3", "2", "4", "0", "0"];

let motor;

before(async () => {
  motor = await abre_motor("chromium");
});

after(() => fecha_motor(motor));

const muda_para = (page, e) => page.janela(e.width, e.height, {escala: e.deviceScaleFactor});

function abre(ecra_) {
  const opcoes = {toque: true, escala: ecra_.deviceScaleFactor, agente: AGENTE_TELEMOVEL};
  return abre_pagina(motor, ecra_.width, ecra_.height, opcoes, async (page) => {
    page.cdp = await page.puppeteer.createCDPSession();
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

// O teclado do sistema (teclado_do_sistema.js): teclas 229; ou uma
// composicao que cresce e e confirmada; ou uma palavra confirmada de uma
// vez (sugestao, correccao). O Enter vem logo a seguir, sem esperar por
// nada: a tecla Enter, ou o "Ir", so a submissao do formulario.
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

const ENTERS_DO_SISTEMA = [enter_do_sistema, submissao_do_sistema];

// A resposta k: a maneira de escrever e o Enter mudam de uma para a outra
// (todas as combinacoes ao longo da sessao).
async function pelo_sistema(page, texto, k) {
  await MANEIRAS_DO_SISTEMA[NOMES_DO_SISTEMA[k % NOMES_DO_SISTEMA.length]](page, texto);
  await ENTERS_DO_SISTEMA[Math.floor(k / NOMES_DO_SISTEMA.length) % ENTERS_DO_SISTEMA.length](page);
}

async function liga_teclado_do_sistema(page) {
  await tecla_da_pagina(page, "teclado");
  // O foco fica no campo, que passa a chamar o teclado do sistema.
  const estado = await page.avalia(() => ({
    foco: document.activeElement && document.activeElement.id,
    modo: document.getElementById("resposta").inputMode,
    com_sistema: document.getElementById("pagina").classList.contains("com-sistema"),
  }));
  assert.deepEqual(estado, {foco: "resposta", modo: "text", com_sistema: true});
}

// ---- O que se ve ----

// As medidas do ecra: a letra, quantas linhas se veem, o campo da resposta
// (a pergunta) dentro da parte do ecra que se ve e da janela visivel (que o
// teclado do sistema encolhe), sem nada por cima, e nada a deslocar de lado,
// nem a pagina nem o ecra.
function medidas() {
  const caixa = document.getElementById("ecra");
  const campo = document.getElementById("resposta");
  const e = caixa.getBoundingClientRect();
  const r = campo.getBoundingClientRect();
  const vv = window.visualViewport;
  const por_cima = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const teclas = document.getElementById("teclas");
  const t = teclas.hidden ? null : teclas.getBoundingClientRect();
  const estilo = getComputedStyle(document.getElementById("tela"));
  return {
    letra: parseFloat(estilo.fontSize),
    linhas: Math.floor(caixa.clientHeight / parseFloat(estilo.lineHeight)),
    campo: {topo: r.top, fundo: r.bottom, esq: r.left, dir: r.right},
    pergunta_visivel: r.height > 0 && r.top >= Math.max(e.top, vv.offsetTop) - 0.5 &&
                      r.bottom <= Math.min(e.bottom, vv.offsetTop + vv.height) + 0.5 &&
                      r.left >= e.left - 0.5 && r.right <= e.right + 0.5,
    pergunta_descoberta: por_cima === campo,
    // As teclas por baixo do ecra (de pe) ou ao lado (deitado), nunca por
    // cima dele.
    teclas_fora: !t || t.top >= e.bottom - 0.5 || t.left >= e.right - 0.5,
    de_lado: Math.max(document.documentElement.scrollWidth - window.innerWidth,
                      caixa.scrollWidth - caixa.clientWidth),
  };
}

// O ecra segue o tamanho novo numa animacao: espera-se por isso, e entao
// tudo tem de estar certo.
const ve_o_ecra = (page, nome) => ate_passar(async () => {
  const m = await page.avalia(medidas);
  m.colunas = await colunas(page);
  assert.ok(m.colunas >= COLUNAS, nome + ": colunas " + JSON.stringify(m));
  assert.deepEqual(await partidas(page), [], nome + ": as linhas dos menus numa linha cada");
  assert.ok(m.pergunta_visivel && m.pergunta_descoberta, nome + ": a pergunta a vista " + JSON.stringify(m));
  assert.ok(m.teclas_fora, nome + ": as teclas nao tapam o ecra " + JSON.stringify(m));
  assert.ok(m.de_lado <= 0, nome + ": nada desloca de lado " + JSON.stringify(m));
  return m;
});

// A sessao inteira, com o ecra comparado com o transcrito do programa para
// Linux antes de cada resposta, e a pergunta a vista.
const sessao = (page, nome, responde_com) =>
  sessao_inteira(page, SESSAO, (r, k) => responde_com(page, r, k),
                 (visto, k) => ve_o_ecra(page, nome + ", resposta " + k));

const toca_no_ecra = (page) => page.toca("#ecra");

// Um toque passa a pausa do banner: o programa pede a primeira resposta.
async function passa_a_pausa(page) {
  await toca_no_ecra(page);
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

const foco = (page) => page.avalia(() => document.activeElement && document.activeElement.id);
const campo = async (page) => (await tela(page)).campo;

// A janela visivel com esta altura, como o teclado do sistema a deixa (o
// Chromium sem ecra nao tem um: a janela visivel muda como num telemovel);
// sem altura, a janela toda de novo.
const janela_visivel = (page, altura) => page.avalia((h) => {
  const vv = window.visualViewport;
  if (h === null) delete vv.height;
  else Object.defineProperty(vv, "height", {configurable: true, get: () => h});
  vv.dispatchEvent(new Event("resize"));
}, altura);

// ---- Os testes ----

for (const e of ECRAS) {
  test(e.nome + ": o ecra cabe, as teclas sao botoes com nome, uma sessao inteira pelas teclas", async () => {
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
                             "Seguinte", "Sess\u00e3o", "Teclado", "e"].sort());
    for (const t of botoes) {
      assert.ok(t.largura >= 44 && t.altura >= 44 && t.dentro, e.nome + ": " + JSON.stringify(t));
    }
    // O campo nao chama o teclado do sistema: as teclas da pagina estao la.
    assert.equal(await page.avalia(() => document.getElementById("resposta").inputMode), "none");
    // Um toque no ecra passa a pausa, e nada fica escrito.
    await passa_a_pausa(page);
    assert.equal(await campo(page), "");
    await sessao(page, e.nome + " pelas teclas", (p, r) => pelas_teclas(p, r));
    if (CAPTURAS) {
      // Para a documentacao: as raizes de x^2 - 3x + 2 neste ecra.
      await toca_no_ecra(page);
      await espera(page, (t) => t.includes(PAUSA), "o banner de novo");
      await passa_a_pausa(page);
      await ate_as_raizes(page);
      await page.captura(path.join(CAPTURAS, "pagina-" + e.nome + ".png"));
    }
    await page.fecha();
  });

  test(e.nome + ": uma sessao inteira pelo teclado do sistema (teclas 229, composicoes, palavras; Enter e Ir)",
       async () => {
    const page = await abre(e);
    await liga_teclado_do_sistema(page);  // a tecla passa tambem a pausa
    await espera_leitura(page, 1);
    assert.equal(await campo(page), "");
    await sessao(page, e.nome + " pelo teclado do sistema", pelo_sistema);
    await page.fecha();
  });
}

test("uma composicao a meio ve-se no campo, e so a confirmada e a resposta", async () => {
  const page = await abre(ECRAS[1]);
  await liga_teclado_do_sistema(page);
  await espera_leitura(page, 1);
  // Uma composicao que muda (uma correccao do teclado) antes de confirmada.
  for (const [parte, confirmada] of [["1", null], ["12", null], ["3", "3"]]) {
    await page.cdp.send("Input.imeSetComposition", {text: parte, selectionStart: parte.length,
                                                      selectionEnd: parte.length});
    await ate_passar(async () => assert.equal(await campo(page), parte));
    if (confirmada) await page.cdp.send("Input.insertText", {text: confirmada});
  }
  await ate_passar(async () => assert.equal(await campo(page), "3"));
  await responde_e_espera(page, () => enter_do_sistema(page));
  await espera(page, (t, l) => l[l.length - 1].includes("coeficiente de maior grau"), "o programa recebeu o 3");
  await page.fecha();
});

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
  assert.deepEqual(await page.avalia(() => [document.activeElement.id, document.getElementById("resposta").inputMode]),
                   ["resposta", "none"]);
  sistema = false;
  // O historico: Anterior volta as respostas dadas, Seguinte ao que estava
  // a ser escrito.
  await responde(["k3"]);
  await responde(["k1"]);
  await responde(["menos", "k3"]);
  await percorre_historico(page, escreve, [
    [["k9", "anterior"], "-3"], [["anterior"], "1"], [["seguinte", "seguinte"], "9"], [["apagar", "anterior", "anterior"], "1"]]);
  await responde([]);
  await mostrou_o_polinomio(page, "        1x^2 + -3x^1 + 1.", "o polinomio");
  // Colar no campo: cada linha do bloco responde a uma pergunta.
  await responde(["k0"]);
  assert.equal(await foco(page), "resposta");
  await page.cola("1\r\n2\r\n1\r\n0\r\n3\r\n4\r\n");
  const linhas = await espera(page, (t) => t.includes("e' 2"), "o grau");
  assert.ok(linhas.includes("        O grau do  Polinomio  e' 2"), linhas.join("\n"));
  await page.fecha();
});

// As teclas de edicao de um terminal com o readline (EDICOES), num teclado
// fisico ligado ao tablet: vao para o campo, que o teclado do sistema nao
// tapa.
test("768x1024 com um teclado fisico: as teclas de edicao e o historico", async () => {
  const page = await abre(ECRAS[3]);
  await passa_pausa(page);
  assert.equal(await campo(page), "", "a tecla da pausa nao fica escrita");
  const responde = (passos) => responde_e_espera(page, () => teclas(page, [].concat(passos, [{tecla: "Enter"}])));
  for (const [nome, passos] of EDICOES) {
    await responde("3");
    await responde("1");
    await responde(passos);
    await responde("2");
    await mostrou_o_polinomio(page, "        1x^2 + -3x^1 + 2.", nome);
    await responde("0");
  }
  // Acima volta a resposta anterior, abaixo ao que estava escrito.
  await responde("3");
  await responde("-2");
  await percorre_historico(page, (t) => teclas(page, t), [
    [["5", {tecla: "ArrowUp"}], "-2"], [[{tecla: "ArrowDown"}], "5"], [[{tecla: "ArrowUp"}, {tecla: "ArrowUp"}], "3"]]);
  await page.fecha();
});

// Quem so usa o teclado (ligado a um tablet, ou um leitor de ecra) com as
// teclas da pagina a vista: Tab e Shift+Tab passam do campo pelas teclas (e
// pelos botoes do grafico, quando se ve) e voltam ao campo, sem ficar preso
// em lado nenhum; Enter e Espaco numa tecla da pagina escrevem no campo.
test("so com o teclado: Tab e Shift+Tab correm as teclas da pagina e o grafico e voltam ao campo", async () => {
  const page = await abre(ECRAS[3]);
  await passa_pausa(page);
  assert.equal(await foco(page), "resposta");
  // Quem tem o foco: o campo, uma tecla da pagina, um botao ou a area do
  // grafico, ou nada (o documento, entre o fim e o inicio da pagina).
  const quem = () => page.avalia(() => {
    const a = document.activeElement;
    if (!a || a === document.body || a === document.documentElement) return "nada";
    if (a.id === "resposta") return "campo";
    if (a.dataset.tecla) return "tecla " + a.dataset.tecla;
    if (a.closest("#grafico")) return "grafico " + (a.getAttribute("aria-label") || a.className);
    return a.tagName + "#" + a.id;
  });
  // Uma volta a partir do campo ate voltar a ele: o que teve o foco, por
  // ordem.
  const volta = async (passo) => {
    const vistos = [];
    for (let i = 0; i < 60; i++) {
      await passo();
      const q = await quem();
      if (q === "campo") return vistos;
      vistos.push(q);
    }
    assert.fail("o foco nao volta ao campo: " + vistos.join(", "));
  };
  // As teclas pela ordem em que se leem na grelha: fila a fila, da
  // esquerda para a direita.
  const TECLAS_DA_PAGINA = await page.avalia(() => Array.from(document.querySelectorAll("#teclas button"), (b) => {
    const r = b.getBoundingClientRect();
    return {nome: "tecla " + b.dataset.tecla, topo: Math.round(r.top), esq: r.left};
  }).sort((a, b) => a.topo - b.topo || a.esq - b.esq).map((t) => t.nome));
  const sem_nada = (v) => v.filter((q) => q !== "nada");
  for (const com_grafico of [false, true]) {
    if (com_grafico) {
      await tecla_da_pagina(page, "grafico");
      await ate_passar(async () => assert.ok(await page.avalia(() =>
        document.getElementById("grafico").getBoundingClientRect().height > 100)));
      assert.equal(await foco(page), "resposta");
    }
    const frente = await volta(() => page.tecla("Tab"));
    const tras = await volta(() => page.shift("Tab"));
    const nome = com_grafico ? "com o grafico" : "sem o grafico";
    // O foco saiu do campo e passou por todas as teclas, pela ordem em que
    // se leem.
    const teclas_vistas = frente.filter((q) => q.startsWith("tecla "));
    assert.deepEqual(teclas_vistas, TECLAS_DA_PAGINA, nome + ": " + frente.join(", "));
    const do_grafico = frente.filter((q) => q.startsWith("grafico "));
    if (com_grafico) {
      for (const b of ["grafico Voltar \u00e0 vista autom\u00e1tica", "grafico Fechar o gr\u00e1fico", "grafico area"])
        assert.ok(do_grafico.includes(b), nome + ": " + b + " em " + frente.join(", "));
    } else {
      assert.deepEqual(do_grafico, [], nome);
    }
    // Nada mais tem o foco alem da barra da sessao, logo depois do campo (num
    // ecra estreito, sem aviso, nada: os seus botoes estao no menu da tecla
    // Sessao), e Shift+Tab faz o mesmo caminho ao contrario.
    const barra = await page.avalia(() => Array.from(document.querySelectorAll("#barra button"))
      .filter((b) => b.getBoundingClientRect().width > 0).map((b) => "BUTTON#" + b.id));
    assert.deepEqual(barra, await page.avalia(() => innerWidth) < 600 ? [] : ["BUTTON#nova-sessao", "BUTTON#abre-sessoes", "BUTTON#copia-ligacao",
                                                     "BUTTON#guarda"]);
    assert.deepEqual(sem_nada(frente).filter((q) => !q.startsWith("tecla ") && !q.startsWith("grafico ")), barra,
                     nome + ": " + frente.join(", "));
    assert.deepEqual(sem_nada(tras), sem_nada(frente).reverse(), nome);
  }
  // Fecha o grafico pelo teclado: Enter na tecla f(x).
  const ate = async (alvo) => {
    for (let i = 0; (await quem()) !== alvo; i++) {
      assert.ok(i < 60, "o foco nao chega a " + alvo);
      await page.tecla("Tab");
    }
  };
  await ate("tecla grafico");
  await page.tecla("Enter");
  await ate_passar(async () => assert.equal(await page.avalia(() =>
    document.getElementById("grafico").getBoundingClientRect().height), 0));
  // Enter e Espaco numa tecla da pagina escrevem no campo; o Enter da
  // pagina da a resposta.
  await ate("tecla menos");
  await page.tecla("Enter");
  await ate("tecla k3");
  await page.tecla(" ");
  await ate_passar(async () => assert.equal(await campo(page), "-3"));
  await ate("tecla apagar");
  await page.tecla(" ");
  await ate("tecla apagar");  // o foco fica na tecla
  await page.tecla("Enter");
  await ate_passar(async () => assert.equal(await campo(page), ""));
  await ate("tecla k3");
  await page.tecla("Enter");
  await ate_passar(async () => assert.equal(await campo(page), "3"));
  await responde_e_espera(page, async () => {
    await ate("tecla enter");
    await page.tecla(" ");
  });
  await espera(page, (t, l) => l[l.length - 1].includes("coeficiente de maior grau"), "o programa recebeu o 3");
  // De volta ao campo, o teclado escreve nele outra vez.
  await ate("campo");
  await responde_e_espera(page, () => teclas(page, ["1", {tecla: "Enter"}]));
  await espera(page, (t, l) => l[l.length - 1].includes("termo em x"), "o programa recebeu o 1");
  await page.fecha();
});

test("toques: a pausa, o fim de uma execucao e o recomeco; esconder e mostrar as teclas", async () => {
  const page = await abre(ECRAS[0]);
  // Na pausa, uma tecla da pagina passa-a e nao fica escrita.
  await tecla_da_pagina(page, "k5");
  await espera_leitura(page, 1);
  await pede_opcao(page, "o menu");
  assert.equal(await campo(page), "");
  await pelas_teclas(page, "0");
  await espera(page, (t) => t.includes(FIM), "o fim do programa");
  // Um toque no ecra recomeca-o do banner; outro passa a pausa.
  await toca_no_ecra(page);
  await espera(page, (t) => t.includes(PAUSA) && !t.includes(FIM), "o banner de novo");
  assert.equal(await page.avalia(() => window.polinomios.execucoes), 2);
  await passa_a_pausa(page);
  assert.equal(await campo(page), "");
  // Esconder as teclas da ao ecra a altura delas; um botao mostra-as.
  const altura = () => page.avalia(() => document.getElementById("ecra").getBoundingClientRect().height);
  const com = await altura();
  await tecla_da_pagina(page, "esconder");
  await espera_na_pagina(page, (a) => document.getElementById("teclas").hidden &&
                                     document.getElementById("ecra").getBoundingClientRect().height > a + 100,
                         com, "as teclas escondidas e o ecra mais alto");
  await ve_o_ecra(page, "sem as teclas");
  await page.toca("#mostra-teclas");
  await espera_na_pagina(page, () => !document.getElementById("teclas").hidden, null, "as teclas de volta");
  await ve_o_ecra(page, "com as teclas de volta");
  await pelas_teclas(page, "3");
  await espera(page, (t) => t.includes("coeficiente de maior grau"), "o 2o grau");
  await page.fecha();
});

test("o dedo desloca o ecra para reler as linhas de cima; a resposta seguinte volta a pergunta", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  // Um polinomio de grau 40: as perguntas dos coeficientes passam do ecra.
  assert.equal(await foco(page), "resposta");
  await page.cola("1\n40\n" + "1\n".repeat(30));
  await espera_leitura(page, 33);
  await ve_o_ecra(page, "no fundo");
  const deslocado = () => page.avalia(() => {
    const c = document.getElementById("ecra");
    return c.scrollHeight - c.clientHeight - c.scrollTop;
  });
  assert.ok(await deslocado() <= 4);
  // O dedo arrasta o ecra para baixo: o deslocamento do navegador, nao
  // nosso.
  const e = await page.avalia(() => {
    const r = document.getElementById("ecra").getBoundingClientRect();
    return {x: Math.round((r.left + r.right) / 2), y: Math.round(r.top + 100)};
  });
  await page.cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: e.x, y: e.y}]});
  for (let k = 1; k <= 10; k++) {
    await page.cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: [{x: e.x, y: e.y + 40 * k}]});
  }
  await page.cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await espera_na_pagina(page, () => {
    const c = document.getElementById("ecra");
    const r = document.getElementById("resposta").getBoundingClientRect();
    return c.scrollHeight - c.clientHeight - c.scrollTop > 300 && r.top > c.getBoundingClientRect().bottom;
  }, null, "as linhas de cima, a pergunta fora do ecra");
  assert.equal(await page.avalia(() => document.documentElement.scrollTop + document.body.scrollTop), 0,
               "so o ecra se desloca, nao a pagina");
  // Quem rele fica onde esta quando a janela muda (o teclado do sistema).
  const antes = await deslocado();
  await janela_visivel(page, 600);
  await espera_na_pagina(page, () => document.getElementById("pagina").getBoundingClientRect().height <= 600,
                         null, "a pagina na janela visivel");
  assert.ok(await deslocado() > 300, "continua nas linhas de cima: " + antes + " -> " + await deslocado());
  await janela_visivel(page, null);
  // A resposta seguinte (escrita sem ver a pergunta) leva o ecra ao fundo.
  await responde_e_espera(page, () => pelas_teclas(page, "7"));
  await ve_o_ecra(page, "depois da resposta");
  assert.ok(await deslocado() <= 4);
  await page.fecha();
});

test("o teclado do sistema tapa metade do ecra: o ecra encolhe e a pergunta fica a vista", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  await ate_as_raizes(page);
  // Com as teclas da pagina, o resultado ainda esta no ecra.
  let linhas = await pede_opcao(page, "o menu");
  assert.ok(linhas.some((l) => l.includes("As raizes sao: 2 e 1")), linhas.join("\n"));
  await ve_o_ecra(page, "com as teclas da pagina");
  await liga_teclado_do_sistema(page);
  await janela_visivel(page, 500);
  await espera_na_pagina(page, () => document.getElementById("pagina").getBoundingClientRect().bottom <= 500 &&
                                     document.getElementById("teclas").getBoundingClientRect().bottom <= 500,
                         null, "a pagina e a fila de teclas na janela visivel");
  await ve_o_ecra(page, "com o teclado do sistema");
  await MANEIRAS_DO_SISTEMA.teclas_229(page, "0");
  await ve_o_ecra(page, "com o teclado do sistema, a escrever");
  await enter_do_sistema(page);
  linhas = await espera(page, (t) => t.includes(TEXTOS.TITULO_MENU_PRINCIPAL), "o menu principal");
  await ve_o_ecra(page, "com o teclado do sistema, no menu");
  // Deitado, o teclado do sistema deixa 200 pixeis: as teclas da pagina
  // passam para baixo do ecra, numa fila.
  await muda_para(page, ECRAS[2]);
  await janela_visivel(page, 200);
  await espera_na_pagina(page, () => document.getElementById("pagina").getBoundingClientRect().height <= 200 &&
                                     document.getElementById("teclas").getBoundingClientRect().bottom <= 200,
                         null, "a pagina e as teclas na janela visivel");
  await ve_o_ecra(page, "deitado, com o teclado do sistema");
  // O teclado do sistema desce: tudo volta.
  await janela_visivel(page, null);
  await tecla_da_pagina(page, "teclado");
  await muda_para(page, ECRAS[1]);
  await ve_o_ecra(page, "sem o teclado do sistema");
  await page.fecha();
});

test("rodar o telemovel e voltar: as colunas, a pergunta e o ecra ficam certos", async () => {
  const page = await abre(ECRAS[1]);
  await passa_a_pausa(page);
  await ate_as_raizes(page);
  const vistas = [];
  for (const e of [ECRAS[2], ECRAS[1], ECRAS[0], ECRAS[3], ECRAS[1]]) {
    await muda_para(page, e);
    await espera_na_pagina(page, (w) => document.getElementById("teclas").getBoundingClientRect().right <= w &&
                                        innerWidth === w, e.width, "as teclas em " + e.nome);
    vistas.push((await ve_o_ecra(page, "rodado para " + e.nome)).colunas);
    const linhas = await pede_opcao(page, e.nome + ", o menu");
    assert.ok(linhas.some((l) => l.includes("##  0 - Sair")), e.nome + ":\n" + linhas.join("\n"));
  }
  console.log("# colunas ao rodar: " + vistas.join(", "));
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
      // So as teclas que se veem: com o teclado do sistema ha menos. A tecla
      // Sessao fica de fora: o seu menu muda de sessao (sessoes.test.js).
      const a_vista = await page.avalia(() => Array.from(document.querySelectorAll('#teclas button:not([data-tecla="sessao"])'),
                                                         (b) => b.getBoundingClientRect())
          .filter((r) => r.width > 0 && r.top >= 0 && r.bottom <= Math.min(innerHeight, visualViewport.height))
          .map((r) => ({x: r.left + r.width / 2, y: r.top + r.height / 2})));
      if (a_vista.length > 0) {
        const {x, y} = escolhe(a_vista);
        await page.toca_em(x, y);
      }
    }],
    // O ecra so se toca onde se ve: numa janela muito baixa as teclas
    // tapam-no todo.
    [6, async () => {
      const onde = await page.avalia(() => {
        const r = document.getElementById("ecra").getBoundingClientRect();
        const fundo = Math.min(r.bottom, innerHeight, visualViewport.height);
        return fundo - r.top > 2 ? {x: (r.left + r.right) / 2, y: (r.top + fundo) / 2} : null;
      });
      if (onde) await page.toca_em(onde.x, onde.y);
    }],
    [12, () => tecla_229(page, escolhe(["1", "2", "3", "0", "-", ".", "e", " ", ",", "x", "\u00e1"]))],
    [4, () => MANEIRAS_DO_SISTEMA.composicao(page, escolhe(["12", "-3", "0.5", "7"]))],
    [6, () => enter_do_sistema(page)],
    [2, () => submissao_do_sistema(page)],
    [2, () => page.cdp.send("Input.dispatchKeyEvent", {type: "keyDown", key: "d", code: "KeyD", modifiers: 2,
                                                       windowsVirtualKeyCode: 68})],
    // Tab leva o foco para fora do campo; um toque no ecra trao-lo de volta.
    [1, () => page.tecla("Tab")],
    [3, () => muda_para(page, escolhe(ECRAS))],
    [2, async () => {
      const altura = await page.avalia(() => innerHeight);
      await janela_visivel(page, Math.floor(altura * (0.3 + 0.7 * sorte())));
    }],
  ];
  const total = ACCOES.reduce((s, [peso]) => s + peso, 0);
  for (let i = 0; i < 1200; i++) {
    let x = sorte() * total;
    const [, accao] = ACCOES.find(([peso]) => (x -= peso) < 0);
    await accao();
    if (sorte() < 0.1) await dorme(30);
  }
  // De volta a um estado conhecido: a janela visivel toda, o campo vazio e
  // Ctrl-D acaba a execucao; um toque recomeca-a e outro passa a pausa.
  await janela_visivel(page, null);
  await muda_para(page, ECRAS[1]);
  const ctrl = (k) => page.cdp.send("Input.dispatchKeyEvent", {type: "keyDown", key: k, code: "Key" + k.toUpperCase(),
                                                              modifiers: 2, windowsVirtualKeyCode: k.toUpperCase().charCodeAt(0)});
  await page.avalia(() => document.getElementById("resposta").focus());
  await ate(async () => {
    if (await page.avalia(() => !window.polinomios.a_correr)) return true;
    await ctrl("u");
    await ctrl("d");
  }, {descricao: "o fim da execucao com Ctrl-D"});
  await espera(page, (t) => t.includes(FIM), "o fim da execucao");
  const antes = await page.avalia(() => window.polinomios.execucoes);
  await toca_no_ecra(page);
  await espera_na_pagina(page, (n) => window.polinomios.execucoes === n + 1, antes, "a execucao seguinte");
  await espera(page, (t) => t.includes(PAUSA), "o banner");
  await passa_a_pausa(page);
  if (await page.avalia(() => document.getElementById("teclas").hidden)) await page.toca("#mostra-teclas");
  if (await page.avalia(() => document.getElementById("pagina").classList.contains("com-sistema")))
    await tecla_da_pagina(page, "teclado");
  await ate_as_raizes(page);
  const linhas = await espera(page, (t) => t.includes("As raizes sao"), "as raizes");
  assert.ok(linhas.includes("        As raizes sao: 2 e 1"), linhas.join("\n"));
  await ve_o_ecra(page, "depois do passeio");
  console.log(`# semente ${semente}: ${antes + 1} execucoes`);
  await page.fecha();
});
