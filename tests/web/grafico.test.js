// SPDX-License-Identifier: GPL-3.0-or-later
// O grafico da pagina no Chromium sem ecra: para uma tabela de sessoes, cada
// curva lida do seu caminho SVG e levada de volta a numeros pelas divisoes
// tem de seguir f(x); as raizes e o ponto de f(x) estao onde devem e dentro
// da vista; o titulo e a legenda dao as formas escritas tal como o programa
// para Linux as escreve; no menu principal o grafico fica vazio. Tambem: os
// numeros escritos como o printf("%.6g") do programa, a disposicao num ecra
// largo e num estreito, mover e ampliar.
//
//   POLINOMIOS_PAGINA=.../polinomios.html POLINOMIOS_LINUX=.../polinomios \
//   [POLINOMIOS_CAPTURAS=pasta] node --test grafico.test.js
"use strict";
const assert = require("node:assert/strict");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, test} = require("node:test");
const {pathToFileURL} = require("node:url");

const {abre_cromio, junta_erros} = require("./cromio.js");
const {ESPERA_MS, leituras, espera_leitura} = require("./ecra.js");

const PAGINA = process.env.POLINOMIOS_PAGINA;
const LINUX = process.env.POLINOMIOS_LINUX;
const LARGO = {width: 1400, height: 900};
const TELEMOVEL = {width: 390, height: 844, hasTouch: true, isMobile: true};

let browser;
const erros = [];

before(async () => {
  assert.ok(PAGINA && fs.existsSync(PAGINA), "POLINOMIOS_PAGINA: a pagina construida");
  assert.ok(LINUX && fs.existsSync(LINUX), "POLINOMIOS_LINUX: o programa para Linux");
  browser = await abre_cromio();
});

after(async () => {
  if (browser) await browser.close();
  assert.deepEqual(erros, [], "a pagina nao tem erros");
});

// ---- A pagina ----

async function abre(tamanho = LARGO) {
  const page = await browser.newPage();
  await page.setViewport(tamanho);
  junta_erros(page, erros);
  page.avalia = (f, ...args) => page.evaluate(f, ...args);  // para ecra.js
  await page.goto(pathToFileURL(PAGINA).href);
  await page.waitForFunction(() => window.polinomios && window.polinomios.a_correr, {timeout: ESPERA_MS});
  await page.keyboard.press("k");  // a pausa do arranque
  await espera_leitura(page, 1);
  return page;
}

