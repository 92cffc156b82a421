// SPDX-License-Identifier: GPL-3.0-or-later
// A lista das sessoes guardadas, em cada motor, so pelo teclado: tres
// sessoes feitas, a primeira reaberta (o seu ecra, byte a byte), uma
// apagada e desfeita, todas apagadas depois da pergunta; sem espaco (o
// armazenamento cheio, ou as sessoes todas que se guardam), a lista com as
// mais antigas marcadas, e a escolha da pessoa feita; pelo toque a 320x568;
// e o axe-core com ela aberta.
//
//   POLINOMIOS_MOTOR=chromium|firefox|webkit POLINOMIOS_PAGINA=.../polinomios.html \
//   POLINOMIOS_LINUX=.../polinomios POLINOMIOS_AXE=.../axe-core node --test sessoes.test.js
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, describe, test} = require("node:test");

const {AGENTE_TELEMOVEL, abre_motor} = require("./navegadores.js");
const {TEXTOS, aparado} = require("./dados_testes.js");
const {tela} = require("./tela.js");
const {ate_passar, espera, espera_na_pagina} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {enche_o_armazenamento, passa_pausa, responde_e_espera, teclas} = require("./sessao.js");

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";
const PAGINA = process.env.POLINOMIOS_PAGINA;
const PAUSA = aparado(TEXTOS.PAUSA);
const AXE = fs.readFileSync(path.join(process.env.POLINOMIOS_AXE || "axe-core", "axe.min.js"), "utf8");
const REGRAS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"];

let motor;
before(async () => {
  motor = await abre_motor(MOTOR);
});
after(() => fecha_motor(motor));

const responde = (page, r) => responde_e_espera(page, () => teclas(page, [r, {tecla: "Enter"}]));
const ativo = (page) => page.avalia(() => {
  const a = document.activeElement;
  return a.id === "resposta" ? a.id : a.getAttribute("aria-label") || a.textContent || a.id;
});
const nota = (page) => page.avalia(() => document.getElementById("nota").textContent);
// As linhas da lista, como se leem.
const linhas = (page) => page.avalia(() => Array.from(document.querySelectorAll("#sessoes li button.abre"),
                                                      (b) => b.textContent));
const guardadas = (page) => page.avalia(() => Object.keys(localStorage).filter((k) => k.startsWith("polinomios.sessoes."))
  .length);
// Chega-se a um botao da lista por Tab, a partir de onde o foco esta.
async function tab_ate(page, nome) {
  for (let k = 0; k < 12; k++) {
    if (await ativo(page) === nome) return;
    await page.tecla("Tab");
  }
  assert.fail("o Tab nao chegou a " + nome + " (esta em " + await ativo(page) + ")");
}
// Abre a lista pelo teclado: do campo, Tab ate ao botao Sessoes.
async function abre_a_lista(page) {
  await tab_ate(page, "Sess\u00f5es");
  await page.tecla("Enter");
  await espera_na_pagina(page, () => !document.getElementById("sessoes").hidden, null, "a lista aberta");
}
const ecra = async (page) => (await tela(page)).texto;

