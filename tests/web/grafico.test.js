// SPDX-License-Identifier: GPL-3.0-or-later
// O grafico da pagina num motor sem ecra (Chromium, Firefox ou WebKit):
// para uma tabela de sessoes, cada curva lida do seu caminho SVG e levada
// de volta a numeros pelas divisoes tem de seguir f(x); as raizes e o ponto
// de f(x) estao onde devem e dentro da vista; o titulo e a legenda dao as
// formas escritas tal como o programa para Linux as escreve; no menu
// principal o grafico fica vazio. Tambem: a disposicao num ecra largo e num
// estreito (pelo botao Grafico ou pela tecla f(x)), com e sem toque, a
// roda, arrastar, dois dedos e o botao da vista automatica. O grafico em
// ficheiro: o SVG de em_svg() tem o mesmo desenho, conferido da mesma
// maneira, a legenda e o polinomio no titulo, num fundo branco; o PNG de
// em_png() e ele ao dobro, com o titulo no pedaco tEXt. Nos extremos do que
// o programa aceita (coeficientes perto do maior double, de ordens muito
// diferentes, grau 99) e em graficos apinhados: nenhum NaN nem infinito no
// desenho nem nos ficheiros, os numeros das divisoes e os rotulos inteiros
// e sem se taparem (medidos pelo motor), cada ponto dito na cor da sua
// curva; no menu principal os botoes da vista e do som inactivos, e ditos.
// O que um motor nao pode correr (o toque no WebKit) diz porque e fica por
// correr.
//
//   POLINOMIOS_MOTOR=firefox POLINOMIOS_PAGINA=.../polinomios.html \
//   POLINOMIOS_LINUX=.../polinomios [POLINOMIOS_CAPTURAS=pasta] \
//   node --test grafico.test.js
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const util = require("node:util");
const path = require("node:path");
const {after, before, describe, test} = require("node:test");

const {SEM_TOQUE, abre_motor} = require("./navegadores.js");
const {colunas, partidas} = require("./tela.js");
const {ate_passar, dorme} = require("./espera.js");
const {abre_pagina, fecha_motor} = require("./paginas.js");
const {do_linux} = require("./linux.js");
const {passa_pausa, espera_leitura, responde_e_espera} = require("./sessao.js");

const MOTOR = process.env.POLINOMIOS_MOTOR || "chromium";
const CAPTURAS = process.env.POLINOMIOS_CAPTURAS;
const LARGO = [1400, 900];
const TELEMOVEL = [390, 844];

let motor;

before(async () => {
  motor = await abre_motor(MOTOR);
});

after(() => fecha_motor(motor));

// ---- A pagina ----

// A pagina com a pausa do arranque ja passada.
async function abre([largura, altura], opcoes) {
  const page = await abre_pagina(motor, largura, altura, opcoes);
  await passa_pausa(page);
  return page;
}

// Cola as respostas (uma por linha) e espera que o programa peca a
// seguinte; o grafico desenha-se depois, numa animacao.
const responde = (page, respostas) =>
  responde_e_espera(page, () => page.cola(respostas.map((r) => r + "\n").join("")), respostas.length);

