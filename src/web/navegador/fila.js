// SPDX-License-Identifier: GPL-3.0-or-later
// As teclas que o utilizador deu e o programa ainda nao leu, uma por
// elemento: uma sequencia de escape inteira, um caracter, ou o estado da
// linha do teclado do sistema ({texto, cursor}). Um bloco colado fica aqui
// e vai sendo lido linha a linha, uma resposta de cada vez.

// O toque no terminal ou numa tecla, que so passa a pausa.
export const TOQUE = "\0toque";

export class Fila {
  // ao_por: antes de cada tecla nova (quem escreve ve a pergunta).
  constructor(ao_por = () => {}) {
    this.teclas = [];
    this.ao_por = ao_por;
    this.acorda = null;
    // Quem edita uma linha recebe as teclas logo, quando nada espera antes
    // delas, para que a seguinte a encontre ja mudada.
    this.imediato = null;
    this.espera_qualquer = false;
  }

  poe(...novas) {
    this.ao_por();
    for (const t of novas) {
      if (this.imediato && this.teclas.length === 0) this.imediato(t);
      else this.teclas.push(t);
    }
    if (this.acorda && this.teclas.length > 0) {
      const a = this.acorda;
      this.acorda = null;
      a();
    }
  }

  // A tecla seguinte, da fila ou quando chegar.
  async proxima() {
    while (this.teclas.length === 0) await new Promise((a) => { this.acorda = a; });
    return this.teclas.shift();
  }

  // A pausa e o fim de uma execucao esperam qualquer tecla: ai um toque
  // tambem conta.
  toque() {
    if (this.espera_qualquer) this.poe(TOQUE);
  }

  async qualquer_tecla() {
    this.espera_qualquer = true;
    try {
      await this.proxima();
    } finally {
      this.espera_qualquer = false;
    }
  }

  esvazia() {
    this.teclas.length = 0;
  }
}
