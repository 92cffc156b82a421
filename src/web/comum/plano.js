// SPDX-License-Identifier: GPL-3.0-or-later
// O desenho do grafico em numeros, sem o DOM: a area das curvas, as
// divisoes com os seus textos, os eixos, os caminhos, os pontos marcados e
// os seus rotulos, para a vista v num desenho de L por A pixeis. O ecra, o
// papel e os ficheiros desenham isto (navegador/desenho_grafico.js). Para
// uma vista finita nada aqui e NaN nem infinito.

import {arredonda, caminho} from "./amostragem.js";
import {divisoes, meia} from "./eixos.js";
import {formata, ponto_escrito} from "./numeros.js";
import {CARACTER, dispoe} from "./rotulos.js";

const divisoes_de = (a, b, quantas) => divisoes(a, b, quantas).map((v) => ({v, texto: formata(v)}));
const mais_largo = (ticks) => CARACTER * Math.max(3, ...ticks.map((t) => t.texto.length));

// curvas: {papel, f}; lista: os pontos marcados {x, y, papel, raiz}.
export function plano({curvas, lista, v, L, A}) {
  const ticks_y = divisoes_de(v.y0, v.y1, Math.max(3, Math.round(A / 60)));
  const esq = 10 + mais_largo(ticks_y);
  // As divisoes de x tao juntas quanto os seus numeros deixam, e a area
  // longe dos bordos o que baste para o numero de uma divisao na ponta caber.
  let quantas = Math.max(3, Math.round((L - esq) / 90)) + 1;
  let ticks_x;
  let area;
  let px;
  let largo;
  do {
    ticks_x = divisoes_de(v.x0, v.x1, --quantas);
    largo = mais_largo(ticks_x);
    const a = {esq: Math.max(esq, largo / 2 + 2), dir: L - Math.max(12, largo / 2 + 2), topo: 10, fundo: A - 24};
    area = a;
    px = (x) => a.esq + meia(v.x0, x) / meia(v.x0, v.x1) * (a.dir - a.esq);
  } while (quantas > 2 && ticks_x.length > 1 && px(ticks_x[1].v) - px(ticks_x[0].v) < largo + 8);
  const py = (y) => area.fundo - meia(v.y0, y) / meia(v.y0, v.y1) * (area.fundo - area.topo);
  // Onde nem assim cabem (num desenho muito estreito), fica so a linha.
  let ate = -Infinity;
  for (const t of ticks_x) {
    t.p = arredonda(px(t.v));
    const w = CARACTER * t.texto.length / 2;
    if (t.p - w < ate + 2) t.texto = "";
    else ate = t.p + w;
  }
  for (const t of ticks_y) t.p = arredonda(py(t.v));

  const tracos = [];
  const linhas = curvas.map((k) => {
    const pontos = [];
    const d = caminho(k.f, px, py, v.x0, v.x1, area.topo, area.fundo, pontos);
    for (let i = 1; i < pontos.length; i++) if (pontos[i - 1] && pontos[i]) tracos.push([...pontos[i - 1], ...pontos[i]]);
    return {papel: k.papel, d, fora: !!pontos.fora};
  });
  const marcas = lista.filter((m) => m.x >= v.x0 && m.x <= v.x1 && m.y >= v.y0 && m.y <= v.y1)
    .map((m) => ({...m, cx: arredonda(px(m.x)), cy: arredonda(py(m.y)), texto: ponto_escrito(m.x, m.y)}));
  return {
    area, px, py, ticks_x, ticks_y, curvas: linhas, marcas,
    eixo_x: v.y0 <= 0 && v.y1 >= 0 ? arredonda(py(0)) : null,
    eixo_y: v.x0 <= 0 && v.x1 >= 0 ? arredonda(px(0)) : null,
    rotulos: dispoe(marcas, {x0: area.esq, x1: area.dir, y0: area.topo, y1: area.fundo}, tracos),
  };
}