// O grafico como o DOM o tem; ficheiro: o documento que em_svg() da, lido
// pelo DOMParser da pagina, com o que so ele tem (documento, erro, tamanho,
// fundo) e a legenda que ele escreve.
function le_grafico(page, ficheiro = false) {
  return page.avalia((ficheiro) => {
    let svg = document.querySelector("#grafico svg");
    const num = (e, a) => Number(e.getAttribute(a));
    let documento = null;
    if (ficheiro) {
      const doc = new DOMParser().parseFromString(window.grafico.em_svg(), "image/svg+xml");
      const erro = doc.querySelector("parsererror");
      if (erro) return {documento: {erro: erro.textContent}};
      svg = doc.documentElement;
      const fundo = svg.querySelector(":scope > rect");
      const cores = Array.from(svg.querySelectorAll("rect[data-papel]"),
                               (r) => [r.getAttribute("data-papel"), r.getAttribute("fill")]);
      documento = {erro: null, raiz: svg.namespaceURI + " " + svg.localName, largura: num(svg, "width"),
                   altura: num(svg, "height"), nome: svg.querySelector(":scope > title").textContent,
                   fundo: fundo && [fundo.getAttribute("fill"), num(fundo, "width"), num(fundo, "height")],
                   cores_da_legenda: Object.fromEntries(cores)};
    }
    const textos = (sel) => Array.from(svg.querySelectorAll(sel)).map((t) => ({
      x: num(t, "x"), y: num(t, "y"), texto: t.textContent,
      ancora: t.getAttribute("text-anchor"), base: t.getAttribute("dominant-baseline")}));
    const moldura = svg.querySelector(".moldura");
    return {
      documento,
      papel: svg.getAttribute("role"),
      // o que esta desenhado, em palavras: no ficheiro vai na descricao
      titulo: svg.querySelector(ficheiro ? ":scope > desc" : ":scope > title").textContent,
      vista_svg: svg.getAttribute("viewBox"),
      tamanho: ficheiro ? null : [svg.getBoundingClientRect().width, svg.getBoundingClientRect().height],
      divisoes_x: textos("text.divisao-x"),
      divisoes_y: textos("text.divisao-y"),
      grelha: Array.from(svg.querySelectorAll(".grelha line")).map((l) => [num(l, "x1"), num(l, "y1"), num(l, "x2"), num(l, "y2")]),
      area: moldura && {esq: num(moldura, "x"), topo: num(moldura, "y"),
                        dir: num(moldura, "x") + num(moldura, "width"), fundo: num(moldura, "y") + num(moldura, "height")},
      curvas: Array.from(svg.querySelectorAll("path.curva")).map((p) => ({
        papel: p.getAttribute("data-papel"), d: p.getAttribute("d"), cor: p.getAttribute("stroke")})),
      marcas: Array.from(svg.querySelectorAll("circle")).map((c) => ({
        cx: num(c, "cx"), cy: num(c, "cy"), titulo: c.querySelector("title").textContent})),
      aviso: Array.from(svg.querySelectorAll("text.aviso")).map((t) => t.textContent),
      legenda: ficheiro
        ? Array.from(svg.querySelectorAll("text.legenda")).map((t) => ({papel: t.getAttribute("data-papel"),
                                                                      texto: t.textContent}))
        : Array.from(document.querySelectorAll("#grafico .legenda li")).map((li) => ({
          papel: li.dataset.papel, texto: li.textContent, forma: li.querySelector(".forma").textContent})),
    };
  }, ficheiro);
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


function confere_grafico(g, passo, linux, onde) {
  const papeis = Object.keys(passo.curvas);
  if (papeis.length === 0) {
    // No menu principal: so o convite, sem eixos nem curvas.
    assert.match(g.titulo, /^Gr\u00e1fico vazio/, onde);
    assert.deepEqual([g.curvas.length, g.marcas.length, g.divisoes_x.length, g.legenda.length], [0, 0, 0, 0], onde);
    assert.equal(g.aviso.length, 1, onde);
    return;
  }
  // A legenda e o titulo: cada forma escrita e uma linha do programa para
  // Linux, byte a byte.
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

// ---- O grafico em ficheiro ----

const cor_rgb = (cor) => [1, 3, 5].map((i) => parseInt(cor.slice(i, i + 2), 16));

// O contraste de uma cor #rrggbb com o branco (o da WCAG).
function contraste_com_branco(cor) {
  const [r, g, b] = cor_rgb(cor).map((c) => c / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 1.05 / (0.2126 * r + 0.7152 * g + 0.0722 * b + 0.05);
}

const dentro = (p, area, margem = 0) =>
  p.x >= area.esq + margem && p.x <= area.dir - margem && p.y >= area.topo + margem && p.y <= area.fundo - margem;

// O SVG do ficheiro e o do ecra: o mesmo desenho no mesmo tamanho e a mesma
// legenda, e por si passa o que confere_grafico pede a um grafico, com os
// vertices a menos de um pixel de f; cores que se leem num fundo branco, as
// da legenda; o polinomio do sub-menu no titulo. Sem polinomio: os eixos,
// sem curvas.
function confere_svg(f, ecra, passo, linux, onde) {
  const d = f.documento;
  assert.equal(d.erro, null, onde + ": o SVG nao se le");
  assert.equal(d.raiz, "http://www.w3.org/2000/svg svg", onde);
  const [L, A] = ecra.vista_svg.split(" ").slice(2).map(Number);
  assert.equal(f.vista_svg, "0 0 " + d.largura + " " + d.altura, onde);
  assert.equal(d.largura, L, onde + ": a largura do grafico no ecra");
  assert.deepEqual(d.fundo, ["#fff", d.largura, d.altura], onde + ": o fundo");
  assert.deepEqual(f.legenda, ecra.legenda.map((l) => ({papel: l.papel, texto: l.texto})), onde);
  const e = escalas(f);
  if (ecra.legenda.length === 0) {
    assert.equal(d.nome, "Gr\u00e1fico vazio", onde);
    assert.equal(f.curvas.length + f.marcas.length, 0, onde);
    return;
  }
  assert.equal(d.nome, ecra.legenda[0].forma, onde);
  assert.ok(d.altura > A, onde + ": a legenda por baixo do desenho");
  for (const k of ["divisoes_x", "divisoes_y", "grelha", "area", "marcas"])
    assert.deepEqual(f[k], ecra[k], onde + ": " + k);
  assert.deepEqual(f.curvas.map((c) => [c.papel, c.d]), ecra.curvas.map((c) => [c.papel, c.d]), onde + ": as curvas");
  confere_grafico({...f, legenda: ecra.legenda}, passo, linux, onde + ", no SVG");
  for (const c of f.curvas) {
    const fc = f_de(passo.curvas[c.papel]);
    for (const p of pontos_do_caminho(c.d).filter((q) => dentro(q, f.area))) {
      const y = e.ey.px(fc(e.ex.valor(p.x)));
      assert.ok(Math.abs(y - p.y) < 1, onde + ", " + c.papel + ": o vertice " + [p.x, p.y] + " e nao " + y);
    }
    assert.ok(contraste_com_branco(c.cor) >= 3, onde + ": a cor " + c.cor + " num fundo branco");
    assert.equal(d.cores_da_legenda[c.papel], c.cor, onde + ": a cor na legenda");
  }
  assert.equal(new Set(f.curvas.map((c) => c.cor)).size, f.curvas.length, onde + ": uma cor por curva");
}

// Onde ver o PNG (em pixeis dele, o dobro dos do SVG), e que cor ha la: um
// canto, do fundo, e cinco vertices da curva de cima longe dos pontos
// marcados e dos seus rotulos, na cor dela.
function pontos_a_ver(f) {
  const pontos = [{onde: [1, 1], cor: "#ffffff"}];
  const k = f.curvas[f.curvas.length - 1];
  if (!k) return pontos;
  const longe = (p) => f.marcas.every((m) => Math.hypot(m.cx - p.x, m.cy - p.y) > 90);
  const bons = pontos_do_caminho(k.d).filter((p) => dentro(p, f.area, 4) && longe(p));
  assert.ok(bons.length >= 5, "a curva de cima quase toda junto dos pontos marcados: " + k.d);
  for (let i = 0; i < 5; i++) {
    const p = bons[Math.floor(bons.length * (i + 0.5) / 5)];
    pontos.push({onde: [Math.floor(2 * p.x), Math.floor(2 * p.y)], cor: k.cor});
  }
  return pontos;
}

// O PNG de em_png(): o tipo, o tamanho e as cores nos pontos pedidos, como a
// pagina o descodifica, e os seus bytes.
function le_png(page, pontos) {
  return page.avalia(async (pontos) => {
    const png = await window.grafico.em_png();
    const imagem = await createImageBitmap(png);
    const canvas = document.createElement("canvas");
    canvas.width = imagem.width;
    canvas.height = imagem.height;
    const ctx = canvas.getContext("2d", {willReadFrequently: true});
    ctx.drawImage(imagem, 0, 0);
    let bytes = "";
    for (const b of new Uint8Array(await png.arrayBuffer())) bytes += String.fromCharCode(b);
    return {tipo: png.type, largura: imagem.width, altura: imagem.height, base64: btoa(bytes),
            cores: pontos.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data))};
  }, pontos);
}

// O CRC-32 feito aqui, a parte do da pagina: confere-o, nao o repete.
function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

// Os pedacos de um PNG, {tipo, dados}, cada um com o seu CRC conferido.
function pedacos_png(bytes, onde) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], onde + ": a assinatura do PNG");
  const lista = [];
  for (let i = 8; i < bytes.length;) {
    const n = bytes.readUInt32BE(i);
    const tipo = bytes.toString("latin1", i + 4, i + 8);
    assert.equal(bytes.readUInt32BE(i + 8 + n), crc32(bytes.subarray(i + 4, i + 8 + n)), onde + ": o CRC de " + tipo);
    lista.push({tipo, dados: bytes.subarray(i + 8, i + 8 + n)});
    i += 12 + n;
  }
  return lista;
}

