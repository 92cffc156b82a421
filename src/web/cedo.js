// SPDX-License-Identifier: GPL-3.0-or-later
// Corre na pagina antes de tudo o resto, logo depois do primeiro ecra (a
// construcao junta-lhe os modulos que importa): daqui em diante o campo da
// resposta funciona como funcionara sempre, a pausa passa com a primeira
// tecla ou toque, e as respostas dadas esperam pelo programa na entrada. O
// script da pagina, quando chega, toma conta desta mesma entrada, deste
// mesmo campo e do mesmo anunciador (polinomios_cedo). O wasm comeca ja a
// compilar, e uma falha ao carregar diz-se (navegador/arranque.js).
import {Entrada} from "./comum/entrada.js";
import {Anunciador} from "./navegador/anunciador.js";
import {Arranque} from "./navegador/arranque.js";
import {Resposta} from "./navegador/resposta.js";
import {mostra_painel} from "./navegador/teclas_da_pagina.js";

const el = (id) => document.getElementById(id);
const caixa = el("ecra");
const texto = el("texto");
const campo = el("resposta");
const anunciador = new Anunciador({regiao: el("anuncios"), pergunta: el("pergunta"), campo});

const entrada = new Entrada();
const resposta = new Resposta({campo, formulario: el("formulario"), caixa, pagina: el("pagina"),
                               entrada});
// Num ecra de toque o campo nao chama o teclado do sistema: as teclas da
// pagina estao la (o seu lugar ja, os botoes com o script da pagina).
const grosso = matchMedia("(pointer: coarse)").matches;
resposta.teclado({grosso});
if (grosso) mostra_painel({painel: el("teclas"), mostra: el("mostra-teclas"), pagina: el("pagina")}, true);
resposta.foca();
const arranque = new Arranque({caixa, anunciador, foca: () => resposta.foca()});

// A pausa e da entrada; o ecra mostra-a (na pausa o campo so guarda o foco).
entrada.ao_mudar.push((na_pausa) => caixa.classList.toggle("na-pausa", na_pausa));

// Passada a pausa do arranque antes de o programa ter escrito o que quer
// que seja, o menu principal aparece ja: a construcao fe-lo correndo o
// programa (#menu). O programa, quando chegar la, escreve-o por cima com o
// mesmo texto, e o anunciador nao o repete.
entrada.ao_mudar.push((na_pausa) => {
  const menu = el("menu");
  if (na_pausa || !menu || texto.dataset.ecra !== "banner") return;
  texto.textContent = menu.content.textContent;
  texto.dataset.ecra = "menu";
  anunciador.fala(menu.dataset.anuncio, {ja_ouvido: true});
  caixa.scrollTop = caixa.scrollHeight;
});

// O script da pagina chama-a uma vez, quando comeca.
window.polinomios_cedo = () => {
  arranque.toma();
  return {entrada, resposta, arranque, anunciador};
};
