// SPDX-License-Identifier: GPL-3.0-or-later
// O desenho do grafico em SVG: a grelha com as divisoes, os eixos, as
// curvas e os pontos marcados com os seus rotulos. Tudo feito de novo a cada
// desenho, a partir da cena (comum/cena.js) e da vista.

import {caminho, arredonda} from "../comum/amostragem.js";
import {divisoes} from "../comum/eixos.js";
import {formata, ponto_escrito} from "../comum/numeros.js";

const SVG = "http://www.w3.org/2000/svg";

// As cores de cada papel no ecra escuro; o operando a tracejado.
export const CORES = {principal: "#4ea8ff", operando: "#7bd389", resultado: "#ffa630"};
// As mesmas num fundo branco (o papel, os ficheiros), com contraste para ele.
export const CORES_CLARAS = {principal: "#0057b8", operando: "#1b7a33", resultado: "#b34700"};

// A largura de um caracter das divisoes e dos rotulos (11px monoespacada).
export const CARACTER = 6.7;

export function elemento(nome, atributos, pai) {
  const e = document.createElementNS(SVG, nome);
  for (const a in atributos) e.setAttribute(a, atributos[a]);
  if (pai) pai.appendChild(e);
  return e;
}

function grelha_e_eixos(svg, v, area, px, py, ticks_y, rotulos_y) {
  const corte = elemento("clipPath", {id: "grafico-area"}, elemento("defs", {}, svg));
  elemento("rect", {x: area.esq, y: area.topo, width: area.dir - area.esq, height: area.fundo - area.topo}, corte);
  const grelha = elemento("g", {class: "grelha"}, svg);
  const textos = elemento("g", {}, svg);
  const ticks_x = divisoes(v.x0, v.x1, Math.max(3, Math.round((area.dir - area.esq) / 90)));
  for (const t of ticks_x) {
    const x = arredonda(px(t));
    elemento("line", {x1: x, x2: x, y1: area.topo, y2: area.fundo}, grelha);
    elemento("text", {class: "divisao-x", x, y: area.fundo + 15, "text-anchor": "middle"}, textos).textContent =
        formata(t);
  }
  ticks_y.forEach((t, i) => {
    const y = arredonda(py(t));
    elemento("line", {x1: area.esq, x2: area.dir, y1: y, y2: y}, grelha);
    elemento("text", {class: "divisao-y", x: area.esq - 5, y, "text-anchor": "end",
                      "dominant-baseline": "central"}, textos).textContent = rotulos_y[i];
  });
  const eixos = elemento("g", {class: "eixo", "clip-path": "url(#grafico-area)"}, svg);
  if (v.x0 <= 0 && v.x1 >= 0)
    elemento("line", {x1: arredonda(px(0)), x2: arredonda(px(0)), y1: area.topo, y2: area.fundo}, eixos);
  if (v.y0 <= 0 && v.y1 >= 0)
    elemento("line", {x1: area.esq, x2: area.dir, y1: arredonda(py(0)), y2: arredonda(py(0))}, eixos);
  elemento("rect", {class: "moldura", x: area.esq, y: area.topo, width: area.dir - area.esq,
                    height: area.fundo - area.topo}, svg);
}

// Cada rotulo no primeiro canto livre a volta do seu ponto; sem canto livre
// fica so o titulo do circulo.
function marcas(svg, lista, area, px, py, cores) {
  const pontos = elemento("g", {}, svg);
  const ocupados = [];
  const cantos = [[1, -1], [-1, -1], [1, 1], [-1, 1]];
  for (const m of lista) {
    const cx = arredonda(px(m.x));
    const cy = arredonda(py(m.y));
    const escrito = ponto_escrito(m.x, m.y);
    const circulo = elemento("circle", {class: m.raiz ? "raiz" : "valor", "data-papel": m.papel, cx, cy,
                                        r: m.raiz ? 4 : 5, fill: m.raiz ? "#111" : "#fff",
                                        stroke: cores[m.papel], "stroke-width": 2}, pontos);
    elemento("title", {}, circulo).textContent = escrito;
    const largura = CARACTER * escrito.length;
    for (const [sx, sy] of cantos) {
      const caixa = {x0: sx > 0 ? cx + 6 : cx - 6 - largura, y0: sy < 0 ? cy - 20 : cy + 6};
      caixa.x1 = caixa.x0 + largura;
      caixa.y1 = caixa.y0 + 14;
      const cabe = caixa.x0 >= area.esq && caixa.x1 <= area.dir && caixa.y0 >= area.topo && caixa.y1 <= area.fundo;
      if (!cabe || ocupados.some((o) => o.x0 < caixa.x1 && caixa.x0 < o.x1 && o.y0 < caixa.y1 && caixa.y0 < o.y1))
        continue;
      ocupados.push(caixa);
      elemento("text", {class: "rotulo-ponto", x: arredonda(caixa.x0), y: arredonda(caixa.y1 - 3)}, pontos)
          .textContent = escrito;
      break;
    }
  }
}

// Desenha as curvas na vista v, num SVG de L por A pixeis, com as cores de
// cada papel. Devolve a area das curvas e as funcoes que levam numeros a
// pixeis.
export function desenha(svg, {curvas, lista, v, L, A, cores = CORES}) {
  const ticks_y = divisoes(v.y0, v.y1, Math.max(3, Math.round(A / 60)));
  const rotulos_y = ticks_y.map((t) => formata(t));
  const esquerda = 10 + CARACTER * Math.max(3, ...rotulos_y.map((r) => r.length));
  const area = {esq: esquerda, dir: L - 12, topo: 10, fundo: A - 24};
  const px = (x) => area.esq + (x - v.x0) / (v.x1 - v.x0) * (area.dir - area.esq);
  const py = (y) => area.fundo - (y - v.y0) / (v.y1 - v.y0) * (area.fundo - area.topo);

  grelha_e_eixos(svg, v, area, px, py, ticks_y, rotulos_y);
  const linhas = elemento("g", {"clip-path": "url(#grafico-area)"}, svg);
  for (const c of curvas) {
    const atributos = {class: "curva", "data-papel": c.papel, stroke: cores[c.papel],
                       d: caminho(c.f, px, py, v.x0, v.x1, area.topo, area.fundo)};
    if (c.papel === "operando") atributos["stroke-dasharray"] = "7 4";
    elemento("path", atributos, linhas);
  }
  marcas(svg, lista.filter((m) => m.x >= v.x0 && m.x <= v.x1 && m.y >= v.y0 && m.y <= v.y1), area, px, py, cores);
  return {area, px, py};
}

// O ponto que o teclado move: um circulo e as guias ate aos eixos, dentro
// da area.
export function desenha_traco(svg, {x, y, texto, area, px, py}) {
  const cx = arredonda(px(x));
  const cy = arredonda(Math.min(Math.max(py(y), area.topo), area.fundo));
  const g = elemento("g", {"clip-path": "url(#grafico-area)"}, svg);
  elemento("line", {class: "guia", x1: cx, x2: cx, y1: area.topo, y2: area.fundo}, g);
  elemento("line", {class: "guia", x1: area.esq, x2: area.dir, y1: cy, y2: cy}, g);
  elemento("title", {}, elemento("circle", {class: "traco", cx, cy, r: 6}, g)).textContent = texto;
}
