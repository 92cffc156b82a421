// SPDX-License-Identifier: GPL-3.0-or-later
// O que tem de valer para a saida de qualquer sessao, seja o programa
// corrido por um pipe (sessoes_test.cpp) ou o dialogo dentro de um alvo de
// fuzzing (fuzz/alvo_dialogo.cpp).
#ifndef GRAUS_NA_SAIDA_H
#define GRAUS_NA_SAIDA_H

#include <cstddef>
#include <string>

// Todos os expoentes escritos ("x^N"), graus ("e' N") e coeficientes
// pedidos ("coeficiente de grau N") ficam em 0..99. Um coeficiente 100 lido
// por std::cin escreveria fora do polinomio dentro da biblioteca padrao, onde
// o AddressSanitizer nao ve: so a pergunta o denuncia. Devolve o primeiro
// que nao fica, ou "" se todos ficam.
inline std::string expoente_fora(const std::string& saida) {
  for (const char* marca : {"x^", " e' ", "coeficiente de grau "}) {
    for (std::size_t p = saida.find(marca); p != std::string::npos; p = saida.find(marca, p + 1)) {
      std::size_t q = p + std::char_traits<char>::length(marca);
      long n = 0;
      std::size_t digitos = 0;
      while (q < saida.size() && saida[q] >= '0' && saida[q] <= '9' && digitos < 6) {
        n = n * 10 + (saida[q++] - '0');
        digitos++;
      }
      if (digitos == 0 && q < saida.size() && saida[q] == 'n') continue;  // "a*x^n"
      if (digitos == 0 || n > 99) return saida.substr(p, q - p + 2);
    }
  }
  return "";
}

#endif
