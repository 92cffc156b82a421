// SPDX-License-Identifier: GPL-3.0-or-later
// O grafico da pagina: o que o sub-menu tem, desenhado a partir dos numeros
// do programa (os coeficientes, o ponto de f(x), as raizes do 2o grau), com
// a legenda nas linhas que ele escreveu. O modulo da-lhe os dados pela
// consola (consola_web.cpp): polinomio(papel, coef, linha), valor(x, y),
// raizes(r1, r2), apaga(). Mover e ampliar com o rato, a roda, os dedos e os
// botoes; alterna() mostra-o ou esconde-o num ecra estreito.

import {Cena} from "../comum/cena.js";
import {amplia, vista_de} from "../comum/eixos.js";
import {por_animacao, segue_tamanho} from "./agenda.js";
import {botao} from "./botoes.js";
import {CORES, desenha, elemento} from "./desenho_grafico.js";
import {segue_gestos} from "./gestos.js";
import "./grafico.css";

function legenda_de(ul, cena) {
  ul.textContent = "";
  for (const k of cena.curvas()) {
    const li = document.createElement("li");
    li.dataset.papel = k.papel;
    const cor = document.createElement("span");
    cor.className = "cor";
    cor.style.background = CORES[k.papel];
    const nome = document.createElement("span");
    nome.textContent = Cena.nome_na_legenda(k);
    const forma = document.createElement("span");
    forma.className = "forma";
    forma.textContent = k.forma;
    li.append(cor, nome, forma);
    ul.appendChild(li);
  }
}

// O rato e os dedos: arrastar move, a roda e dois dedos ampliam.
function ouve_o_ponteiro(svg, {amplia_em, move}) {
  const {onde} = segue_gestos(svg, {captura: true, move, aperta: amplia_em});
  svg.addEventListener("mousedown", (e) => e.preventDefault());
  svg.addEventListener("pointerdown", (e) => e.preventDefault());
  svg.addEventListener("wheel", (e) => {
    e.preventDefault();
    const [x, y] = onde(e);
    amplia_em(Math.exp(Math.max(-200, Math.min(200, e.deltaY)) * 0.002), x, y);
  }, {passive: false});
}

export class Grafico {
  constructor(painel) {
    painel.textContent = "";
    this.painel = painel;
    const barra = document.createElement("div");
    barra.className = "barra";
    this.svg = elemento("svg", {role: "img", "aria-labelledby": "grafico-titulo"});
    this.legenda = document.createElement("ul");
    this.legenda.className = "legenda";
    painel.append(barra, this.svg, this.legenda);

    this.cena = new Cena();
    this.escolhida = null;  // a vista que a pessoa escolheu; null: a automatica
    this.visto = null;      // a vista do ultimo desenho
    this.area = null;       // e a area das curvas nele, em pixeis do SVG
    this.tamanho = null;    // do SVG, em pixeis
    this.agenda = por_animacao(() => this.redesenha());

    ouve_o_ponteiro(this.svg, {amplia_em: (f, x, y) => this.amplia_em(f, x, y), move: (dx, dy) => this.move(dx, dy)});
    const ao_centro = (factor) => () => {
      const a = this.area;
      if (a) this.amplia_em(factor, (a.esq + a.dir) / 2, (a.topo + a.fundo) / 2);
    };
    barra.append(
      botao({texto: "Vista autom\u00e1tica", nome: "Voltar \u00e0 vista autom\u00e1tica",
             accao: () => this.vista_automatica()}),
      botao({texto: "+", nome: "Aproximar", accao: ao_centro(0.5)}),
      botao({texto: "\u2212", nome: "Afastar", accao: ao_centro(2)}),
      botao({texto: "Fechar", nome: "Fechar o gr\u00e1fico", classe: "fecha", accao: () => this.alterna()}));

    // O tamanho vem daqui, e nao de medir o SVG a cada desenho: medi-lo
    // obrigava o navegador a dispor ja a pagina mudada pelo desenho anterior.
    segue_tamanho(this.svg, (r) => {
      this.tamanho = r;
      this.agenda();
    });
    this.redesenha();
  }

  redesenha() {
    const {svg, cena} = this;
    if (!this.tamanho) this.tamanho = svg.getBoundingClientRect();
    const L = Math.max(this.tamanho.width, 120);
    const A = Math.max(this.tamanho.height, 100);
    svg.setAttribute("viewBox", "0 0 " + L + " " + A);
    svg.textContent = "";
    const lista = cena.marcas();
    elemento("title", {id: "grafico-titulo"}, svg).textContent = cena.descricao(lista);
    legenda_de(this.legenda, cena);
    if (cena.curvas().length === 0) {
      const aviso = elemento("text", {class: "aviso", x: L / 2, y: A / 2, "text-anchor": "middle"}, svg);
      aviso.textContent = "Escolha um polin\u00f3mio no menu: o gr\u00e1fico aparece aqui.";
      this.visto = this.area = null;
      return;
    }
    const curvas = cena.curvas().filter((c) => c.desenhavel);
    this.visto = this.escolhida || vista_de(curvas, lista);
    this.area = desenha(svg, {curvas, lista, v: this.visto, L, A});
  }

  // ---- Mover e ampliar: a vista muda ja, o desenho na animacao seguinte ----

  // A vista de agora: a escolhida, ou a do ultimo desenho.
  vista() {
    const v = this.escolhida || this.visto;
    return v && {...v};
  }

  // x e y em pixeis do SVG; factor < 1 aproxima.
  amplia_em(factor, x, y) {
    const v = this.vista();
    const a = this.area;
    if (!v || !a) return;
    const cx = v.x0 + (x - a.esq) / (a.dir - a.esq) * (v.x1 - v.x0);
    const cy = v.y0 + (a.fundo - y) / (a.fundo - a.topo) * (v.y1 - v.y0);
    const nova = amplia(v, factor, cx, cy);
    if (!nova) return;
    this.escolhida = nova;
    this.agenda();
  }

  move(dx, dy) {
    const v = this.vista();
    const a = this.area;
    if (!v || !a) return;
    const sx = (v.x1 - v.x0) / (a.dir - a.esq) * dx;
    const sy = (v.y1 - v.y0) / (a.fundo - a.topo) * dy;
    this.escolhida = {x0: v.x0 - sx, x1: v.x1 - sx, y0: v.y0 + sy, y1: v.y1 + sy};
    this.agenda();
  }

  vista_automatica() {
    this.escolhida = null;
    this.agenda();
  }

  // Num ecra estreito mostra-o ou esconde-o; devolve se ficou aberto.
  alterna() {
    const aberto = this.painel.classList.toggle("aberto");
    this.agenda();
    return aberto;
  }

  // ---- O que vem do programa: cada chamada volta a vista automatica ----

  polinomio(papel, coef, linha) {
    this.cena.polinomio(papel, coef, linha);
    this.vista_automatica();
  }

  valor(x, y) {
    this.cena.valor(x, y);
    this.vista_automatica();
  }

  raizes(r1, r2) {
    this.cena.raizes(r1, r2);
    this.vista_automatica();
  }

  apaga() {
    this.cena.apaga();
    this.vista_automatica();
  }
}