// O PNG e o SVG ao dobro: o tamanho, as cores nos pontos, e o titulo num
// pedaco tEXt valido.
function confere_png(png, f, pontos, onde) {
  const d = f.documento;
  assert.equal(png.tipo, "image/png", onde);
  assert.deepEqual([png.largura, png.altura], [Math.round(2 * d.largura), Math.round(2 * d.altura)],
                   onde + ": o PNG ao dobro do SVG");
  const pedacos = pedacos_png(Buffer.from(png.base64, "base64"), onde);
  assert.equal(pedacos[0].tipo, "IHDR", onde);
  const ihdr = pedacos[0].dados;
  assert.deepEqual([ihdr.readUInt32BE(0), ihdr.readUInt32BE(4)], [png.largura, png.altura], onde);
  const titulos = pedacos.filter((p) => p.tipo === "tEXt").map((p) => p.dados.toString("latin1"))
    .filter((t) => t.startsWith("Title\0"));
  assert.deepEqual(titulos, ["Title\0" + d.nome], onde + ": o titulo do PNG");
  pontos.forEach((p, i) => {
    const c = png.cores[i];
    assert.ok(c[3] === 255 && cor_rgb(p.cor).every((v, j) => Math.abs(v - c[j]) <= 24),
              onde + ": em " + p.onde + " a cor " + c + " e nao " + p.cor);
  });
}

