// SPDX-License-Identifier: GPL-3.0-or-later
// O que o campo da resposta da a vida da pagina (comum/vida.js), do
// primeiro instante da pagina ao fim: a tecla (ou o toque) que passa a
// pausa, cada resposta acabada (Enter, a submissao do formulario, cada
// linha de um bloco colado) e o fim da entrada (Ctrl-D num campo vazio). O
// campo edita-se ele mesmo; daqui so sai o texto que ele deve ter depois.
// Nao sabe do DOM: o campo (navegador/resposta.js) chama-a desde o cedo.js.

import {LIMITES} from "./limites.js";

export class Entrada {
  constructor(vida) {
    this.vida = vida;
  }

  // A pausa ainda esta por passar: a tecla seguinte e dela, nao da resposta.
  get na_pausa() {
    return this.vida.na_pausa;
  }

  // As respostas que as setas percorrem.
  get historico() {
    return this.vida.estado.historico;
  }

  // Uma tecla ou um toque. Devolve true se passou a pausa (e entao nao se
  // escreve).
  tecla() {
    return this.vida.tecla();
  }

  // Enter com o texto do campo: na pausa so a passa; depois, o texto segue
  // como esta (com o cursor onde estiver, como num terminal) e o campo fica
  // vazio, ou fica como esta se a resposta nao se deu (os limites).
  // Devolve o texto que o campo fica a ter.
  enter(texto) {
    if (this.tecla()) return texto;
    return this.vida.responde(texto) ? texto : "";
  }

  // Ctrl-D: na pausa passa-a; num campo vazio acaba a entrada. Devolve
  // false se nao fez nada disso (e entao apaga o caracter do cursor, como
  // no readline).
  fim_ou_apaga(texto) {
    if (this.tecla()) return true;
    if (texto !== "") return false;
    this.vida.acaba_entrada();
    return true;
  }

  // Um bloco colado no campo (com texto, e a seleccao de inicio a fim, em
  // unidades UTF-16), como num terminal: na pausa o primeiro caracter
  // passa-a; cada mudanca de linha e um Enter (a linha inteira segue); o
  // que vem depois da ultima fica no campo, com o cursor no fim do colado.
  // Uma linha comprida demais, ou respostas demais, e o bloco nao se da
  // (nem parte dele). Devolve o campo {texto, cursor}, ou null se o campo
  // cola ele mesmo (uma linha so, fora da pausa, que cabe).
  cola(colado, {texto, inicio = texto.length, fim = inicio}) {
    const passou = this.tecla();
    if (passou) colado = colado.slice(colado.codePointAt(0) > 0xffff ? 2 : 1);
    const partes = colado.replace(/\r\n?/g, "\n").split("\n");
    const ultima = partes.pop();
    const linhas = partes.length === 0 ? [] : [texto.slice(0, inicio) + partes[0] + texto.slice(fim), ...partes.slice(1)];
    const fica = partes.length === 0 ? texto.slice(0, inicio) + ultima + texto.slice(fim) : ultima;
    if ([...linhas, fica].some((l) => l.length > LIMITES.resposta)) {
      this.vida.recusa("resposta");
      return {texto, cursor: fim};
    }
    if (linhas.length > 0 && this.vida.estado.respostas + linhas.length > LIMITES.respostas) {
      this.vida.recusa("respostas");
      return {texto, cursor: fim};
    }
    if (partes.length === 0) return passou ? {texto: fica, cursor: inicio + ultima.length} : null;
    for (const l of linhas) this.vida.responde(l);
    return {texto: fica, cursor: fica.length};
  }
}
