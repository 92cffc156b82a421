// SPDX-License-Identifier: GPL-3.0-or-later
// Os eixos do grafico: as divisoes e a vista automatica.

// Os valores das divisoes entre a e b: k vezes um passo de 1, 2 ou 5 vezes
// uma potencia de 10, cerca de `quantas` na largura. Cada valor e o double
// mais perto do decimal k*m*10^e (0.6 e nao 0.6000000000000001), e as pontas
// contam mesmo com o erro de a/passo (-0.3 a 0.3 tem as duas).
export function divisoes(a, b, quantas) {
  let bruto = (b - a) / quantas;
  if (!Number.isFinite(bruto)) bruto = b / quantas - a / quantas;
  if (!(bruto > 0)) return [];
  let e = Math.floor(Math.log10(bruto));
  if (Number(1 + "e" + e) > bruto) e--;  // log10 arredondado para cima
  const r = bruto / Number(1 + "e" + e);
  const m = r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10;
  const passo = Number(m + "e" + e);
  const valor = (k) => Number(k * m + "e" + e) + 0;  // + 0: sem -0
  const lista = [];
  const folga = 1e-9;
  for (let k = Math.ceil(a / passo - folga); lista.length < 50; k++) {
    const v = valor(k);
    if (v > b && (v - b) > folga * passo) break;
    lista.push(v);
  }
  return lista;
}

// Uma largura de vista que os seis algarismos ainda distinguem nas
// divisoes.
export function largura_minima(centro) {
  return Math.max(Math.abs(centro) * 1e-3, 1e-300);
}

// A vista automatica para curvas {f, criticos} e pontos marcados {x, y}:
// os pontos criticos e as marcas todos dentro, com margem; na vertical
// tambem o eixo dos xx e, ate um limite, o que as curvas fazem nos bordos.
export function vista_de(curvas, marcas) {
  const pontos = [];
  for (const k of curvas) for (const x of k.criticos) pontos.push([x, k.f(x)]);
  for (const m of marcas) pontos.push([m.x, m.y]);
  const xs = pontos.map((p) => p[0]);
  let x0;
  let x1;
  if (xs.length === 0) {
    x0 = -5;
    x1 = 5;
  } else {
    const a = Math.min(...xs);
    const b = Math.max(...xs);
    const largura = Math.max(b - a, largura_minima(a / 2 + b / 2));
    const folga = b > a ? 0.2 * largura : Math.max(1, Math.abs(a) / 2);
    x0 = a - folga;
    x1 = b + folga;
  }
  const ys = [0, ...pontos.map((p) => p[1]).filter(Number.isFinite)];
  let y0 = Math.min(...ys);
  let y1 = Math.max(...ys);
  const nucleo = y1 - y0;
  let b0 = Infinity;
  let b1 = -Infinity;
  for (const k of curvas) {
    for (let i = 0; i <= 64; i++) {
      const y = k.f(x0 + (x1 - x0) * i / 64);
      if (Number.isFinite(y)) {
        b0 = Math.min(b0, y);
        b1 = Math.max(b1, y);
      }
    }
  }
  if (nucleo > 0) {
    y0 = Math.min(y0, Math.max(b0, y0 - 3 * nucleo));
    y1 = Math.max(y1, Math.min(b1, y1 + 3 * nucleo));
  } else if (b0 <= b1) {
    y0 = Math.min(y0, b0);
    y1 = Math.max(y1, b1);
  }
  if (!(y1 - y0 >= largura_minima(y0 / 2 + y1 / 2))) {
    const meia = Math.max(1, Math.abs(y0) / 2);
    y0 -= meia;
    y1 += meia;
  }
  const folga = 0.1 * (y1 - y0);
  return {x0, x1, y0: y0 - folga, y1: y1 + folga};
}

// A vista v ampliada por factor (< 1 aproxima) a volta do ponto (cx, cy), ou
// null se os seis algarismos ja nao a distinguiriam ou ela transbordaria.
export function amplia(v, factor, cx, cy) {
  const nova = {x0: cx - (cx - v.x0) * factor, x1: cx + (v.x1 - cx) * factor,
                y0: cy - (cy - v.y0) * factor, y1: cy + (v.y1 - cy) * factor};
  const ok = (a, b) => b - a >= largura_minima(a / 2 + b / 2) && b - a <= 1e300 && Number.isFinite(b - a);
  return ok(nova.x0, nova.x1) && ok(nova.y0, nova.y1) ? nova : null;
}
