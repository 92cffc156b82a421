// SPDX-License-Identifier: GPL-3.0-or-later
// A vida da pagina num so estado: a fase (a pausa do banner, a sessao a
// repor, a sessao da pessoa, o fim), a sessao (o que a pessoa deu, por
// ordem, e quanto o programa ja leu), o ecra que se mostra antes de o
// programa escrever, o aviso da barra, o historico das setas e o arranque
// do programa. Muda so pelos comandos daqui (uma tecla, uma resposta, o fim
// da entrada, o programa que le, que comeca e que acaba, uma sessao nova,
// desfaze-la, abrir uma sessao guardada, um arranque que falha), e cada
// comando da um so aviso de mudanca (ouve): as vistas desenham dele e nao
// escrevem aqui nada. Nao sabe do DOM nem do armazenamento: a memoria
// (navegador/memoria.js) guarda o que guardavel() diz, quando a_guardar
// muda.
//
// Uma sessao e o que o programa recebe (comum/sessao.js): a tecla da pausa
// (true), cada resposta (o texto), o fim da entrada (null). Aqui fica tudo
// o que a pessoa deu, tambem o que o programa ainda nao leu (um arranque
// que falhou, respostas escritas antes da pergunta); quando o programa
// acaba, o que ficou por ler deixa de contar.

import {guarda} from "./editor.js";
import {AVISOS_DOS_LIMITES, LIMITES, recusa_resposta} from "./limites.js";
import {na_ligacao} from "./sessao.js";

export const NOTAS = {
  a_repor: "A retomar a sess\u00e3o\u2026",
  retomada: "Sess\u00e3o retomada.",
  nova: "Sess\u00e3o nova.",
  ligacao_invalida: "A liga\u00e7\u00e3o n\u00e3o tinha uma sess\u00e3o v\u00e1lida: come\u00e7a uma sess\u00e3o nova.",
  ligacao_vazia: "A liga\u00e7\u00e3o n\u00e3o tinha respostas: come\u00e7a uma sess\u00e3o nova.",
  sem_espaco: "N\u00e3o h\u00e1 espa\u00e7o neste navegador para guardar a sess\u00e3o: fica o que j\u00e1 estava guardado.",
  muitas: "J\u00e1 h\u00e1 " + LIMITES.sessoes + " sess\u00f5es guardadas, o m\u00e1ximo: apague alguma para guardar esta.",
  outra_versao: "A sess\u00e3o guardada n\u00e3o voltou igual (era de outra vers\u00e3o da calculadora): " +
                "fica guardada como estava.",
  nao_voltou: "A sess\u00e3o guardada n\u00e3o voltou igual: fica guardada como estava.",
  ...AVISOS_DOS_LIMITES,
};

// Os avisos que ficam so ate a resposta seguinte.
const ATE_A_RESPOSTA = new Set([NOTAS.retomada, NOTAS.nova, NOTAS.ligacao_invalida, NOTAS.ligacao_vazia,
                                NOTAS.outra_versao, NOTAS.nao_voltou, NOTAS.resposta]);

// nota: o texto; accao: o botao ao lado ("desfazer", "antiga": o texto da
// sessao que nao voltou igual, "lista": as sessoes guardadas); dita: como a ouve um leitor de ecra
// ("aviso": ja; "antes": antes do ecra seguinte; "pergunta": com a
// pergunta do campo, ao abrir; null: nao se diz).
const nota = (texto = "", accao = null, dita = null) => ({texto, accao, dita});

function historico_de(eventos) {
  const h = [];
  for (const e of eventos) if (typeof e === "string") guarda(h, e);
  return h;
}

// O que um ecra tem da sessao, contado de novo: as respostas e o
// comprimento da ligacao.
function contas(eventos) {
  let respostas = 0;
  let ligacao = 2;  // "s="
  eventos.forEach((e, k) => {
    if (typeof e === "string") respostas++;
    ligacao += na_ligacao(e).length + (k > 0 ? 1 : 0);
  });
  return {respostas, ligacao};
}

