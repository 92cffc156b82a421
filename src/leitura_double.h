// SPDX-License-Identifier: GPL-3.0-or-later
// A leitura de um double pela gramatica do num_get da biblioteca no locale
// classico, com o leitor dado: o fast_float ou std::from_chars, que tem a
// mesma assinatura. src/fluxos.cpp usa o que o CMake escolheu; o alvo de
// fuzzing dos numeros chama os dois sobre o mesmo texto.
#ifndef LEITURA_DOUBLE_H
#define LEITURA_DOUBLE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ios>
#include <limits>
#include <string>
#include <system_error>

namespace leitura_double {

// O texto de um numero tal como o num_get da biblioteca o junta. Cabe quase
// sempre no buffer curto; so um numero de centenas de algarismos vai para a
// string.
class TextoDoNumero {
 public:
  void poe(char c) {
    if (n_ < sizeof curto_) {
      curto_[n_++] = c;
      return;
    }
    if (longo_.empty()) longo_.assign(curto_, n_);
    longo_ += c;
    n_++;
  }
  const char* inicio() const { return n_ <= sizeof curto_ ? curto_ : longo_.data(); }
  const char* fim() const { return inicio() + n_; }

 private:
  char curto_[64];
  std::size_t n_ = 0;
  std::string longo_;
};

// Junta em texto o maior prefixo de [in, fim) que parece um numero (sinal,
// algarismos, um ponto, expoente com sinal), como o num_get; devolve onde
// parou.
template <class Iterador>
Iterador junta(Iterador in, Iterador fim, TextoDoNumero& texto) {
  bool acabou = in == fim;
  char c = 0;
  if (!acabou) {
    c = *in;
    if (c == '+' || c == '-') {
      texto.poe(c);
      acabou = ++in == fim;
      if (!acabou) c = *in;
    }
  }
  // Os zeros a esquerda contam como um so.
  bool mantissa = false;
  while (!acabou && c == '0') {
    if (!mantissa) texto.poe('0');
    mantissa = true;
    acabou = ++in == fim;
    if (!acabou) c = *in;
  }
  bool ponto = false;
  bool expoente = false;
  while (!acabou) {
    if (c >= '0' && c <= '9') {
      texto.poe(c);
      mantissa = true;
    } else if (c == '.' && !ponto && !expoente) {
      texto.poe('.');
      ponto = true;
    } else if ((c == 'e' || c == 'E') && !expoente && mantissa) {
      texto.poe('e');
      expoente = true;
      // O sinal do expoente, se o houver; senao o caracter seguinte e
      // visto de novo no ciclo.
      acabou = ++in == fim;
      if (acabou) break;
      c = *in;
      if (c != '+' && c != '-') continue;
      texto.poe(c);
    } else {
      break;
    }
    acabou = ++in == fim;
    if (!acabou) c = *in;
  }
  return in;
}

// Um numero bem formado que nao cabe num double: std::from_chars nao toca
// no valor, o fast_float da-lhe infinito ou zero. Qual dos dois se sabe
// pela ordem de grandeza do texto (os algarismos antes do ponto, tirados os
// zeros a esquerda, ou menos os zeros logo depois dele, mais o expoente):
// so passa de um double acima de 1e308 ou abaixo de 1e-323.
inline double fora_do_alcance(const char* p, const char* fim) {
  const bool negativo = *p == '-';
  if (negativo) ++p;
  long long ordem = 0;
  bool significativo = false;
  bool ponto = false;
  for (; p != fim && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      ponto = true;
    } else if (significativo || *p != '0') {
      significativo = true;
      if (!ponto) ordem++;
    } else if (ponto) {
      ordem--;
    }
  }
  long long expoente = 0;
  if (p != fim) {
    const bool menos = ++p != fim && *p == '-';
    if (p != fim && (*p == '-' || *p == '+')) ++p;
    for (; p != fim; ++p) expoente = std::min(expoente * 10 + (*p - '0'), 1000000000LL);
    if (menos) expoente = -expoente;
  }
  const double v = ordem + expoente > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negativo ? -v : v;
}

// O que o num_get da biblioteca faz com o texto (com strtod): o valor se o
// texto todo e um numero; grande demais, o maior double com o sinal e
// falha; pequeno demais, o subnormal ou 0 com o sinal, sem falha; outro
// texto, 0 e falha. O leitor arredonda como o strtod; nao aceita o '+'.
// le(inicio, fim, valor) chama o from_chars de um dos leitores.
template <class Leitor>
void converte(const TextoDoNumero& texto, double& v, std::ios_base::iostate& erro, Leitor le) {
  const char* inicio = texto.inicio();
  const char* fim = texto.fim();
  const char* numero = inicio != fim && *inicio == '+' ? inicio + 1 : inicio;
  double lido = 0.0;
  const auto r = le(numero, fim, lido);
  const bool fora = r.ec == std::errc::result_out_of_range && r.ptr == fim;
  if (fora) lido = fora_do_alcance(numero, fim);
  if ((r.ec != std::errc() && !fora) || r.ptr != fim) {
    v = 0.0;
    erro = std::ios_base::failbit;
  } else if (std::isinf(lido)) {
    v = std::copysign(std::numeric_limits<double>::max(), lido);
    erro = std::ios_base::failbit;
  } else {
    v = lido;
  }
}

}  // namespace leitura_double

#endif
