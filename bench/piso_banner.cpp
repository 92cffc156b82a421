// SPDX-License-Identifier: GPL-3.0-or-later
// O piso da memoria do arranque: um programa C++ minimo que so escreve o
// banner de arranque da calculadora (os mesmos bytes) e termina, com as
// mesmas bibliotecas partilhadas carregadas (bench/CMakeLists.txt). A
// memoria maxima da calculadora mede-se contra este.
#include <iostream>

#include "textos_do_programa.h"

int main() {
  std::cout << BANNER_ARRANQUE;
  return 0;
}
