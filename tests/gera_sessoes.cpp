// SPDX-License-Identifier: GPL-3.0-or-later
// Escreve as sessoes aleatorias das sementes PRIMEIRA .. PRIMEIRA+N-1, uma
// por ficheiro (PASTA/<semente>.entrada), para as correr por fora: pelo
// programa para Linux e pelo .exe no Wine, e comparar os transcritos.
//
//   gera_sessoes PRIMEIRA N PASTA
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gerador_sessao.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: gera_sessoes PRIMEIRA N PASTA\n");
    return 2;
  }
  const std::uint64_t primeira = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t n = std::strtoull(argv[2], nullptr, 10);
  for (std::uint64_t semente = primeira; semente < primeira + n; semente++) {
    const std::string nome = std::string(argv[3]) + "/" + std::to_string(semente) + ".entrada";
    std::ofstream f(nome, std::ios::binary);
    f << GeradorSessao(semente).gera();
    if (!f.flush()) {
      std::fprintf(stderr, "gera_sessoes: nao consegui escrever %s\n", nome.c_str());
      return 1;
    }
  }
  return 0;
}
