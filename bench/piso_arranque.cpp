// SPDX-License-Identifier: GPL-3.0-or-later
// O piso do arranque por um pipe: um programa C++ minimo que escreve o
// banner e o menu principal da calculadora e le uma resposta com
// std::cin >> para um int, com os fluxos da biblioteca tal como vem. Para a
// resposta "0" escreve os mesmos bytes que a calculadora (o "\n" de cada
// limpeza de ecra incluido), nas mesmas duas escritas: antes de ler e ao
// sair. bench/sessao.py confere os bytes e compara as instrucoes.
#include <iostream>

#include "textos_do_programa.h"

int main() {
  std::cout << BANNER_ARRANQUE "\n" TEXTO_MENU_PRINCIPAL;
  int opcao = 0;
  std::cin >> opcao;
  std::cout << "\n";
  return 0;
}
