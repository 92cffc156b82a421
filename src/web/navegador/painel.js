// SPDX-License-Identifier: GPL-3.0-or-later
// As teclas da calculadora a vista ou escondidas (o botao mostra traz de
// volta). O cedo.js mostra ja o painel vazio num ecra de toque: o ecra fica
// logo com o seu tamanho, e nada salta quando as teclas chegam
// (navegador/teclas_da_pagina.js, que recebe esta mesma funcao).
export function mostra_painel({painel, mostra, pagina}, sim) {
  painel.hidden = !sim;
  mostra.hidden = sim;
  pagina.classList.toggle("com-teclas", sim);
}
