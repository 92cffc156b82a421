// SPDX-License-Identifier: GPL-3.0-or-later
// A parte de executa.h que nao depende do sistema; lancar o programa esta
// em executa_posix.cpp e em executa_windows.cpp.
#include "executa.h"

#include <cstdio>

const char* caminho_programa() { return POLINOMIOS_PROGRAMA; }

Execucao executa(const std::string& entrada, int limite_ms) {
  return executa(entrada, {}, limite_ms);
}

std::string visivel(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == '\n') s += "\\n\n";
    else if (c == '\t') s += "\\t";
    else if (c < 0x20 || c >= 0x7F) {
      char h[8];
      std::snprintf(h, sizeof h, "\\x%02X", c);
      s += h;
    } else s += static_cast<char>(c);
  }
  return s;
}