// Cola as respostas (uma por linha) e espera que o programa peca a
// seguinte e que o grafico se tenha desenhado.
async function responde(page, respostas) {
  const n = await leituras(page);
  await page.evaluate((texto) => {
    const dados = new DataTransfer();
    dados.setData("text/plain", texto);
    document.activeElement.dispatchEvent(new ClipboardEvent("paste", {clipboardData: dados, bubbles: true}));
  }, respostas.map((r) => r + "\n").join(""));
  await espera_leitura(page, n + respostas.length);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// O grafico como o DOM o tem.
function le_grafico(page) {
  return page.evaluate(() => {
    const svg = document.querySelector("#grafico svg");
    const num = (e, a) => Number(e.getAttribute(a));
    const textos = (sel) => Array.from(svg.querySelectorAll(sel)).map((t) => ({
      x: num(t, "x"), y: num(t, "y"), texto: t.textContent,
      ancora: t.getAttribute("text-anchor"), base: t.getAttribute("dominant-baseline")}));
    const moldura = svg.querySelector(".moldura");
    return {
      papel: svg.getAttribute("role"),
      titulo: svg.querySelector(":scope > title").textContent,
      divisoes_x: textos("text.divisao-x"),
      divisoes_y: textos("text.divisao-y"),
      grelha: Array.from(svg.querySelectorAll(".grelha line")).map((l) => [num(l, "x1"), num(l, "y1"), num(l, "x2"), num(l, "y2")]),
      area: moldura && {esq: num(moldura, "x"), topo: num(moldura, "y"),
                        dir: num(moldura, "x") + num(moldura, "width"), fundo: num(moldura, "y") + num(moldura, "height")},
      curvas: Array.from(svg.querySelectorAll("path.curva")).map((p) => ({papel: p.dataset.papel, d: p.getAttribute("d")})),
      marcas: Array.from(svg.querySelectorAll("circle")).map((c) => ({
        cx: num(c, "cx"), cy: num(c, "cy"), titulo: c.querySelector("title").textContent})),
      aviso: Array.from(svg.querySelectorAll("text.aviso")).map((t) => t.textContent),
      legenda: Array.from(document.querySelectorAll("#grafico .legenda li")).map((li) => ({
        papel: li.dataset.papel, texto: li.textContent, forma: li.querySelector(".forma").textContent})),
    };
  });
}

// ---- Dos pixeis aos numeros, pelas divisoes ----

// A recta que passa pelas divisoes de um eixo: pixel = a + b * valor. Cada
// rotulo e um numero simples, centrado na sua linha da grelha.
function eixo(divisoes, coord, grelha, nome) {
  assert.ok(divisoes.length >= 3, nome + ": divisoes " + JSON.stringify(divisoes));
  for (const d of divisoes) assert.match(d.texto, /^-?\d+(\.\d+)?(e[-+]\d\d+)?$/, nome + ": rotulo " + d.texto);
  const p = divisoes[0];
  const q = divisoes[divisoes.length - 1];
  const b = (q[coord] - p[coord]) / (Number(q.texto) - Number(p.texto));
  const a = p[coord] - b * Number(p.texto);
  for (const d of divisoes) {
    assert.ok(Math.abs(a + b * Number(d.texto) - d[coord]) < 0.6, nome + ": " + d.texto + " fora do sitio");
    assert.ok(grelha.some((l) => l[coord === "x" ? 0 : 1] === d[coord] && l[coord === "x" ? 2 : 3] === d[coord]),
              nome + ": " + d.texto + " sem a sua linha");
  }
  return {px: (v) => a + b * v, valor: (px) => (px - a) / b};
}

function escalas(g) {
  for (const d of g.divisoes_x) assert.equal(d.ancora, "middle");
  for (const d of g.divisoes_y) assert.equal(d.base, "central");
  const ex = eixo(g.divisoes_x, "x", g.grelha, "eixo dos xx");
  const ey = eixo(g.divisoes_y, "y", g.grelha, "eixo dos yy");
  return {ex, ey, vista: {x0: ex.valor(g.area.esq), x1: ex.valor(g.area.dir),
                          y0: ey.valor(g.area.fundo), y1: ey.valor(g.area.topo)}};
}

const f_de = (c) => (x) => c.reduceRight((s, a) => s * x + a, 0);

const pontos_do_caminho = (d) =>
  Array.from(d.matchAll(/([ML])(-?[\d.]+) (-?[\d.]+)/g), (m) => ({novo: m[1] === "M", x: Number(m[2]), y: Number(m[3])}));

// Nos vertices do caminho e a meio de cada segmento, dentro da area: a
// curva esta a menos de 2 pixeis de f, na vertical ou, onde ela e ingreme,
// na horizontal.
function segue(caminho, f, {ex, ey}, area, nome) {
  const pts = pontos_do_caminho(caminho);
  assert.ok(pts.length >= 20, nome + ": so " + pts.length + " pontos");
  let vistos = 0;
  const confere = (px, py) => {
    if (px < area.esq || px > area.dir || py < area.topo || py > area.fundo) return;
    vistos++;
    const x = ex.valor(px);
    const erro = Math.abs(ey.px(f(x)) - py);
    if (erro <= 2) return;
    const h = ex.valor(px + 0.5) - x;
    const inclinacao = Math.abs(ey.px(f(x + h)) - ey.px(f(x - h)));  // pixeis por pixel
    assert.ok(erro / inclinacao <= 2, nome + ": em x=" + x + " a curva esta a " + erro + " px de f(x)");
  };
  for (let i = 0; i < pts.length; i++) {
    confere(pts[i].x, pts[i].y);
    if (i > 0 && !pts[i].novo) confere((pts[i - 1].x + pts[i].x) / 2, (pts[i - 1].y + pts[i].y) / 2);
  }
  assert.ok(vistos >= 10, nome + ": a curva quase nao passa pela area");
}

// Os zeros reais de c achados aqui, de forma independente: mudancas de
// sinal numa grelha linear e noutra logaritmica ate a cota de Cauchy.
function zeros_de(c) {
  let n = c.length - 1;
  while (n > 0 && c[n] === 0) n--;
  if (n === 0) return [];
  const f = f_de(c.slice(0, n + 1));
  const cota = 1 + Math.max(...c.slice(0, n).map((a) => Math.abs(a / c[n])));
  const xs = new Set([0]);
  for (let i = -20000; i <= 20000; i++) xs.add(cota * i / 20000);
  for (let k = -1200; k <= 200 * Math.log10(cota); k++) {
    xs.add(10 ** (k / 200));
    xs.add(-(10 ** (k / 200)));
  }
  const grelha = [...xs].sort((a, b) => a - b);
  const zeros = [];
  for (let i = 0; i + 1 < grelha.length; i++) {
    let a = grelha[i];
    let b = grelha[i + 1];
    if (f(a) === 0) zeros.push(a);
    else if (f(a) < 0 !== f(b) < 0 && f(b) !== 0) {
      for (let k = 0; k < 200 && a < b; k++) {
        const m = a / 2 + b / 2;
        if (m === a || m === b) break;
        if (f(m) < 0 === f(a) < 0) a = m;
        else b = m;
      }
      zeros.push(a);
    }
  }
  return zeros;
}

// As linhas que o programa para Linux escreve para estas respostas.
function linhas_do_linux(respostas) {
  const r = spawnSync(LINUX, [], {input: respostas.map((a) => a + "\n").join("")});
  assert.equal(r.status, 0);
  return Buffer.from(r.stdout).toString("latin1").split("\n");
}

// ---- Os casos ----

// Um polinomio de grau 99 com coeficientes grandes, de sinais trocados, e
// escrito com seis algarismos: o programa le-os tal como estao aqui.
const GRAU99 = Array.from({length: 100}, (_, i) => {
  const v = ((i * 7919) % 199 - 99) * 1.5e45 * (1 + i / 50);
  return Number(v.toPrecision(6));
});
const derivada = (c) => c.slice(1).map((a, i) => (i + 1) * a);

// Cada passo: as respostas, e o que o grafico mostra depois delas: as
// curvas (coeficientes de x^0 para cima, por papel), as formas que a
// legenda da (se conhecidas aqui), os pontos marcados alem das raizes (pelo
// titulo do circulo) e o que o titulo diz.
const CASOS = [
  {nome: "x^2 - 3x + 2: as raizes, f(1.5) e a derivada", passos: [
    {respostas: ["3", "1", "-3", "2"], curvas: {principal: [2, -3, 1]},
     formas: {principal: "1x^2 + -3x^1 + 2."}, marcas: ["(1, 0)", "(2, 0)"]},
    {respostas: ["4"], curvas: {principal: [2, -3, 1]}, marcas: ["(1, 0)", "(2, 0)"]},
    {respostas: ["3", "1.5"], curvas: {principal: [2, -3, 1]}, marcas: ["(1, 0)", "(1.5, -0.25)", "(2, 0)"]},
    {respostas: ["2"], curvas: {principal: [2, -3, 1], resultado: [-3, 2]},
     formas: {principal: "1x^2 + -3x^1 + 2.", resultado: "2x^1 + -3."}, marcas: ["(1, 0)", "(1.5, 0)", "(2, 0)"]},
  ]},
  {nome: "o monomio -0.5x^3", passos: [
    {respostas: ["2", "-0.5", "3"], curvas: {principal: [0, 0, 0, -0.5]},
     formas: {principal: "-0.5*x^3."}, marcas: ["(0, 0)"]},
  ]},
  {nome: "uma constante", passos: [
    {respostas: ["1", "0", "7"], curvas: {principal: [7]}, formas: {principal: "7."}, marcas: []},
  ]},
  {nome: "grau 99 com coeficientes grandes, a derivada e a primitiva recusada", passos: [
    {respostas: ["1", "99", ...GRAU99.map(String)], curvas: {principal: GRAU99}},
    {respostas: ["2"], curvas: {principal: GRAU99, resultado: derivada(GRAU99)}},
    {respostas: ["1", "5"], curvas: {principal: GRAU99, resultado: [0]}, formas: {resultado: "0."},
     titulo: /resultado recusado \(grau maior ou igual a 100\)/},
  ]},
  {nome: "uma soma, e de volta ao menu principal", passos: [
    {respostas: ["1", "2", "1", "0", "-1"], curvas: {principal: [1, 0, -1]}, formas: {principal: "-1x^2 + 1."}},
    {respostas: ["5", "1", "2", "1"], curvas: {principal: [1, 0, -1], operando: [2, 1], resultado: [3, 1, -1]},
     formas: {principal: "-1x^2 + 1.", operando: "1x^1 + 2.", resultado: "-1x^2 + 1x^1 + 3."}},
    {respostas: ["0"], curvas: {}},
  ]},
];

for (const caso of CASOS) {
  test("o grafico: " + caso.nome, async () => {
    const page = await abre();
    const dadas = [];
    for (const passo of caso.passos) {
      await responde(page, passo.respostas);
      dadas.push(...passo.respostas);
      const onde = caso.nome + ", depois de " + dadas.slice(-4).join(" ");
      const g = await le_grafico(page);
      assert.equal(g.papel, "img");
      const papeis = Object.keys(passo.curvas);
      if (papeis.length === 0) {
        // No menu principal: so o convite, sem eixos nem curvas.
        assert.match(g.titulo, /^Gr\u00e1fico vazio/, onde);
        assert.deepEqual([g.curvas.length, g.marcas.length, g.divisoes_x.length, g.legenda.length], [0, 0, 0, 0], onde);
        assert.equal(g.aviso.length, 1, onde);
        continue;
      }
      // A legenda e o titulo: cada forma escrita e uma linha do programa
      // para Linux, byte a byte.
      const linux = linhas_do_linux(dadas);
      assert.deepEqual(g.legenda.map((l) => l.papel), papeis, onde);
      for (const l of g.legenda) {
        assert.ok(linux.includes("\t" + l.forma) || linux.includes("\tO monomio e':" + l.forma),
                  onde + ": a forma " + l.forma + " nao e uma linha do programa");
        if (passo.formas && passo.formas[l.papel]) assert.equal(l.forma, passo.formas[l.papel], onde);
        assert.ok(g.titulo.includes("\u00ab" + l.forma + "\u00bb"), onde + ": o titulo nao tem " + l.forma);
      }
      if (passo.titulo) assert.match(g.titulo, passo.titulo, onde);

      const e = escalas(g);
      assert.deepEqual(g.curvas.map((c) => c.papel), papeis, onde);
      for (const c of g.curvas) segue(c.d, f_de(passo.curvas[c.papel]), e, g.area, onde + ", " + c.papel);

      // Cada ponto marcado no sitio dos numeros do seu titulo, dentro da area.
      for (const m of g.marcas) {
        const [x, y] = m.titulo.slice(1, -1).split(", ").map(Number);
        assert.ok(Math.abs(e.ex.px(x) - m.cx) < 1 && Math.abs(e.ey.px(y) - m.cy) < 1, onde + ": " + m.titulo);
        assert.ok(m.cx >= g.area.esq && m.cx <= g.area.dir && m.cy >= g.area.topo && m.cy <= g.area.fundo,
                  onde + ": " + m.titulo + " fora da vista");
      }
      // Cada zero real de cada curva esta na vista e marcado (a 2 pixeis).
      for (const papel of papeis) {
        for (const z of zeros_de(passo.curvas[papel])) {
          assert.ok(z >= e.vista.x0 && z <= e.vista.x1, onde + ": o zero " + z + " de " + papel + " fora da vista");
          assert.ok(g.marcas.some((m) => Math.abs(m.cx - e.ex.px(z)) < 2 && Math.abs(m.cy - e.ey.px(0)) < 2),
                    onde + ": o zero " + z + " de " + papel + " nao esta marcado");
        }
      }
      if (passo.marcas) {
        assert.deepEqual(g.marcas.map((m) => m.titulo).sort(), [...passo.marcas].sort(), onde);
        for (const m of passo.marcas) assert.ok(g.titulo.includes(m), onde + ": o titulo nao tem " + m);
      }
    }
    await page.close();
  });
}

// ---- Os numeros como o programa os escreve ----

test("os numeros do grafico sao os do printf(\"%.6g\") do programa para Linux", async () => {
  // Os casos dificeis: empates no setimo algarismo (ao par), os que sobem a
  // potencia seguinte, as mudancas de formato, os extremos; depois
  // numeros ao acaso de todas as grandezas, escritos pelo mais curto que o
  // programa le de volta no mesmo double.
  const valores = [0, 0.5, -3, 1e8, 1e-8, 0.1, 1 / 3, 2 / 3, 1234565, 1234575, 12345650, 12.34375, 999999.5,
                   9999995, 999999, 1e6, 123456, 1234567, 0.0001, 0.00001, 0.000123456789, 1e-5 * 0.99999,
                   100000, 1e15, 1e21, 2 ** 53, 2 ** -20, 1.7976931348623157e308, 2.2250738585072014e-308,
                   4.5, 0.125, 1e100, 6.02214076e23, -2.5e-7, 3.0517578125e-05];
  let semente = 20061;
  const acaso = () => (semente = (semente * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let i = 0; i < 400; i++) {
    const v = (acaso() < 0.5 ? -1 : 1) * (1 + acaso()) * 10 ** Math.floor(acaso() * 600 - 300);
    valores.push(i % 2 ? v : Number(v.toPrecision(1 + (i % 9))));
  }
  // Cada valor como coeficiente de um monomio de grau 0, e de volta ao
  // menu principal.
  const respostas = valores.flatMap((v) => ["2", String(v), "0", "0"]);
  const escritos = linhas_do_linux(respostas).filter((l) => l.startsWith("\tO monomio e':"))
                                              .map((l) => l.slice("\tO monomio e':".length, -"*x^0.".length));
  assert.equal(escritos.length, valores.length);
  const page = await abre();
  const nossos = await page.evaluate((vs) => vs.map((v) => Grafico.formata(v)), valores);
  for (let i = 0; i < valores.length; i++) assert.equal(nossos[i], escritos[i], "o valor " + valores[i]);
  await page.close();
});

// ---- A disposicao, mover e ampliar ----

// Colunas do terminal: a largura do ecra do xterm.js pela de um caracter.
const colunas = (page) => page.evaluate(() => {
  const m = document.querySelector(".xterm-char-measure-element");
  return Math.round(document.querySelector(".xterm-screen").getBoundingClientRect().width /
                    (m.getBoundingClientRect().width / m.textContent.length));
});
const caixa = (page, sel) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return {esq: r.left, dir: r.right, topo: r.top, fundo: r.bottom, largura: r.width, altura: r.height};
}, sel);

