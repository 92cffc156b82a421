// SPDX-License-Identifier: GPL-3.0-or-later
// Escreve em SAIDA a sessao de medida da forma dada (misto, menus, grau99)
// com OPERACOES operacoes, pelo gerador dos testes, e diz em quantos
// sub-menus ela entra. bench/sessao.py mede com estas sessoes.
//
//   gera_medida FORMA OPERACOES SEMENTE SAIDA
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gerador_sessao.h"

int main(int argc, char* argv[]) {
  const char* const FORMAS[] = {"misto", "menus", "grau99"};
  int forma = -1;
  for (int i = 0; argc == 5 && i < 3; i++)
    if (std::strcmp(argv[1], FORMAS[i]) == 0) forma = i;
  const long operacoes = argc == 5 ? std::atol(argv[2]) : 0;
  if (forma < 0 || operacoes <= 0) {
    std::fprintf(stderr, "uso: gera_medida misto|menus|grau99 OPERACOES SEMENTE SAIDA\n");
    return 2;
  }
  GeradorMedida gerador(static_cast<GeradorMedida::Forma>(forma), std::strtoull(argv[3], nullptr, 10));
  std::ofstream f(argv[4], std::ios::binary);
  f << gerador.gera(operacoes);
  if (!f.flush()) {
    std::fprintf(stderr, "gera_medida: nao consegui escrever %s\n", argv[4]);
    return 1;
  }
  std::printf("%ld\n", gerador.entradas());
  return 0;
}
