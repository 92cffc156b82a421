// SPDX-License-Identifier: GPL-3.0-or-later
// Os textos do programa sao ISO-8859-1; um terminal moderno (e o xterm.js
// da pagina) espera UTF-8. Cada byte acima de 0x7F e o ponto de codigo com o
// mesmo numero, dois bytes em UTF-8.
#ifndef UTF8_H
#define UTF8_H

#include <cstddef>

#include "fluxos.h"

// Escreve os n bytes ISO-8859-1 em UTF-8, aos bocados, por `escreve`; false
// se algum se perdeu.
inline bool escreve_em_utf8(const char* dados, std::size_t n, EscreveBytes escreve) {
  char utf8[2 * 4096];
  while (n > 0) {
    std::size_t feitos = 0;
    std::size_t m = 0;
    for (; feitos < n && feitos < sizeof utf8 / 2; feitos++) {
      const unsigned char b = static_cast<unsigned char>(dados[feitos]);
      if (b < 0x80) {
        utf8[m++] = static_cast<char>(b);
      } else {
        utf8[m++] = static_cast<char>(0xC0 | (b >> 6));
        utf8[m++] = static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    if (!escreve(utf8, m)) return false;
    dados += feitos;
    n -= feitos;
  }
  return true;
}

#endif
