// SPDX-License-Identifier: GPL-3.0-or-later
// Os zeros reais e os pontos criticos de um polinomio, para o grafico.
// Coeficientes em Float64Array ou Array, c[i] o de x^i.

// O maior i com c[i] diferente de 0 (NaN conta), como obtem_grau.
export function grau_de(c) {
  for (let i = c.length - 1; i > 0; i--) if (c[i] !== 0) return i;
  return 0;
}

export function valor_em(c, n, x) {
  let s = c[n];
  for (let i = n - 1; i >= 0; i--) s = s * x + c[i];
  return s;
}

// v * 2^e, por passos que nao transbordam no caminho (no maximo vinte:
// 2^20000 ja e infinito, e 2^-20000 zero).
export function vezes_2(v, e) {
  e = Math.min(Math.max(e, -2e4), 2e4);
  for (; e > 1000; e -= 1000) v *= 2 ** 1000;
  for (; e < -1000; e += 1000) v *= 2 ** -1000;
  return v * 2 ** e;
}

// O expoente de 2 do maior modulo dos coeficientes.
const expoente = (c, n) => {
  let maior = 0;
  for (let i = 0; i <= n; i++) maior = Math.max(maior, Math.abs(c[i]));
  return maior > 0 ? Math.floor(Math.log2(maior)) : 0;
};

// f(x) de coeficientes finitos: Horner; se ele transbordar, de novo com os
// coeficientes divididos pelo maior, que so transborda no fim se o valor
// mesmo nao cabe num double (o sinal de um infinito e sempre o certo).
export function avaliador(c, n) {
  const e = expoente(c, n);
  const r = Float64Array.from(c, (a) => vezes_2(a, -e));
  return (x) => {
    const y = valor_em(c, n, x);
    return Number.isFinite(y) ? y : vezes_2(valor_em(r, n, x), e);
  };
}

// Os coeficientes divididos por uma potencia de 2 que poe o maior perto de
// 1: os mesmos zeros, sem transbordar nas derivadas de grau alto.
function normaliza(c, n) {
  const e = expoente(c, n);
  const r = new Float64Array(n + 1);
  for (let i = 0; i <= n; i++) r[i] = vezes_2(c[i], -e);
  return r;
}

function derivada_de(c, n) {
  const d = new Float64Array(n);
  for (let i = 0; i < n; i++) d[i] = (i + 1) * c[i + 1];
  return d;
}

// Nenhum zero tem modulo maior (Fujiwara), em logaritmos para nao
// transbordar.
function cota(c, n) {
  let l = -Infinity;
  const topo = Math.log2(Math.abs(c[n]));
  for (let k = 1; k <= n; k++)
    if (c[n - k] !== 0) l = Math.max(l, (Math.log2(Math.abs(c[n - k])) - topo) / k);
  return Math.min(2 ** (l + 1) * 1.001 + 1e-300, Number.MAX_VALUE);
}

// O meio de [a, b] para a bisseccao: entre ordens de grandeza diferentes o
// meio geometrico, para chegar a zeros de 1e-300 como a de 1e+300.
function meio(a, b) {
  if (a < 0 && b > 0) return 0;
  const pa = Math.abs(a);
  const pb = Math.abs(b);
  const menor = Math.min(pa, pb);
  const maior = Math.max(pa, pb);
  if (maior > 4 * menor) {
    const g = (a < 0 || b < 0 ? -1 : 1) * 2 ** ((Math.log2(Math.max(menor, 1e-310)) + Math.log2(maior)) / 2);
    if (g > a && g < b) return g;
  }
  return a / 2 + b / 2;
}

// O zero de c em [a, b], onde c e monotono e muda de sinal (fa e f(a)):
// Newton, que perto dele chega la em poucos passos, guardado pela
// bisseccao quando sai do intervalo ou nao anda depressa.
function zero_entre(c, n, a, b, fa) {
  let x = meio(a, b);
  let passo = Infinity;
  for (let i = 0; i < 400; i++) {
    let p = c[n];
    let d = 0;
    for (let k = n - 1; k >= 0; k--) {
      d = d * x + p;
      p = p * x + c[k];
    }
    if (p === 0) return x;
    if ((p < 0) === (fa < 0)) a = x;
    else b = x;
    let novo = x - p / d;
    if (!(novo > a && novo < b) || Math.abs(novo - x) > passo / 2) novo = meio(a, b);
    // Doze algarismos chegam para desenhar e para escrever seis.
    if (novo <= a || novo >= b || novo === x || b - a <= 1e-12 * Math.max(-a, b)) return x;
    passo = Math.abs(novo - x);
    x = novo;
  }
  return x;
}

