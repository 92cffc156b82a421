// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao fora da pagina: no armazenamento do navegador para a origem
// desta pagina (volta depois de recarregar, ou de o telefone fechar a
// pagina), lado a lado com as das outras janelas, e numa ligacao, no
// fragmento do endereco. Nada sai do aparelho. Cada janela tem a sua sessao
// (comum/guardadas.js); esta e a ponte entre elas, o navegador e a vida da
// pagina: com que sessao ela abre, e guardar o que a vida diz que ha a
// guardar, de uma vez por tarefa (um bloco colado de muitas linhas nao
// escreve a cada uma), e ja quando a pagina se esconde ou fecha.

import {CHAVES, Guardadas, ao_abrir} from "../comum/guardadas.js";
import {LIMITES} from "../comum/limites.js";
import {da_ligacao, para_ligacao} from "../comum/sessao.js";

function armazenamento(nome) {
  try {
    return window[nome] || null;  // recusado: SecurityError
  } catch {
    return null;
  }
}

// Um nome que nenhuma outra sessao tem.
export const novo_nome = () => Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 10);

// A sessao com que a pagina abre ({nome, eventos, ...}: o que Vida.abre
// recebe). O fragmento sai do endereco: recarregar depois volta a sessao
// desta janela, com o que se respondeu entretanto.
export function abre_memoria() {
  const guardadas = new Guardadas({local: armazenamento("localStorage"), janela: armazenamento("sessionStorage")});
  const ligacao = da_ligacao(location.hash);
  if (ligacao) {
    try {
      history.replaceState(history.state, "", location.href.replace(/#.*$/s, ""));
    } catch {
      // fica o fragmento
    }
  }
  const janela = guardadas.da_janela();
  // A janela estava viva quando o navegador a copiou: esta e um separador
  // duplicado (ou aberto dela). Recarregada, ou de volta depois de o
  // telefone a fechar, a de antes ja se tinha escondido.
  const duplicada = Boolean(janela && janela.viva && !document.wasDiscarded);
  guardadas.traz_a_antiga(novo_nome());
  return {guardadas, aberta: ao_abrir(guardadas, {janela, duplicada, ligacao, novo_nome})};
}

// Guarda, dai em diante, o que a vida diz que ha a guardar, e segue o nome
// da sessao desta janela. Devolve as sessoes guardadas para a lista
// (navegador/sessoes.js): lista(), abre(nome) (esta janela passa para ela),
// apaga(nome) (devolve o que a desfaz), apaga_todas() e maximo.
export function guarda_a_vida(vida, guardadas, aberta) {
  const instancia = novo_nome();
  if (aberta.reclama) guardadas.reclama(aberta.nome, instancia);
  const janela = (viva) => guardadas.poe_na_janela({nome: vida.estado.nome, origem: vida.estado.origem, viva});
  janela(document.visibilityState !== "hidden");

  let marcada = false;
  const escreve = () => {
    marcada = false;
    const g = vida.guardavel();
    if (!g) return;
    const dono = guardadas.dono(g.nome);
    if (dono !== instancia) {
      // Outra janela ficou com este nome: esta continua com outro.
      if (dono !== null) return vida.renomeia(novo_nome());
      guardadas.reclama(g.nome, instancia);
    }
    const r = guardadas.escreve(g);
    if (r !== "sem") vida.guardou(r);
  };
  const ja = () => { if (marcada) escreve(); };
  vida.ouve((e, antes) => {
    if (e.nome !== antes.nome || e.origem !== antes.origem) janela(document.visibilityState !== "hidden");
    if (e.a_guardar !== antes.a_guardar && !marcada) {
      marcada = true;
      setTimeout(ja, 0);
    }
  });
  // Escondida (outro separador, o ecra do telefone apagado) pode ja nao
  // voltar: guarda-se ja.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") ja();
    janela(document.visibilityState !== "hidden");
  });
  addEventListener("pagehide", () => {
    ja();
    janela(false);
  });
  addEventListener("pageshow", (ev) => { if (ev.persisted) janela(true); });
  addEventListener("storage", (ev) => {
    if (ev.key === CHAVES.dono + vida.estado.nome && ev.newValue !== null && ev.newValue !== instancia)
      vida.renomeia(novo_nome());
  });
  // Um endereco com outra sessao na mesma janela (so o fragmento muda, e a
  // pagina nao se abre de novo).
  addEventListener("hashchange", () => {
    if (location.hash.length > 1) {
      ja();
      location.reload();
    }
  });

  // Com espaco outra vez, a sessao desta janela guarda-se ja.
  const com_espaco = () => {
    if (vida.estado.nota.accao === "lista") vida.tenta_guardar();
  };
  return {
    maximo: LIMITES.sessoes,
    lista: () => guardadas.lista(),
    abre(nome) {
      const g = guardadas.le(nome);
      if (!g) return;
      ja();
      guardadas.reclama(nome, instancia);  // outra janela que a tenha muda de nome
      vida.abre({nome, ...g});
    },
    apaga(nome) {
      const desfaz = guardadas.apaga(nome);
      com_espaco();
      return desfaz;
    },
    apaga_todas() {
      for (const {nome} of guardadas.lista()) guardadas.apaga(nome);
      vida.nova_sessao({desfazer: false});
    },
  };
}

// A ligacao para a sessao desta janela (o endereco com ela no fragmento):
// {ligacao}, ou {aviso} se ela ja nao cabe numa.
export function ligacao_de(vida) {
  const eventos = vida.estado.eventos;
  const f = para_ligacao(eventos);
  if (f === null) {
    return {aviso: "A sess\u00e3o \u00e9 longa demais para uma liga\u00e7\u00e3o (mais de " + LIMITES.ligacao +
                   " caracteres): guarde-a em texto."};
  }
  return {ligacao: location.href.replace(/#.*$/s, "") + (eventos.length > 0 ? "#" + f : "")};
}
