// SPDX-License-Identifier: GPL-3.0-or-later
// O piso do arranque por um pipe: um programa C++ minimo que escreve o
// banner e o menu principal da calculadora e le uma resposta com
// std::cin >> para um int, com os fluxos da biblioteca tal como vem. Para a
// resposta "0" escreve os mesmos bytes que a calculadora (o "\n" de cada
// limpeza de ecra incluido), nas mesmas duas escritas: antes de ler e ao
// sair. bench/sessao.py confere os bytes e compara as instrucoes.
#include <iostream>

#include "banner_piso.h"

int main() {
  std::cout << BANNER_DA_CALCULADORA
               "\n"
               "\n\n\n\t        MENU PRINCIPAL \n\n"
               "\t#################################\n"
               "\t##                             ##\n"
               "\t##   Qual a opccao desejada:   ##\n"
               "\t##                             ##\n"
               "\t##                             ##\n"
               "\t##  1 - Polinomios  (n<100)    ##\n"
               "\t##                             ##\n"
               "\t##  2 - Monomios               ##\n"
               "\t##                             ##\n"
               "\t##  3 - Polinomios de 2o grau  ##\n"
               "\t##                             ##\n"
               "\t##  0 - Sair                   ##\n"
               "\t##                             ##\n"
               "\t##                             ##\n"
               "\t#################################\n"
               "\n\tOpccao-> ";
  int opcao = 0;
  std::cin >> opcao;
  std::cout << "\n";
  return 0;
}
