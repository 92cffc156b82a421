// SPDX-License-Identifier: GPL-3.0-or-later
// Alvo de fuzzing do dialogo: cada entrada e uma sessao inteira, os bytes
// que uma pessoa escreveria, corrida dentro do processo do banner ao fim da
// entrada. Falha o que os sanitizadores apanharem e uma saida com um grau
// fora de 0..99.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "expoente_fora.h"
#include "sessao_em_memoria.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
  const std::string& saida = corre_sessao(reinterpret_cast<const char*>(dados), n);
  const std::string fora = expoente_fora(saida);
  if (!fora.empty()) {
    std::fprintf(stderr, "grau fora de 0..99 na saida: \"%s\"\n", fora.c_str());
    std::abort();
  }
  return 0;
}
