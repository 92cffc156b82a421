// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pessoa deu e o programa ainda nao leu: as respostas ja acabadas
// (um bloco colado da varias de uma vez, e pode-se responder antes de o
// programa perguntar) e a tecla que passa a pausa. Nao sabe do DOM: o campo
// da resposta (navegador/resposta.js) da, o programa (programa.js) le.

export class Entrada {
  constructor() {
    this.linhas = [];         // texto de cada resposta, ou null: o fim da entrada
    this.quem_le = null;      // o programa a espera da resposta seguinte
    // A pagina abre na pausa do arranque: a primeira tecla e dela, mesmo que
    // chegue antes de o programa la estar.
    this.espera_tecla = true;
    this.tecla_dada = false;
    this.quem_espera = null;  // o programa na pausa
  }

  // A pausa ainda esta por passar: a tecla seguinte e dela, nao da resposta.
  get na_pausa() {
    return this.espera_tecla && !this.tecla_dada;
  }

  // Uma tecla ou um toque. Devolve true se passou a pausa (e entao nao se
  // escreve).
  tecla() {
    if (!this.na_pausa) return false;
    this.tecla_dada = true;
    if (this.quem_espera) this.quem_espera();
    return true;
  }

  // O programa espera por uma tecla qualquer.
  async qualquer_tecla() {
    this.espera_tecla = true;
    if (!this.tecla_dada) await new Promise((acorda) => { this.quem_espera = acorda; });
    this.quem_espera = null;
    this.espera_tecla = false;
    this.tecla_dada = false;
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

  get tem_resposta() {
    return this.linhas.length > 0;
  }

  // A resposta seguinte, ja dada ou quando vier.
  resposta() {
    if (this.linhas.length > 0) return Promise.resolve(this.linhas.shift());
    return new Promise((le) => { this.quem_le = le; });
  }

  // O programa acabou: o que se deu antes nao conta, e a tecla seguinte
  // recomeca-o.
  recomeca() {
    this.linhas.length = 0;
    this.vem_pausa();
  }

  // O programa vai comecar, e comeca pela pausa: a tecla seguinte e dela,
  // mesmo que chegue antes de o programa la estar.
  vem_pausa() {
    this.espera_tecla = true;
    this.tecla_dada = false;
  }
}
