// SPDX-License-Identifier: GPL-3.0-or-later
// O grafico da pagina: o que o sub-menu tem, desenhado a partir dos numeros
// do programa (os coeficientes, o ponto de f(x), as raizes do 2o grau), com
// a legenda nas linhas que ele escreveu. O modulo da-lhe os dados pela
// consola (consola_web.cpp): polinomio(papel, coef, linha), valor(x, y),
// raizes(r1, r2), apaga(). Mover e ampliar com o rato, a roda, os dedos e os
// botoes; alterna() mostra-o ou esconde-o num ecra estreito. Com o foco, o
// teclado move um ponto ao longo das curvas e diz onde ele esta. em_svg() e
// em_png() dao-no num ficheiro; ao imprimir desenha-se no tamanho do papel.

import {Cena} from "../comum/cena.js";
import {amplia, desloca, entre, meia, vista_de} from "../comum/eixos.js";
import {por_animacao, segue_tamanho} from "./agenda.js";
import {botao} from "./botoes.js";
import {NOMES} from "../comum/cena.js";
import {TECLAS_DO_GRAFICO, ajuda_do_grafico, comando_do_grafico, marcado_seguinte, pontos_da_curva, texto_do_ponto,
        x_da_tecla} from "../comum/traco.js";
import {CORES, CORES_CLARAS, desenha, desenha_traco, elemento} from "./desenho_grafico.js";
import {png_do_grafico, svg_do_grafico} from "./grafico_em_ficheiro.js";
import {segue_gestos} from "./gestos.js";
import {Som} from "./som.js";
import "./grafico.css";

// O desenho impresso, em pixeis: a largura de uma folha A4 sem as margens
// (impressao.css: 210 - 2 * 12 mm, a 96 pixeis por polegada); o SVG escala-o
// a largura que o papel tiver.
const IMPRESSO = {width: 703, height: 360};
// Com o grafico escondido (num ecra estreito), o ficheiro tem este tamanho.
const SEM_TAMANHO = {L: 600, A: 400};