// ---- Os extremos e os apinhados ----

// Cada caso: as respostas, depois das quais o grafico tem estas curvas; e
// o que a legenda diz de valores que nao cabem num double (fora), ou o
// rotulo neutro de um ponto de tres curvas (neutro).
const EXTREMOS = [
  {nome: "1e308x^2 + 1e308x + 1e308", respostas: ["3", "1e308", "1e308", "1e308"], curvas: ["principal"]},
  {nome: "a constante 1.7e308", respostas: ["1", "0", "1.7e308"], curvas: ["principal"]},
  {nome: "1e-200x^2 + x + 1e200", respostas: ["3", "1e-200", "1", "1e200"], curvas: ["principal"]},
  {nome: "grau 99, +-1e300 alternados", respostas: ["1", "99", ...Array.from({length: 100}, (_, i) => (i % 2 ? "-1e300" : "1e300"))],
   curvas: ["principal"], fora: ["principal"], pontos: ["(1, 0)"]},
  {nome: "a soma de 1e308(x^2 + x + 1) e x^2 + x + 1", respostas: ["3", "1e308", "1e308", "1e308", "6", "1", "1", "1"],
   curvas: ["principal", "operando", "resultado"]},
  {nome: "as raizes de x^2 - 1e8x + 1", respostas: ["3", "1", "-1e8", "1", "4"], curvas: ["principal"],
   pontos: ["(1e-08, 0)", "(1e+08, 0)"]},
  {nome: "-0.5x^3 + 1.5x^2 - 2 mais 3x^2 - 4x + 1", respostas: ["1", "3", "-2", "0", "1.5", "-0.5", "5", "2", "1", "-4", "3"],
   curvas: ["principal", "operando", "resultado"],
   pontos: ["(-1, 0)", "(2, 0)", "(0.333333, 0)", "(1, 0)", "(-0.202724, 0)", "(1.23879, 0)", "(7.96394, 0)"]},
  {nome: "3x^4 vezes 2x^3", respostas: ["2", "3", "4", "6", "2", "3"], curvas: ["principal", "operando", "resultado"],
   pontos: ["(0, 0)"], neutro: "(0, 0): polin\u00f3mio, segundo polin\u00f3mio, resultado"},
];

// O que o motor mede do desenho do ecra: as caixas dos numeros das
// divisoes e dos rotulos (getBBox, com a letra que ele tem), as cores das
// linhas dos rotulos, e o estado dos botoes da vista e do som.
function mede_grafico(page) {
  return page.avalia(() => {
    const svg = document.querySelector("#grafico svg");
    const caixa = (e) => {
      const b = e.getBBox();
      return {x0: b.x, x1: b.x + b.width, y0: b.y, y1: b.y + b.height};
    };
    const botoes = Array.from(document.querySelectorAll("#grafico .barra button:not(.fecha)"), (b) => {
      const d = b.getAttribute("aria-describedby");
      return {nome: b.getAttribute("aria-label"), inactivo: b.getAttribute("aria-disabled"),
              porque: d ? d.split(" ").map((id) => document.getElementById(id).textContent).join(" ") : ""};
    });
    return {
      svg: svg.outerHTML,
      largura: svg.viewBox.baseVal.width,
      divisoes_x: Array.from(svg.querySelectorAll("text.divisao-x"), caixa),
      divisoes_y: Array.from(svg.querySelectorAll("text.divisao-y"), caixa),
      rotulos: Array.from(svg.querySelectorAll("text.rotulo-ponto"), (t) => ({
        caixa: caixa(t),
        linhas: Array.from(t.querySelectorAll("tspan"), (l) => ({texto: l.textContent, cor: l.getAttribute("fill")}))})),
      cores_dos_pontos: Object.fromEntries(Array.from(svg.querySelectorAll("circle"),
                                                      (c) => [c.getAttribute("data-papel"), c.getAttribute("stroke")])),
      legenda: Array.from(document.querySelectorAll("#grafico .legenda li"), (li) => li.textContent),
      botoes,
    };
  });
}

const tocam = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const sem_nan = (texto, onde) => assert.doesNotMatch(texto, /NaN|Infinity/, onde + ": NaN ou infinito");