// Se c(x) e 0 a menos do arredondamento de Horner: pequeno ao lado da
// soma dos modulos dos termos. Para |x| > 1 ambos se dividem por x^n (em
// 1/x), para nao transbordarem.
function quase_zero(c, n, x) {
  const grande = Math.abs(x) > 1;
  const y = grande ? 1 / x : x;
  let f = 0;
  let soma = 0;
  for (let i = 0; i <= n; i++) {
    const a = grande ? c[i] : c[n - i];
    f = f * y + a;
    soma = soma * Math.abs(y) + Math.abs(a);
  }
  return Math.abs(f) <= 4 * n * Number.EPSILON * soma;
}

// Os zeros reais e os pontos criticos (zeros da derivada) de c, de grau n e
// coeficientes finitos, por ordem crescente. Procuram-se em x = 2^k y, com
// k que iguala o primeiro e o ultimo coeficiente de c(2^k y): sem isso, de
// 1e-200x^2 + x + 1e200 ficava so x, o resto abaixo do menor double. Os que
// voltam a x fora dos doubles ficam de fora. escala: 2^k, a ordem de
// grandeza dos zeros (infinita se passa do maior double).
export function analisa(c, n = grau_de(c)) {
  if (n === 0) return {zeros: [], criticos: [], escala: 1};
  let m = 0;
  while (c[m] === 0) m++;
  const l = (i) => Math.log2(Math.abs(c[i]));
  const k = m < n ? Math.round((l(m) - l(n)) / (n - m)) : 0;
  // c(2^k y) / 2^e, com o maior perto de 1, numa so conta por coeficiente:
  // c[i] 2^ik sozinho podia transbordar (1e-300x^3 + 1e300x).
  let e = -Infinity;
  for (let i = m; i <= n; i++) if (c[i] !== 0) e = Math.max(e, Math.floor(l(i) + i * k));
  const y = analisa_em_y(Float64Array.from(c.slice(0, n + 1), (a, i) => vezes_2(a, i * k - e)), n);
  const x = (lista) => lista.map((v) => vezes_2(v, k)).filter(Number.isFinite);
  return {zeros: x(y.zeros), criticos: x(y.criticos), escala: vezes_2(1, k)};
}

// Entre dois pontos criticos seguidos o polinomio e monotono: no maximo um
// zero. Um ponto critico onde o valor e 0 a menos do arredondamento de
// Horner e um zero multiplo.
function analisa_em_y(c, n) {
  c = normaliza(c, n);
  n = grau_de(c);
  if (n === 0) return {zeros: [], criticos: []};
  if (n === 1) return {zeros: [-c[0] / c[1] || 0], criticos: []};
  const criticos = analisa_em_y(derivada_de(c, n), n - 1).zeros;
  const limite = cota(c, n);
  const pontos = [-limite, ...criticos.filter((x) => x > -limite && x < limite), limite];
  const valores = pontos.map((x, i) => {
    const f = valor_em(c, n, x);
    return i > 0 && i < pontos.length - 1 && quase_zero(c, n, x) ? 0 : f;
  });
  // Os extremos so dao o sinal: um 0 neles e so o valor a ir abaixo do
  // menor double (x^3 perto de 0).
  const zeros = [];
  for (let i = 0; i < pontos.length; i++) {
    if (valores[i] === 0 && i > 0 && i + 1 < pontos.length) zeros.push(pontos[i]);
    const fa = valores[i];
    const fb = valores[i + 1];
    if (i + 1 < pontos.length && fa !== 0 && fb !== 0 && (fa < 0) !== (fb < 0))
      zeros.push(zero_entre(c, n, pontos[i], pontos[i + 1], fa) || 0);
  }
  return {zeros, criticos};
}
