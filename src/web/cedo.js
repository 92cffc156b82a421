// SPDX-License-Identifier: GPL-3.0-or-later
// Corre na pagina antes de tudo o resto, logo depois do primeiro ecra (a
// construcao junta-lhe os modulos que importa): faz a vida da pagina
// (comum/vida.js), o unico estado dela, e as vistas que a desenham; daqui
// em diante o campo da resposta funciona como funcionara sempre, a pausa
// passa com a primeira tecla ou toque, e as respostas dadas esperam pelo
// programa. A sessao desta janela (a guardada, a de uma ligacao, ou uma
// copia da mais recente numa janela nova) abre ja, antes de qualquer tecla
// (navegador/memoria.js). O wasm comeca ja a compilar, e uma falha ao
// carregar diz-se (navegador/arranque.js). O script da pagina, quando
// chega, toma conta destes mesmos objectos (polinomios_cedo): nenhum modulo
// vai nos dois scripts.
import {LIMITES} from "./comum/limites.js";
import {Entrada} from "./comum/entrada.js";
import {existe} from "./comum/teclas.js";
import {Vida} from "./comum/vida.js";
import {Anunciador} from "./navegador/anunciador.js";
import {Arranque} from "./navegador/arranque.js";
import {Ecra} from "./navegador/ecra.js";
import {abre_memoria, guarda_a_vida, ligacao_de, novo_nome} from "./navegador/memoria.js";
import {mostra_painel} from "./navegador/painel.js";
import {Resposta} from "./navegador/resposta.js";
import {descarrega, desenha_a_vida} from "./navegador/vistas.js";

const el = (id) => document.getElementById(id);
const caixa = el("ecra");
const campo = el("resposta");
campo.maxLength = LIMITES.resposta;
const anunciador = new Anunciador({regiao: el("anuncios"), pergunta: el("pergunta"), campo});
const ecra = new Ecra({caixa, texto: el("texto")});

const programa = (document.querySelector('meta[name="programa"]') || {}).content || "";
const {guardadas, aberta} = abre_memoria();
const vida = new Vida({programa, novo_nome, nome: aberta.nome});
const entrada = new Entrada(vida);
const resposta = new Resposta({campo, formulario: el("formulario"), caixa, pagina: el("pagina"), entrada});
const foca = () => resposta.foca();
const arranque = new Arranque({vida});
desenha_a_vida(vida, {caixa, ecra, nota: el("nota"), botao: el("accao-da-nota"), menu: el("menu"), anunciador,
                      resposta, de_novo: () => arranque.de_novo(), foca});
if (aberta.eventos.length > 0 || aberta.nota) vida.abre(aberta);
const sessoes = guarda_a_vida(vida, guardadas, aberta);

el("nova-sessao").addEventListener("click", () => {
  vida.nova_sessao();
  foca();
});

// Num ecra de toque o campo nao chama o teclado do sistema: as teclas da
// pagina estao la (o seu lugar ja, os botoes com o script da pagina).
const grosso = matchMedia("(pointer: coarse)").matches;
resposta.teclado({grosso});
if (grosso) mostra_painel({painel: el("teclas"), mostra: el("mostra-teclas"), pagina: el("pagina")}, true);
foca();

// O script da pagina chama-a uma vez, quando comeca.
window.polinomios_cedo = () => {
  arranque.toma();
  return {vida, entrada, resposta, arranque, anunciador, ecra, ligacao: () => ligacao_de(vida), descarrega,
          mostra_painel, existe, sessoes};
};