// Um caso desenhado: no ecra e no SVG guardado, finito; as divisoes dentro
// do desenho e sem se tocarem; os rotulos dentro da area, sem se tocarem,
// cada ponto num deles, na cor da sua curva (ou neutro, de mais de uma).
function confere_extremo(caso, g, m, f) {
  const onde = caso.nome;
  sem_nan(m.svg, onde);
  assert.deepEqual(g.curvas.map((c) => c.papel), caso.curvas, onde);
  for (const c of g.curvas) assert.match(c.d, /^M/, onde + ": a curva " + c.papel);
  for (const d of [...m.divisoes_x, ...m.divisoes_y])
    assert.ok(d.x0 >= -0.5 && d.x1 <= m.largura + 0.5, onde + ": um numero das divisoes cortado " + JSON.stringify(d));
  m.divisoes_x.forEach((d, i) => assert.ok(i === 0 || d.x0 >= m.divisoes_x[i - 1].x1, onde + ": divisoes sobrepostas"));
  const area = {x0: g.area.esq, x1: g.area.dir, y0: g.area.topo, y1: g.area.fundo};
  m.rotulos.forEach((r, i) => {
    const c = r.caixa;
    assert.ok(c.x0 >= area.x0 - 0.5 && c.x1 <= area.x1 + 0.5 && c.y0 >= area.y0 - 0.5 && c.y1 <= area.y1 + 0.5,
              onde + ": o rotulo " + JSON.stringify(r) + " fora da area " + JSON.stringify(area));
    for (const o of m.rotulos.slice(i + 1)) assert.ok(!tocam(c, o.caixa), onde + ": rotulos sobrepostos " + JSON.stringify([r, o]));
  });
  const textos = m.rotulos.map((r) => r.linhas.map((l) => l.texto).join(" "));
  for (const p of g.marcas) assert.ok(textos.some((t) => t.includes(p.titulo)), onde + ": " + p.titulo + " sem rotulo");
  assert.deepEqual(g.marcas.map((p) => p.titulo).filter((t, i, a) => a.indexOf(t) === i).sort(), [...caso.pontos || []].sort(), onde);
  const cores = Object.values(m.cores_dos_pontos);
  for (const r of m.rotulos) {
    for (const l of r.linhas) {
      if (l.cor === null) assert.ok(caso.neutro && l.texto === caso.neutro, onde + ": " + l.texto + " neutro");
      else assert.ok(cores.includes(l.cor), onde + ": " + l.texto + " na cor " + l.cor);
    }
  }
  for (const l of m.legenda)
    assert.equal(/em parte n\u00e3o desenhado/.test(l), (caso.fora || []).some((p) => l.startsWith(NOMES_NA_LEGENDA[p])),
                 onde + ": " + l.slice(0, 80));
  // O ficheiro: o mesmo desenho, finito; o PNG, ao dobro, com a curva de
  // cima onde ela passa.
  assert.equal(f.documento.erro, null, onde + ": o SVG nao se le");
  for (const k of ["divisoes_x", "divisoes_y", "marcas", "area"]) assert.deepEqual(f[k], g[k], onde + ": " + k);
  assert.deepEqual(f.curvas.map((c) => c.d), g.curvas.map((c) => c.d), onde + ": as curvas");
}

const NOMES_NA_LEGENDA = {principal: "polin\u00f3mio", operando: "segundo polin\u00f3mio", resultado: "resultado"};

// Um vertice da curva de cima dentro da area, longe dos pontos e dos
// rotulos, e a cor dela: onde o PNG tem de a ter.
function ponto_da_curva(f, rotulos) {
  const k = f.curvas[f.curvas.length - 1];
  const livre = (p) => f.marcas.every((m) => Math.hypot(m.cx - p.x, m.cy - p.y) > 12) &&
    rotulos.every((r) => !tocam(r.caixa, {x0: p.x - 4, x1: p.x + 4, y0: p.y - 4, y1: p.y + 4}));
  const bons = pontos_do_caminho(k.d).filter((p) => dentro(p, f.area, 4) && livre(p));
  assert.ok(bons.length > 0, "a curva de cima sem um vertice livre: " + k.d.slice(0, 200));
  const p = bons[Math.floor(bons.length / 2)];
  return {onde: [Math.floor(2 * p.x), Math.floor(2 * p.y)], cor: k.cor};
}

// ---- A disposicao, mover e ampliar ----

const caixa = (page, sel) => page.avalia((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return {esq: r.left, dir: r.right, topo: r.top, fundo: r.bottom, largura: r.width, altura: r.height};
}, sel);
const vista = (page) => page.avalia(() => window.grafico.vista());
const largura = (v) => v.x1 - v.x0;
const foco = (page) => page.avalia(() => document.activeElement && document.activeElement.id);

