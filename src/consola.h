// SPDX-License-Identifier: GPL-3.0-or-later
// A consola do programa: o que a calculadora precisa do sistema onde corre.
// Os comandos "cls" e "pause" sao feitos aqui mesmo, sem interpretador de
// comandos. Ha uma implementacao por sistema (consola_posix.cpp,
// consola_windows.cpp), e e o unico codigo que sabe que ha terminais.
#ifndef CONSOLA_H
#define CONSOLA_H

// Chamar no inicio de main, antes de qualquer escrita ou leitura: poe os
// buffers da consola por baixo de std::cout e std::cin. Num terminal as
// letras ISO-8859-1 dos textos aparecem como letras, e as respostas
// editam-se na linha; por um pipe ou ficheiro os bytes passam tal como
// estao, sem nada mais ser consultado.
void prepara_consola();

// Faz o comando "cls" (limpar o ecra) ou "pause" (esperar uma tecla) e
// devolve 0, ou 1 para qualquer outro comando. Fora de um terminal ambos
// nao fazem nada, nem sequer esvaziam std::cout.
int executa_comando(const char* linha);

#endif
