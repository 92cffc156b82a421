// SPDX-License-Identifier: GPL-3.0-or-later
// O caminho SVG de uma curva y = f(x), de x0 a x1, com px e py a levar os
// numeros aos pixeis.

import {entre} from "./eixos.js";

const arredonda = (v) => Math.round(v * 100) / 100;

// Pontos mais juntos onde a curva se curva: ate a recta entre dois pontos
// seguidos nao se afastar dela mais de um terco de pixel. Fora da area o
// valor fica preso a uma altura dela acima ou abaixo, o que basta para o que
// se ve dentro (o resto e cortado); um infinito tambem, do seu lado. Um NaN
// interrompe o caminho. Em pontos ficam os vertices, [x, y] em pixeis (null
// num corte), e pontos.fora diz se algum valor nao era finito.
export function caminho(f, px, py, x0, x1, topo, fundo, pontos = []) {
  const altura = fundo - topo;
  const prende = (y) => Math.min(Math.max(py(y), topo - altura), fundo + altura);
  const partes = [];
  let aberto = false;
  const poe = (x, y) => {
    if (!Number.isFinite(y)) pontos.fora = true;
    if (Number.isNaN(y)) {
      aberto = false;
      pontos.push(null);
      return;
    }
    const p = [arredonda(px(x)), arredonda(prende(y))];
    partes.push((aberto ? "L" : "M") + p[0] + " " + p[1]);
    pontos.push(p);
    aberto = true;
  };
  const refina = (xa, ya, xb, yb, fundura) => {
    const xm = xa / 2 + xb / 2;
    const ym = f(xm);
    const pa = prende(ya);
    const pb = prende(yb);
    const pm = prende(ym);
    const fora = (pa <= topo && pb <= topo && pm <= topo) || (pa >= fundo && pb >= fundo && pm >= fundo);
    if (fundura < 14 && px(xb) - px(xa) > 0.3 && !fora &&
        (Number.isNaN(pa + pb + pm) || Math.abs(pm - (pa + pb) / 2) > 0.33)) {
      refina(xa, ya, xm, ym, fundura + 1);
      refina(xm, ym, xb, yb, fundura + 1);
    } else {
      poe(xb, yb);
    }
  };
  const N = 96;
  let xa = x0;
  let ya = f(xa);
  poe(xa, ya);
  for (let i = 1; i <= N; i++) {
    const xb = i === N ? x1 : entre(x0, x1, i / N);
    const yb = f(xb);
    refina(xa, ya, xb, yb, 0);
    xa = xb;
    ya = yb;
  }
  return partes.join("");
}

export {arredonda};
