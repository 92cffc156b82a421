// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pessoa da ao programa, do primeiro instante da pagina ao fim: a
// tecla (ou o toque) que passa a pausa, cada resposta acabada (Enter, a
// submissao do formulario, cada linha de um bloco colado), o fim da entrada
// (Ctrl-D num campo vazio), e o historico das respostas. O campo da
// resposta edita-se ele mesmo; daqui so sai o texto que ele deve ter depois
// de uma resposta acabar. Nao sabe do DOM: o campo (navegador/resposta.js)
// da, desde o cedo.js, e o programa (navegador/programa.js) le.
//
// O que o programa recebe, por ordem, e a sessao (comum/sessao.js): fica
// em `sessao`, e quem a guarda sabe dela por ao_registar. Uma sessao
// guardada repoe-se dando-a ao programa antes do que a pessoa der
// (repoe): a pausa e as respostas dela vem dali enquanto as houver.

import {guarda} from "./editor.js";

export class Entrada {
  constructor() {
    this.linhas = [];         // texto de cada resposta, ou null: o fim da entrada
    this.quem_le = null;      // o programa a espera da resposta seguinte
    this.historico = [];      // as respostas dadas nesta pagina (as setas)
    // A pagina abre na pausa do arranque: a primeira tecla e dela, mesmo que
    // chegue antes de o programa la estar.
    this.espera_tecla = true;
    this.tecla_dada = false;
    this.quem_espera = null;  // o programa na pausa
    this.ao_mudar = [];       // f(na_pausa), quando a pausa passa ou volta
    this.sessao = [];         // o que o programa recebeu nesta execucao
    this.ao_registar = [];    // f(sessao), quando recebe mais
    this.a_repor = [];        // o que ainda vem de uma sessao guardada
    this.ao_repor = [];       // f(), quando o programa acaba de a receber
    this.fechada = false;     // a execucao acaba ja (uma sessao nova)
  }

  // A pausa ainda esta por passar: a tecla seguinte e dela, nao da resposta.
  // Enquanto se repoe uma sessao, a pausa e da sessao.
  get na_pausa() {
    return this.espera_tecla && !this.tecla_dada && this.a_repor.length === 0;
  }

  get a_repor_sessao() {
    return this.a_repor.length > 0;
  }

  muda(f) {
    const antes = this.na_pausa;
    f();
    if (this.na_pausa !== antes) for (const o of this.ao_mudar) o(this.na_pausa);
  }

  // ---- O que a pessoa faz ----

  // Uma tecla ou um toque. Devolve true se passou a pausa (e entao nao se
  // escreve).
  tecla() {
    if (!this.na_pausa) return false;
    this.muda(() => { this.tecla_dada = true; });
    if (this.quem_espera) this.quem_espera();
    return true;
  }

  // Enter com o texto do campo: na pausa so a passa; depois, o texto segue
  // como esta (com o cursor onde estiver, como num terminal) e o campo fica
  // vazio. Devolve o texto que o campo fica a ter.
  enter(texto) {
    if (this.tecla()) return texto;
    this.responde(texto);
    return "";
  }

  // Ctrl-D: na pausa passa-a; num campo vazio acaba a entrada. Devolve
  // false se nao fez nada disso (e entao apaga o caracter do cursor, como
  // no readline).
  fim_ou_apaga(texto) {
    if (this.tecla()) return true;
    if (texto !== "") return false;
    this.da(null);
    return true;
  }

  // Um bloco colado no campo (com texto, e a seleccao de inicio a fim, em
  // unidades UTF-16), como num terminal: na pausa o primeiro caracter
  // passa-a; cada mudanca de linha e um Enter (a linha inteira segue); o
  // que vem depois da ultima fica no campo, com o cursor no fim do colado.
  // Devolve o campo {texto, cursor}, ou null se o campo cola ele mesmo (uma
  // linha so, fora da pausa).
  cola(colado, {texto, inicio = texto.length, fim = inicio}) {
    const passou = this.tecla();
    if (passou) colado = colado.slice(colado.codePointAt(0) > 0xffff ? 2 : 1);
    if (!passou && !/[\r\n]/.test(colado)) return null;
    const partes = colado.replace(/\r\n?/g, "\n").split("\n");
    const ultima = partes.pop();
    if (partes.length === 0) {
      const novo = texto.slice(0, inicio) + ultima + texto.slice(fim);
      return {texto: novo, cursor: inicio + ultima.length};
    }
    this.responde(texto.slice(0, inicio) + partes[0] + texto.slice(fim));
    for (const p of partes.slice(1)) this.responde(p);
    return {texto: ultima, cursor: ultima.length};
  }

