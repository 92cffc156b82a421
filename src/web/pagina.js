// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina: o ecra do programa como texto, com o campo da resposta na linha
// da pergunta. O primeiro ecra ja vem no HTML, e o cedo.js ja fez a vida da
// pagina, as suas vistas, o campo da resposta, o anunciador e o arranque do
// wasm: este script toma conta deles, e so deles (nenhum modulo vai nos dois
// scripts; o que e do cedo.js chega daqui).
// Ao lado (ou por cima, num ecra estreito) o grafico do que o sub-menu tem.
// Num ecra de toque ha teclas da calculadora por baixo do ecra.
//
// Cada parte esta no seu ficheiro: comum/ corre em qualquer lado (e testa-se
// no node), navegador/ precisa do DOM. Aqui so se ligam umas as outras.

import "./pagina.css";
import "./navegador/impressao.css";
import {barra_da_sessao} from "./navegador/barra_da_sessao.js";
import {Grafico} from "./navegador/grafico.js";
import {ocupa_a_janela_visivel} from "./navegador/janela.js";
import {Programa} from "./navegador/programa.js";
import {lista_das_sessoes} from "./navegador/sessoes.js";
import {teclas_da_pagina} from "./navegador/teclas_da_pagina.js";

const {vida, resposta, arranque, anunciador, ecra, ligacao, descarrega, mostra_painel, existe, sessoes} =
  window.polinomios_cedo();
const el = (id) => document.getElementById(id);
const pagina = el("pagina");
const caixa = el("ecra");

// O resto faz-se aos passos, cada um na sua tarefa: uma tecla ou um toque
// entretanto (a pausa, o menu, o campo, que sao do cedo.js) nao espera por
// tudo de uma vez, o que num telefone lento eram centenas de ms.
const cede = () => new Promise((continua) => setTimeout(continua, 0));

async function monta() {
  await cede();
  const grafico = new Grafico(el("grafico"));
  window.grafico = grafico;  // para quem quiser saber (os testes)
  await cede();
  const grosso = window.matchMedia("(pointer: coarse)");
  const programa = new Programa({vida, arranque, ecra, anunciador, grafico});
  window.polinomios = programa.estado;  // para quem quiser saber (os testes)
  const barra = barra_da_sessao({programa, vida, grafico, ligacao, descarrega});
  const teclas = teclas_da_pagina({
    painel: el("teclas"), mostra: el("mostra-teclas"), pagina, tecla: (t) => resposta.tecla(t),
    toque: () => resposta.toque(), mostra_painel, existe,
    accoes: {
      teclado: () => resposta.alterna_teclado(),
      grafico: () => grafico.alterna(),
      sessao: () => barra.alterna_menu(),
    },
  });
  resposta.mostra_teclado_em(teclas.botao_do_teclado);

  // Num ecra estreito o grafico mostra-se pela tecla f(x) ou, sem as teclas
  // da pagina, pelo botao Grafico; os dois dizem se esta aberto, feche-o
  // quem o fechar.
  const mostra_grafico = el("mostra-grafico");
  mostra_grafico.addEventListener("mousedown", (e) => e.preventDefault());  // o foco fica onde esta
  mostra_grafico.addEventListener("click", () => grafico.alterna());
  grafico.ao_alternar.push((aberto) => {
    mostra_grafico.setAttribute("aria-expanded", String(aberto));
    teclas.botao_do_grafico.setAttribute("aria-pressed", String(aberto));
  });

  // Com um dedo, as teclas da pagina; o teclado do sistema so pela tecla
  // Teclado.
  const segue_o_ponteiro = () => {
    teclas.mostra_painel(grosso.matches);
    resposta.teclado({grosso: grosso.matches});
    if (!grosso.matches) el("mostra-teclas").hidden = true;
  };
  grosso.addEventListener("change", segue_o_ponteiro);
  segue_o_ponteiro();
  await cede();
  ocupa_a_janela_visivel(pagina, () => ecra.ajusta());
  new ResizeObserver(() => ecra.ajusta()).observe(caixa);

  barra.botao_da_tecla(teclas.botao_da_sessao);
  lista_das_sessoes({vida, sessoes, painel: el("sessoes"), abre: el("abre-sessoes"), foca: () => resposta.foca()});
  await cede();
  programa.executa();
}
monta();
