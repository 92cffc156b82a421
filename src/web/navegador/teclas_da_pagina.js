// SPDX-License-Identifier: GPL-3.0-or-later
// As teclas da calculadora, num ecra de toque: botoes por baixo do ecra
// (ao lado, deitado), que escrevem no campo da resposta ou fazem o que a
// tecla do teclado com o mesmo comando faz (comum/teclas.js).

import {botao} from "./botoes.js";

// Cada tecla, pela ordem em que se le a grelha ao alto (a do Tab): a area
// na grelha do CSS (e o data-tecla), o que mostra, o
// nome que um leitor de ecra diz quando nao e o que mostra (com o que ela
// mostra dentro, se sao letras: quem a ve pode dize-lo), e o que faz: um
// caracter, um comando do editor, ou uma accao da pagina. `da_linha`: fica
// com o teclado do sistema, que nao a tem.
const TECLAS = [
  ..."789".split("").map((d) => ({area: "k" + d, rotulo: d, escreve: d})),
  {area: "menos", rotulo: "-", escreve: "-"},
  {area: "esquerda", rotulo: "\u2190", nome: "Esquerda", comando: "esquerda", da_linha: true},
  {area: "direita", rotulo: "\u2192", nome: "Direita", comando: "direita", da_linha: true},
  ..."456".split("").map((d) => ({area: "k" + d, rotulo: d, escreve: d})),
  {area: "e", rotulo: "e", escreve: "e"},
  {area: "anterior", rotulo: "\u2191", nome: "Anterior", comando: "anterior", da_linha: true},
  {area: "seguinte", rotulo: "\u2193", nome: "Seguinte", comando: "seguinte", da_linha: true},
  ..."123".split("").map((d) => ({area: "k" + d, rotulo: d, escreve: d})),
  {area: "ponto", rotulo: ".", escreve: "."},
  {area: "apagar", rotulo: "\u232b", nome: "Apagar", comando: "apaga_antes"},
  {area: "teclado", rotulo: "\u2328", nome: "Teclado", accao: "teclado", da_linha: true},
  {area: "k0", rotulo: "0", escreve: "0"},
  {area: "sessao", rotulo: "\u22ef", nome: "Sess\u00e3o", accao: "sessao"},
  {area: "esconder", rotulo: "\u25be", nome: "Esconder teclas", accao: "esconder", da_linha: true},
  {area: "grafico", rotulo: "f(x)", nome: "Gr\u00e1fico f(x)", accao: "grafico", da_linha: true},
  {area: "enter", rotulo: "\u23ce", nome: "Enter", comando: "acaba"},
];

// painel: o #teclas; mostra: o botao que as traz de volta. tecla(t) manda
// {escreve} ou {comando} ao campo da resposta; toque() passa a pausa;
// accoes: {teclado(), grafico(), sessao()}. mostra_painel e existe vem do cedo.js
// (navegador/painel.js, comum/teclas.js: cada modulo num so script).
// Devolve os botoes que mostram o estado do teclado do sistema e do grafico
// (aria-pressed), que nao e deles.
export function teclas_da_pagina({painel, mostra, pagina, tecla, toque, accoes, mostra_painel, existe}) {
  for (const t of TECLAS) if (t.comando) existe(t.comando);
  const mostra_o_painel = (sim) => mostra_painel({painel, mostra, pagina}, sim);
  const faz = {...accoes, esconder: () => mostra_o_painel(false)};

  for (const t of TECLAS) {
    const classes = [t.nome ? "accao" : "", t.da_linha ? "da-linha" : ""].filter(Boolean).join(" ");
    const alterna = t.accao === "teclado" || t.accao === "grafico";
    const b = botao({texto: t.rotulo, nome: t.nome, classe: classes, premido: alterna ? false : undefined,
                     aberto: t.accao === "sessao" ? false : undefined,
                     accao: () => {
                       if (t.accao) {
                         toque();
                         faz[t.accao]();
                       } else {
                         tecla(t.escreve ? {escreve: t.escreve} : {comando: t.comando});
                       }
                     }});
    b.dataset.tecla = t.area;
    b.style.gridArea = t.area;
    b.addEventListener("pointerdown", () => {
      b.classList.add("premida");
      setTimeout(() => b.classList.remove("premida"), 150);
    });
    painel.appendChild(b);
  }
  mostra.addEventListener("mousedown", (e) => e.preventDefault());
  mostra.addEventListener("click", () => {
    toque();
    mostra_o_painel(true);
  });
  return {mostra_painel: mostra_o_painel, botao_do_grafico: painel.querySelector('[data-tecla="grafico"]'),
          botao_do_teclado: painel.querySelector('[data-tecla="teclado"]'),
          botao_da_sessao: painel.querySelector('[data-tecla="sessao"]')};
}