// Vale a pena guardar: ha mais do que a pausa passada.
const tem_trabalho = (eventos) => eventos.some((e) => e !== true);

export class Vida {
  // programa: o resumo do wasm desta pagina (o que fica com cada sessao
  // guardada); novo_nome(): um nome para uma sessao nova.
  constructor({programa = "", novo_nome, nome = novo_nome()} = {}) {
    this.programa = programa;
    this.novo_nome = novo_nome;
    this.ouvintes = [];
    this.quem_le = null;      // o programa a espera do evento seguinte
    this.quem_comeca = null;  // a execucao seguinte, a espera de poder comecar
    this.pode_comecar = true;
    this.correndo = false;    // entre comeca() e acabou()
    this.fechada = false;     // a execucao que corre acaba ja (outra sessao)
    this.estado = {
      fase: "pausa",        // pausa | a_repor | sessao | fim
      nome,                 // o nome com que a sessao desta janela se guarda
      origem: null,         // a guardada que ela repete, ate a pessoa lhe dar mais (entao e sua)
      eventos: [],
      lidos: 0,             // os que o programa leu nesta execucao
      repor_ate: 0,         // a fase a_repor acaba quando o programa os leu
      guardada: null,       // a que se repoe: {nome, eventos, ecra, no_ecra, programa}
      ecra: "banner",       // o que se mostra antes de o programa escrever: banner | menu | guardado | programa
      ecra_guardado: "",
      ecra_atual: "",       // o do programa quando ele esperou pela pessoa pela ultima vez
      no_ecra: 0,           // depois de quantos eventos
      nota: nota(),
      antiga: null,         // a sessao que nao voltou igual: {eventos, ecra}
      anterior: null,       // a de antes de uma sessao nova, para a desfazer
      historico: [],
      respostas: 0,
      ligacao: 2,
      esperando: false,     // o programa espera pela pessoa
      leituras: 0,          // respostas pedidas nesta execucao
      execucoes: 0,
      saida: null,          // o estado de saida da ultima execucao
      arranque: {fase: "a_carregar"},  // a_carregar | a_correr | falhou ({texto, remedio})
      lista: null,          // a lista das sessoes guardadas, aberta: {antigas: marcadas as mais antigas}
      a_guardar: 0,         // muda a cada vez que ha o que guardar
    };
  }

  // f(estado, antes, comando), a cada comando. antes: uma copia rasa do
  // estado de antes do comando.
  ouve(f) {
    this.ouvintes.push(f);
  }

  muda(comando, f) {
    const antes = {...this.estado};
    f(this.estado);
    for (const o of this.ouvintes) o(this.estado, antes, comando);
  }

  get na_pausa() {
    return this.estado.fase === "pausa" || this.estado.fase === "fim";
  }

  // O que a memoria guarda com o nome da sessao, ou null: nada (uma copia
  // de outra que a pessoa ainda nao mudou, ou so a pausa passada).
  guardavel() {
    const e = this.estado;
    if (e.origem !== null || !tem_trabalho(e.eventos)) return null;
    return {nome: e.nome, eventos: e.eventos, ecra: e.ecra_atual, no_ecra: e.no_ecra, programa: this.programa};
  }

  // ---- O que a pessoa faz ----

  // Uma tecla ou um toque: passa a pausa do banner ou a do fim (que
  // recomeca numa sessao nova). true se passou uma.
  tecla() {
    const e = this.estado;
    if (e.fase === "fim") {
      this.nova_sessao();
      return true;
    }
    if (e.fase !== "pausa") return false;
    this.muda("tecla", (e) => {
      e.fase = "sessao";
      // Antes de o programa escrever, o menu feito na construcao.
      if (e.ecra === "banner") e.ecra = "menu";
      this.da(e, true);
    });
    return true;
  }

  // Uma linha de resposta acabada. null se foi dada; senao porque nao
  // (comum/limites.js), que o aviso diz.
  responde(texto) {
    const porque = recusa_resposta(texto, this.estado.respostas);
    if (porque) this.recusa(porque);
    else this.muda("responde", (e) => this.da(e, texto));
    return porque;
  }