  responde(texto) {
    guarda(this.historico, texto);
    this.da(texto);
  }

  // Uma resposta acabada (sem a mudanca de linha), ou null: o fim da entrada.
  da(linha) {
    if (this.quem_le) {
      const le = this.quem_le;
      this.quem_le = null;
      le(linha);
    } else {
      this.linhas.push(linha);
    }
  }

  // ---- O que o programa faz ----

  // A resposta seguinte ja esta dada (da sessao a repor, ou escrita antes
  // de o programa a pedir).
  get tem_resposta() {
    return this.a_repor.length > 0 || this.linhas.length > 0;
  }

  regista(evento) {
    this.sessao.push(evento);
    if (this.a_repor.length > 0) return;
    for (const o of this.ao_registar) o(this.sessao);
  }

  // O evento seguinte da sessao a repor, se e do tipo que o programa pede;
  // senao (uma sessao de outra versao do programa), o resto nao serve.
  // undefined se nao ha.
  da_sessao(e_tecla) {
    if (this.a_repor.length === 0) return undefined;
    if ((this.a_repor[0] === true) !== e_tecla) {
      this.acaba_de_repor();
      return undefined;
    }
    const e = this.a_repor[0];
    if (typeof e === "string") guarda(this.historico, e);
    this.regista(e);  // ainda a repor: nao se guarda a cada uma
    this.a_repor.shift();
    if (this.a_repor.length === 0) this.acaba_de_repor();
    return e;
  }

  acaba_de_repor() {
    this.a_repor = [];
    for (const o of this.ao_registar) o(this.sessao);
    for (const o of this.ao_repor) o();
  }

  // A resposta seguinte, ja dada ou quando vier.
  resposta() {
    if (this.fechada) return Promise.resolve(null);
    const e = this.da_sessao(false);
    if (e !== undefined) return Promise.resolve(e);
    if (this.linhas.length > 0) {
      const l = this.linhas.shift();
      this.regista(l);
      return Promise.resolve(l);
    }
    return new Promise((le) => {
      this.quem_le = (l) => {
        if (!this.fechada) this.regista(l);
        le(l);
      };
    });
  }

  // O programa espera por uma tecla qualquer.
  async qualquer_tecla() {
    if (!this.fechada && this.da_sessao(true) === undefined) {
      this.muda(() => { this.espera_tecla = true; });
      if (!this.tecla_dada) await new Promise((acorda) => { this.quem_espera = acorda; });
      this.quem_espera = null;
      if (!this.fechada) this.regista(true);
    }
    this.muda(() => {
      this.espera_tecla = false;
      this.tecla_dada = false;
    });
  }

  // Da ao programa, antes do que a pessoa der, uma sessao guardada. A
  // pagina abre na pausa: a sessao e que a passa.
  repoe(eventos) {
    if (eventos.length > 0) this.muda(() => { this.a_repor = eventos.slice(); });
  }

  // A sessao a repor ja nao se repoe (uma sessao nova antes de o programa
  // comecar): a pausa do banner volta a ser da pessoa.
  desiste() {
    this.muda(() => { this.a_repor = []; });
    this.esquece_sessao();
  }

  // Uma sessao nova: a execucao que corre acaba ja (fim da entrada, a pausa
  // passada), sem que nada do que se deu lhe chegue.
  fecha() {
    this.fechada = true;
    this.linhas.length = 0;
    this.a_repor = [];
    if (this.quem_le) this.da(null);
    if (this.quem_espera) this.quem_espera();
  }

  // A sessao acabou (a tecla que recomeca, ou uma sessao nova): quem a
  // guardava esquece-a, e as setas ja nao a percorrem.
  esquece_sessao() {
    this.sessao = [];
    this.historico.length = 0;
    for (const o of this.ao_registar) o(this.sessao);
  }

  // O programa acabou: o que se deu antes nao conta, e a tecla seguinte
  // recomeca-o.
  recomeca() {
    this.linhas.length = 0;
    this.a_repor = [];
    this.fechada = false;
    this.vem_pausa();
  }

  // O programa vai comecar, e comeca pela pausa: a tecla seguinte e dela,
  // mesmo que chegue antes de o programa la estar.
  vem_pausa() {
    this.muda(() => {
      this.espera_tecla = true;
      this.tecla_dada = false;
    });
  }
}
