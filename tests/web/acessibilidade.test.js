// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina para quem nao a ve ou so usa o teclado, num motor sem ecra
// (Chromium, Firefox ou WebKit): o axe-core nao acha nada das regras WCAG
// 2.0, 2.1 e 2.2 (A e AA) em nenhuma disposicao; uma sessao so pelo teclado
// sai do campo da resposta, percorre o grafico ouvindo os pontos e volta, e
// na disposicao de toque passa pelas teclas da pagina sem ficar presa; e o
// que a regiao viva da pagina diz numa sessao inteira e o transcrito do
// programa para Linux sem molduras, sem nada do ecra anterior, de uma vez
// por ecra, com os polinomios por palavras.
//
//   POLINOMIOS_MOTOR=webkit POLINOMIOS_PAGINA=.../polinomios.html \
//   POLINOMIOS_LINUX=.../polinomios POLINOMIOS_AXE=.../axe-core node --test acessibilidade.test.js
"use strict";
const assert = require("node:assert/strict");
const {after, before, describe, test} = require("node:test");

const {AGENTE_TELEMOVEL, abre_motor} = require("./navegadores.js");
const {FIM} = require("./tela.js");
const {espera_na_pagina, ate_passar} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {violacoes} = require("./axe.js");
const {antes_de_cada_resposta} = require("./linux.js");
const {SESSAO_INTEIRA, espera_leitura, passa_pausa, teclas, responde_e_espera, sessao_inteira} = require("./sessao.js");

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";

// Os modulos da pagina que nao precisam do DOM sao ES: importam-se uma vez.
let anuncio;
let formata;

let motor;

before(async () => {
  ({anuncio} = await import("../../src/web/comum/anuncio.js"));
  ({formata} = await import("../../src/web/comum/numeros.js"));
  motor = await abre_motor(MOTOR);
});

after(() => fecha_motor(motor));

// O que a regiao viva da pagina tem: o ultimo anuncio, e quantos nos ela
// tem (um elemento com um so texto: cada anuncio troca-o por outro).
const regiao_viva = (page) => page.avalia(() => {
  const r = document.getElementById("anuncios");
  const nos = r.childNodes.length + (r.firstChild ? r.firstChild.childNodes.length : 0);
  return {nos, texto: r.textContent};
});

// Cada disposicao: o tamanho, se e de toque, e o que fazer antes de olhar.
// Onde o motor nao emula o toque, as teclas da pagina mostram-se como a
// pagina as mostra num ecra de toque (as mesmas classes), para o axe as ver.
const DISPOSICOES = [
  {nome: "largo, com o grafico ao lado", largura: 1400, altura: 900},
  {nome: "estreito, com o grafico mostrado pelo botao", largura: 1000, altura: 760, grafico: "#mostra-grafico"},
  {nome: "320 px de largura, com o grafico", largura: 320, altura: 640, grafico: "#mostra-grafico"},
  {nome: "1280x900 a 200%, com o grafico", largura: 640, altura: 450, grafico: "#mostra-grafico"},
  {nome: "telemovel ao alto", largura: 390, altura: 844, toque: true, escala: 3},
  {nome: "telemovel deitado", largura: 844, altura: 390, toque: true, escala: 3},
  {nome: "tablet", largura: 768, altura: 1024, toque: true, escala: 2},
];


describe("no " + MOTOR, () => {
  for (const d of DISPOSICOES) {
    test("axe-core, WCAG A e AA: " + d.nome, async (t) => {
      if (d.largura < motor.largura_minima)
        return t.skip("a pagina mais estreita deste motor tem " + motor.largura_minima + " px");
      const emula = d.toque && !motor.sem_toque;
      if (d.toque && !emula) t.diagnostic("sem toque (" + motor.sem_toque + "): as teclas da pagina mostradas pelas classes dela");
      const page = await abre_pagina(motor, d.largura, d.altura, emula ? {toque: true, escala: d.escala, agente: AGENTE_TELEMOVEL} : {});
      if (d.toque && !emula) {
        await page.avalia(() => {
          document.getElementById("teclas").hidden = false;
          document.getElementById("pagina").classList.add("com-teclas");
        });
      }
      // Um polinomio com as suas raizes, para o grafico ter o que mostrar:
      // a tecla da pausa e cinco respostas; o programa pede a sexta.
      await page.cola("\n3\n1\n-3\n2\n4\n");
      await espera_leitura(page, 6);
      if (d.grafico) await page.clica(d.grafico);
      else if (d.toque) await page.clica('#teclas button[data-tecla="grafico"]');
      await espera_na_pagina(page, () => document.querySelector("#grafico svg circle") &&
                             document.querySelector("#grafico").getBoundingClientRect().height > 0, null, "o grafico");
      assert.deepEqual(await violacoes(page), [], d.nome);
      // Nada obriga a deslocar para o lado.
      const largura = await page.avalia(() => [document.documentElement.scrollWidth, innerWidth]);
      assert.ok(largura[0] <= largura[1], "largura " + largura.join(" > "));
      if (emula) {
        // Cada botao que se ve tem pelo menos 44x44 pixeis.
        const pequenos = await page.avalia(() => Array.from(document.querySelectorAll("button"))
          .map((b) => [b.getAttribute("aria-label") || b.textContent, b.getBoundingClientRect()])
          .filter(([, r]) => r.width > 0 && (r.width < 43.5 || r.height < 43.5))
          .map(([n, r]) => n + " " + r.width + "x" + r.height));
        assert.deepEqual(pequenos, []);
      }
      await page.fecha();
    });
  }
});