  // Uma resposta que nao se da (comprida demais, ou respostas demais).
  recusa(porque) {
    this.muda("recusa", (e) => { e.nota = nota(NOTAS[porque], null, "aviso"); });
  }

  // Ctrl-D num campo vazio: o fim da entrada.
  acaba_entrada() {
    this.muda("acaba_entrada", (e) => this.da(e, null));
  }

  da(e, evento) {
    e.eventos.push(evento);
    e.origem = null;  // a sessao passa a ser desta janela
    if (evento !== true) e.anterior = null;
    if (typeof evento === "string") {
      guarda(e.historico, evento);
      e.respostas++;
      if (ATE_A_RESPOSTA.has(e.nota.texto)) e.nota = nota();
    }
    const antes = e.ligacao;
    e.ligacao += na_ligacao(evento).length + (e.eventos.length > 1 ? 1 : 0);
    if (antes <= LIMITES.ligacao && e.ligacao > LIMITES.ligacao) e.nota = nota(NOTAS.ligacao, null, "aviso");
    if (this.quem_le) {
      const le = this.quem_le;
      this.quem_le = null;
      this.leu(e, evento);
      le(evento);
    } else if (!this.correndo) {
      e.a_guardar++;  // o programa nao o vai ler ja: guarda-se o que a pessoa deu
    }
  }

  // ---- O que o programa faz ----

  // Uma execucao do programa comeca: escreve o ecra dai em diante.
  comeca() {
    this.correndo = true;
    this.fechada = false;
    this.muda("comeca", (e) => {
      e.lidos = 0;
      e.leituras = 0;
      e.execucoes++;
      e.ecra = "programa";
      e.arranque = {fase: "a_correr"};
    });
  }

  // O programa pede o evento seguinte: a tecla da pausa (pausa) ou uma
  // resposta. Devolve-o, se ja esta dado; senao undefined, e espera() da-o
  // quando vier. ecra(): o que o programa tem no ecra agora.
  pede(ecra, pausa = false) {
    if (this.fechada) return pausa ? true : null;
    let evento;
    this.muda("pede", (e) => {
      if (!pausa) e.leituras++;
      this.confere(e, ecra);
      // Uma sessao de outra versao do programa: o que ela tem a seguir nao e
      // o que ele pede. O resto dela nao serve.
      if (e.lidos < e.repor_ate && (e.eventos[e.lidos] === true) !== pausa) this.nao_serve(e, e.repor_ate);
      while (e.lidos < e.eventos.length && (e.eventos[e.lidos] === true) !== pausa) this.nao_serve(e, e.lidos + 1);
      this.confere(e, ecra);
      evento = e.eventos[e.lidos];
      if (evento !== undefined) {
        this.leu(e, evento);
        return;
      }
      e.esperando = true;
      if (pausa) {
        e.fase = "pausa";
      } else {
        e.ecra_atual = ecra();
        e.no_ecra = e.lidos;
        e.a_guardar++;
      }
    });
    return evento;
  }

  // O evento seguinte, quando a pessoa o der.
  espera() {
    return new Promise((le) => { this.quem_le = le; });
  }

  leu(e, evento) {
    e.lidos++;
    e.esperando = false;
    if (evento === true && e.fase === "pausa") e.fase = "sessao";
  }

  nao_serve(e, ate) {
    e.eventos.splice(e.lidos, ate - e.lidos);
    e.repor_ate = Math.min(e.repor_ate, e.lidos);
    Object.assign(e, contas(e.eventos));
    e.historico = historico_de(e.eventos);
    this.nao_voltou(e, "");
  }

  // A reposicao chegou ao ecra guardado (confere que e o mesmo) e, depois,
  // ao fim dos eventos dela.
  confere(e, ecra) {
    const g = e.guardada;
    if (g && e.lidos >= g.no_ecra && !g.conferida) {
      g.conferida = true;
      if (g.ecra !== "" && ecra() !== g.ecra) this.nao_voltou(e, g.ecra);
    }
    if (e.fase === "a_repor" && e.lidos >= e.repor_ate) {
      e.fase = "sessao";
      e.guardada = null;
      if (e.nota.texto === NOTAS.a_repor) e.nota = nota(NOTAS.retomada, null, "antes");
      e.a_guardar++;
    }
  }

