// SPDX-License-Identifier: GPL-3.0-or-later
// O editor de uma resposta, como o readline num terminal: o texto (em
// caracteres), o cursor e o historico das respostas ja dadas. So o estado:
// quem o mostra e o campo da resposta (navegador/resposta.js), que escreve
// e faz ele mesmo as teclas nativas; aqui vem as outras. Acabar a resposta
// (Enter, Ctrl-D) e da entrada (comum/entrada.js).

// O historico da pagina: cada resposta nao vazia, sem repetir a ultima.
export function guarda(historico, texto) {
  if (texto !== "" && historico[historico.length - 1] !== texto) historico.push(texto);
}

export class Linha {
  constructor(historico = []) {
    this.historico = historico;
    this.linha = [];
    this.cursor = 0;
    this.indice = historico.length;  // no historico; o fim e a linha nova
    this.rascunho = [];              // a linha nova, enquanto se ve o historico
  }

  get texto() {
    return this.linha.join("");
  }

  // O cursor em unidades UTF-16, como o do campo.
  get cursor_utf16() {
    return this.linha.slice(0, this.cursor).join("").length;
  }

  // O que o campo tem agora: o texto e o cursor em unidades UTF-16.
  poe(texto, cursor = texto.length) {
    this.linha = Array.from(texto);
    this.cursor = Array.from(texto.slice(0, cursor)).length;
  }

  // Um comando de edicao (comum/teclas.js). Devolve "muda" ou "igual".
  aplica(comando) {
    const accao = COMANDOS[comando];
    if (!accao) return "igual";
    return accao(this) === undefined ? "muda" : "igual";
  }
}

// Cada comando sobre a linha e; devolve undefined se a mudou, "igual" se
// nao.
const COMANDOS = {
  apaga_antes(e) {
    if (e.cursor > 0) e.linha.splice(--e.cursor, 1);
  },
  apaga(e) {
    e.linha.splice(e.cursor, 1);
  },
  esquerda(e) {
    e.cursor = Math.max(0, e.cursor - 1);
  },
  direita(e) {
    e.cursor = Math.min(e.linha.length, e.cursor + 1);
  },
  inicio(e) {
    e.cursor = 0;
  },
  fim(e) {
    e.cursor = e.linha.length;
  },
  corta_fim(e) {
    e.linha.splice(e.cursor);
  },
  corta_inicio(e) {
    e.linha.splice(0, e.cursor);
    e.cursor = 0;
  },
  corta_palavra(e) {  // a palavra antes do cursor, e os brancos depois dela
    let i = e.cursor;
    while (i > 0 && /\s/.test(e.linha[i - 1])) i--;
    while (i > 0 && !/\s/.test(e.linha[i - 1])) i--;
    e.linha.splice(i, e.cursor - i);
    e.cursor = i;
  },
  anterior(e) {
    if (e.indice === 0) return "igual";
    if (e.indice === e.historico.length) e.rascunho = e.linha;
    e.linha = Array.from(e.historico[--e.indice]);
    e.cursor = e.linha.length;
  },
  seguinte(e) {
    if (e.indice >= e.historico.length) return "igual";
    e.indice++;
    e.linha = e.indice === e.historico.length ? e.rascunho : Array.from(e.historico[e.indice]);
    e.cursor = e.linha.length;
  },
};
