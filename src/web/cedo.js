// SPDX-License-Identifier: GPL-3.0-or-later
// Corre na pagina antes de tudo o resto, logo depois do primeiro ecra (a
// construcao junta-lhe os modulos que importa): daqui em diante o campo da
// resposta funciona como funcionara sempre, a pausa passa com a primeira
// tecla ou toque, e as respostas dadas esperam pelo programa na entrada. O
// script da pagina, quando chega, toma conta desta mesma entrada, deste
// mesmo campo e do mesmo anunciador (polinomios_cedo). O wasm comeca ja a
// compilar, e uma falha ao carregar diz-se (navegador/arranque.js). A
// sessao de uma ligacao, ou a guardada, vai ja para a entrada, antes de
// qualquer tecla (navegador/memoria.js).
import {Entrada} from "./comum/entrada.js";
import {Anunciador} from "./navegador/anunciador.js";
import {Arranque} from "./navegador/arranque.js";
import {guarda_sessao, sessao_ao_abrir} from "./navegador/memoria.js";
import {Resposta} from "./navegador/resposta.js";
import {mostra_painel} from "./navegador/teclas_da_pagina.js";

const el = (id) => document.getElementById(id);
const caixa = el("ecra");
const texto = el("texto");
const campo = el("resposta");
const anunciador = new Anunciador({regiao: el("anuncios"), pergunta: el("pergunta"), campo});

const entrada = new Entrada();
// A pausa e da entrada; o ecra mostra-a (na pausa o campo so guarda o foco).
entrada.ao_mudar.push((na_pausa) => caixa.classList.toggle("na-pausa", na_pausa));
const nota = el("nota");
const pergunta = el("pergunta");
const aberta = sessao_ao_abrir();
if (aberta && aberta.eventos) {
  // O programa repoe-na quando comecar; ate la fica o ecra a que ela
  // chegou, se estava guardado (o programa escreve-o de novo por cima), e
  // quem chega ao campo ouve que a sessao vai voltar. Depois diz-se esse
  // ecra, e nenhum do caminho.
  entrada.repoe(aberta.eventos);
  if (aberta.ecra) {
    texto.textContent = aberta.ecra;
    texto.dataset.ecra = "reposto";
    caixa.scrollTop = caixa.scrollHeight;
  }
  nota.textContent = "A retomar a sess\u00e3o\u2026";
  pergunta.textContent = "A retomar a sess\u00e3o";
  entrada.ao_repor.push(() => {
    anunciador.antes = "Sess\u00e3o retomada";
    nota.textContent = "Sess\u00e3o retomada.";
  });
} else if (aberta) {
  nota.textContent = "A liga\u00e7\u00e3o n\u00e3o tinha uma sess\u00e3o v\u00e1lida: come\u00e7a uma sess\u00e3o nova.";
  pergunta.textContent = nota.textContent + "\n" + pergunta.textContent;
}
// A sessao guarda-se, com o seu ecra, quando o programa espera pela pessoa
// (programa.js); esquecida, sai ja.
entrada.ao_registar.push((sessao) => { if (sessao.length === 0) guarda_sessao([]); });
const guarda = (ecra) => guarda_sessao(entrada.sessao, ecra);
// Um endereco com outra sessao na mesma janela (so o fragmento muda, e a
// pagina nao se abre de novo).
addEventListener("hashchange", () => { if (location.hash.length > 1) location.reload(); });
const resposta = new Resposta({campo, formulario: el("formulario"), caixa, pagina: el("pagina"),
                               entrada});
// Num ecra de toque o campo nao chama o teclado do sistema: as teclas da
// pagina estao la (o seu lugar ja, os botoes com o script da pagina).
const grosso = matchMedia("(pointer: coarse)").matches;
resposta.teclado({grosso});
if (grosso) mostra_painel({painel: el("teclas"), mostra: el("mostra-teclas"), pagina: el("pagina")}, true);
resposta.foca();
const arranque = new Arranque({caixa, anunciador, foca: () => resposta.foca()});

// Passada a pausa do arranque antes de o programa ter escrito o que quer
// que seja, o menu principal aparece ja: a construcao fe-lo correndo o
// programa (#menu). O programa, quando chegar la, escreve-o por cima com o
// mesmo texto, e o anunciador nao o repete.
entrada.ao_mudar.push((na_pausa) => {
  const menu = el("menu");
  if (na_pausa || !menu || texto.dataset.ecra !== "banner" || entrada.a_repor_sessao) return;
  texto.textContent = menu.content.textContent;
  texto.dataset.ecra = "menu";
  anunciador.fala(menu.dataset.anuncio, {ja_ouvido: true});
  caixa.scrollTop = caixa.scrollHeight;
});

// O script da pagina chama-a uma vez, quando comeca.
window.polinomios_cedo = () => {
  arranque.toma();
  return {entrada, resposta, arranque, anunciador, guarda};
};
