// SPDX-License-Identifier: GPL-3.0-or-later
// O que o grafico mostra, sem o desenhar: as curvas do sub-menu (o seu
// polinomio, o segundo operando, o resultado), o ponto de f(x) e as raizes
// que o programa calculou, com os textos que as descrevem.

import {analisa, avaliador, grau_de} from "./analise.js";
import {ponto_escrito} from "./numeros.js";

export const PAPEIS = ["principal", "operando", "resultado"];
export const NOMES = {principal: "polin\u00f3mio", operando: "segundo polin\u00f3mio", resultado: "resultado"};

// Uma curva: o polinomio com a linha que o programa escreveu.
export function curva(papel, coef, linha) {
  const texto = typeof linha === "string" ? linha : String.fromCharCode(...linha);
  const c = Float64Array.from(coef);
  const n = grau_de(c);
  let analise = null;
  const desenhavel = c.every(Number.isFinite);
  return {
    papel: papel === "recusado" ? "resultado" : papel,
    recusado: papel === "recusado",
    coef: c,
    grau: n,
    // A forma escrita, sem a tabulacao, o fim de linha e o "O monomio e':"
    // que o monomio poe antes dela.
    forma: texto.replace(/^\s+/, "").replace(/\n$/, "").replace(/^O monomio e':/, ""),
    desenhavel,
    f: desenhavel ? avaliador(c, n) : () => NaN,
    // Os zeros e os pontos criticos, calculados so quando pedidos.
    get analise() {
      if (!analise) analise = desenhavel ? analisa(c, n) : {zeros: [], criticos: [], escala: 1};
      return analise;
    },
    get criticos() { return this.analise.criticos; },
  };
}

export class Cena {
  constructor() {
    this.dados = {principal: null, operando: null, resultado: null, valor: null, raizes: null};
    this.ultimo = null;  // o papel da ultima chamada
  }

  curvas() {
    return PAPEIS.map((p) => this.dados[p]).filter(Boolean);
  }

  // As que se podem desenhar (sem coeficientes infinitos nem NaN).
  desenhaveis() {
    return this.curvas().filter((c) => c.desenhavel);
  }

  // Uma operacao nova deixa so o polinomio do sub-menu e as raizes que o
  // programa lhe calculou; o segundo operando fica com o resultado dele.
  nova_operacao() {
    this.dados.operando = null;
    this.dados.resultado = null;
    this.dados.valor = null;
  }

  polinomio(papel, coef, linha) {
    const k = curva(papel, coef, linha);
    const d = this.dados;
    if (papel === "principal") {
      const antes = d.principal;
      if (!antes || antes.coef.some((c, i) => !Object.is(c, k.coef[i]))) d.raizes = null;
      d.principal = k;
      this.nova_operacao();
    } else if (papel === "operando") {
      this.nova_operacao();
      d.operando = k;
    } else {
      if (this.ultimo !== "operando") this.nova_operacao();
      d.resultado = k;
      d.valor = null;
    }
    this.ultimo = papel;
  }

  valor(x, y) {
    this.nova_operacao();
    this.dados.valor = {x, y};
    this.ultimo = "valor";
  }

  raizes(r1, r2) {
    this.nova_operacao();
    this.dados.raizes = [r1, r2].filter(Number.isFinite).sort((a, b) => a - b);
    this.ultimo = "raizes";
  }

  apaga() {
    for (const p in this.dados) this.dados[p] = null;
    this.ultimo = null;
  }

  // Os pontos marcados, finitos: as raizes que o programa calculou para o
  // polinomio de 2o grau, senao os zeros achados de cada curva; e o ponto de
  // f(x).
  marcas() {
    const lista = [];
    for (const k of this.curvas()) {
      if (!k.desenhavel || (k.grau === 0 && k.coef[0] === 0)) continue;
      const zeros = k.papel === "principal" && this.dados.raizes ? this.dados.raizes : k.analise.zeros;
      for (const x of zeros) lista.push({x, y: 0, papel: k.papel, raiz: true});
    }
    if (this.dados.valor) lista.push({...this.dados.valor, papel: "principal", raiz: false});
    return lista.filter((m) => Number.isFinite(m.x) && Number.isFinite(m.y));
  }

  // O que esta desenhado, em palavras: cada polinomio na sua forma escrita,
  // as raizes e o ponto calculado.
  descricao(marcas = this.marcas()) {
    const k = this.curvas();
    if (k.length === 0)
      return "Gr\u00e1fico vazio: no menu principal n\u00e3o h\u00e1 polin\u00f3mio; escolha um tipo de polin\u00f3mio para o ver aqui.";
    const partes = k.map((c) => {
      const nome = c.recusado ? "resultado recusado (grau maior ou igual a 100), o polin\u00f3mio nulo"
                              : NOMES[c.papel];
      return (c.papel === "principal" ? "do " : "com o ") + nome + " \u00ab" + c.forma + "\u00bb" +
             (c.desenhavel ? "" : " (n\u00e3o desenhado: tem coeficientes infinitos ou NaN)");
    });
    let texto = "Gr\u00e1fico " + partes.join(", ");
    const raizes = marcas.filter((m) => m.raiz);
    if (raizes.length > 0) texto += "; ra\u00edzes " + raizes.map((m) => ponto_escrito(m.x, m.y)).join(", ");
    const v = marcas.find((m) => !m.raiz);
    if (v) texto += "; ponto calculado " + ponto_escrito(v.x, v.y);
    return texto + ".";
  }

  // O nome de cada curva na legenda; fora: se na vista ha valores dela que
  // nao cabem num double.
  static nome_na_legenda(k, fora) {
    return NOMES[k.papel] + (k.recusado ? " (recusado: grau maior ou igual a 100)" : "") +
           (k.desenhavel ? "" : " (n\u00e3o desenhado)") +
           (fora ? " (em parte n\u00e3o desenhado: |f(x)| passa de 1.79769e+308)" : "") + ": ";
  }
}
