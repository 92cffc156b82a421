// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina: o ecra do programa como texto, com o campo da resposta na linha
// da pergunta. O primeiro ecra ja vem no HTML, e o que a pessoa fez antes
// de este script correr guardou-o cedo.js. Ao lado (ou por cima, num ecra
// estreito) o grafico do que o sub-menu tem. Num ecra de toque ha teclas da
// calculadora por baixo do ecra.
//
// Cada parte esta no seu ficheiro: comum/ corre em qualquer lado (e testa-se
// no node), navegador/ precisa do DOM. Aqui so se ligam umas as outras.

import "./navegador/wasm.js";  // antes do programa, que faz logo o primeiro modulo
import "./pagina.css";
import {Entrada} from "./comum/entrada.js";
import {Anunciador} from "./navegador/anunciador.js";
import {Ecra} from "./navegador/ecra.js";
import {Grafico} from "./navegador/grafico.js";
import {ocupa_a_janela_visivel} from "./navegador/janela.js";
import {Programa} from "./navegador/programa.js";
import {Resposta} from "./navegador/resposta.js";
import {teclas_da_pagina} from "./navegador/teclas_da_pagina.js";

const programa = new Programa();
const el = (id) => document.getElementById(id);
const pagina = el("pagina");
const caixa = el("ecra");
const campo = el("resposta");

const entrada = new Entrada();
const ecra = new Ecra({caixa, texto: el("texto")});
const resposta = new Resposta({campo, formulario: el("formulario"), pagina, entrada});
resposta.repete(window.polinomios_cedo ? window.polinomios_cedo() : []);

// Um toque ou um clique no ecra passa a pausa e leva o foco ao campo, a
// menos que a pessoa esteja a seleccionar texto.
caixa.addEventListener("click", () => {
  resposta.toque();
  const s = window.getSelection();
  if (!s || s.isCollapsed) resposta.foca();
});

const grafico = new Grafico(el("grafico"));
const grosso = window.matchMedia("(pointer: coarse)");
const teclas = teclas_da_pagina({
  painel: el("teclas"), mostra: el("mostra-teclas"), pagina, tecla: (t) => resposta.tecla(t),
  toque: () => resposta.toque(),
  accoes: {
    teclado: (b) => resposta.alterna_teclado(b),
    grafico: () => grafico.alterna(),
  },
});

// Num ecra estreito o grafico mostra-se pela tecla f(x) ou, sem as teclas
// da pagina, pelo botao Grafico; os dois dizem se esta aberto, feche-o quem
// o fechar.
const mostra_grafico = el("mostra-grafico");
mostra_grafico.addEventListener("mousedown", (e) => e.preventDefault());  // o foco fica onde esta
mostra_grafico.addEventListener("click", () => grafico.alterna());
grafico.ao_alternar.push((aberto) => {
  mostra_grafico.setAttribute("aria-expanded", String(aberto));
  teclas.botao_do_grafico.setAttribute("aria-pressed", String(aberto));
});

// Com um dedo, as teclas da pagina; o teclado do sistema so pela tecla
// Teclado.
function segue_o_ponteiro() {
  teclas.mostra_painel(grosso.matches);
  if (grosso.matches) {
    if (!pagina.classList.contains("com-sistema")) campo.inputMode = "none";
  } else {
    campo.removeAttribute("inputmode");
    pagina.classList.remove("com-sistema");
    el("mostra-teclas").hidden = true;
  }
}
grosso.addEventListener("change", segue_o_ponteiro);
segue_o_ponteiro();
ocupa_a_janela_visivel(pagina, () => ecra.ajusta());
new ResizeObserver(() => ecra.ajusta()).observe(caixa);

// Para quem quiser saber (os testes).
window.polinomios = programa.estado;
window.grafico = grafico;

programa.liga({ecra, entrada, grafico, anunciador: new Anunciador(el("anuncios")),
               ao_recomecar: () => resposta.limpa()});
programa.executa();
