// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao fora da pagina, num motor sem ecra: recarregar a meio volta ao
// mesmo ecra, byte a byte, ao mesmo grafico e as mesmas respostas nas
// setas; Nova sessao comeca outra e guarda a que havia, e Desfazer volta a
// ela; cada janela tem a sua (duas janelas recarregadas a vez, um separador
// duplicado); uma ligacao abre a mesma sessao como uma nova (a que se faz
// aqui e a do node, e a do node abre em cada motor o ecra do programa para
// Linux); um fragmento hostil comeca uma sessao nova, nao corre nada e nao
// toca no que estava guardado; os limites, no limite e logo depois; sem
// armazenamento a pagina faz a sessao inteira, e cheio di-lo; outra versao
// do programa que nao repoe a sessao igual di-lo e deixa-a como estava;
// Guardar da a sessao em texto, ecra a ecra o do programa para Linux.
"use strict";
const assert = require("node:assert/strict");
const {after, before, describe, test} = require("node:test");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {pathToFileURL} = require("node:url");
const zlib = require("node:zlib");

const {AGENTE_TELEMOVEL, abre_motor} = require("./navegadores.js");
const {Servidor} = require("./servidor.js");
const {TEXTOS, aparado} = require("./dados_testes.js");
const {FIM, tela} = require("./tela.js");
const {ate, espera, espera_na_pagina, ate_passar} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {antes_de_cada_resposta} = require("./linux.js");
const {SESSAO_INTEIRA, enche_o_armazenamento, passa_pausa, teclas, percorre_historico, responde_e_espera,
       sessao_inteira} =
  require("./sessao.js");

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";
const PAGINA = process.env.POLINOMIOS_PAGINA;
const PAUSA = aparado(TEXTOS.PAUSA);
const PUPPETEER = MOTOR !== "webkit";
const SEM_PRE_SCRIPT = "o WebDriver do WebKit nao corre um script antes dos da pagina";

let motor;
let sessao_mjs;
before(async () => {
  motor = await abre_motor(MOTOR);
  sessao_mjs = await import("../../src/web/comum/sessao.js");
});
after(() => fecha_motor(motor));

const abre = (antes_de_ir) => abre_pagina(motor, 1000, 900, {}, antes_de_ir);
const recarrega = (page) => page.vai(pathToFileURL(PAGINA).href);
const esquece_tudo = (page) => page.avalia(() => {
  localStorage.clear();
  sessionStorage.clear();
});
// As sessoes guardadas: {nome: eventos}.
const guardadas = (page) => page.avalia(() => {
  const g = {};
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k.startsWith("polinomios.sessoes.")) g[k.slice(19)] = JSON.parse(localStorage.getItem(k)).sessao;
  }
  return g;
});
// O nome da sessao desta janela.
const nome_da_janela = (page) => page.avalia(() => JSON.parse(sessionStorage.getItem("polinomios.janela")).nome);
// O que esta janela guardou, quando o guardar (numa tarefa depois da
// resposta).
const guardou = (page, eventos) => ate_passar(async () =>
  assert.deepEqual((await guardadas(page))[await nome_da_janela(page)], eventos));
// A pagina sem sessao guardada (a do teste anterior repunha-se ao abrir).
async function abre_sem_sessao() {
  const page = await motor.nova_pagina(1000, 900);
  await recarrega(page);
  // A reposicao, se a ha, acaba e guarda a sessao: so depois se apaga.
  await espera_na_pagina(page, () => window.polinomios && window.polinomios.a_correr &&
                         document.getElementById("nota").textContent !== "A retomar a sess\u00e3o\u2026", null,
                         "o programa a correr");
  await esquece_tudo(page);
  await recarrega(page);
  await espera(page, (t) => t.includes(PAUSA), "a pausa do arranque");
  return page;
}
const responde = (page, passos) => responde_e_espera(page, () => teclas(page, [].concat(passos, [{tecla: "Enter"}])));

// O que se compara depois de recarregar: o ecra, o campo, o que o grafico
// desenha (as curvas, os pontos marcados, a legenda), ja redesenhado (na
// animacao seguinte).
const estado = (page) => page.avalia(async () => {
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const g = document.getElementById("grafico");
  return {
    texto: document.getElementById("texto").textContent,
    campo: document.getElementById("resposta").value,
    curvas: Array.from(g.querySelectorAll("svg path")).map((p) => p.getAttribute("d")),
    textos: Array.from(g.querySelectorAll("svg text")).map((t) => t.textContent),
    legenda: g.querySelector(".legenda").textContent,
  };
});
const nota = (page) => page.avalia(() => document.getElementById("nota").textContent);
const anuncio = (page) => page.avalia(() => document.getElementById("anuncios").textContent);

