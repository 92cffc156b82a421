// SPDX-License-Identifier: GPL-3.0-or-later
// O desenho do grafico em SVG: a grelha com as divisoes, os eixos, as
// curvas e os pontos marcados com os seus rotulos, como comum/plano.js os
// dispoe. Tudo feito de novo a cada desenho, a partir da cena
// (comum/cena.js) e da vista.

import {arredonda} from "../comum/amostragem.js";
import {plano} from "../comum/plano.js";
import {CARACTER} from "../comum/rotulos.js";

const SVG = "http://www.w3.org/2000/svg";

// As cores de cada papel no ecra escuro; o operando a tracejado.
export const CORES = {principal: "#4ea8ff", operando: "#7bd389", resultado: "#ffa630"};
// As mesmas num fundo branco (o papel, os ficheiros), com contraste para ele.
export const CORES_CLARAS = {principal: "#0057b8", operando: "#1b7a33", resultado: "#b34700"};

export {CARACTER};

export function elemento(nome, atributos, pai) {
  const e = document.createElementNS(SVG, nome);
  for (const a in atributos) e.setAttribute(a, atributos[a]);
  if (pai) pai.appendChild(e);
  return e;
}

// A largura que a disposicao contou para um texto: um motor que arredonda
// a largura das letras (o WebKitGTK, a 7 pixeis) fa-lo-ia sair do sitio.
const largura = (texto) => ({textLength: arredonda(CARACTER * texto.length)});

function grelha_e_eixos(svg, {area, ticks_x, ticks_y, eixo_x, eixo_y}) {
  const corte = elemento("clipPath", {id: "grafico-area"}, elemento("defs", {}, svg));
  const caixa = {x: area.esq, y: area.topo, width: area.dir - area.esq, height: area.fundo - area.topo};
  elemento("rect", caixa, corte);
  const grelha = elemento("g", {class: "grelha"}, svg);
  const textos = elemento("g", {}, svg);
  for (const t of ticks_x) {
    elemento("line", {x1: t.p, x2: t.p, y1: area.topo, y2: area.fundo}, grelha);
    if (t.texto) elemento("text", {class: "divisao-x", x: t.p, y: area.fundo + 15, "text-anchor": "middle", ...largura(t.texto)},
                          textos).textContent = t.texto;
  }
  for (const t of ticks_y) {
    elemento("line", {x1: area.esq, x2: area.dir, y1: t.p, y2: t.p}, grelha);
    elemento("text", {class: "divisao-y", x: area.esq - 5, y: t.p, "text-anchor": "end",
                      "dominant-baseline": "central"}, textos).textContent = t.texto;
  }
  const eixos = elemento("g", {class: "eixo", "clip-path": "url(#grafico-area)"}, svg);
  if (eixo_y !== null) elemento("line", {x1: eixo_y, x2: eixo_y, y1: area.topo, y2: area.fundo}, eixos);
  if (eixo_x !== null) elemento("line", {x1: area.esq, x2: area.dir, y1: eixo_x, y2: eixo_x}, eixos);
  elemento("rect", {class: "moldura", ...caixa}, svg);
}

// Os pontos marcados, e os seus rotulos (comum/rotulos.js): cada linha na
// cor da sua curva, ou neutra se e de mais de uma, num fundo que tapa o que
// passa por baixo; as guias de um rotulo afastado ate aos seus pontos.
function marcas(svg, {marcas, rotulos}, cores) {
  const pontos = elemento("g", {}, svg);
  for (const r of rotulos)
    for (const [x1, y1, x2, y2] of r.guias) elemento("line", {class: "guia-rotulo", x1, y1, x2, y2}, pontos);
  for (const m of marcas) {
    const circulo = elemento("circle", {class: m.raiz ? "raiz" : "valor", "data-papel": m.papel, cx: m.cx, cy: m.cy,
                                        r: m.raiz ? 4 : 5, fill: m.raiz ? "#111" : "#fff",
                                        stroke: cores[m.papel], "stroke-width": 2}, pontos);
    elemento("title", {}, circulo).textContent = m.texto;
  }
  for (const {caixa: c, linhas} of rotulos) {
    elemento("rect", {class: "fundo-rotulo", x: arredonda(c.x0), y: arredonda(c.y0), width: arredonda(c.x1 - c.x0),
                      height: arredonda(c.y1 - c.y0)}, pontos);
    const texto = elemento("text", {class: "rotulo-ponto"}, pontos);
    linhas.forEach((l, i) => {
      const a = {x: arredonda(c.x0 + 2), y: arredonda(c.y0 + 12 + 13 * i), ...largura(l.texto)};
      if (l.papel) a.fill = cores[l.papel];
      elemento("tspan", a, texto).textContent = l.texto;
    });
  }
}

// Desenha as curvas na vista v, num SVG de L por A pixeis, com as cores de
// cada papel. Devolve o plano (comum/plano.js): a area das curvas, as
// funcoes que levam numeros a pixeis, e que curvas tem valores que nao
// cabem num double.
export function desenha(svg, {curvas, lista, v, L, A, cores = CORES}) {
  const p = plano({curvas, lista, v, L, A});
  grelha_e_eixos(svg, p);
  const linhas = elemento("g", {"clip-path": "url(#grafico-area)"}, svg);
  for (const c of p.curvas) {
    const atributos = {class: "curva", "data-papel": c.papel, stroke: cores[c.papel], d: c.d};
    if (c.papel === "operando") atributos["stroke-dasharray"] = "7 4";
    elemento("path", atributos, linhas);
  }
  marcas(svg, p, cores);
  return p;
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