  // A sessao guardada nao volta como era: fica como estava, e esta janela
  // continua com uma copia dela, com outro nome, ate a pessoa lhe dar mais.
  nao_voltou(e, ecra) {
    const g = e.guardada;
    if (!g || g.nao_voltou) return;
    g.nao_voltou = true;
    e.antiga = {eventos: g.eventos, ecra: ecra || g.ecra};
    const texto = g.programa && g.programa !== this.programa ? NOTAS.outra_versao : NOTAS.nao_voltou;
    e.nota = nota(texto, "antiga", "antes");
    if (e.origem === null && e.nome === g.nome) {
      e.origem = g.nome;
      e.nome = this.novo_nome();
    }
  }

  // O programa acabou (estado: o de saida).
  acabou(estado, ecra) {
    this.correndo = false;
    if (this.fechada) {
      this.fechada = false;
      this.muda("acabou", (e) => { e.saida = estado; });
      this.comeca_a_seguinte();
      return;
    }
    this.muda("acabou", (e) => {
      e.saida = estado;
      this.confere(e, ecra);
      // O que se escreveu depois do fim nao conta.
      if (e.eventos.length > e.lidos) {
        e.eventos.length = e.lidos;
        Object.assign(e, contas(e.eventos));
        e.historico = historico_de(e.eventos);
      }
      e.fase = "fim";
      e.esperando = false;
      e.ecra_atual = ecra();
      e.no_ecra = e.lidos;
      e.a_guardar++;
    });
  }

  // A execucao seguinte pode comecar (a primeira logo).
  proxima() {
    if (this.pode_comecar) {
      this.pode_comecar = false;
      return Promise.resolve();
    }
    return new Promise((comeca) => { this.quem_comeca = comeca; });
  }

  comeca_a_seguinte() {
    if (this.quem_comeca) {
      const c = this.quem_comeca;
      this.quem_comeca = null;
      c();
    } else {
      this.pode_comecar = true;
    }
  }

  // A execucao que corre acaba ja, sem nada do que se deu: le o fim da
  // entrada e a pausa passa. Depois do fim, a seguinte comeca.
  fecha_execucao() {
    if (this.correndo) {
      this.fechada = true;
      if (this.quem_le) {
        const le = this.quem_le;
        this.quem_le = null;
        le(null);  // numa pausa, o valor nao conta
      }
    } else if (this.estado.fase === "fim") {
      this.comeca_a_seguinte();
    }
  }

  // ---- Uma sessao, outra ----

  // Uma sessao nova: a que havia fica guardada como estava (e desfaz() volta
  // a ela, ate a resposta seguinte); o programa recomeca do banner. Sem
  // desfazer: a que havia ja nao esta guardada (a pessoa apagou-as).
  nova_sessao({desfazer = true} = {}) {
    const e = this.estado;
    const anterior = desfazer && tem_trabalho(e.eventos)
      ? {nome: e.nome, origem: e.origem, eventos: e.eventos.slice(), ecra: e.ecra_atual, no_ecra: e.no_ecra}
      : null;
    this.fecha_execucao();
    this.muda("nova_sessao", (e) => {
      this.limpa(e, this.novo_nome());
      e.nota = nota(NOTAS.nova, anterior ? "desfazer" : null, "aviso");
      e.anterior = anterior;
    });
  }

  desfaz() {
    const a = this.estado.anterior;
    if (a) this.abre(a);
  }

  limpa(e, nome) {
    Object.assign(e, {fase: "pausa", nome, origem: null, eventos: [], lidos: 0, repor_ate: 0, guardada: null,
                      ecra: "banner", ecra_guardado: "", ecra_atual: "", no_ecra: 0, antiga: null,
                      anterior: null, historico: [], respostas: 0, ligacao: 2, esperando: false});
  }

