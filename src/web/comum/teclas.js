// SPDX-License-Identifier: GPL-3.0-or-later
// As teclas de uma resposta: o que cada uma faz ao editar, numa so tabela
// que o teclado e as teclas da pagina consultam.

// Cada comando do editor: o nome da tecla no KeyboardEvent e a letra com
// Ctrl, como no readline. `nativa`: o campo da resposta (um <input>) ja faz
// ele mesmo o que essa tecla faz, e a pagina deixa-o fazer.
export const MAPA = [
  {comando: "acaba", tecla: "Enter"},
  {comando: "fim_ou_apaga", ctrl: "d"},
  {comando: "apaga_antes", tecla: "Backspace", nativa: true},
  {comando: "apaga", tecla: "Delete", nativa: true},
  {comando: "esquerda", tecla: "ArrowLeft", ctrl: "b", nativa: true},
  {comando: "direita", tecla: "ArrowRight", ctrl: "f", nativa: true},
  {comando: "inicio", tecla: "Home", ctrl: "a", nativa: true},
  {comando: "fim", tecla: "End", ctrl: "e", nativa: true},
  {comando: "corta_fim", ctrl: "k"},
  {comando: "corta_inicio", ctrl: "u"},
  {comando: "corta_palavra", ctrl: "w"},
  {comando: "anterior", tecla: "ArrowUp"},
  {comando: "seguinte", tecla: "ArrowDown"},
];

const POR_COMANDO = new Map(MAPA.map((l) => [l.comando, l]));

// O comando que a pagina faz por um KeyboardEvent (ou algo com key,
// ctrlKey, altKey e metaKey), ou null se o campo o faz ele mesmo (ou
// ninguem). Com Ctrl, so as letras do readline; sem Ctrl, so as teclas que o
// campo nao faz.
export function comando_do_evento(e) {
  if (e.altKey || e.metaKey) return null;
  if (e.ctrlKey) {
    const letra = e.key.length === 1 ? e.key.toLowerCase() : null;
    const l = MAPA.find((m) => m.ctrl === letra);
    return l ? l.comando : null;
  }
  const l = MAPA.find((m) => m.tecla === e.key && !m.nativa);
  return l ? l.comando : null;
}

// Passa a pausa ("Prima qualquer tecla")? Uma tecla que escreva um
// caracter, ou uma das teclas com nome do mapa (Enter, as setas, Backspace,
// ...), sem Ctrl, Alt nem Meta. As outras ficam com quem as tem: Tab leva
// o foco, e as do navegador (F5, F12, Escape, os atalhos com Ctrl) sao
// dele, antes e depois de a pagina arrancar. O cedo.js usa esta mesma
// lista (a construcao junta-lhe este modulo).
const COM_NOME = new Set(MAPA.filter((l) => l.tecla).map((l) => l.tecla));
const escreve_um = (key) => key.length === 1 || (key.length === 2 && key.codePointAt(0) > 0xffff);
export const passa_a_pausa = (e) =>
  !e.ctrlKey && !e.metaKey && !e.altKey && (escreve_um(e.key) || COM_NOME.has(e.key));

export function existe(comando) {
  if (!POR_COMANDO.has(comando)) throw new Error("comando sem tecla: " + comando);
  return comando;
}
