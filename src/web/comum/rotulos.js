// SPDX-License-Identifier: GPL-3.0-or-later
// Os rotulos dos pontos marcados, em pixeis, sem se taparem: a colocacao
// gulosa da cartografia, com posicoes candidatas. Cada rotulo vai para a
// mais barata das posicoes a volta do seu ponto (as mais perto primeiro; as
// que tapam uma curva custam como duas voltas mais longe) que fica dentro
// da area e nao toca noutro rotulo nem noutro ponto; longe do ponto leva
// uma linha ate ele. Pontos com o mesmo texto tem um rotulo so, que diz as
// curvas se for de mais de uma. Um rotulo que nao cabe em lado nenhum
// junta-se ao do grupo mais perto, e o rotulo junto diz os dois pontos:
// nenhum fica sem nome.

import {NOMES} from "./cena.js";
import {parte_em_linhas} from "./linhas.js";

// A largura de um caracter e a altura de uma linha dos rotulos (11px,
// monoespacada); o raio de um ponto marcado com folga.
export const CARACTER = 6.7;
const LINHA = 13;
const RAIO = 6;
// Os sitios a volta do ponto, pela ordem de preferencia: os cantos, em
// cima e em baixo (numa fila de pontos juntos, com a guia a direito), os
// lados.
const LADOS = [[1, -1], [-1, -1], [1, 1], [-1, 1], [0, -1], [0, 1], [1, 0], [-1, 0]];

const circulo = (m) => ({x0: m.cx - RAIO, x1: m.cx + RAIO, y0: m.cy - RAIO, y1: m.cy + RAIO});
const toca = (a, b, folga = 0) =>
  a.x0 < b.x1 + folga && b.x0 < a.x1 + folga && a.y0 < b.y1 + folga && b.y0 < a.y1 + folga;
// De que lado da recta do segmento s fica (x, y): 1, -1 ou 0.
const lado = (s, x, y) => Math.sign((s[2] - s[0]) * (y - s[1]) - (s[3] - s[1]) * (x - s[0]));

// Se o segmento [x1, y1, x2, y2] passa pela caixa: as caixas tocam-se e os
// cantos nao ficam todos do mesmo lado da recta.
function corta(s, c) {
  if (Math.max(s[0], s[2]) < c.x0 || Math.min(s[0], s[2]) > c.x1 || Math.max(s[1], s[3]) < c.y0 ||
      Math.min(s[1], s[3]) > c.y1) return false;
  const a = lado(s, c.x0, c.y0);
  return a !== lado(s, c.x1, c.y0) || a !== lado(s, c.x0, c.y1) || a !== lado(s, c.x1, c.y1) || a === 0;
}

// Se dois segmentos se cruzam.
const cruzam = (s, t) => lado(s, t[0], t[1]) * lado(s, t[2], t[3]) < 0 && lado(t, s[0], s[1]) * lado(t, s[2], s[3]) < 0;

// As guias de uma caixa: de cada ponto longe dela ao sitio mais perto nela.
function guias_de(c, pontos) {
  const guias = [];
  for (const {cx, cy} of pontos) {
    const x = Math.max(c.x0, Math.min(cx, c.x1));
    const y = Math.max(c.y0, Math.min(cy, c.y1));
    if (Math.hypot(x - cx, y - cy) > RAIO + 8 && !guias.some((s) => s[0] === cx && s[1] === cy)) guias.push([cx, cy, x, y]);
  }
  return guias;
}

// Os grupos de marcas {x, cx, cy, texto, papel}: um por texto, com uma
// linha {texto, papel} (papel null: de mais de uma curva, neutra); e os de
// pontos a menos de 8 pixeis um do outro num so, que nao se saberia qual
// rotulo era de qual.
function agrupa(marcas) {
  const por_texto = new Map();
  for (const m of marcas) {
    const g = por_texto.get(m.texto) || {pontos: [], papeis: []};
    por_texto.set(m.texto, g);
    g.pontos.push(m);
    if (!g.papeis.includes(m.papel)) g.papeis.push(m.papel);
  }
  const grupos = [...por_texto].map(([texto, {pontos, papeis}]) => ({pontos, itens: [papeis.length > 1
    ? {x: pontos[0].x, papel: null, texto: texto + ": " + papeis.map((p) => NOMES[p]).join(", ")}
    : {x: pontos[0].x, papel: papeis[0], texto}]}));
  const perto = (a, b) => a.pontos.some((p) => b.pontos.some((q) => Math.hypot(p.cx - q.cx, p.cy - q.cy) < 8));
  for (let i = 0; i < grupos.length; i++) {
    const j = grupos.findIndex((o, k) => k > i && perto(grupos[i], o));
    if (j > 0) {
      grupos[i] = junta(grupos[i], grupos.splice(j, 1)[0]);
      i = -1;
    }
  }
  return grupos;
}

// Os dois grupos num, os itens pela ordem de x.
const junta = (a, b) => ({pontos: [...a.pontos, ...b.pontos], itens: [...a.itens, ...b.itens].sort((p, q) => p.x - q.x)});

// A caixa dos pontos de um grupo, com o raio deles.
const caixa_dos_pontos = (g) => g.pontos.map(circulo).reduce((a, b) => ({
  x0: Math.min(a.x0, b.x0), x1: Math.max(a.x1, b.x1), y0: Math.min(a.y0, b.y0), y1: Math.max(a.y1, b.y1)}));

