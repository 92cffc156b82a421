// SPDX-License-Identifier: GPL-3.0-or-later
#include "resposta.h"

#include <cstdlib>
#include <iostream>
#include <limits>

#include "fluxos.h"

namespace {

[[noreturn]] void termina() {
  std::cout << "\n";
  std::exit(estado_de_saida());
}

FimDaEntrada fim_da_entrada = nullptr;

[[noreturn]] void acabou_a_entrada() {
  if (fim_da_entrada != nullptr) fim_da_entrada();
  // Se a funcao dada voltasse, o dialogo leria um numero que nao existe.
  termina();
}

template <class T>
void le(T& valor) {
  while (!(std::cin >> valor)) {
    // Tested only after a failed read, so a last number with no newline after it still counts.
    if (std::cin.bad() || std::cin.eof()) acabou_a_entrada();
    // Must come before ignore, which extracts nothing while failbit is set; the same text would
    // then fail forever.
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    escreve("\n\tErro.... Tem que introduzir um numero...\n\t");
  }
}

}  // namespace

void le_resposta(int& valor) { le(valor); }
void le_resposta(double& valor) { le(valor); }

// Passing nullptr brings back the default ending in termina.
void ao_fim_da_entrada(FimDaEntrada fim) { fim_da_entrada = fim; }