// A sessao volta: a nota, e o ecra que se esperava.
async function espera_retomada(page, esperado) {
  const retomada = () => page.avalia(() => document.getElementById("nota").textContent === "Sess\u00e3o retomada.");
  // Se nao volta, o que a pagina tem diz porque.
  const como_esta = () => page.avalia(() => JSON.stringify({
    nota: document.getElementById("nota").textContent, falha: document.getElementById("falha")?.textContent,
    guardadas: Object.keys(localStorage), programa: window.polinomios,
    ecra: document.getElementById("texto").textContent.slice(-300)}));
  await ate(async () => ((await retomada()) ? true : undefined),
            {descricao: "a sessao retomada", navega: true, ultimo: como_esta});
  await ate_passar(async () => assert.deepEqual(await estado(page), esperado));
}

// Copiar ligacao, com a area de transferencia do motor trocada por uma que
// guarda o que recebe (sem ecra, a do motor nem sempre deixa).
async function copia_ligacao(page) {
  await page.avalia(() => {
    Object.defineProperty(navigator, "clipboard", {configurable: true,
      value: {writeText: async (t) => { window.copiado = t; }}});
  });
  await page.clica("#copia-ligacao");
  await espera_na_pagina(page, () => window.copiado !== undefined, null, "a ligacao copiada");
  assert.equal(await nota(page), "Liga\u00e7\u00e3o copiada.");
  return page.avalia(() => window.copiado);
}

const SEM_DUAS = MOTOR === "webkit" && "o WebDriver do WebKit abre uma pagina de cada vez, na mesma janela";
// Uma janela escondida atras de outra nao desenha (as animacoes param): a
// que se usa vem para a frente.
const frente = async (page) => {
  await page.puppeteer.bringToFront();
  return page;
};
const DESFAZER = "Desfazer";
const botao_da_nota = (page) => page.avalia(() => {
  const b = document.getElementById("accao-da-nota");
  return b.hidden ? null : b.textContent;
});

