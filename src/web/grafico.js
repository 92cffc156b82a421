// SPDX-License-Identifier: GPL-3.0-or-later
// O grafico da pagina: o que o sub-menu tem, desenhado em SVG a partir dos
// numeros do programa (os coeficientes, o ponto de f(x), as raizes do 2o
// grau) e com a legenda nas linhas que ele escreveu. O modulo da-lhe os
// dados pela consola (consola_web.cpp); o node nao tem grafico.
//
//   const g = Grafico.cria(painel);   // o elemento onde desenhar
//   g.polinomio(papel, coef, linha); g.valor(x, y); g.raizes(r1, r2); g.apaga();
//   g.alterna();                      // mostra ou esconde, no ecra estreito
//
// Num ecra largo o grafico fica ao lado do terminal; num estreito e um painel
// em cima dele, escondido ate alterna(): o terminal perde linhas, nao
// colunas, e a pergunta fica a vista.
var Grafico = (function () {
  "use strict";

  const SVG = "http://www.w3.org/2000/svg";

  const ESTILO = `
#grafico { display: none; box-sizing: border-box; background: #111; color: #ddd;
  font: 13px/1.3 "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  flex-direction: column; padding: 6px; gap: 4px; z-index: 5; }
#grafico.aberto { display: flex; flex: 0 0 45%; order: -1; min-height: 0;
  border-bottom: 2px solid #444; }
@media (min-width: 1100px) {
  #grafico, #grafico.aberto { display: flex; flex: none; order: 0; height: auto;
    width: var(--largura-grafico); border: 0; border-left: 1px solid #333; }
  #grafico .fecha { display: none; }
}
:root { --largura-grafico: min(42vw, calc(100vw - 560px)); }
#grafico .barra { display: flex; gap: 4px; flex-wrap: wrap; }
#grafico button { font: inherit; background: #222; color: #eee; border: 1px solid #555;
  border-radius: 4px; padding: 2px 10px; min-height: 28px; cursor: pointer; }
#grafico button:hover { background: #333; }
#grafico svg { flex: 1 1 auto; min-height: 0; width: 100%; touch-action: none; cursor: grab;
  user-select: none; -webkit-user-select: none; }
#grafico .legenda { list-style: none; margin: 0; padding: 0; max-height: 30%; overflow: auto;
  overflow-wrap: anywhere; }
#grafico .legenda li { margin: 2px 0; }
#grafico .legenda .cor { display: inline-block; width: 14px; height: 4px; margin-right: 6px;
  vertical-align: middle; }
#grafico .forma { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; }
#grafico svg text { font: 11px "DejaVu Sans Mono", "Liberation Mono", monospace; fill: #bbb; }
#grafico svg .aviso { font-size: 13px; fill: #ccc; }
#grafico svg .rotulo-ponto { fill: #fff; }
#grafico svg .grelha { stroke: #262626; stroke-width: 1; }
#grafico svg .eixo { stroke: #777; stroke-width: 1; }
#grafico svg .moldura { fill: none; stroke: #444; }
#grafico svg .curva { fill: none; stroke-width: 2; stroke-linejoin: round; }
`;

  // As cores de cada papel; o operando a tracejado.
  const CORES = {principal: "#4ea8ff", operando: "#7bd389", resultado: "#ffa630"};
  const NOMES = {principal: "polin\u00f3mio", operando: "segundo polin\u00f3mio", resultado: "resultado"};

  // ---- Os numeros como o programa os escreve ----

  const bits = new DataView(new ArrayBuffer(8));

  // printf("%.6g", v) (ou com outra precisao): do valor exacto do double,
  // arredondado ao par mais proximo nos empates, como a glibc.
  function formata(v, precisao = 6) {
    bits.setFloat64(0, v);
    const negativo = (bits.getUint8(0) & 0x80) !== 0;
    const sinal = negativo ? "-" : "";
    if (Number.isNaN(v)) return sinal + "nan";
    if (!Number.isFinite(v)) return sinal + "inf";
    if (v === 0) return sinal + "0";
    // v = m * 2^e com m inteiro: os algarismos exactos, e o expoente decimal
    // do primeiro.
    const alto = bits.getUint32(0) & 0x7fffffff;
    const baixo = bits.getUint32(4);
    const campo = alto >>> 20;
    let m = (BigInt(alto & 0xfffff) << 32n) | BigInt(baixo);
    let e = -1074;
    if (campo > 0) {
      m |= 1n << 52n;
      e = campo - 1075;
    }
    let digitos = e >= 0 ? (m << BigInt(e)).toString() : (m * 5n ** BigInt(-e)).toString();
    let x = digitos.length - 1 + Math.min(e, 0);
    if (digitos.length > precisao) {
      const resto = digitos.slice(precisao);
      let fica = digitos.slice(0, precisao);
      const sobe = resto[0] > "5" || (resto[0] === "5" && (/[1-9]/.test(resto.slice(1)) ||
                                                          Number(fica[precisao - 1]) % 2 === 1));
      if (sobe) {
        fica = (BigInt(fica) + 1n).toString();
        if (fica.length > precisao) {
          fica = fica.slice(0, precisao);
          x++;
        }
      }
      digitos = fica;
    }
    digitos = digitos.replace(/0+$/, "");
    if (x < -4 || x >= precisao) {
      const mantissa = digitos[0] + (digitos.length > 1 ? "." + digitos.slice(1) : "");
      return sinal + mantissa + "e" + (x < 0 ? "-" : "+") + String(Math.abs(x)).padStart(2, "0");
    }
    if (x < 0) return sinal + "0." + "0".repeat(-x - 1) + digitos;
    const inteira = digitos.slice(0, x + 1).padEnd(x + 1, "0");
    const fraccao = digitos.slice(x + 1);
    return sinal + inteira + (fraccao ? "." + fraccao : "");
  }

  const ponto_escrito = (x, y) => "(" + formata(x) + ", " + formata(y) + ")";

  // ---- Os polinomios ----

  // O maior i com c[i] diferente de 0 (NaN conta), como obtem_grau.
  function grau_de(c) {
    for (let i = c.length - 1; i > 0; i--) if (c[i] !== 0) return i;
    return 0;
  }

  function valor_em(c, n, x) {
    let s = c[n];
    for (let i = n - 1; i >= 0; i--) s = s * x + c[i];
    return s;
  }

  // Os coeficientes divididos por uma potencia de 2 que poe o maior perto de
  // 1: os mesmos zeros, sem transbordar nas derivadas de grau alto.
  function normaliza(c, n) {
    let maior = 0;
    for (let i = 0; i <= n; i++) maior = Math.max(maior, Math.abs(c[i]));
    const escala = 2 ** -Math.floor(Math.log2(maior));
    const r = new Float64Array(n + 1);
    for (let i = 0; i <= n; i++) r[i] = c[i] * escala;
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
  // coeficientes finitos. Entre dois pontos criticos seguidos o polinomio e
  // monotono: no maximo um zero. Um ponto critico onde o valor e 0 a menos do
  // arredondamento de Horner e um zero multiplo.
  function analisa(c, n) {
    if (n === 0) return {zeros: [], criticos: []};
    c = normaliza(c, n);
    if (n === 1) return {zeros: [-c[0] / c[1] || 0], criticos: []};
    const criticos = analisa(derivada_de(c, n), n - 1).zeros;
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

  // Uma curva: o polinomio com a linha que o programa escreveu.
  function curva(papel, coef, linha) {
    const texto = typeof linha === "string" ? linha : String.fromCharCode(...linha);
    const c = Float64Array.from(coef);
    const n = grau_de(c);
    return {
      papel: papel === "recusado" ? "resultado" : papel,
      recusado: papel === "recusado",
      coef: c,
      grau: n,
      // A forma escrita, sem a tabulacao, o fim de linha e o "O monomio e':"
      // que o monomio poe antes dela.
      forma: texto.replace(/^\s+/, "").replace(/\n$/, "").replace(/^O monomio e':/, ""),
      desenhavel: c.every(Number.isFinite),
      analise: null,
      f: (x) => valor_em(c, n, x),
    };
  }

  function analise_de(k) {
    if (!k.analise) k.analise = k.desenhavel ? analisa(k.coef, k.grau) : {zeros: [], criticos: []};
    return k.analise;
  }

  // ---- A vista ----

  // Os passos das divisoes: 1, 2 ou 5 vezes uma potencia de 10, cerca de
  // `quantas` na largura.
  function divisoes(a, b, quantas) {
    const bruto = (b - a) / quantas;
    const p = 10 ** Math.floor(Math.log10(bruto));
    const r = bruto / p;
    const passo = (r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10) * p;
    const lista = [];
    for (let k = Math.ceil(a / passo); k * passo <= b && lista.length < 50; k++) lista.push(k * passo + 0);  // sem -0
    return lista;
  }

  // Uma largura de vista que os seis algarismos ainda distinguem nas
  // divisoes.
  function largura_minima(centro) {
    return Math.max(Math.abs(centro) * 1e-3, 1e-300);
  }

  // A vista automatica: os zeros, os pontos criticos e os pontos marcados
  // todos dentro, com margem; na vertical tambem o eixo dos xx e, ate um
  // limite, o que as curvas fazem nos bordos.
  function vista_de(curvas, marcas) {
    const xs = [];
    const pontos = [];
    for (const k of curvas) {
      const a = analise_de(k);
      for (const x of a.criticos) pontos.push([x, k.f(x)]);
    }
    for (const m of marcas) pontos.push([m.x, m.y]);
    for (const [x] of pontos) xs.push(x);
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

  // ---- O desenho ----

  function elemento(nome, atributos, pai) {
    const e = document.createElementNS(SVG, nome);
    for (const a in atributos) e.setAttribute(a, atributos[a]);
    if (pai) pai.appendChild(e);
    return e;
  }

  const arredonda = (v) => Math.round(v * 100) / 100;

  // O caminho de uma curva, com pontos mais juntos onde ela se curva: ate a
  // recta entre dois pontos seguidos nao se afastar dela mais de um terco de
  // pixel. Fora da area o valor fica preso a uma altura dela acima ou
  // abaixo, o que basta para o que se ve dentro (o resto e cortado).
  function caminho(f, px, py, x0, x1, topo, fundo) {
    const altura = fundo - topo;
    const prende = (y) => Math.min(Math.max(py(y), topo - altura), fundo + altura);
    const partes = [];
    let aberto = false;
    const poe = (x, y) => {
      if (Number.isNaN(y)) {
        aberto = false;
        return;
      }
      partes.push((aberto ? "L" : "M") + arredonda(px(x)) + " " + arredonda(prende(y)));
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
      const xb = i === N ? x1 : x0 + (x1 - x0) * i / N;
      const yb = f(xb);
      refina(xa, ya, xb, yb, 0);
      xa = xb;
      ya = yb;
    }
    return partes.join("");
  }

  function cria(painel) {
    if (!document.getElementById("grafico-estilo")) {
      const estilo = document.createElement("style");
      estilo.id = "grafico-estilo";
      estilo.textContent = ESTILO;
      document.head.appendChild(estilo);
    }
    painel.textContent = "";
    const barra = document.createElement("div");
    barra.className = "barra";
    painel.appendChild(barra);
    const botao = (texto, titulo, accao, classe) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = texto;
      b.title = titulo;
      b.setAttribute("aria-label", titulo);
      if (classe) b.className = classe;
      // O foco fica no terminal: carregar num botao nao o tira de la.
      b.addEventListener("mousedown", (e) => e.preventDefault());
      b.addEventListener("click", accao);
      barra.appendChild(b);
      return b;
    };
    const svg = elemento("svg", {role: "img", "aria-labelledby": "grafico-titulo"}, painel);
    const legenda = document.createElement("ul");
    legenda.className = "legenda";
    painel.appendChild(legenda);

    // O que o sub-menu tem: o seu polinomio e o que a ultima operacao deu.
    const dados = {principal: null, operando: null, resultado: null, valor: null, raizes: null};
    let ultimo = null;  // o papel da ultima chamada
    let vista = null;   // a que a pessoa escolheu; null: a automatica
    let visto = null;   // a vista do ultimo desenho
    let escala = null;  // e a sua area, para passar de pixeis a numeros
    let tamanho = null;  // do SVG, em pixeis
    let agendado = false;

    const curvas = () => ["principal", "operando", "resultado"].map((p) => dados[p]).filter(Boolean);

    // As raizes marcadas: as que o programa calculou para o polinomio de 2o
    // grau; senao os zeros achados de cada curva.
    function marcas() {
      const lista = [];
      for (const k of curvas()) {
        if (!k.desenhavel || (k.grau === 0 && k.coef[0] === 0)) continue;
        const zeros = k.papel === "principal" && dados.raizes ? dados.raizes : analise_de(k).zeros;
        for (const x of zeros) lista.push({x, y: 0, papel: k.papel, raiz: true});
      }
      if (dados.valor) lista.push({...dados.valor, papel: "principal", raiz: false});
      return lista.filter((m) => Number.isFinite(m.x) && Number.isFinite(m.y));
    }

    // O <title> do SVG: o que esta desenhado, cada polinomio na sua forma
    // escrita.
    function descricao(lista) {
      const k = curvas();
      if (k.length === 0)
        return "Gr\u00e1fico vazio: no menu principal n\u00e3o h\u00e1 polin\u00f3mio; escolha um tipo de polin\u00f3mio para o ver aqui.";
      const partes = k.map((c) => {
        const nome = c.recusado ? "resultado recusado (grau maior ou igual a 100), o polin\u00f3mio nulo"
                                : NOMES[c.papel];
        return (c.papel === "principal" ? "do " : "com o ") + nome + " \u00ab" + c.forma + "\u00bb" +
               (c.desenhavel ? "" : " (n\u00e3o desenhado: tem coeficientes infinitos ou NaN)");
      });
      let texto = "Gr\u00e1fico " + partes.join(", ");
      const raizes = lista.filter((m) => m.raiz);
      if (raizes.length > 0) texto += "; ra\u00edzes " + raizes.map((m) => ponto_escrito(m.x, m.y)).join(", ");
      const v = lista.find((m) => !m.raiz);
      if (v) texto += "; ponto calculado " + ponto_escrito(v.x, v.y);
      return texto + ".";
    }

    function desenha_legenda() {
      legenda.textContent = "";
      for (const k of curvas()) {
        const li = document.createElement("li");
        li.dataset.papel = k.papel;
        const cor = document.createElement("span");
        cor.className = "cor";
        cor.style.background = CORES[k.papel];
        const nome = document.createElement("span");
        nome.textContent = NOMES[k.papel] + (k.recusado ? " (recusado: grau maior ou igual a 100)" : "") +
                           (k.desenhavel ? "" : " (n\u00e3o desenhado)") + ": ";
        const forma = document.createElement("span");
        forma.className = "forma";
        forma.textContent = k.forma;
        li.append(cor, nome, forma);
        legenda.appendChild(li);
      }
    }

    function redesenha() {
      agendado = false;
      if (!tamanho) tamanho = svg.getBoundingClientRect();
      const L = Math.max(tamanho.width, 120);
      const A = Math.max(tamanho.height, 100);
      svg.setAttribute("viewBox", "0 0 " + L + " " + A);
      svg.textContent = "";
      const lista = marcas();
      elemento("title", {id: "grafico-titulo"}, svg).textContent = descricao(lista);
      desenha_legenda();
      const k = curvas();
      if (k.length === 0) {
        const aviso = elemento("text", {class: "aviso", x: L / 2, y: A / 2, "text-anchor": "middle"}, svg);
        aviso.textContent = "Escolha um polin\u00f3mio no menu: o gr\u00e1fico aparece aqui.";
        return;
      }
      const desenhaveis = k.filter((c) => c.desenhavel);
      const v = vista || vista_de(desenhaveis, lista);
      visto = v;

      const ticks_y = divisoes(v.y0, v.y1, Math.max(3, Math.round(A / 60)));
      const rotulos_y = ticks_y.map((t) => formata(t));
      const esquerda = 10 + 6.7 * Math.max(3, ...rotulos_y.map((r) => r.length));
      const area = {esq: esquerda, dir: L - 12, topo: 10, fundo: A - 24};
      const px = (x) => area.esq + (x - v.x0) / (v.x1 - v.x0) * (area.dir - area.esq);
      const py = (y) => area.fundo - (y - v.y0) / (v.y1 - v.y0) * (area.fundo - area.topo);
      escala = {v, area};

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
      if (v.x0 <= 0 && v.x1 >= 0) elemento("line", {x1: arredonda(px(0)), x2: arredonda(px(0)), y1: area.topo, y2: area.fundo}, eixos);
      if (v.y0 <= 0 && v.y1 >= 0) elemento("line", {x1: area.esq, x2: area.dir, y1: arredonda(py(0)), y2: arredonda(py(0))}, eixos);
      elemento("rect", {class: "moldura", x: area.esq, y: area.topo, width: area.dir - area.esq,
                        height: area.fundo - area.topo}, svg);

      const linhas = elemento("g", {"clip-path": "url(#grafico-area)"}, svg);
      for (const c of desenhaveis) {
        const atributos = {class: "curva", "data-papel": c.papel, stroke: CORES[c.papel],
                           d: caminho(c.f, px, py, v.x0, v.x1, area.topo, area.fundo)};
        if (c.papel === "operando") atributos["stroke-dasharray"] = "7 4";
        elemento("path", atributos, linhas);
      }
      const pontos = elemento("g", {}, svg);
      const visiveis = lista.filter((m) => m.x >= v.x0 && m.x <= v.x1 && m.y >= v.y0 && m.y <= v.y1);
      // Cada rotulo no primeiro canto livre a volta do seu ponto; sem canto
      // livre fica so o titulo do circulo.
      const ocupados = [];
      const cantos = [[1, -1], [-1, -1], [1, 1], [-1, 1]];
      for (const m of visiveis) {
        const cx = arredonda(px(m.x));
        const cy = arredonda(py(m.y));
        const escrito = ponto_escrito(m.x, m.y);
        const circulo = elemento("circle", {class: m.raiz ? "raiz" : "valor", "data-papel": m.papel, cx, cy,
                                            r: m.raiz ? 4 : 5, fill: m.raiz ? "#111" : "#fff",
                                            stroke: CORES[m.papel], "stroke-width": 2}, pontos);
        elemento("title", {}, circulo).textContent = escrito;
        const largura = 6.7 * escrito.length;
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

    function agenda() {
      if (agendado) return;
      agendado = true;
      requestAnimationFrame(redesenha);
    }

    // ---- Mover e ampliar ----

    // x e y em pixeis do SVG; factor < 1 aproxima.
    function amplia(factor, x, y) {
      if (!escala) return;
      const {v, area} = escala;
      const cx = v.x0 + (x - area.esq) / (area.dir - area.esq) * (v.x1 - v.x0);
      const cy = v.y0 + (area.fundo - y) / (area.fundo - area.topo) * (v.y1 - v.y0);
      const nova = {x0: cx - (cx - v.x0) * factor, x1: cx + (v.x1 - cx) * factor,
                    y0: cy - (cy - v.y0) * factor, y1: cy + (v.y1 - cy) * factor};
      const ok = (a, b) => b - a >= largura_minima(a / 2 + b / 2) && b - a <= 1e300 && Number.isFinite(b - a);
      if (!ok(nova.x0, nova.x1) || !ok(nova.y0, nova.y1)) return;
      vista = nova;
      redesenha();
    }

    function move(dx, dy) {
      if (!escala) return;
      const {v, area} = escala;
      const sx = (v.x1 - v.x0) / (area.dir - area.esq) * dx;
      const sy = (v.y1 - v.y0) / (area.fundo - area.topo) * dy;
      vista = {x0: v.x0 - sx, x1: v.x1 - sx, y0: v.y0 + sy, y1: v.y1 + sy};
      redesenha();
    }

    const no_svg = (e) => {
      const r = svg.getBoundingClientRect();
      return [e.clientX - r.left, e.clientY - r.top];
    };

    svg.addEventListener("wheel", (e) => {
      e.preventDefault();
      const [x, y] = no_svg(e);
      amplia(Math.exp(Math.max(-200, Math.min(200, e.deltaY)) * 0.002), x, y);
    }, {passive: false});

    // Um dedo ou o rato movem; dois dedos afastam-se ou juntam-se.
    const toques = new Map();
    svg.addEventListener("mousedown", (e) => e.preventDefault());
    svg.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      svg.setPointerCapture(e.pointerId);
      toques.set(e.pointerId, no_svg(e));
    });
    svg.addEventListener("pointermove", (e) => {
      const antes = toques.get(e.pointerId);
      if (!antes) return;
      const agora = no_svg(e);
      if (toques.size === 1) {
        toques.set(e.pointerId, agora);
        move(agora[0] - antes[0], agora[1] - antes[1]);
      } else if (toques.size === 2) {
        const [outro] = [...toques].filter(([id]) => id !== e.pointerId).map(([, p]) => p);
        const d0 = Math.hypot(antes[0] - outro[0], antes[1] - outro[1]);
        const d1 = Math.hypot(agora[0] - outro[0], agora[1] - outro[1]);
        toques.set(e.pointerId, agora);
        if (d0 > 0 && d1 > 0) amplia(d0 / d1, (agora[0] + outro[0]) / 2, (agora[1] + outro[1]) / 2);
      }
    });
    const larga = (e) => toques.delete(e.pointerId);
    svg.addEventListener("pointerup", larga);
    svg.addEventListener("pointercancel", larga);

    const ao_centro = (factor) => () => {
      if (escala) amplia(factor, (escala.area.esq + escala.area.dir) / 2, (escala.area.topo + escala.area.fundo) / 2);
    };
    const vista_automatica = () => {
      vista = null;
      redesenha();
    };
    botao("Vista autom\u00e1tica", "Voltar \u00e0 vista autom\u00e1tica", vista_automatica);
    botao("+", "Aproximar", ao_centro(0.5));
    botao("\u2212", "Afastar", ao_centro(2));
    botao("Fechar", "Fechar o gr\u00e1fico", () => alterna(), "fecha");

    function alterna() {
      const aberto = painel.classList.toggle("aberto");
      agenda();
      return aberto;
    }

    // O tamanho vem daqui, e nao de medir o SVG a cada desenho: medi-lo
    // obrigava o navegador a dispor ja a pagina mudada pelo desenho anterior.
    new ResizeObserver((mudancas) => {
      tamanho = mudancas[mudancas.length - 1].contentRect;
      agenda();
    }).observe(svg);

    // ---- O que vem do programa ----

    // Uma operacao nova deixa so o polinomio do sub-menu e as raizes que o
    // programa lhe calculou; o segundo operando fica com o resultado dele.
    const nova_operacao = () => {
      dados.operando = null;
      dados.resultado = null;
      dados.valor = null;
    };
    const recebe = (papel) => {
      ultimo = papel;
      vista = null;
      agenda();
    };

    function polinomio(papel, coef, linha) {
      const k = curva(papel, coef, linha);
      if (papel === "principal") {
        const antes = dados.principal;
        if (!antes || antes.coef.some((c, i) => !Object.is(c, k.coef[i]))) dados.raizes = null;
        dados.principal = k;
        nova_operacao();
      } else if (papel === "operando") {
        nova_operacao();
        dados.operando = k;
      } else {
        if (ultimo !== "operando") nova_operacao();
        dados.resultado = k;
        dados.valor = null;
      }
      recebe(papel);
    }

    function valor(x, y) {
      nova_operacao();
      dados.valor = {x, y};
      recebe("valor");
    }

    function raizes(r1, r2) {
      nova_operacao();
      dados.raizes = [r1, r2].filter(Number.isFinite).sort((a, b) => a - b);
      recebe("raizes");
    }

    function apaga() {
      for (const p in dados) dados[p] = null;
      recebe(null);
    }

    redesenha();
    return {polinomio, valor, raizes, apaga, alterna, vista_automatica, redesenha,
            vista: () => visto && {...visto}};
  }

  return {cria, formata};
})();