// ---- So pelo teclado, o que um leitor de ecra ouve, o alto contraste ----

describe("no " + MOTOR + ": o teclado e o leitor de ecra", () => {
  // Depois do campo, a barra da sessao; num ecra estreito com as teclas da
  // pagina os botoes da sessao estao no menu da tecla Sessao, e a barra sem
  // aviso nao tem nada.
  const BARRA = ["nova-sessao", "abre-sessoes", "copia-ligacao", "guarda"];
  const barra_que_se_ve = (page) => page.avalia(() => Array.from(document.querySelectorAll("#barra button"))
    .filter((b) => b.getBoundingClientRect().width > 0).map((b) => b.id));
  // O elemento com o foco, como se descreve numa mensagem.
  const foco = (page) => page.avalia(() => {
    const e = document.activeElement;
    if (e.classList.contains("area")) return "grafico";
    if (e.dataset.tecla) return "tecla " + e.dataset.tecla;
    return e.id || e.getAttribute("aria-label") || e.textContent;
  });
  const leitura = (page) => page.avalia(() => document.querySelector("#grafico .leitura").textContent);
  const campo = (page) => page.avalia(() => document.getElementById("resposta").value);

  // Tab (ou Shift+Tab) ate o foco chegar a `onde`, por elementos visiveis.
  async function tab_ate(page, onde, para_tras = false) {
    const vistos = [];
    for (let i = 0; i < 30; i++) {
      if (para_tras) await page.shift("Tab");
      else await page.tecla("Tab");
      const f = await foco(page);
      vistos.push(f);
      if (f === onde) return vistos;
      assert.ok(await page.avalia(() => document.activeElement === document.body ||
                                        document.activeElement.getBoundingClientRect().width > 0),
                "o foco em algo que nao se ve: " + vistos.join(" > "));
    }
    assert.fail("Tab nao chega a " + onde + ": " + vistos.join(" > "));
  }

  test("sair do campo da resposta, percorrer o grafico ouvindo f(x), voltar e continuar", async () => {
    const page = await abre_pagina(motor, 1000, 760);
    // Estreita: o grafico escondido, o botao Grafico a vista.
    assert.equal(await page.avalia(() => innerWidth), 1000);
    assert.equal(await foco(page), "resposta");
    const nome = await page.avalia(() => {
      const e = document.getElementById("resposta");
      return [e.getAttribute("aria-label"), ...e.getAttribute("aria-describedby").split(" ")
        .map((id) => document.getElementById(id).textContent)];
    });
    assert.equal(nome[0], "Resposta");
    assert.match(nome[1], /Prima qualquer tecla/, "a pergunta do ecra");
    assert.match(nome[2], /Enter/, "a ajuda");
    await passa_pausa(page);
    for (const r of ["3", "1", "-3", "2"]) await responde_e_espera(page, () => teclas(page, [r, {tecla: "Enter"}]));
    // Tab sai do campo como de qualquer campo de um formulario; quem voltar
    // a ele ouve a pergunta que ele responde (a descricao muda ao sair).
    assert.deepEqual(await tab_ate(page, "mostra-grafico"), [...BARRA, "mostra-grafico"]);
    assert.equal(await page.avalia(() => document.getElementById("pergunta").textContent), "Opccao");
    await page.tecla("Enter");
    await espera_na_pagina(page, () => document.getElementById("mostra-grafico").getAttribute("aria-expanded") === "true",
                           null, "o grafico aberto");
    await tab_ate(page, "grafico");
    // De ponto marcado em ponto marcado, e a passos; cada anuncio com o f(x)
    // do x dito.
    const f = (x) => x * x - 3 * x + 2;
    const ouvido = async (tecla, tipo) => {
      await page.tecla(tecla);
      const texto = await ate_passar(async () => {
        const t = await leitura(page);
        assert.match(t, /^(\w[\w ]*: )?x = \S+; f\(x\) = \S+$/, tecla + ": " + t);
        return t;
      });
      const [, dito_tipo, x, y] = /^(?:(\w[\w ]*): )?x = (\S+); f\(x\) = (\S+)$/.exec(texto);
      assert.equal(dito_tipo, tipo, tecla + ": " + texto);
      assert.equal(y, formata(f(Number(x))), tecla + ": " + texto);
      return Number(x);
    };
    assert.equal(await ouvido("m", "raiz"), 1);
    assert.equal(await ouvido("m", "ponto de viragem"), 1.5);
    const x0 = await ouvido("ArrowRight");
    assert.ok(x0 > 1.5);
    assert.ok(await ouvido("PageUp") > x0);
    const esquerda = await ouvido("Home");
    assert.ok(await ouvido("End") > esquerda);
    assert.equal(await ouvido("M", "raiz"), 2);
    // Para tras, pelos botoes do grafico, ate ao campo; a sessao continua.
    await tab_ate(page, "resposta", true);
    await responde_e_espera(page, () => teclas(page, ["4", {tecla: "Enter"}]));
    await ate_passar(async () => assert.match((await regiao_viva(page)).texto, /^Resultado\nAs raizes sao: 2 e 1\n/));
    await page.fecha();
  });

  test("na disposicao de toque, Tab passa pelas teclas da pagina pela ordem da grelha e volta ao campo",
       async (t) => {
    const emula = !motor.sem_toque;
    const largura = Math.max(390, motor.largura_minima);
    if (!emula) t.diagnostic("sem toque (" + motor.sem_toque + "): as teclas da pagina mostradas pelas classes dela");
    const page = await abre_pagina(motor, largura, 844, emula ? {toque: true, escala: 3, agente: AGENTE_TELEMOVEL} : {});
    if (!emula) {
      await page.avalia(() => {
        document.getElementById("teclas").hidden = false;
        document.getElementById("pagina").classList.add("com-teclas");
      });
    }
    await passa_pausa(page);
    // Do campo, Tab vai pela barra da sessao (por baixo do ecra) a primeira
    // tecla da grelha; Enter nela escreve no campo, Espaco tambem; Shift+Tab
    // volta ao campo.
    const BARRA = await barra_que_se_ve(page);
    assert.deepEqual(BARRA, largura < 600 ? [] : ["nova-sessao", "abre-sessoes", "copia-ligacao", "guarda"]);
    assert.deepEqual(await tab_ate(page, "tecla k7"), [...BARRA, "tecla k7"]);
    await page.tecla("Enter");
    await page.tecla("Tab");
    assert.equal(await foco(page), "tecla k8");
    await page.tecla(" ");
    await ate_passar(async () => assert.equal(await campo(page), "78"));
    assert.deepEqual(await tab_ate(page, "resposta", true), ["tecla k7", ...BARRA.slice().reverse(), "resposta"]);
    // Todas as teclas, pela ordem em que se leem, e depois para fora delas.
    const vistos = await tab_ate(page, "tecla enter");
    assert.deepEqual(vistos, [...BARRA, ...["k7", "k8", "k9", "menos", "esquerda", "direita", "k4", "k5", "k6", "e", "anterior",
                              "seguinte", "k1", "k2", "k3", "ponto", "apagar", "teclado", "k0", "sessao", "esconder", "grafico",
                              "enter"].map((k) => "tecla " + k)]);
    await page.tecla("Tab");
    assert.notEqual(await foco(page), "tecla enter", "o foco sai das teclas");
    // De volta ao campo, e a resposta segue pelo Enter da pagina.
    await tab_ate(page, "resposta", true);
    await teclas(page, [{tecla: "Backspace"}, {tecla: "Backspace"}, "1"]);
    await responde_e_espera(page, () => page.tecla("Enter"));
    await page.fecha();
  });

  test("numa sessao inteira, a regiao viva diz as palavras de cada ecra, uma vez", async () => {
    const respostas = SESSAO_INTEIRA;
    const partes = antes_de_cada_resposta(respostas);
    const page = await abre_pagina(motor, 1400, 900);
    // Uma so regiao, educada e atomica, sem nome que se diga antes de cada
    // anuncio; o banner ja la esta, dito de uma vez.
    const regiao = await page.avalia(() => {
      const r = document.getElementById("anuncios");
      return [r.getAttribute("role"), r.getAttribute("aria-live"), r.getAttribute("aria-atomic"),
              r.getAttribute("aria-label"), document.querySelectorAll("[aria-live]").length];
    });
    assert.deepEqual(regiao, [null, "polite", "true", null, 1]);
    // O banner ouve-se quando a pagina abre pelo campo da resposta, que tem
    // o foco: a sua descricao traz as palavras dele, ja no HTML, o que quer
    // que o leitor de ecra ainda esteja a fazer. A regiao viva nao o repete.
    const inicio = await page.avalia(() => {
      const campo = document.getElementById("resposta");
      const descricao = campo.getAttribute("aria-describedby").split(" ")
        .map((id) => document.getElementById(id).textContent).join("\n");
      window.ditos_na_regiao = [];
      const r = document.getElementById("anuncios");
      new MutationObserver(() => window.ditos_na_regiao.push(r.textContent))
        .observe(r, {childList: true, subtree: true, characterData: true});
      return {foco: document.activeElement === campo, descricao, texto: document.getElementById("texto").textContent,
              regiao: r.textContent};
    });
    assert.equal(inicio.foco, true, "o campo tem o foco quando a pagina abre");
    assert.ok(inicio.descricao.startsWith(anuncio(inicio.texto).join("\n") + "\n"), inicio.descricao);
    assert.match(inicio.descricao, /^PROGRAMA : VARENTISCOLUMBRAQUETONIR\n[^]*\nPrima qualquer tecla/);
    assert.equal(inicio.regiao, "");
    await passa_pausa(page);
    const ditos = [];
    await sessao_inteira(page, respostas, (r) => teclas(page, [r, {tecla: "Enter"}]), async (visto, k) => {
      // O primeiro ecra vem depois da pausa: o banner ja foi dito antes.
      const esperado = anuncio(partes[k]).join("\n");
      const dito = await ate_passar(async () => {
        const r = await regiao_viva(page);
        assert.equal(r.nos, 2, "um elemento com um texto na regiao");
        if (k === 0) assert.ok(esperado.endsWith(r.texto) && r.texto.startsWith("MENU PRINCIPAL"), r.texto);
        else assert.equal(r.texto, esperado, "o ecra antes da resposta " + k);
        return r.texto;
      });
      assert.doesNotMatch(dito, /##|\*\*|\n\n|\^|<|=|->/);
      // A descricao do campo nao muda enquanto ele tem o foco (o leitor de
      // ecra di-la de novo a cada mudanca): fica a do banner.
      assert.ok(inicio.descricao.startsWith(await page.avalia(() => document.getElementById("pergunta").textContent)));
      if (k === 0)
        assert.deepEqual(await page.avalia(() => window.ditos_na_regiao), [dito], "o menu, uma vez, e nada antes");
      ditos.push(dito);
    });
    // Cada resultado foi dito, os polinomios por palavras; e o fim do
    // programa tambem.
    const tudo = ditos.join("\n");
    for (const r of ["O valor de f(2) igual a 13", "O monomio \u00e9:3x elevado a 2.", "As raizes sao: 2 e 1",
                     "1x elevado a 2 menos 3x elevado a 1 mais 2."]) assert.ok(tudo.includes(r), r);
    const fim = await ate_passar(async () => {
      const r = await regiao_viva(page);
      assert.match(r.texto, new RegExp(FIM));
      return r.texto;
    });
    assert.ok(fim.length < 80, fim);
    await page.fecha();
  });

  // O alto contraste do Windows (cores forcadas) so se emula pelo protocolo
  // do DevTools.
  test("em alto contraste as curvas, as teclas e o foco tem as cores do sistema",
       {skip: MOTOR !== "chromium" && "so o Chromium emula forced-colors (pelo protocolo do DevTools)"}, async () => {
    const page = await abre_pagina(motor, 1400, 900);
    const cdp = await page.puppeteer.createCDPSession();
    await cdp.send("Emulation.setEmulatedMedia", {features: [{name: "forced-colors", value: "active"}]});
    await page.cola("\n3\n1\n-3\n2\n");
    await espera_leitura(page, 5);
    // a curva desenha-se na animacao seguinte
    await espera_na_pagina(page, () => document.querySelector("#grafico path.curva"), null, "a curva");
    const cores = await page.avalia(() => {
      const cor = (e, p) => getComputedStyle(e)[p];
      const curva = document.querySelector("#grafico path.curva");
      const fundo = document.querySelector("#grafico");
      const botao = document.querySelector("#grafico button");
      const area = document.querySelector("#grafico .area");
      area.focus();
      return {curva: cor(curva, "stroke"), texto: cor(fundo, "color"), fundo: cor(fundo, "backgroundColor"),
              moldura: cor(botao, "borderTopStyle"), foco: cor(area, "outlineStyle")};
    });
    // A curva na cor do texto do sistema, que contrasta com o fundo dele.
    assert.equal(cores.curva, cores.texto, JSON.stringify(cores));
    assert.notEqual(cores.curva, cores.fundo, JSON.stringify(cores));
    assert.equal(cores.moldura, "solid");
    assert.notEqual(cores.foco, "none");
    await page.fecha();
  });
});