describe("no " + MOTOR, () => {
  test("recarregar a meio (com um bloco colado e uma resposta editada) volta ao mesmo ecra, grafico e setas",
       async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    await responde(page, "3");
    // Um bloco colado com duas respostas, e -4 Backspace 3.
    await responde_e_espera(page, () => page.cola("1\n-4"), 1);
    await responde(page, [{tecla: "Backspace"}, "3"]);
    await responde(page, "2");
    await responde(page, "4");  // as raizes: pontos marcados no grafico
    await teclas(page, ["7"]);  // por acabar: nao e da sessao
    const antes = await estado(page);
    assert.ok(antes.curvas.length > 0 && antes.legenda.includes("x^2"), JSON.stringify(antes));
    await recarrega(page);
    await espera_retomada(page, {...antes, campo: ""});
    assert.match(await anuncio(page), /^Sess\u00e3o retomada\n/);
    // As setas percorrem as mesmas respostas.
    await percorre_historico(page, (t) => teclas(page, t), [
      [[{tecla: "ArrowUp"}], "4"], [[{tecla: "ArrowUp"}], "2"], [[{tecla: "ArrowUp"}], "-3"],
      [[{tecla: "ArrowUp"}], "1"], [[{tecla: "ArrowUp"}], "3"], [[{tecla: "ArrowUp"}], "3"],
      [[{tecla: "ArrowDown"}], "1"],
    ]);
    // A sessao continua, e guarda-se outra vez.
    await page.avalia(() => { document.getElementById("resposta").value = ""; });
    await responde(page, "0");
    const depois = await estado(page);
    await recarrega(page);
    await espera_retomada(page, depois);
    const sessao = (await guardadas(page))[await nome_da_janela(page)];

    // Nova sessao: o banner, as setas sem respostas; a anterior fica
    // guardada como estava, e Desfazer volta a ela, ao mesmo ecra.
    await page.clica("#nova-sessao");
    await espera(page, (t) => t.includes(PAUSA), "o banner de uma sessao nova");
    assert.equal(await page.avalia(() => document.activeElement.id), "resposta");
    assert.equal(await nota(page), "Sess\u00e3o nova.");
    assert.equal(await botao_da_nota(page), DESFAZER);
    assert.deepEqual(Object.values(await guardadas(page)), [sessao]);
    await passa_pausa(page);
    await percorre_historico(page, (t) => teclas(page, t), [[[{tecla: "ArrowUp"}], ""]]);
    assert.equal(await botao_da_nota(page), DESFAZER, "a pausa passada nao e uma resposta");
    await page.clica("#accao-da-nota");
    await espera_retomada(page, depois);
    assert.equal(await page.avalia(() => document.activeElement.id), "resposta");
    assert.deepEqual(Object.values(await guardadas(page)), [sessao]);
    // Outra sessao nova: com a primeira resposta, o Desfazer vai-se, e ha
    // duas sessoes guardadas.
    await page.clica("#nova-sessao");
    await espera(page, (t) => t.includes(PAUSA), "o banner de outra sessao nova");
    await passa_pausa(page);
    await responde(page, "2");
    assert.equal(await botao_da_nota(page), null);
    await guardou(page, [true, "2"]);
    assert.deepEqual(Object.values(await guardadas(page)).sort(), [[true, "2"], sessao].sort());
    await page.fecha();
  });

  test("depois do fim do programa, a tecla que recomeca comeca uma sessao nova; a que acabou fica guardada",
       async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    for (const r of SESSAO_INTEIRA) await teclas(page, [r, {tecla: "Enter"}]);
    await espera(page, (t) => t.includes(FIM), "o fim do programa");
    // Recarregar no fim volta ao fim.
    const fim = await estado(page);
    await recarrega(page);
    await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                           "a sessao retomada");
    await espera(page, (t) => t.includes(FIM), "o fim do programa, outra vez");
    assert.equal((await estado(page)).texto, fim.texto);
    await page.tecla("k");
    await passa_pausa(page);
    await responde(page, "3");
    await responde(page, "1");
    const meio = await estado(page);
    await recarrega(page);
    await espera_retomada(page, meio);
    await percorre_historico(page, (t) => teclas(page, t), [
      [[{tecla: "ArrowUp"}], "1"], [[{tecla: "ArrowUp"}], "3"], [[{tecla: "ArrowUp"}], "3"]]);
    assert.deepEqual(Object.values(await guardadas(page)).map((s) => s.length).sort(),
                     [3, SESSAO_INTEIRA.length + 1].sort(), "a que acabou e a nova");
    await page.fecha();
  });

  test("Nova sessao na mensagem do fim (Ctrl-D) e antes de o programa comecar: o banner; a anterior fica",
       async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    await responde(page, "3");
    await page.ctrl("d");
    await espera(page, (t) => t.includes(FIM), "o fim do programa");
    await guardou(page, [true, "3", null]);
    await page.clica("#nova-sessao");
    await espera(page, (t) => t.includes(PAUSA) && !t.includes(FIM), "o banner de uma sessao nova");
    await passa_pausa(page);
    await responde(page, "2");
    await guardou(page, [true, "2"]);
    // Recarregada, e Nova sessao logo: a sessao desta janela nao se repoe,
    // e continua guardada.
    await recarrega(page);
    await page.clica("#nova-sessao");
    await espera(page, (t) => t.includes(PAUSA), "o banner");
    await passa_pausa(page);
    assert.ok((await tela(page)).texto.includes("MENU PRINCIPAL"));
    assert.deepEqual(Object.values(await guardadas(page)).sort(), [[true, "2"], [true, "3", null]].sort());
    await page.fecha();
  });

  test("a ligacao copiada e a do node para a mesma sessao, e abre o mesmo ecra", async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    const respostas = ["3", "1", "-3", "2", "2", "1,5"];
    for (const r of respostas) await responde(page, r);
    const antes = await estado(page);
    const ligacao = await copia_ligacao(page);
    assert.equal(ligacao, pathToFileURL(PAGINA).href + "#" + sessao_mjs.para_ligacao([true, ...respostas]));
    // Noutra pagina sem nada guardado: a mesma sessao, e o fragmento sai
    // do endereco.
    await esquece_tudo(page);
    await page.vai(ligacao);
    await espera_retomada(page, antes);
    assert.equal(await page.avalia(() => location.hash), "");
    await page.fecha();
  });

  test("duas janelas: cada uma tem a sua sessao, e recarregadas a vez cada uma volta a sua", {skip: SEM_DUAS},
       async () => {
    const a = await abre_sem_sessao();
    await passa_pausa(a);
    for (const r of ["1", "2", "1", "2", "3"]) await responde(a, r);  // um polinomio no seu sub-menu
    const de_a = await estado(a);
    // Uma janela nova abre uma copia da sessao mais recente, com um nome
    // seu: continuar nela nao muda a outra.
    const b = await motor.nova_pagina(1000, 900);
    await recarrega(await frente(b));
    await espera_retomada(b, {...de_a, campo: ""});
    assert.notEqual(await nome_da_janela(b), await nome_da_janela(a));
    await responde(b, "0");
    await responde(b, "2");  // o monomio
    await responde(b, "3");
    const de_b = await estado(b);
    await guardou(b, [true, "1", "2", "1", "2", "3", "0", "2", "3"]);
    for (let volta = 0; volta < 2; volta++) {
      await recarrega(await frente(a));
      await espera_retomada(a, {...de_a, campo: ""});
      await recarrega(await frente(b));
      await espera_retomada(b, de_b);
    }
    await guardou(a, [true, "1", "2", "1", "2", "3"]);
    await a.fecha();
    await b.fecha();
  });

  test("um separador duplicado (copia o sessionStorage) fica com um nome seu; o outro tambem, se o perder",
       {skip: SEM_DUAS || (PUPPETEER ? false : SEM_PRE_SCRIPT)}, async () => {
    const a = await abre_sem_sessao();
    await passa_pausa(a);
    await responde(a, "3");
    await responde(a, "1");
    let eventos_a = [true, "3", "1"];
    const copias = [];
    // O navegador copia o armazenamento da janela para a nova, antes de
    // qualquer script dela: viva, se a outra estava a vista (a copia muda
    // logo de nome); escondida, se nao (a copia fica com o nome, e a outra
    // muda o seu quando o ve).
    for (const [viva, de_b, de_a] of [[true, "2", "4"], [false, "5", "6"]]) {
      const antes = await estado(await frente(a));
      const janela = await a.avalia(() => sessionStorage.getItem("polinomios.janela"));
      const b = await motor.nova_pagina(1000, 900);
      copias.push(b);
      await b.puppeteer.evaluateOnNewDocument((j) => {
        if (location.protocol === "file:" && !sessionStorage.getItem("polinomios.janela"))
          sessionStorage.setItem("polinomios.janela", j);
      }, JSON.stringify({...JSON.parse(janela), viva}));
      await recarrega(await frente(b));
      await espera_retomada(b, {...antes, campo: ""});
      await responde(b, de_b);
      await guardou(b, [...eventos_a, de_b]);
      await responde(await frente(a), de_a);
      eventos_a = [...eventos_a, de_a];
      await guardou(a, eventos_a);
      assert.notEqual(await nome_da_janela(a), await nome_da_janela(b), "viva: " + viva);
      // Recarregadas, cada uma volta a sua.
      const agora_a = await estado(a);
      const agora_b = await estado(await frente(b));
      await recarrega(b);
      await espera_retomada(b, agora_b);
      await recarrega(await frente(a));
      await espera_retomada(a, agora_a);
    }
    for (const b of copias) await b.fecha();
    await a.fecha();
  });

  test("uma ligacao aberta na mesma janela (so o fragmento muda) abre a sua sessao", async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    await responde(page, "2");
    await page.avalia((f) => { location.hash = f; }, sessao_mjs.para_ligacao([true, "3", "1", "-3", "2"]));
    await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                           "a sessao da ligacao");
    await espera(page, (t, l) => l.includes("        1x^2 + -3x^1 + 2."), "o polinomio da ligacao");
    // A da janela fica guardada, e a da ligacao tambem.
    await ate_passar(async () => assert.deepEqual(Object.values(await guardadas(page)).sort(),
                                                  [[true, "2"], [true, "3", "1", "-3", "2"]].sort()));
    await page.fecha();
  });

  test("uma ligacao feita noutro motor (a do node) abre o ecra do programa para Linux", async () => {
    const respostas = ["1", "2", "1", "0", "3", "3", "2", "1,5"];
    const f = sessao_mjs.para_ligacao([true, ...respostas]);
    const page = await motor.nova_pagina(1000, 900);
    await page.vai(pathToFileURL(PAGINA).href + "#" + f);
    await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                           "a sessao retomada");
    const {texto} = await tela(page);
    // O ecra e o fim do transcrito (as respostas no ecra, como num
    // terminal), e a pergunta seguinte ja espera.
    const escrito = do_linux_com_eco(respostas);
    assert.ok(escrito.endsWith(texto) && texto.startsWith("\n"), texto);
    await page.fecha();
  });

  test("um fragmento que nao e uma sessao comeca uma sessao nova, com a nota, nao corre nada e nao toca no guardado",
       async () => {
    const HOSTIS = [
      ["comprido", "#s=~," + "1,".repeat(5000)],
      ["binario", "#s=~,%00%FF%FE"],
      ["<script>", "#s=~,<script>window.atacado=1</script>"],
      ["<img onerror>", "#<img src=x onerror=window.atacado=1>"],
      ["desequilibrado", "#s=~,(((%22"],
      ["percentagem errada", "#s=~,%E0%A4%A"],
      ["javascript:", "#s=javascript:window.atacado=1"],
      ["dois fragmentos", "#s=1#2"],
      ["cortada por um programa de correio", "#" + sessao_mjs.para_ligacao([true, "3", "1", "-3", "2"]).slice(0, 9)
                                              .replace(/%?[0-9A-F]?$/, "%3")],
      ["uma resposta comprida demais", "#s=~," + "1".repeat(1001)],
    ];
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    await responde(page, "3");
    await responde(page, "1");
    await guardou(page, [true, "3", "1"]);
    const antes = await guardadas(page);
    for (const [nome, f] of HOSTIS) {
      await page.vai("about:blank");  // uma pagina nova, nao so um fragmento novo
      await page.vai(pathToFileURL(PAGINA).href + f);
      await espera(page, (t) => t.includes(PAUSA), nome + ": o banner");
      assert.match(await nota(page), /^A liga\u00e7\u00e3o n\u00e3o tinha uma sess\u00e3o v\u00e1lida/, nome);
      assert.match(await page.avalia(() => document.getElementById("pergunta").textContent), /^A liga/, nome);
      assert.equal(await page.avalia(() => window.atacado === undefined), true, nome);
      assert.equal(await page.avalia(() => document.querySelectorAll("img, script:not([id])").length),
                   await page.avalia(() => document.scripts.length - 1), nome);
      assert.equal(await page.avalia(() => location.hash), "", nome);
      assert.deepEqual(await guardadas(page), antes, nome + ": o que estava guardado fica");
      await passa_pausa(page);  // e a sessao nova funciona
    }
    // Uma ligacao vazia tambem comeca uma sessao nova, e di-lo.
    await page.vai("about:blank");
    await page.vai(pathToFileURL(PAGINA).href + "#s=");
    await espera(page, (t) => t.includes(PAUSA), "o banner de uma ligacao vazia");
    assert.match(await nota(page), /^A liga\u00e7\u00e3o n\u00e3o tinha respostas/);
    assert.deepEqual(await guardadas(page), antes);
    await page.fecha();
  });

  test("os limites: uma linha de resposta no limite guarda-se e liga-se inteira, uma a mais nao se da", async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    // Varias respostas numa linha (o 2o grau, a, b e c), ate ao limite.
    const linha = "3 1 -3 2".padEnd(1000, " ");
    await responde_e_espera(page, () => page.cola(linha + "\n"), 1);
    await espera(page, (t, l) => l.includes("        1x^2 + -3x^1 + 2."), "o polinomio da linha inteira");
    await guardou(page, [true, linha]);
    const antes = await estado(page);
    const leituras = await page.avalia(() => window.polinomios.leituras);
    // Uma a mais, colada ou escrita: nao se da, e diz-se.
    await page.cola("4" + linha + "\n");
    assert.equal(await nota(page), "Uma resposta tem no m\u00e1ximo 1000 caracteres.");
    assert.equal(await page.avalia(() => window.polinomios.leituras), leituras);
    await page.avalia((l) => {
      const c = document.getElementById("resposta");
      c.value = l;
      c.setSelectionRange(l.length, l.length);
    }, linha);
    await page.escreve("4");
    assert.equal(await page.avalia(() => document.getElementById("resposta").value.length), 1000);
    await page.tecla("Enter");
    await guardou(page, [true, linha, linha]);
    // A ligacao leva-as inteiras, e abre o mesmo ecra.
    await page.avalia(() => { document.getElementById("resposta").value = ""; });
    const ligacao = await copia_ligacao(page);
    const depois = await estado(page);
    assert.notDeepEqual(depois, antes);
    await esquece_tudo(page);
    await page.vai(ligacao);
    await espera_retomada(page, depois);
    await page.fecha();
  });

  test("a sessao que passa da ligacao di-lo na resposta que a faz passar, e continua guardada e a voltar",
       async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    // No menu principal, 4 nao e uma opcao: o menu outra vez. Os espacos vao
    // em %20 na ligacao: tres linhas destas passam dos 8000 caracteres.
    const linha = "4".padEnd(1000, " ");
    for (let k = 0; k < 2; k++) await responde_e_espera(page, () => page.cola(linha + "\n"), 1);
    assert.equal(await nota(page), "");
    await responde_e_espera(page, () => page.cola(linha + "\n"), 1);
    assert.match(await nota(page), /^A sess\u00e3o j\u00e1 n\u00e3o cabe numa liga\u00e7\u00e3o/);
    await page.clica("#copia-ligacao");
    assert.match(await nota(page), /longa demais para uma liga\u00e7\u00e3o/);
    await guardou(page, [true, linha, linha, linha]);
    const antes = await estado(page);
    await recarrega(page);
    await espera_retomada(page, antes);
    await page.fecha();
  });

  test("as respostas de uma sessao: no limite guardam-se e voltam; a seguinte recusa-se e diz-se", async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    const LIMITE = 20000;
    await responde_e_espera(page, () => page.cola("4\n".repeat(LIMITE - 1)), LIMITE - 1);
    // Um bloco que passaria do limite nao se da, nem em parte.
    await page.cola("4\n4\n");
    assert.match(await nota(page), /^Esta sess\u00e3o chegou \u00e0s 20000 respostas/);
    await responde(page, "2");
    await page.cola("4\n");
    assert.match(await nota(page), /^Esta sess\u00e3o chegou \u00e0s 20000 respostas/);
    await ate_passar(async () => assert.equal((await guardadas(page))[await nome_da_janela(page)].length, LIMITE + 1));
    const antes = await estado(page);
    await recarrega(page);
    await espera_retomada(page, antes);
    await page.fecha();
  });

  test("com o armazenamento cheio a sessao corre e di-lo, e a copia que la estava fica", async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    await responde(page, "3");
    await guardou(page, [true, "3"]);
    const antes = await guardadas(page);
    await enche_o_armazenamento(page);
    await responde(page, "1");
    await ate_passar(async () =>
      assert.match(await nota(page), /^N\u00e3o h\u00e1 espa\u00e7o neste navegador para guardar a sess\u00e3o/));
    assert.match(await anuncio(page), /^N\u00e3o h\u00e1 espa\u00e7o/);
    for (const r of ["-3", "2", "4"]) await responde(page, r);
    await espera(page, (t) => t.includes("As raizes sao: 2 e 1"), "as raizes, com o armazenamento cheio");
    assert.deepEqual(await guardadas(page), antes);
    await esquece_tudo(page);
    await page.fecha();
  });

  test("com o armazenamento recusado a sessao inteira corre, e nada se diz",
       {skip: PUPPETEER ? false : SEM_PRE_SCRIPT}, async () => {
    const page = await abre(async (p) => {
      await p.puppeteer.evaluateOnNewDocument(() => {
        for (const nome of ["localStorage", "sessionStorage"])
          Object.defineProperty(window, nome, {get() { throw new DOMException("recusado", "SecurityError"); }});
      });
    });
    await passa_pausa(page);
    await sessao_inteira(page, SESSAO_INTEIRA, (r) => teclas(page, [r, {tecla: "Enter"}]));
    assert.equal(await nota(page), "");
    await page.fecha();
  });

  test("Guardar: a sessao em texto, ecra a ecra o do programa para Linux; o grafico em SVG e em PNG", async () => {
    const page = await abre_sem_sessao();
    await passa_pausa(page);
    const respostas = ["3", "1", "-3", "2", "2", "1", "9", "4"];
    for (const r of respostas) await responde(page, r);
    // Cada ficheiro que a pagina da a descarregar (o que vai num endereco
    // blob: e e clicado numa ligacao com download), com o seu nome.
    await page.avalia(() => {
      window.guardados = [];
      const blobs = new Map();
      const cria = URL.createObjectURL;
      URL.createObjectURL = (b) => {
        const url = cria.call(URL, b);
        blobs.set(url, b);
        return url;
      };
      HTMLAnchorElement.prototype.click = function() {
        const b = blobs.get(this.href);
        const g = {nome: this.download, tipo: b.type, tamanho: b.size};
        window.guardados.push(g);
        b.text().then((t) => { g.texto = t; });
      };
    });
    for (const formato of ["texto", "svg", "png"]) {
      await page.clica("#guarda");
      assert.equal(await page.avalia(() => document.getElementById("guarda").getAttribute("aria-expanded")), "true");
      await page.clica(`#guarda-opcoes button[data-formato="${formato}"]`);
    }
    await espera_na_pagina(page, () => window.guardados.length === 3 && window.guardados.every((g) => g.texto !== undefined), null, "os tres ficheiros");
    const guardados = await page.avalia(() => window.guardados);
    assert.deepEqual(guardados.map((g) => g.nome),
                     ["polinomios-sessao.txt", "polinomios-grafico.svg", "polinomios-grafico.png"]);
    assert.deepEqual(guardados.map((g) => g.tipo), ["text/plain;charset=utf-8", "image/svg+xml", "image/png"]);
    // O texto: os ecras pela ordem, cada um depois da sua marca; juntos
    // sao o transcrito do programa para Linux com as respostas onde um
    // terminal as mostra (o primeiro e o banner, com o convite da pausa).
    const partes = guardados[0].texto.split(/^======== ecr\u00e3 \d+ ========\n?/m);
    assert.equal(partes.shift(), "");
    const transcrito = do_linux_com_eco(respostas);
    // O ultimo acaba na pergunta, sem mudar de linha: o ficheiro acaba numa.
    const depois_do_banner = partes.slice(1).join("").replace(/\n$/, "");
    assert.ok(partes.length > 4, partes.length + " ecras");
    assert.ok(transcrito.endsWith(depois_do_banner), depois_do_banner.slice(-400));
    assert.ok(transcrito.startsWith(partes[0].slice(0, partes[0].indexOf(PAUSA)).trimEnd()), "o banner");
    for (const p of partes.slice(1)) assert.ok(p.startsWith("\n"), "um ecra limpo comeca numa linha nova");
    assert.equal(partes[partes.length - 1], (await tela(page)).texto + "\n", "o ultimo e o do ecra");
    assert.ok(guardados[1].texto.startsWith("<svg") || guardados[1].texto.startsWith("<?xml"));
    assert.ok(guardados[2].tamanho > 1000);
    await page.fecha();
  });
});