// As capturas do Chromium sao as da documentacao; as dos outros motores
// levam o nome do motor.
function captura(page, nome) {
  if (!CAPTURAS) return;
  return page.captura(path.join(CAPTURAS, nome + (MOTOR === "chromium" ? "" : "-" + MOTOR) + ".png"));
}

// Com x^2 - 3x + 2 desenhado: a vista automatica e o meio da area do
// grafico, em pixeis da janela (inteiros, como o WebDriver os manda).
async function com_parabola(page) {
  await responde(page, ["3", "1", "-3", "2"]);
  const g = await ate_passar(async () => {
    const g = await le_grafico(page);
    assert.deepEqual(g.curvas.map((c) => c.papel), ["principal"]);
    return g;
  });
  const svg = await caixa(page, "#grafico svg");
  const area = g.area;
  return {
    automatica: await vista(page),
    area,
    svg,
    meio: {x: Math.round(svg.esq + (area.esq + area.dir) / 2), y: Math.round(svg.topo + (area.topo + area.fundo) / 2)},
  };
}

// O botao da vista automatica volta a mesma vista, e o foco fica onde se
// escrevem as respostas.
async function volta_a_automatica(page, automatica, carrega) {
  // Depois de dois dedos, o Chromium emulado as vezes perde o toque
  // seguinte: toca-se de novo (voltar a vista automatica duas vezes e o
  // mesmo) ate ela voltar.
  await ate_passar(async () => {
    await carrega('#grafico button[aria-label="Voltar \u00e0 vista autom\u00e1tica"]');
    for (let i = 0; i < 20 && !util.isDeepStrictEqual(await vista(page), automatica); i++) await dorme(100);
    assert.deepEqual(await vista(page), automatica);
  });
  assert.equal(await foco(page), "resposta");
}

// Os passos de um caso, numa pagina larga: depois das respostas de cada
// um, confere(page, passo, linux, onde) com o transcrito do programa para
// Linux ate ali.
async function percorre(caso, confere) {
  const page = await abre(LARGO);
  const dadas = [];
  for (const passo of caso.passos) {
    await responde(page, passo.respostas);
    dadas.push(...passo.respostas);
    const onde = caso.nome + ", depois de " + dadas.slice(-4).join(" ");
    await confere(page, passo, do_linux(dadas).split("\n"), onde);
  }
  await page.fecha();
}