test("num ecra largo o grafico fica ao lado do terminal, que tem pelo menos 51 colunas", async () => {
  for (const largura of [1100, 1400, 1920]) {
    const page = await abre({width: largura, height: 900});
    const t = await caixa(page, "#terminal");
    const g = await caixa(page, "#grafico");
    assert.ok(g.largura >= 300 && g.esq >= t.dir - 1 && g.dir <= largura + 1, largura + ": " + JSON.stringify({t, g}));
    assert.ok(await colunas(page) >= 51, largura + ": " + await colunas(page) + " colunas");
    await page.close();
  }
});

test("num telemovel o grafico esta escondido ate alterna(), e o terminal nao perde colunas", async () => {
  const page = await abre(TELEMOVEL);
  const antes = await colunas(page);
  assert.equal((await caixa(page, "#grafico")).altura, 0);
  await responde(page, ["3", "1", "-3", "2"]);
  assert.equal(await page.evaluate(() => window.grafico.alterna()), true);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const g = await caixa(page, "#grafico svg");
  assert.ok(g.largura > 300 && g.altura > 200, JSON.stringify(g));
  assert.equal(await colunas(page), antes);
  assert.equal((await le_grafico(page)).curvas.length, 1);
  if (process.env.POLINOMIOS_CAPTURAS)
    await page.screenshot({path: path.join(process.env.POLINOMIOS_CAPTURAS, "grafico-telemovel.png")});
  assert.equal(await page.evaluate(() => window.grafico.alterna()), false);
  assert.equal((await caixa(page, "#grafico")).altura, 0);
  await page.close();
});