// ---- So no Chromium ----

const SO_CHROMIUM = MOTOR !== "chromium" &&
  "so o protocolo do DevTools do Chromium diz onde um ficheiro descarregado fica (no Firefox e no WebKit confere-se " +
  "o que a pagina lhes da a descarregar: o blob e o nome)";

test("no sitio instalado, num telemovel e sem rede: uma ligacao abre a sessao, e Guardar descarrega o texto",
     {skip: SO_CHROMIUM}, async () => {
  // Um motor so deste teste: as paginas do sitio vem do servidor.
  const servidor = await new Servidor().abre(process.env.POLINOMIOS_SITIO);
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "polinomios-descargas-"));
  const deste = await abre_motor(MOTOR);
  const page = await deste.nova_pagina(390, 844, {toque: true, escala: 3, agente: AGENTE_TELEMOVEL});
  try {
    await page.vai(servidor.url);
    await espera(page, (t) => t.includes(PAUSA), "a pausa do banner");
    await espera_na_pagina(page, () => navigator.serviceWorker.controller !== null, null, "o service worker");
    await servidor.fecha();
    const respostas = ["3", "1", "-3", "2", "4"];
    await page.vai(servidor.url + "#" + sessao_mjs.para_ligacao([true, ...respostas]));
    await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                           "a sessao da ligacao, sem rede");
    assert.ok(do_linux_com_eco(respostas).endsWith((await tela(page)).texto));
    const cdp = await page.puppeteer.browser().target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: pasta});
    await page.toca('#teclas button[data-tecla="sessao"]');  // o menu da sessao, num telemovel
    await page.toca("#guarda");
    await page.toca('#guarda-opcoes button[data-formato="texto"]');
    const ficheiro = path.join(pasta, "polinomios-sessao.txt");
    await ate_passar(async () => assert.ok(fs.existsSync(ficheiro), "o ficheiro descarregado"));
    await ate_passar(async () => assert.ok(fs.readFileSync(ficheiro, "utf8").endsWith((await tela(page)).texto + "\n")));
    assert.match(await nota(page), /^Guardado em polinomios-sessao\.txt/);
  } finally {
    await page.fecha();
    await deste.fecha();
    await servidor.fecha().catch(() => {});  // ja fechado, sem rede
    fs.rmSync(pasta, {recursive: true, force: true});
  }
  assert.deepEqual(deste.registo.erros, [], "sem erros na pagina");
});

