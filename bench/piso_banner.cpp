// SPDX-License-Identifier: GPL-3.0-or-later
// O piso do arranque: um programa C++ minimo que so escreve o banner de
// arranque da calculadora (os mesmos bytes) e termina. O arranque da
// calculadora mede-se contra este.
#include <iostream>

#include "textos_do_programa.h"

int main() {
  std::cout << BANNER_ARRANQUE;
  return 0;
}