// As linhas do rotulo de um grupo, partidas a largura da area: um item por
// linha ou, densas, os itens seguidos, separados por "; " (tambem se nao
// couberem na altura); no limite cortadas (numa area de poucos pixeis).
function linhas_de(g, area, densas) {
  const n = Math.max(1, Math.floor((area.x1 - area.x0 - 6) / CARACTER));
  const cabem = Math.max(1, Math.floor((area.y1 - area.y0 - 5) / LINHA));
  const partes = (itens) => itens.flatMap((i) => parte_em_linhas(i.texto, n).map((t) => ({texto: t.trimEnd(), papel: i.papel})));
  let linhas = partes(g.itens);
  if (densas || linhas.length > cabem) {
    const {papel} = g.itens[0];
    linhas = partes([{texto: g.itens.map((i) => i.texto).join("; "), papel: g.itens.every((i) => i.papel === papel) ? papel : null}]);
  }
  return linhas.length > cabem ? [...linhas.slice(0, cabem - 1), {texto: "\u2026", papel: null}] : linhas;
}

// Dispoe os rotulos das marcas {cx, cy, texto, papel} dentro da area
// {x0, x1, y0, y1}, longe dos tracos das curvas ([x1, y1, x2, y2]) se houver
// lugar. Cada rotulo: a caixa, as linhas {texto, papel} e as guias
// [x1, y1, x2, y2] de cada ponto afastado ate ela (e o grupo e o custo).
export function dispoe(marcas, area, tracos) {
  const por_x = (a, b) => a.pontos[0].cx - b.pontos[0].cx || a.pontos[0].cy - b.pontos[0].cy;
  const fila = agrupa(marcas).sort(por_x);
  const postos = [];
  const circulos = marcas.map(circulo);
  // A melhor posicao do grupo g, ou null; livre: tambem por cima de pontos
  // (o ultimo grupo, que nao tem a quem se juntar).
  const coloca = (g, livre) => {
    const p = caixa_dos_pontos(g);
    const outras = marcas.filter((m) => !g.pontos.includes(m));
    let melhor = null;
    for (const densas of g.itens.length > 1 ? [false, true] : [false]) {
      const linhas = linhas_de(g, area, densas);
      const w = CARACTER * Math.max(...linhas.map((l) => l.texto.length)) + 4;
      const h = LINHA * linhas.length + 3;
      for (let volta = 0; volta < 4; volta++) {
        const d = 1 + 12 * volta;
        LADOS.forEach(([ux, uy], i) => {
          let x0 = ux > 0 ? p.x1 + d : ux < 0 ? p.x0 - d - w : (p.x0 + p.x1 - w) / 2;
          let y0 = uy > 0 ? p.y1 + d : uy < 0 ? p.y0 - d - h : (p.y0 + p.y1 - h) / 2;
          x0 = Math.max(area.x0 + 1, Math.min(x0, area.x1 - 1 - w));
          y0 = Math.max(area.y0 + 1, Math.min(y0, area.y1 - 1 - h));
          const c = {x0, y0, x1: x0 + w, y1: y0 + h};
          if (c.x0 < area.x0 || c.x1 > area.x1 || c.y0 < area.y0 || c.y1 > area.y1) return;
          const tapa = circulos.some((m) => toca(c, m));
          if (!livre && (tapa || postos.some((o) => toca(o.caixa, c, 2)))) return;
          let custo = 10 * volta + i + (densas ? 5 : 0) + (tapa ? 1000 : 0);
          if (melhor && custo >= melhor.custo) return;
          // Sem guias, mais perto dos seus pontos que de outro: senao nao se
          // sabia de quem era. As guias nao cruzam as dos outros nem passam
          // pelos rotulos deles.
          const guias = guias_de(c, g.pontos);
          const longe = (m) => Math.hypot(Math.max(c.x0 - m.cx, 0, m.cx - c.x1), Math.max(c.y0 - m.cy, 0, m.cy - c.y1));
          const seu = Math.min(...g.pontos.map(longe));
          if (!livre && !guias.length && outras.some((m) => longe(m) < seu + 4)) return;
          if (guias.some((s) => outras.some((m) => corta(s, circulo(m))))) custo += 40;
          for (const o of postos)
            if (guias.some((s) => corta(s, o.caixa) || o.guias.some((t) => cruzam(s, t))) || o.guias.some((t) => corta(t, c)))
              custo += 40;
          if (tracos.some((s) => corta(s, c))) custo += 25;
          if (!melhor || custo < melhor.custo) melhor = {custo, caixa: c, linhas, guias, g};
        });
      }
    }
    return melhor;
  };
  while (fila.length > 0) {
    const g = fila.shift();
    const posto = coloca(g, false) || (fila.length + postos.length === 0 ? coloca(g, true) : null);
    if (posto) {
      postos.push(posto);
      continue;
    }
    // Sem lugar: junta-se ao grupo mais perto, posto ou por por (sozinho
    // numa area mais estreita que um caracter, nao ha onde o escrever).
    const dist = (o) => Math.min(...o.pontos.map((q) => Math.hypot(q.cx - g.pontos[0].cx, q.cy - g.pontos[0].cy)));
    const outros = [...postos.map((o) => o.g), ...fila];
    if (outros.length === 0) break;
    const o = outros.reduce((a, b) => (dist(b) < dist(a) ? b : a));
    const i = postos.findIndex((q) => q.g === o);
    if (i < 0) fila.splice(fila.indexOf(o), 1);
    else postos.splice(i, 1);
    fila.unshift(junta(g, o));
  }
  return postos;
}
