// SPDX-License-Identifier: GPL-3.0-or-later
// Os buffers por baixo de std::cout e std::cin, e a escrita e a leitura
// rapidas dos numeros. Nada aqui sabe de terminais: a consola de cada
// sistema da as funcoes que escrevem e leem os bytes.
#ifndef FLUXOS_H
#define FLUXOS_H

#include <cstddef>
#include <locale>

// Escreve os n bytes todos; false se algum se perdeu.
using EscreveBytes = bool (*)(const char* dados, std::size_t n);
// Le ate n bytes para destino e diz quantos leu; 0 e o fim da entrada (ou
// uma entrada que nao se consegue ler).
using LeBytes = std::size_t (*)(char* destino, std::size_t n);

// Poe buffers nossos por baixo de std::cout e std::cin, que escrevem e leem
// pelas funcoes dadas, e formata os numeros com std::to_chars: os mesmos
// bytes que o formato por omissao do fluxo, mais depressa. Os doubles leem-se
// pela mesma gramatica do fluxo (o maior prefixo que parece um numero), com
// std::from_chars: o mesmo valor, estado e resto da entrada. std::cin
// continua atado a std::cout: cada pergunta sai antes de a resposta ser
// lida, numa so escrita.
void liga_fluxos(EscreveBytes escreve, LeBytes le);

// O locale que liga_fluxos da a std::cout e std::cin: o classico, com os
// numeros escritos por std::to_chars. Os mesmos bytes em qualquer sistema
// (o runtime do MinGW escreveria "nan" para um NaN negativo, e nao "-nan").
std::locale locale_dos_numeros();

// Esvazia std::cout; 0 se tudo o que se escreveu chegou ao destino, 1 se
// algo se perdeu.
int estado_de_saida();

#endif