test("a roda amplia a volta do cursor, arrastar move, dois dedos ampliam, e o botao volta a vista automatica",
     async () => {
  const page = await abre({...LARGO, hasTouch: true});
  await responde(page, ["3", "1", "-3", "2"]);
  const automatica = await page.evaluate(() => window.grafico.vista());
  const area = (await le_grafico(page)).area;
  const svg = await caixa(page, "#grafico svg");
  const meio = {x: svg.esq + (area.esq + area.dir) / 2, y: svg.topo + (area.topo + area.fundo) / 2};
  const largura = (v) => v.x1 - v.x0;
  // O ponto debaixo do cursor fica onde esta.
  const sob = (v, x) => v.x0 + (x - svg.esq - area.esq) / (area.dir - area.esq) * largura(v);
  await page.mouse.move(meio.x + 50, meio.y);
  await page.mouse.wheel({deltaY: -200});
  const perto = await page.evaluate(() => window.grafico.vista());
  assert.ok(largura(perto) < largura(automatica) * 0.8, JSON.stringify({automatica, perto}));
  const pixel = largura(automatica) / (area.dir - area.esq);
  assert.ok(Math.abs(sob(perto, meio.x + 50) - sob(automatica, meio.x + 50)) < pixel, JSON.stringify({automatica, perto}));
  // Arrastar 100 pixeis para a direita mostra o que estava a esquerda.
  await page.mouse.down();
  await page.mouse.move(meio.x + 150, meio.y, {steps: 5});
  await page.mouse.up();
  const movida = await page.evaluate(() => window.grafico.vista());
  const passo = largura(perto) * 100 / (area.dir - area.esq);
  assert.ok(Math.abs(perto.x0 - movida.x0 - passo) < passo * 0.02, JSON.stringify({perto, movida}));
  // Dois dedos que se afastam aproximam.
  const cdp = await page.createCDPSession();
  const dedos = (d) => [{x: meio.x - d, y: meio.y, id: 1}, {x: meio.x + d, y: meio.y, id: 2}];
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: dedos(40)});
  for (const d of [60, 80, 100, 120]) await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: dedos(d)});
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  const pinca = await page.evaluate(() => window.grafico.vista());
  assert.ok(Math.abs(largura(pinca) / largura(movida) - 1 / 3) < 0.05, JSON.stringify({movida, pinca}));
  // O botao volta a mesma vista automatica, e o foco fica onde se escrevem
  // as respostas (num ecra de toque, a linha da pagina).
  await page.click("#grafico button");
  assert.deepEqual(await page.evaluate(() => window.grafico.vista()), automatica);
  assert.ok(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea") ||
                                      document.activeElement.id === "entrada"));
  if (process.env.POLINOMIOS_CAPTURAS) {
    await responde(page, ["6", "-1", "0", "2"]);
    await page.screenshot({path: path.join(process.env.POLINOMIOS_CAPTURAS, "grafico.png")});
  }
  await page.close();
});