// A mesma pagina, com outra versao do programa: um texto do dialogo
// mudado no wasm (com o mesmo comprimento) e outro resumo dele.
function outra_versao(html) {
  const bloco = /(<script type="application\/octet-stream" id="wasm">)([^<]*)(<\/script>)/;
  const wasm = zlib.gunzipSync(Buffer.from(html.match(bloco)[2], "base64"));
  const de = Buffer.from("As raizes sao", "latin1");
  const k = wasm.indexOf(de);
  assert.ok(k > 0 && wasm.indexOf(de, k + 1) < 0, "o texto a mudar, uma vez no wasm");
  Buffer.from("As RAIZES sao", "latin1").copy(wasm, k);
  return html.replace(bloco, (_, a, b, c) => a + zlib.gzipSync(wasm).toString("base64") + c)
    .replace(/<meta name="programa" content="[^"]*">/, '<meta name="programa" content="sha256-outro">');
}

test("uma versao do programa com outro dialogo nao repoe a sessao igual: di-lo, a guardada fica como estava, e " +
     "da-a em texto", async () => {
  // Servidas por um servidor (a mesma origem): a pagina desta versao, e
  // depois a da outra no mesmo endereco.
  const servidor = await new Servidor({cache: "no-store"}).abre(path.dirname(PAGINA));
  const deste = await abre_motor(MOTOR);
  const page = await deste.nova_pagina(1000, 900);
  const url = servidor.url + path.basename(PAGINA);
  try {
    await page.vai(url);
    await espera(page, (t) => t.includes(PAUSA), "a pausa do banner");
    await passa_pausa(page);
    for (const r of ["3", "1", "-3", "2", "4"]) await responde(page, r);
    await espera(page, (t) => t.includes("As raizes sao: 2 e 1"), "as raizes");
    const ecra_antes = (await tela(page)).texto;
    await guardou(page, [true, "3", "1", "-3", "2", "4"]);
    const antes = await page.avalia(() => Object.fromEntries(Object.keys(localStorage)
      .filter((k) => k.startsWith("polinomios.sessoes.")).map((k) => [k, localStorage.getItem(k)])));
    servidor.avaria(path.basename(PAGINA), {corpo: Buffer.from(outra_versao(fs.readFileSync(PAGINA, "latin1")), "latin1")});
    await page.vai(url);
    await espera(page, (t) => t.includes("As RAIZES sao: 2 e 1"), "as raizes da outra versao");
    await ate_passar(async () => assert.equal(await nota(page), "A sess\u00e3o guardada n\u00e3o voltou igual (era de " +
                                             "outra vers\u00e3o da calculadora): fica guardada como estava."));
    assert.match(await anuncio(page), /^A sess\u00e3o guardada n\u00e3o voltou igual/);
    assert.equal(await botao_da_nota(page), "Guardar a sess\u00e3o guardada em texto");
    // As respostas e o ultimo ecra dela, em texto.
    await page.avalia(() => {
      const blobs = new Map();
      const cria = URL.createObjectURL;
      URL.createObjectURL = (b) => {
        const url = cria.call(URL, b);
        blobs.set(url, b);
        return url;
      };
      HTMLAnchorElement.prototype.click = function() {
        blobs.get(this.href).text().then((t) => { window.guardado = {nome: this.download, texto: t}; });
      };
    });
    await page.clica("#accao-da-nota");
    await espera_na_pagina(page, () => window.guardado !== undefined, null, "o texto da sessao guardada");
    assert.deepEqual(await page.avalia(() => window.guardado),
                     {nome: "polinomios-sessao-guardada.txt",
                      texto: "Respostas:\n3\n1\n-3\n2\n4\n\n\u00daltimo ecr\u00e3:\n" + ecra_antes + "\n"});
    // A pessoa continua: a desta janela guarda-se com outro nome, e a
    // guardada fica como estava.
    await page.clica("#resposta");
    await responde(page, "0");
    await ate_passar(async () => assert.deepEqual(Object.values(await guardadas(page)).length, 2));
    const agora = await page.avalia(() => Object.fromEntries(Object.keys(localStorage)
      .filter((k) => k.startsWith("polinomios.sessoes.")).map((k) => [k, localStorage.getItem(k)])));
    for (const [k, v] of Object.entries(antes)) assert.equal(agora[k], v, "a guardada, byte a byte");
  } finally {
    await page.fecha();
    await deste.fecha();
    await servidor.fecha();
  }
  // Servida, o Firefox pede /favicon.ico, e a politica da pagina recusa-o.
  assert.deepEqual(deste.registo.erros.filter((e) => !/img-src.*favicon|favicon.*img-src/.test(e)), [],
                   "sem erros na pagina");
});

// O transcrito do programa para Linux com cada resposta escrita logo
// depois da pergunta que a pediu, como o terminal (e a pagina) a mostra.
// O ultimo pedaco e o que ele escreve ate ao fim da entrada, que a pagina
// nao deu: a mudanca de linha desse fim nao conta.
function do_linux_com_eco(respostas) {
  const partes = antes_de_cada_resposta(respostas);
  return respostas.map((r, k) => partes[k] + r + "\n").join("") + partes[respostas.length].replace(/\n$/, "");
}
