// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pessoa da ao programa, do primeiro instante da pagina ao fim: a
// tecla (ou o toque) que passa a pausa, cada resposta acabada (Enter, a
// submissao do formulario, cada linha de um bloco colado), o fim da entrada
// (Ctrl-D num campo vazio), e o historico das respostas. O campo da
// resposta edita-se ele mesmo; daqui so sai o texto que ele deve ter depois
// de uma resposta acabar. Nao sabe do DOM: o campo (navegador/resposta.js)
// da, desde o cedo.js, e o programa (navegador/programa.js) le.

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
  }

  // A pausa ainda esta por passar: a tecla seguinte e dela, nao da resposta.
  get na_pausa() {
    return this.espera_tecla && !this.tecla_dada;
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

  get tem_resposta() {
    return this.linhas.length > 0;
  }

  // A resposta seguinte, ja dada ou quando vier.
  resposta() {
    if (this.linhas.length > 0) return Promise.resolve(this.linhas.shift());
    return new Promise((le) => { this.quem_le = le; });
  }

  // O programa espera por uma tecla qualquer.
  async qualquer_tecla() {
    this.muda(() => { this.espera_tecla = true; });
    if (!this.tecla_dada) await new Promise((acorda) => { this.quem_espera = acorda; });
    this.quem_espera = null;
    this.muda(() => {
      this.espera_tecla = false;
      this.tecla_dada = false;
    });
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
    this.muda(() => {
      this.espera_tecla = true;
      this.tecla_dada = false;
    });
  }
}
