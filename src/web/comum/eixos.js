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

// As contas da vista sao em metades, que nao transbordam: (b - a) de dois
// doubles pode passar do maior, b / 2 - a / 2 nunca.
const MAIOR = Number.MAX_VALUE;
export const prende = (v) => Math.min(Math.max(v, -MAIOR), MAIOR);
export const meia = (a, b) => b / 2 - a / 2;
// O ponto a fraccao t de a para b.
export const entre = (a, b, t) => a * (1 - t) + b * t;

// O intervalo [a, b] alargado de f vezes a sua largura de cada lado, nos
// doubles.
const alarga = (a, b, f) => [prende(a - 2 * f * meia(a, b)), prende(b + 2 * f * meia(a, b))];

// A vista automatica para curvas {f, criticos, analise} e pontos marcados
// {x, y}, numa area de cerca de largura pixeis: os pontos criticos e as
// marcas todos dentro, com um quinto da largura de margem de cada lado, ou
// menos (ate um vigesimo) se e o que poe as marcas mais juntas a 8 pixeis;
// na vertical tambem o eixo dos xx e o que as curvas fazem nos bordos, ate
// outra vez a altura do que tem de se ver (mais achataria os pontos
// marcados). Finita para quaisquer valores finitos.
export function vista_de(curvas, marcas, largura = 480) {
  const pontos = [];
  for (const k of curvas) for (const x of k.criticos) pontos.push([x, k.f(x)]);
  for (const m of marcas) pontos.push([m.x, m.y]);
  const xs = pontos.map((p) => p[0]);
  let x0 = -5;
  let x1 = 5;
  if (xs.length > 0) {
    const a = Math.min(...xs);
    const b = Math.max(...xs);
    let f = 0.2;
    const xm = marcas.map((m) => m.x).sort((p, q) => p - q);
    for (let i = 1; i < xm.length; i++) {
      const g = (meia(xm[i - 1], xm[i]) / meia(a, b) * largura / 8 - 1) / 2;
      if (g >= 0.05) f = Math.min(f, g);
    }
    if (meia(a, b) >= largura_minima(a / 2 + b / 2) / 2) [x0, x1] = alarga(a, b, f);
    else {
      // Um ponto so: a volta dele, na ordem de grandeza dos zeros.
      const f = Math.max(Math.abs(a) / 2, largura_minima(a), ...curvas.map((k) => k.analise.escala));
      [x0, x1] = [prende(a - f), prende(b + f)];
    }
  }
  const ys = [0, ...pontos.map((p) => p[1]).filter(Number.isFinite)];
  let y0 = Math.min(...ys);
  let y1 = Math.max(...ys);
  let b0 = Infinity;
  let b1 = -Infinity;
  for (const k of curvas) {
    for (let i = 0; i <= 64; i++) {
      const y = k.f(entre(x0, x1, i / 64));
      if (Number.isFinite(y)) {
        b0 = Math.min(b0, y);
        b1 = Math.max(b1, y);
      }
    }
  }
  if (y1 > y0) {
    const [c0, c1] = alarga(y0, y1, 1);
    [y0, y1] = [Math.min(y0, Math.max(b0, c0)), Math.max(y1, Math.min(b1, c1))];
  } else if (b0 <= b1) {
    [y0, y1] = [Math.min(y0, b0), Math.max(y1, b1)];
  }
  if (!(meia(y0, y1) >= largura_minima(y0 / 2 + y1 / 2) / 2)) {
    const m = Math.max(1, Math.abs(y0) / 2);
    [y0, y1] = [prende(y0 - m), prende(y1 + m)];
  }
  [y0, y1] = alarga(y0, y1, 0.1);
  return {x0, x1, y0, y1};
}

// A vista v ampliada por factor (< 1 aproxima) a volta do ponto (cx, cy), ou
// null se os seis algarismos ja nao a distinguiriam ou ela sairia dos
// doubles.
export function amplia(v, factor, cx, cy) {
  const lado = (c, a) => c - 2 * (c / 2 - a / 2) * factor;
  const nova = {x0: lado(cx, v.x0), x1: lado(cx, v.x1), y0: lado(cy, v.y0), y1: lado(cy, v.y1)};
  const ok = (a, b) => Math.abs(a) <= MAIOR && Math.abs(b) <= MAIOR && meia(a, b) >= largura_minima(a / 2 + b / 2) / 2;
  return ok(nova.x0, nova.x1) && ok(nova.y0, nova.y1) ? nova : null;
}

// A vista v movida de dx e dy (em numeros), sem sair dos doubles: a beira
// fica no maior double.
export function desloca(v, dx, dy) {
  const anda = (a, b, d) => {
    d = Math.min(Math.max(d, -MAIOR - a), MAIOR - b);
    return [prende(a + d), prende(b + d)];
  };
  const [x0, x1] = anda(v.x0, v.x1, dx);
  const [y0, y1] = anda(v.y0, v.y1, dy);
  return {x0, x1, y0, y1};
}