  // Uma sessao guardada (ou de uma ligacao) para esta janela: o programa
  // repoe-na do banner, com o ecra dela a vista ate ele a alcancar; as setas
  // percorrem-na ja. origem: a guardada que esta repete (sem se guardar ate
  // a pessoa lhe dar mais); sem ela, guarda-se quando acaba de se repor.
  // nota: o aviso de uma sessao que nao se abre (NOTAS: ligacao_invalida,
  // ligacao_vazia).
  abre({nome, origem = null, eventos, ecra = "", no_ecra = eventos.length, programa = "", nota: aviso}) {
    this.fecha_execucao();
    this.muda("abre", (e) => {
      this.limpa(e, nome);
      if (eventos.length === 0) {
        e.nota = nota(NOTAS[aviso] || "", null, "pergunta");
        return;
      }
      Object.assign(e, contas(eventos));
      e.origem = origem;
      e.eventos = eventos.slice();
      e.repor_ate = eventos.length;
      e.fase = "a_repor";
      e.guardada = {nome: origem || nome, eventos, ecra, no_ecra, programa};
      e.ecra = ecra ? "guardado" : "menu";
      e.ecra_guardado = ecra;
      e.ecra_atual = ecra;
      e.no_ecra = no_ecra;
      e.historico = historico_de(eventos);
      e.nota = nota(NOTAS.a_repor, null, "pergunta");
    });
  }

  // A sessao desta janela passa a ter outro nome (outra janela tem o dela).
  renomeia(nome) {
    this.muda("renomeia", (e) => {
      e.nome = nome;
      e.a_guardar++;
    });
  }

  // ---- O resto da pagina ----

  // Um aviso da pagina (a ligacao copiada, o ficheiro guardado); ligacao:
  // uma ligacao a copiar a mao, ao lado dele.
  avisa(texto, {ligacao = null, dita = "aviso"} = {}) {
    this.muda("avisa", (e) => { e.nota = {...nota(texto, null, dita), ligacao}; });
  }

  // O que a memoria fez ao guardar: "ok", ou porque nao ("cheio": nao ha
  // espaco; "muitas": ja ha as sessoes todas que se guardam). Nao guardou:
  // di-lo, uma vez, com a lista para a pessoa escolher o que apagar;
  // guardou de novo: o aviso vai-se.
  guardou(r) {
    const e = this.estado;
    const texto = r === "ok" ? null : NOTAS[r === "muitas" ? "muitas" : "sem_espaco"];
    const dito = e.nota.texto === NOTAS.sem_espaco || e.nota.texto === NOTAS.muitas;
    if (texto === null ? !dito : e.nota.texto === texto) return;
    this.muda("guardou", (e) => { e.nota = texto === null ? nota() : nota(texto, "lista", "aviso"); });
  }

  // Ha espaco outra vez (a pessoa apagou sessoes): guarda-se a desta janela.
  tenta_guardar() {
    this.muda("tenta_guardar", (e) => { e.a_guardar++; });
  }

  // A lista das sessoes guardadas, aberta ou fechada. antigas: com as mais
  // antigas marcadas (nao ha espaco para esta).
  abre_lista({antigas = false} = {}) {
    this.muda("abre_lista", (e) => { e.lista = {antigas}; });
  }

  fecha_lista() {
    if (this.estado.lista) this.muda("fecha_lista", (e) => { e.lista = null; });
  }

  // O arranque falhou (texto: o que a pessoa le; remedio: o que tentar de
  // novo faz, "de_novo" pedir o que falta, "recarrega" abrir a pagina outra
  // vez, "nenhum" nada, e nao se oferece), ou tenta-se de novo.
  // A primeira falha e a que se diz, ate se tentar de novo.
  falhou(texto, remedio = "de_novo") {
    if (this.estado.arranque.fase === "falhou") return;
    this.muda("falhou", (e) => { e.arranque = {fase: "falhou", texto, remedio}; });
  }

  tenta_de_novo() {
    this.muda("tenta_de_novo", (e) => { e.arranque = {fase: "a_carregar"}; });
  }
}
