// SPDX-License-Identifier: GPL-3.0-or-later
// O que tem de valer para a saida de qualquer sessao, seja o dialogo dentro
// de um alvo de fuzzing (alvo_dialogo.cpp) ou o programa corrido por um
// pipe (tests/sessoes_test.cpp). Fica aqui porque os alvos se constroem sem
// os testes (build.sh): tests/ usa fuzz/, nunca o contrario.
#ifndef EXPOENTE_FORA_H
#define EXPOENTE_FORA_H

#include <string.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Todos os expoentes escritos ("x^N"), graus ("e' N") e coeficientes
// pedidos ("coeficiente de grau N") ficam em 0..99. Um coeficiente 100 lido
// por std::cin escreveria fora do polinomio dentro da biblioteca padrao, onde
// o AddressSanitizer nao ve: so a pergunta o denuncia. Devolve o primeiro
// que nao fica, ou "" se todos ficam.
inline std::string expoente_fora(const std::string& saida) {
  // Pelo memmem da libc: o find compara a partir de cada espaco, e num
  // alvo de fuzzing, instrumentado, isso custava mais que a sessao.
  const char* const fim = saida.data() + saida.size();
  for (std::string_view marca : {"x^", " e' ", "coeficiente de grau "}) {
    for (const char* p = saida.data();; p++) {
      p = static_cast<const char*>(memmem(p, static_cast<std::size_t>(fim - p), marca.data(), marca.size()));
      if (p == nullptr) break;
      const char* q = p + marca.size();
      long n = 0;
      std::size_t digitos = 0;
      while (q < fim && *q >= '0' && *q <= '9' && digitos < 6) {
        n = n * 10 + (*q++ - '0');
        digitos++;
      }
      if (digitos == 0 && q < fim && *q == 'n') continue;  // "a*x^n"
      if (digitos == 0 || n > 99) return std::string(p, static_cast<std::size_t>(std::min(q + 2, fim) - p));
    }
  }
  return "";
}

#endif