// A legenda; fora: os papeis das curvas com valores que nao cabem num double.
function legenda_de(ul, cena, cores, fora) {
  ul.textContent = "";
  for (const k of cena.curvas()) {
    const li = document.createElement("li");
    li.dataset.papel = k.papel;
    const cor = document.createElement("span");
    cor.className = "cor";
    cor.style.background = cores[k.papel];
    const nome = document.createElement("span");
    nome.textContent = Cena.nome_na_legenda(k, fora.includes(k.papel));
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
    // A area do desenho recebe o foco e as teclas (role application: um
    // leitor de ecra deixa-lhe as setas).
    this.area_el = document.createElement("div");
    this.area_el.className = "area";
    this.area_el.tabIndex = 0;
    this.area_el.setAttribute("role", "application");
    this.area_el.setAttribute("aria-roledescription", "gr\u00e1fico");
    this.area_el.setAttribute("aria-labelledby", "grafico-titulo");
    this.area_el.setAttribute("aria-describedby", "grafico-teclas");
    this.svg = elemento("svg", {role: "img", "aria-labelledby": "grafico-titulo"}, this.area_el);
    const ajuda = document.createElement("p");
    ajuda.id = "grafico-teclas";
    ajuda.hidden = true;
    ajuda.textContent = ajuda_do_grafico();
    // Porque os botoes da vista e do som nao fazem nada sem curvas.
    const inactivos = document.createElement("p");
    inactivos.id = "grafico-inactivo";
    inactivos.hidden = true;
    inactivos.textContent = "Indispon\u00edvel: n\u00e3o h\u00e1 curva desenhada.";
    this.leitura = document.createElement("p");
    this.leitura.className = "leitura";
    this.leitura.setAttribute("role", "status");
    this.legenda = document.createElement("ul");
    this.legenda.className = "legenda";
    // A leitura do ponto fica por cima do desenho, sem lhe tirar altura.
    this.area_el.appendChild(this.leitura);
    painel.append(barra, this.area_el, this.legenda, ajuda, inactivos);

    // Cada comando das teclas (tecla, curvas, vista): o ponto novo
    // {x, tipo}, ou nada se o ponto nao muda.
    this.teclas = {
      move: (tecla, curvas, v) => ({x: x_da_tecla(tecla, this.traco.x, v), tipo: null}),
      outra_curva: (tecla, curvas, v) => {
        const t = this.traco;
        t.curva = (t.curva + (tecla === "ArrowUp" ? 1 : curvas.length - 1)) % curvas.length;
        return {x: t.x === null ? (v.x0 + v.x1) / 2 : t.x, tipo: null};
      },
      marcado: (tecla, curvas) => {
        const t = this.traco;
        const p = marcado_seguinte(pontos_da_curva(this.cena, curvas[t.curva % curvas.length]), t.x,
                                   tecla === "M" ? -1 : 1);
        if (!p) this.diz("Esta curva n\u00e3o tem pontos marcados.");
        return p && {x: p.x, tipo: p.tipo};
      },
      amplia: (tecla) => this.amplia_ao_centro(tecla === "-" ? 2 : 0.5),
      vista_automatica: () => this.vista_automatica(),
      som: () => this.alterna_som(this.botao_som),
    };
    for (const l of TECLAS_DO_GRAFICO) if (!this.teclas[l.comando]) throw new Error("tecla sem comando: " + l.comando);
    this.cena = new Cena();
    this.escolhida = null;  // a vista que a pessoa escolheu; null: a automatica
    this.area = null;       // a area das curvas no ultimo desenho, em pixeis do SVG
    this.tamanho = null;    // do SVG, em pixeis
    this.traco = {curva: 0, x: null, tipo: null};  // o ponto do teclado
    this.som = new Som();
    this.ao_alternar = [];  // quem mostra se o grafico esta aberto
    this.agenda = por_animacao(() => this.redesenha());
    this.impresso = false;  // a imprimir: no tamanho do papel, num fundo branco

    ouve_o_ponteiro(this.svg, {amplia_em: (f, x, y) => this.amplia_em(f, x, y), move: (dx, dy) => this.move(dx, dy)});
    this.area_el.addEventListener("keydown", (e) => this.tecla(e));
    this.area_el.addEventListener("focus", () => this.agenda());
    this.area_el.addEventListener("blur", () => this.agenda());
    this.botoes(barra);

    // O tamanho vem daqui, e nao de medir o SVG a cada desenho: medi-lo
    // obrigava o navegador a dispor ja a pagina mudada pelo desenho anterior.
    segue_tamanho(this.svg, (r) => {
      this.tamanho = r;
      this.agenda();
    });
    // Ao imprimir desenha-se ja (a impressao nao espera pela animacao).
    for (const [evento, impresso] of [["beforeprint", true], ["afterprint", false]]) {
      window.addEventListener(evento, () => {
        this.impresso = impresso;
        this.redesenha();
      });
    }
    this.redesenha();
  }

  // Os da vista e o do som nao fazem nada sem curvas (redesenha diz-lhes).
  botoes(barra) {
    const se_activo = (accao) => (b) => b.getAttribute("aria-disabled") === "true" || accao(b);
    const ao_centro = (factor) => se_activo(() => this.amplia_ao_centro(factor));
    this.da_vista = [
      botao({texto: "Vista autom\u00e1tica", nome: "Voltar \u00e0 vista autom\u00e1tica",
             accao: se_activo(() => this.vista_automatica())}),
      botao({texto: "+", nome: "+ Aproximar", accao: ao_centro(0.5)}),
      botao({texto: "\u2212", nome: "\u2212 Afastar", accao: ao_centro(2)}),
      botao({texto: "Som", nome: "Som", classe: "som", premido: false, accao: se_activo((b) => this.alterna_som(b))})];
    barra.append(...this.da_vista,
      botao({texto: "Fechar", nome: "Fechar o gr\u00e1fico", classe: "fecha", accao: () => this.alterna()}));
    this.botao_som = this.da_vista[3];
  }

  // O tamanho do desenho no ecra (ou no papel), com um minimo.
  medidas() {
    if (!this.tamanho) this.tamanho = this.svg.getBoundingClientRect();
    const t = this.impresso ? IMPRESSO : this.tamanho;
    return {L: Math.max(t.width, 120), A: Math.max(t.height, 100)};
  }

  // A vista do desenho: a escolhida, ou a automatica (que sem curvas e a de
  // uns eixos vazios).
  vista_do_desenho() {
    return this.escolhida || vista_de(this.cena.desenhaveis(), this.cena.marcas(), this.medidas().L - 50);
  }

  redesenha() {
    const {svg, cena} = this;
    const {L, A} = this.medidas();
    const cores = this.impresso ? CORES_CLARAS : CORES;
    if (!this.impresso) this.no_ecra = {L, A};
    svg.setAttribute("viewBox", "0 0 " + L + " " + A);
    svg.textContent = "";
    const lista = cena.marcas();
    elemento("title", {id: "grafico-titulo"}, svg).textContent = cena.descricao(lista);
    const curvas = cena.desenhaveis();
    for (const b of this.da_vista) {
      b.setAttribute("aria-disabled", String(curvas.length === 0));
      if (curvas.length === 0) b.setAttribute("aria-describedby", "grafico-inactivo");
      else b.removeAttribute("aria-describedby");
    }
    let fora = [];
    this.area = null;
    if (cena.curvas().length === 0) {
      const aviso = elemento("text", {class: "aviso", x: L / 2, y: A / 2, "text-anchor": "middle"}, svg);
      aviso.textContent = "Escolha um polin\u00f3mio no menu: o gr\u00e1fico aparece aqui.";
    } else {
      const p = desenha(svg, {curvas, lista, v: this.vista_do_desenho(), L, A, cores});
      this.area = p.area;
      fora = p.curvas.filter((c) => c.fora).map((c) => c.papel);
      const t = this.ponto_do_traco();
      if (t && document.activeElement === this.area_el && !this.impresso) desenha_traco(svg, {...t, ...p});
    }
    legenda_de(this.legenda, cena, cores, fora);
  }

  // ---- Em ficheiro (grafico_em_ficheiro.js) ----

  // O que o ecra mostra, no tamanho do ultimo desenho (o que se ve);
  // escondido, num de SEM_TAMANHO. Sem polinomio, os eixos vazios.
  desenho() {
    const {L, A} = this.tamanho.width > 0 && this.tamanho.height > 0 ? this.no_ecra : SEM_TAMANHO;
    return {cena: this.cena, v: this.vista_do_desenho(), L, A};
  }

  // Um documento SVG (texto), com o polinomio no titulo e a legenda.
  em_svg() {
    return svg_do_grafico(this.desenho()).texto;
  }

  // Uma promessa do PNG (Blob) da mesma imagem, com o dobro da largura e da
  // altura, e o polinomio no pedaco tEXt "Title".
  em_png() {
    return png_do_grafico(this.desenho());
  }

  // ---- Mover e ampliar: a vista muda ja, o desenho na animacao seguinte ----

  // A vista de agora, mesmo antes de o desenho a mostrar: a escolhida, ou
  // a automatica.
  vista() {
    return this.cena.desenhaveis().length === 0 ? null : {...this.vista_do_desenho()};
  }

  amplia_ao_centro(factor) {
    const a = this.area;
    if (a) this.amplia_em(factor, (a.esq + a.dir) / 2, (a.topo + a.fundo) / 2);
  }

  // x e y em pixeis do SVG; factor < 1 aproxima.
  amplia_em(factor, x, y) {
    const v = this.vista();
    const a = this.area;
    if (!v || !a) return;
    const cx = entre(v.x0, v.x1, (x - a.esq) / (a.dir - a.esq));
    const cy = entre(v.y0, v.y1, (a.fundo - y) / (a.fundo - a.topo));
    const nova = amplia(v, factor, cx, cy);
    if (!nova) return;
    this.escolhida = nova;
    this.agenda();
  }

  move(dx, dy) {
    const v = this.vista();
    const a = this.area;
    if (!v || !a) return;
    this.escolhida = desloca(v, -2 * meia(v.x0, v.x1) / (a.dir - a.esq) * dx, 2 * meia(v.y0, v.y1) / (a.fundo - a.topo) * dy);
    this.agenda();
  }

  vista_automatica() {
    this.escolhida = null;
    this.agenda();
  }

  // Num ecra estreito mostra-o ou esconde-o; devolve se ficou aberto.
  alterna() {
    const aberto = this.painel.classList.toggle("aberto");
    for (const f of this.ao_alternar) f(aberto);
    this.agenda();
    return aberto;
  }

  alterna_som(botao) {
    botao.setAttribute("aria-pressed", String(this.som.alterna()));
  }

  // ---- O que vem do programa: cada chamada volta a vista automatica ----

  polinomio(papel, coef, linha) {
    this.cena.polinomio(papel, coef, linha);
    this.de_novo();
  }

  valor(x, y) {
    this.cena.valor(x, y);
    this.de_novo();
  }

  raizes(r1, r2) {
    this.cena.raizes(r1, r2);
    this.de_novo();
  }

  apaga() {
    this.cena.apaga();
    this.de_novo();
  }

  de_novo() {
    this.traco = {curva: 0, x: null, tipo: null};
    this.vista_automatica();
  }

  // ---- O teclado: o ponto ao longo das curvas ----

  // A curva do ponto e o ponto nela, ou null.
  ponto_do_traco() {
    const curvas = this.cena.desenhaveis();
    const {x, tipo} = this.traco;
    if (x === null || curvas.length === 0) return null;
    const k = curvas[this.traco.curva % curvas.length];
    const y = k.f(x);
    const nome = curvas.length > 1 ? NOMES[k.papel] + ", " : "";
    return {k, x, y, texto: nome + texto_do_ponto(x, y, tipo)};
  }

  // Uma tecla com o foco no grafico: o comando da tabela (comum/traco.js).
  tecla(e) {
    const comando = comando_do_grafico(e);
    const curvas = this.cena.desenhaveis();
    const v = this.vista();
    if (!comando || !v || curvas.length === 0) return;
    e.preventDefault();
    const ponto = this.teclas[comando](e.key, curvas, v);
    if (ponto) this.vai_ao_ponto(ponto, v);
  }

  // O ponto foi para {x, tipo}: fica sempre a vista (a vista anda com ele),
  // soa e diz-se.
  vai_ao_ponto({x, tipo}, v) {
    this.traco.x = x;
    this.traco.tipo = tipo;
    if (x < v.x0 || x > v.x1) this.escolhida = desloca(v, x < v.x0 ? x - v.x0 : x - v.x1, 0);
    const p = this.ponto_do_traco();
    const w = this.vista();
    this.som.toca(meia(w.y0, p.y) / meia(w.y0, w.y1));
    this.diz(p.texto);
    this.agenda();
  }

  // Diz (educadamente) e mostra por baixo do grafico.
  diz(texto) {
    this.leitura.textContent = texto;
  }
}
