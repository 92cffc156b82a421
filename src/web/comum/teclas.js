// SPDX-License-Identifier: GPL-3.0-or-later
// As teclas: o que chega de um terminal partido tecla a tecla, e o que cada
// uma faz ao editar uma resposta, numa so tabela que o teclado, as teclas da
// pagina e a linha do teclado do sistema consultam.

// Parte o que o terminal mandou em teclas: uma sequencia de escape inteira
// (CSI, SS3 ou ESC e um caracter) ou um caracter (um par substituto junto).
export function parte(dados) {
  const resultado = [];
  for (let i = 0; i < dados.length;) {
    let fim = i + 1;
    if (dados[i] === "\x1b" && fim < dados.length) {
      if (dados[fim] === "[") {
        fim++;
        while (fim < dados.length && !(dados.charCodeAt(fim) >= 0x40 && dados.charCodeAt(fim) <= 0x7e)) fim++;
        fim++;
      } else if (dados[fim] === "O") {
        fim += 2;
      } else {
        fim++;
      }
    } else if (dados.codePointAt(i) > 0xffff) {
      fim++;
    }
    resultado.push(dados.slice(i, Math.min(fim, dados.length)));
    i = fim;
  }
  return resultado;
}

// Cada comando do editor: as sequencias que um terminal manda para ele (a
// primeira e a que as teclas da pagina mandam), o nome da tecla no
// KeyboardEvent e a letra com Ctrl. `nativa`: a linha do teclado do sistema
// (um <input>) ja faz ela mesma o que essa tecla faz.
export const MAPA = [
  {comando: "acaba", sequencias: ["\r", "\n"], tecla: "Enter"},
  {comando: "fim_ou_apaga", sequencias: ["\x04"], ctrl: "d"},
  {comando: "espaco", sequencias: ["\t"], tecla: "Tab"},
  {comando: "apaga_antes", sequencias: ["\x7f", "\b"], tecla: "Backspace", nativa: true},
  {comando: "apaga", sequencias: ["\x1b[3~"], tecla: "Delete", nativa: true},
  {comando: "esquerda", sequencias: ["\x1b[D", "\x1bOD", "\x02"], tecla: "ArrowLeft", ctrl: "b", nativa: true},
  {comando: "direita", sequencias: ["\x1b[C", "\x1bOC", "\x06"], tecla: "ArrowRight", ctrl: "f", nativa: true},
  {comando: "inicio", sequencias: ["\x1b[H", "\x1bOH", "\x1b[1~", "\x01"], tecla: "Home", ctrl: "a", nativa: true},
  {comando: "fim", sequencias: ["\x1b[F", "\x1bOF", "\x1b[4~", "\x05"], tecla: "End", ctrl: "e", nativa: true},
  {comando: "corta_fim", sequencias: ["\x0b"], ctrl: "k"},
  {comando: "corta_inicio", sequencias: ["\x15"], ctrl: "u"},
  {comando: "corta_palavra", sequencias: ["\x17"], ctrl: "w"},
  {comando: "anterior", sequencias: ["\x1b[A", "\x1bOA"], tecla: "ArrowUp"},
  {comando: "seguinte", sequencias: ["\x1b[B", "\x1bOB"], tecla: "ArrowDown"},
];

const POR_SEQUENCIA = new Map(MAPA.flatMap((l) => l.sequencias.map((s) => [s, l.comando])));
const POR_COMANDO = new Map(MAPA.map((l) => [l.comando, l]));

// Um caracter que se escreve na linha (nem de controlo nem DEL).
export const e_escrevivel = (t) => t.length >= 1 && t[0] !== "\x1b" && t.codePointAt(0) >= 0x20 &&
                                   t.codePointAt(0) !== 0x7f;

// O comando de uma tecla: o da tabela, "escreve" para um caracter, ou null
// (a tecla nao faz nada).
export function comando_de(t) {
  return POR_SEQUENCIA.get(t) || (e_escrevivel(t) ? "escreve" : null);
}

// A sequencia que faz um comando, para as teclas da pagina.
export function sequencia_de(comando) {
  const linha = POR_COMANDO.get(comando);
  if (!linha) throw new Error("comando sem tecla: " + comando);
  return linha.sequencias[0];
}

// A sequencia que a linha do teclado do sistema manda ao editor para um
// KeyboardEvent, ou null se a linha o faz ela mesma (ou ninguem).
export function sequencia_do_evento(e) {
  if (e.altKey || e.metaKey) return null;
  const letra = e.key.length === 1 ? e.key.toLowerCase() : null;
  // Com Ctrl, o caracter de controlo da letra, como num terminal.
  if (e.ctrlKey) return MAPA.some((l) => l.ctrl === letra) ? String.fromCharCode(letra.charCodeAt(0) - 96) : null;
  const l = MAPA.find((m) => m.tecla === e.key && !m.nativa);
  return l ? l.sequencias[0] : null;
}
