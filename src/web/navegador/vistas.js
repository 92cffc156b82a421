// SPDX-License-Identifier: GPL-3.0-or-later
// O que se ve e ouve da vida da pagina (comum/vida.js), desde o cedo.js:
// a classe do ecra na pausa, o ecra antes de o programa escrever (o banner,
// o menu feito na construcao, o de uma sessao guardada) e a mensagem do
// fim, o aviso da barra e o seu botao, o aviso de um arranque que falhou,
// o que o leitor de ecra ouve a cada passo, e o historico do campo. Tudo se
// desenha do estado, a cada mudanca; daqui so se manda comandos a vida.

import {em_texto} from "../comum/sessao.js";

export const FIM_DO_PROGRAMA = " O programa terminou. Prima qualquer tecla para recome\u00e7ar. ";
const TENTAR = "Tentar de novo";
const ACCOES = {desfazer: "Desfazer", antiga: "Guardar a sess\u00e3o guardada em texto", lista: "Sess\u00f5es"};

// Um ficheiro descarregado: uma ligacao temporaria com download.
export function descarrega(nome, blob) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = nome;
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // O Firefox le o blob depois do clique: o endereco fica um pouco mais.
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

const sem_ponto = (t) => t.replace(/[.\u2026]$/, "");

// caixa: o #ecra; ecra: o texto dele (navegador/ecra.js); nota e botao: o
// aviso da barra e o botao ao lado dele; menu: o <template> do menu
// principal; de_novo(): tentar arrancar de novo; foca(): o foco no campo.
export function desenha_a_vida(vida, {caixa, ecra, nota, botao, menu, anunciador, resposta, de_novo, foca}) {
  const banner = ecra.conteudo;
  let falha = null;

  // O aviso cortado (numa linha so): um toque mostra-o inteiro, outro
  // esconde-o.
  nota.addEventListener("click", () => {
    if (nota.classList.contains("inteira") || nota.scrollWidth > nota.clientWidth) nota.classList.toggle("inteira");
  });

  botao.addEventListener("click", () => {
    const e = vida.estado;
    if (e.nota.accao === "desfazer") {
      vida.desfaz();
      foca();
    } else if (e.nota.accao === "antiga" && e.antiga) {
      descarrega("polinomios-sessao-guardada.txt", new Blob([em_texto(e.antiga)], {type: "text/plain;charset=utf-8"}));
    } else if (e.nota.accao === "lista") {
      vida.abre_lista({antigas: true});
    }
  });

  vida.ouve((e, antes, comando) => {
    caixa.classList.toggle("na-pausa", vida.na_pausa);

    // O ecra, antes de o programa o escrever.
    if (e.ecra !== antes.ecra || e.ecra_guardado !== antes.ecra_guardado) {
      // A marca antes do texto: mostrar desloca ate ao fundo, e isso pede ja
      // a disposicao da pagina, que nao deve ter de se fazer duas vezes.
      const marca = {banner: "banner", menu: "menu", guardado: "reposto"}[e.ecra];
      if (marca) ecra.texto.dataset.ecra = marca;
      else delete ecra.texto.dataset.ecra;
      if (e.ecra === "banner") ecra.mostra(banner);
      else if (e.ecra === "menu" && menu) ecra.mostra(menu.content.textContent);
      else if (e.ecra === "guardado") ecra.mostra(e.ecra_guardado);
      // O programa, quando chegar ao menu, escreve o mesmo: nao se diz outra vez.
      if (e.ecra === "menu" && comando === "tecla" && menu) anunciador.fala(menu.dataset.anuncio, {ja_ouvido: true});
    }

    // O aviso da barra, e como se ouve.
    if (e.nota !== antes.nota) {
      const n = e.nota;
      nota.textContent = n.texto;
      nota.classList.remove("inteira");
      if (n.ligacao) {
        // Sem a area de transferencia: a ligacao a vista, seleccionada.
        const campo = document.createElement("input");
        campo.readOnly = true;
        campo.value = n.ligacao;
        campo.setAttribute("aria-label", "Liga\u00e7\u00e3o para esta sess\u00e3o");
        nota.removeAttribute("aria-hidden");
        nota.appendChild(campo);
        campo.focus();
        campo.select();
        campo.addEventListener("blur", () => vida.avisa("", {dita: null}), {once: true});
      } else {
        nota.setAttribute("aria-hidden", "true");
      }
      botao.hidden = !n.accao;
      nota.parentElement.classList.toggle("com-nota", Boolean(n.texto || n.accao));
      if (n.accao) botao.textContent = ACCOES[n.accao];
      if (n.dita === "aviso" && n.texto) anunciador.avisa(n.texto);
      if (n.dita === "antes") anunciador.antes = sem_ponto(n.texto);
      // Ao abrir, com o campo que tem o foco: uma sessao que vai voltar, ou
      // uma ligacao que nao tinha uma, ouve-se com o banner.
      if (n.dita === "pergunta" && n.texto && comando === "abre" && e.execucoes === 0)
        anunciador.antes_do_banner(sem_ponto(n.texto), {em_vez: e.fase === "a_repor"});
    }

    // O programa le: se espera pela pessoa, o ecra diz-se e a pergunta fica
    // a vista; se a resposta ja estava dada, esse ecra ja passou.
    if (comando === "pede") {
      if (e.esperando) {
        ecra.mostra_pergunta();
        anunciador.diz();
      } else {
        anunciador.esquece();
      }
      ecra.espera(e.esperando);
    } else if (e.esperando !== antes.esperando) {
      ecra.espera(e.esperando);
    }
    if (comando === "comeca") anunciador.esquece();
    if (e.fase === "fim" && antes.fase !== "fim") {
      resposta.limpa();
      ecra.mensagem(FIM_DO_PROGRAMA);
      anunciador.diz(FIM_DO_PROGRAMA);
    }

    // O campo: as setas percorrem o historico da sessao; uma sessao nova, ou
    // outra aberta, comeca com ele vazio.
    if (comando === "nova_sessao" || comando === "abre" && e.execucoes > 0) resposta.limpa();
    else if (e.historico !== antes.historico) resposta.novo_historico();

    // O aviso de um arranque que falhou, com o botao que tenta de novo onde
    // isso pode servir.
    if (e.arranque !== antes.arranque) {
      if (e.arranque.fase === "falhou" && !falha) {
        falha = document.createElement("div");
        falha.id = "falha";
        const p = document.createElement("p");
        p.textContent = e.arranque.texto;
        falha.append(p);
        if (e.arranque.remedio !== "nenhum") {
          const b = document.createElement("button");
          b.type = "button";
          b.textContent = TENTAR;
          b.addEventListener("click", () => de_novo());
          falha.append(b);
        }
        caixa.appendChild(falha);
        anunciador.fala(e.arranque.texto);
      } else if (e.arranque.fase !== "falhou" && falha) {
        if (falha.contains(document.activeElement)) foca();
        falha.remove();
        falha = null;
      }
    }
  });
}