describe("no " + MOTOR, () => {
  test("so pelo teclado: tres sessoes, a primeira reaberta, uma apagada e desfeita, todas apagadas", async () => {
    const page = await abre_pagina(motor, 1000, 900, {});
    await passa_pausa(page);
    const ecras = [];
    for (const [k, respostas] of [["1", ["3", "1", "-3", "2", "4"]], ["2", ["2", "3", "4"]], ["3", ["4"]]].entries()) {
      if (k > 0) {
        await page.clica("#nova-sessao");
        await espera(page, (t) => t.includes(PAUSA), "o banner da sessao nova");
        await passa_pausa(page);
      }
      for (const r of respostas[1]) await responde(page, r);
      ecras.push(await ecra(page));
      await ate_passar(async () => assert.equal(await guardadas(page), k + 1));
    }
    await abre_a_lista(page);
    const l = await linhas(page);
    assert.equal(l.length, 3);
    assert.match(l[0], /^hoje, \d\d:\d\d: menu principal \(esta janela\)$/);
    assert.match(l[2], /^hoje, \d\d:\d\d: As raizes sao: 2 e 1$/, "a que chegou: o resultado");
    assert.match(l[1], /^hoje, \d\d:\d\d: 3\*x\^4\.$/, "a que chegou: o monomio");
    assert.equal(await page.avalia(() => document.getElementById("abre-sessoes").getAttribute("aria-expanded")),
                 "true");
    // O foco esta na primeira; as setas descem ate a ultima, a primeira
    // sessao feita; Enter abre-a, e o foco volta ao campo.
    assert.equal(await ativo(page), l[0]);
    await page.tecla("ArrowDown");
    await page.tecla("End");
    assert.equal(await ativo(page), l[2]);
    await page.tecla("Enter");
    await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                           "a primeira sessao retomada");
    assert.equal(await ecra(page), ecras[0]);
    assert.equal(await ativo(page), "resposta");
    assert.equal(await page.avalia(() => document.getElementById("sessoes").hidden), true);
    // A que ela deixou continua guardada, e esta, agora a desta janela, e a
    // usada mais recentemente.
    await abre_a_lista(page);
    assert.equal((await linhas(page)).length, 3);
    assert.match((await linhas(page))[0], /: As raizes sao: 2 e 1 \(esta janela\)$/);
    // Delete na segunda (a sessao do monomio): vai-se, com Desfazer.
    await page.tecla("ArrowDown");
    const apagada = await ativo(page);
    await page.tecla("Delete");
    assert.deepEqual((await linhas(page)).includes(apagada), false);
    assert.equal(await guardadas(page), 2);
    assert.match(await page.avalia(() => document.querySelector("#sessoes .estado").textContent), /^Apagada: /);
    await tab_ate(page, "Desfazer");
    await page.tecla("Enter");
    assert.ok((await linhas(page)).includes(apagada));
    assert.equal(await guardadas(page), 3);
    // Escape fecha, e o foco volta ao campo; o Desfazer ja nao se ve.
    await page.tecla("Escape");
    assert.equal(await ativo(page), "resposta");
    await abre_a_lista(page);
    assert.equal(await page.avalia(() => document.querySelector("#sessoes .estado").textContent), "");
    // Apagar todas pergunta primeiro; Cancelar nao apaga nada.
    await tab_ate(page, "Apagar todas");
    await page.tecla("Enter");
    assert.match(await page.avalia(() => document.querySelector("#sessoes .botoes p").textContent),
                 /^Apagar as 3 sess\u00f5es guardadas/);
    await page.tecla("Enter");  // o foco esta em Cancelar
    assert.equal(await guardadas(page), 3);
    await tab_ate(page, "Apagar todas");
    await page.tecla("Enter");
    await page.shift("Tab");  // de Cancelar ao que confirma, antes dele
    assert.equal(await ativo(page), "Apagar todas");
    await page.tecla("Enter");
    await espera(page, (t) => t.includes(PAUSA), "o banner, sem sessao nenhuma");
    assert.equal(await guardadas(page), 0);
    assert.equal(await ativo(page), "resposta");
    await page.fecha();
  });

  test("sem espaco: a lista com as mais antigas marcadas, e a sessao guarda-se quando a pessoa apaga uma",
       async () => {
    const page = await abre_pagina(motor, 1000, 900, {});
    await passa_pausa(page);
    // Uma sessao antiga com respostas compridas, e a desta janela.
    const longa = "4".padEnd(1000, " ");
    for (let k = 0; k < 4; k++) await responde_e_espera(page, () => page.cola(longa + "\n"), 1);
    await ate_passar(async () => assert.equal(await guardadas(page), 1));
    await page.clica("#nova-sessao");
    await espera(page, (t) => t.includes(PAUSA), "o banner da sessao nova");
    await passa_pausa(page);
    await responde(page, "3");
    await ate_passar(async () => assert.equal(await guardadas(page), 2));
    await enche_o_armazenamento(page);
    await responde(page, "1");
    await ate_passar(async () => assert.match(await nota(page), /^N\u00e3o h\u00e1 espa\u00e7o/));
    const antes = await page.avalia(() => localStorage.getItem(Object.keys(localStorage)
      .find((k) => k.startsWith("polinomios.sessoes.") && localStorage.getItem(k).includes('[true,"3"]'))));
    assert.ok(antes, "a copia de antes fica");
    // O botao ao lado do aviso abre a lista, com as mais antigas marcadas.
    await page.clica("#accao-da-nota");
    await espera_na_pagina(page, () => !document.getElementById("sessoes").hidden, null, "a lista");
    const l = await linhas(page);
    assert.match(l[1], /\(das mais antigas\)$/);
    assert.doesNotMatch(l[0], /mais antigas/, "a desta janela nao");
    assert.equal(await ativo(page), l[1], "o foco na primeira marcada");
    await page.tecla("Delete");
    // Com lugar, a desta janela guarda-se ja, e o aviso vai-se.
    await ate_passar(async () => assert.equal(await nota(page), ""));
    assert.equal(await guardadas(page), 1);
    assert.ok(await page.avalia(() => Object.keys(localStorage).some((k) => k.startsWith("polinomios.sessoes.") &&
      localStorage.getItem(k).includes('[true,"3","1"]'))));
    await page.tecla("Escape");
    await page.avalia(() => localStorage.clear());
    await page.fecha();
  });

  test("as sessoes todas que se guardam ja guardadas: a seguinte nao se guarda, e diz-se com a lista", async () => {
    const page = await abre_pagina(motor, 1000, 900, {});
    const maximo = await page.avalia(() => {
      for (let k = 0; k < 50; k++) {
        localStorage.setItem("polinomios.sessoes.v" + k, JSON.stringify({sessao: [true, "0"], quando: k}));
        localStorage.setItem("polinomios.resumos.v" + k, JSON.stringify({quando: k, alcance: "menu principal"}));
      }
      return 50;
    });
    await passa_pausa(page);
    await responde(page, "3");
    await ate_passar(async () => assert.match(await nota(page), new RegExp("^J\u00e1 h\u00e1 " + maximo + " sess")));
    await page.clica("#accao-da-nota");
    await espera_na_pagina(page, () => !document.getElementById("sessoes").hidden, null, "a lista");
    assert.equal((await linhas(page)).length, maximo);
    assert.equal((await linhas(page)).filter((t) => t.endsWith("(das mais antigas)")).length, 3);
    await page.tecla("Delete");
    await ate_passar(async () => assert.equal(await nota(page), ""));
    assert.equal(await guardadas(page), maximo);
    await page.tecla("Escape");
    await page.fecha();
  });

  test("pelo toque a 320x568: linhas de pelo menos 44 px, e fechada nada tapa a pergunta", async (t) => {
    if (motor.sem_toque) return t.skip(motor.sem_toque);
    const page = await abre_pagina(motor, 320, 568, {toque: true, escala: 2, agente: AGENTE_TELEMOVEL});
    await page.toca("#ecra");
    for (const r of ["3", "1", "-3", "2"]) await responde(page, r);
    // Num telemovel, os botoes da sessao estao no menu da tecla Sessao.
    const sessao = '#teclas button[data-tecla="sessao"]';
    await page.toca(sessao);
    await page.toca("#nova-sessao");
    await espera(page, (t2) => t2.includes(PAUSA), "o banner da sessao nova");
    await page.toca("#ecra");
    await espera_na_pagina(page, () => window.polinomios.leituras >= 1, null, "o menu");
    await page.toca(sessao);
    await page.toca("#abre-sessoes");
    await espera_na_pagina(page, () => !document.getElementById("sessoes").hidden, null, "a lista");
    const pequenos = await page.avalia(() => Array.from(document.querySelectorAll("#sessoes button"))
      .map((b) => [b.textContent, b.getBoundingClientRect()]).filter(([, r]) => r.height < 43.5 || r.width < 43.5)
      .map(([n, r]) => n + " " + r.width + "x" + r.height));
    assert.deepEqual(pequenos, []);
    // Tocar na primeira sessao (a outra) abre-a.
    const outra = (await linhas(page)).find((l) => !l.includes("esta janela"));
    await page.avalia((texto) => {
      const b = Array.from(document.querySelectorAll("#sessoes li button.abre")).find((x) => x.textContent === texto);
      b.id = "a-outra";
    }, outra);
    await page.toca("#a-outra");
    await espera_na_pagina(page, () => document.getElementById("nota").textContent === "Sess\u00e3o retomada.", null,
                           "a sessao reaberta");
    // A pergunta e o campo a vista, e nada por cima deles.
    await ate_passar(async () => {
      const r = await page.avalia(() => {
        const c = document.getElementById("resposta").getBoundingClientRect();
        const por_cima = document.elementFromPoint(c.left + 2, c.top + c.height / 2);
        return {dentro: c.top >= 0 && c.bottom <= innerHeight, por_cima: por_cima && por_cima.id};
      });
      assert.deepEqual(r, {dentro: true, por_cima: "resposta"});
    });
    await page.fecha();
  });

  test("axe-core, WCAG A e AA, com a lista aberta", async () => {
    const page = await abre_pagina(motor, 1000, 900, {});
    await passa_pausa(page);
    await responde(page, "3");
    await page.clica("#nova-sessao");
    await espera(page, (t) => t.includes(PAUSA), "o banner da sessao nova");
    await page.clica("#abre-sessoes");
    await espera_na_pagina(page, () => !document.getElementById("sessoes").hidden, null, "a lista");
    await page.avalia(AXE);
    const v = await page.avalia((regras) => axe.run(document, {runOnly: {type: "tag", values: regras}})
      .then((r) => r.violations.map((x) => x.id + ": " + x.nodes.map((n) => n.target.join(" ")).join(", "))), REGRAS);
    assert.deepEqual(v, []);
    await page.fecha();
  });
});

// Nada disto vai para o papel.
test("a lista nao se imprime", {skip: MOTOR !== "chromium" && "so o Chromium imprime sem janela"}, async () => {
  const page = await abre_pagina(motor, 1000, 900, {});
  await page.clica("#abre-sessoes");
  await espera_na_pagina(page, () => !document.getElementById("sessoes").hidden, null, "a lista");
  await page.puppeteer.emulateMediaType("print");
  assert.equal(await page.avalia(() => getComputedStyle(document.getElementById("sessoes")).display), "none");
  await page.fecha();
});