describe("no " + MOTOR, () => {
  for (const caso of CASOS) {
    test("o grafico: " + caso.nome, () => percorre(caso, async (page, passo, linux, onde) => {
      // O desenho vem numa animacao depois de o programa ler: espera-se
      // que o grafico mostre tudo o que este passo espera.
      await ate_passar(async () => {
        const g = await le_grafico(page);
        assert.equal(g.papel, "img");
        confere_grafico(g, passo, linux, onde);
      });
    }));
  }

  // A parabola com as raizes, f(1.5) e a derivada; a soma, com o segundo
  // polinomio a tracejado, e o menu principal (os eixos vazios).
  for (const caso of [CASOS[0], CASOS[4]]) {
    test("o grafico em SVG e em PNG: " + caso.nome, () => percorre(caso, async (page, passo, linux, onde) => {
      // Com o desenho do ecra ja no tamanho do seu SVG: ate la (a legenda
      // cresce, o SVG encolhe) o ficheiro e o ecra podem ser de tamanhos
      // diferentes.
      const png = await ate_passar(async () => {
        const ecra = await le_grafico(page);
        const [L, A] = ecra.vista_svg.split(" ").slice(2).map(Number);
        assert.ok(Math.abs(L - ecra.tamanho[0]) < 0.01 && Math.abs(A - ecra.tamanho[1]) < 0.01, onde + ": a desenhar");
        confere_grafico(ecra, passo, linux, onde);
        const svg = await le_grafico(page, true);
        confere_svg(svg, ecra, passo, linux, onde);
        const pontos = pontos_a_ver(svg);
        const lido = await le_png(page, pontos.map((p) => p.onde));
        confere_png(lido, svg, pontos, onde);
        return lido;
      });
      if (CAPTURAS && caso === CASOS[0] && passo.marcas && passo.marcas.includes("(1.5, -0.25)")) {
        fs.writeFileSync(path.join(CAPTURAS, "grafico-guardado" + (MOTOR === "chromium" ? "" : "-" + MOTOR) + ".png"),
                         Buffer.from(png.base64, "base64"));
      }
    }));
  }

  test("nos extremos e apinhado: o desenho, o SVG e o PNG; no menu principal os botoes inactivos", async () => {
    const page = await abre(LARGO);
    const inactivos = async (esperado) => {
      const {botoes} = await mede_grafico(page);
      assert.deepEqual(botoes.map((b) => b.nome), ["Voltar \u00e0 vista autom\u00e1tica", "+ Aproximar", "\u2212 Afastar", "Som"]);
      for (const b of botoes) {
        assert.equal(b.inactivo, String(esperado), b.nome);
        assert.equal(b.porque, esperado ? "Indispon\u00edvel: n\u00e3o h\u00e1 curva desenhada." : "", b.nome);
      }
    };
    await ate_passar(() => inactivos(true));
    // Carregar num inactivo nao faz nada: o som continua desligado.
    await page.clica("#grafico button.som");
    assert.equal(await page.avalia(() => document.querySelector("#grafico button.som").getAttribute("aria-pressed")),
                 "false");
    for (const caso of EXTREMOS) {
      await responde(page, caso.respostas);
      const [g, m] = await ate_passar(async () => {
        const g = await le_grafico(page);
        assert.deepEqual(g.curvas.map((c) => c.papel), caso.curvas, caso.nome);
        const m = await mede_grafico(page);
        // O desenho ja no tamanho do seu SVG (ate la o ficheiro pode ser de
        // outro tamanho).
        const [L, A] = g.vista_svg.split(" ").slice(2).map(Number);
        assert.ok(Math.abs(L - g.tamanho[0]) < 0.01 && Math.abs(A - g.tamanho[1]) < 0.01, caso.nome + ": a desenhar");
        return [g, m];
      });
      await inactivos(false);
      const f = await le_grafico(page, true);
      sem_nan(await page.avalia(() => window.grafico.em_svg()), caso.nome + ", no SVG");
      confere_extremo(caso, g, m, f);
      const ponto = ponto_da_curva(f, m.rotulos);
      const png = await le_png(page, [[1, 1], ponto.onde]);
      confere_png(png, f, [{onde: [1, 1], cor: "#ffffff"}, ponto], caso.nome + ", no PNG");
      if (CAPTURAS && caso.pontos && caso.pontos.length > 2) await captura(page, "grafico-apinhado");
      await responde(page, ["0"]);
      await ate_passar(() => inactivos(true));
    }
    await page.fecha();
  });

  test("num ecra largo o grafico fica ao lado do ecra, que tem pelo menos 51 colunas, sem o botao Grafico",
       async () => {
    for (const largura_ of [1100, 1400, 1920]) {
      const page = await abre([largura_, 900]);
      assert.equal(await page.avalia(() => innerWidth), largura_);
      await ate_passar(async () => {
        const t = await caixa(page, "#ecra");
        const g = await caixa(page, "#grafico");
        assert.ok(g.largura >= 300 && g.esq >= t.dir - 1 && g.dir <= largura_ + 1,
                  largura_ + ": " + JSON.stringify({t, g}));
        assert.ok(await colunas(page) >= 51, largura_ + ": " + await colunas(page) + " colunas");
        assert.deepEqual(await partidas(page), [], largura_ + ": as linhas dos menus numa linha cada");
        // O grafico ja se ve: o botao que o mostra nao esta la.
        assert.equal((await caixa(page, "#mostra-grafico")).largura, 0, largura_ + ": o botao Grafico");
      });
      await page.fecha();
    }
  });

  // O campo da resposta dentro da parte do ecra que se ve.
  const pergunta_a_vista = (page) => page.avalia(() => {
    const e = document.getElementById("ecra").getBoundingClientRect();
    const c = document.getElementById("resposta").getBoundingClientRect();
    return c.height > 0 && c.top >= e.top - 0.5 && c.bottom <= e.bottom + 0.5;
  });

  // Num ecra estreito o grafico mostra-se pelo botao Grafico (sem toque, o
  // ecra tem a altura toda) ou pela tecla f(x) das teclas da pagina (com
  // toque, por baixo do ecra); o botao Fechar do grafico tambem o fecha, e
  // o controlo que o abriu diz que esta fechado. O foco fica no campo.
  const ESTREITOS = [
    {nome: "num ecra estreito, sem toque, o botao Grafico", toque: false, controlo: "#mostra-grafico",
     estado: "aria-expanded"},
    {nome: "num telemovel, com toque, a tecla f(x)", toque: true, controlo: '#teclas button[data-tecla="grafico"]',
     estado: "aria-pressed"},
  ];
  for (const c of ESTREITOS) {
    test(c.nome + " mostra e esconde o grafico, e o ecra nao perde colunas",
         {skip: (c.toque && SEM_TOQUE[MOTOR]) || false}, async () => {
      // Sem toque, o mais estreito que o motor deixa (a janela do WebKit
      // tem um minimo).
      const page = await abre(c.toque ? TELEMOVEL : [Math.max(TELEMOVEL[0], motor.largura_minima), TELEMOVEL[1]],
                              {toque: c.toque});
      assert.equal(await page.avalia(() => !document.getElementById("teclas").hidden), c.toque);
      // So um dos dois controlos se ve.
      const outro = c.toque ? "#mostra-grafico" : '#teclas button[data-tecla="grafico"]';
      assert.equal((await caixa(page, outro)).largura, 0, "o outro controlo escondido");
      const carrega = (sel) => (c.toque ? page.toca(sel) : page.clica(sel));
      const estado = () => page.avalia((s, a) => document.querySelector(s).getAttribute(a), c.controlo, c.estado);
      const antes = await colunas(page);
      assert.ok(antes >= 51, antes + " colunas");
      assert.equal((await caixa(page, "#grafico")).altura, 0);
      await responde(page, ["3", "1", "-3", "2"]);
      // Escondido, o grafico em ficheiro tem um tamanho seu, com a curva.
      const escondido = await le_grafico(page, true);
      assert.deepEqual([escondido.documento.largura, escondido.curvas.length], [600, 1]);
      const aberto = async () => {
        const g = await caixa(page, "#grafico svg");
        assert.ok(g.largura > 300 && g.altura > 200, JSON.stringify(g));
        // O grafico tira linhas ao ecra, nao colunas (nem com a barra de
        // deslocamento que o ecra mais baixo passa a ter).
        assert.equal(await colunas(page), antes, "as colunas com o grafico aberto");
        assert.equal((await le_grafico(page)).curvas.length, 1);
        assert.equal(await estado(), "true");
        assert.ok(await pergunta_a_vista(page), "a pergunta a vista por baixo do grafico");
        assert.equal(await foco(page), "resposta");
      };
      const fechado = async () => {
        assert.equal((await caixa(page, "#grafico")).altura, 0);
        assert.equal(await estado(), "false");
        assert.ok(await pergunta_a_vista(page), "a pergunta a vista");
        assert.equal(await foco(page), "resposta");
      };
      await carrega(c.controlo);
      await ate_passar(aberto);
      if (c.toque) await captura(page, "grafico-telemovel");
      await carrega(c.controlo);
      await ate_passar(fechado);
      // Aberto pelo controlo, fechado pelo botao do proprio grafico.
      await carrega(c.controlo);
      await ate_passar(aberto);
      await carrega('#grafico button.fecha');
      await ate_passar(fechado);
      // O campo continua a receber a resposta.
      await responde(page, ["4"]);
      await page.fecha();
    });
  }

  test("a roda amplia a volta do cursor, arrastar move, e o botao volta a vista automatica", async () => {
    const page = await abre(LARGO);
    const {automatica, area, svg, meio} = await com_parabola(page);
    // O ponto debaixo do cursor fica onde esta.
    const sob = (v, x) => v.x0 + (x - svg.esq - area.esq) / (area.dir - area.esq) * largura(v);
    await page.roda(meio.x + 50, meio.y, -200);
    const perto = await ate_passar(async () => {
      const v = await vista(page);
      assert.ok(largura(v) < largura(automatica) * 0.8, JSON.stringify({automatica, v}));
      return v;
    });
    const pixel = largura(automatica) / (area.dir - area.esq);
    assert.ok(Math.abs(sob(perto, meio.x + 50) - sob(automatica, meio.x + 50)) < pixel,
              JSON.stringify({automatica, perto}));
    // Arrastar 100 pixeis para a direita mostra o que estava a esquerda.
    await page.arrasta({x: meio.x + 50, y: meio.y}, {x: meio.x + 150, y: meio.y}, 5);
    const passo = largura(perto) * 100 / (area.dir - area.esq);
    await ate_passar(async () => {
      const movida = await vista(page);
      assert.ok(Math.abs(perto.x0 - movida.x0 - passo) < passo * 0.02, JSON.stringify({perto, movida}));
    });
    await volta_a_automatica(page, automatica, page.clica);
    await page.fecha();
  });

  test("dois dedos que se afastam aproximam, e um toque no botao volta a vista automatica",
       {skip: SEM_TOQUE[MOTOR] || false}, async () => {
    const page = await abre(LARGO, {toque: true});
    const {automatica, meio} = await com_parabola(page);
    await page.pinca(meio, 40, 120, 4);
    await ate_passar(async () => {
      const pinca = await vista(page);
      assert.ok(Math.abs(largura(pinca) / largura(automatica) - 1 / 3) < 0.05, JSON.stringify({automatica, pinca}));
    });
    await volta_a_automatica(page, automatica, page.toca);
    if (CAPTURAS) {
      await responde(page, ["6", "-1", "0", "2"]);
      await ate_passar(async () => assert.equal((await le_grafico(page)).curvas.length, 3));
      await captura(page, "grafico");
    }
    await page.fecha();
  });
});
