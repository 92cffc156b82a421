// SPDX-License-Identifier: GPL-3.0-or-later
// Os buffers por baixo de std::cout e std::cin, e a escrita e a leitura
// rapidas dos numeros. Nada aqui sabe de terminais: a consola de cada
// sistema da as funcoes que escrevem e leem os bytes.
#ifndef FLUXOS_H
#define FLUXOS_H

#include <cstddef>
#include <cstring>
#include <ios>
#include <iostream>
#include <locale>
#include <string_view>

// Escreve os n bytes todos; false se algum se perdeu.
using EscreveBytes = bool (*)(const char* dados, std::size_t n);
// Le ate n bytes para destino e diz quantos leu; 0 e o fim da entrada (ou
// uma entrada que nao se consegue ler).
using LeBytes = std::size_t (*)(char* destino, std::size_t n);

// Poe buffers nossos por baixo de std::cout e std::cin, que escrevem e leem
// pelas funcoes dadas, e formata os numeros com std::to_chars: os mesmos
// bytes que o formato por omissao do fluxo, mais depressa. Os doubles leem-se
// pela mesma gramatica do fluxo (o maior prefixo que parece um numero), com
// o fast_float ou std::from_chars: o mesmo valor, estado e resto da
// entrada. std::cin
// continua atado a std::cout: cada pergunta sai antes de a resposta ser
// lida, numa so escrita.
void liga_fluxos(EscreveBytes escreve, LeBytes le);

// O locale que liga_fluxos da a std::cout e std::cin: o classico, com os
// numeros escritos por std::to_chars. Os mesmos bytes em qualquer sistema
// (o runtime do MinGW escreveria "nan" para um NaN negativo, e nao "-nan").
std::locale locale_dos_numeros();

// A primeira escrita na saida padrao que falha acaba o programa, como nas
// ferramentas da linha de comandos: uma so linha na saida de erros,
// "polinomios: erro de escrita: " e a razao do sistema (strerror de erro), e
// o estado 1, sem mais nada escrever nem ler. Quem chama ja devolveu o que
// era seu (o modo do terminal).
[[noreturn]] void falha_na_saida(int erro);

// Esvazia std::cout e devolve 0. As consolas acabam o programa na escrita
// que falha; se ainda assim algo se perdeu (a biblioteca de C por baixo de
// std::cout, antes de haver consola), diz-se aqui, com o errno dela.
int estado_de_saida();

// O formato geral ("%.*g") com esta precisao, o que std::cout << v escreve
// no formato por omissao; nullptr se nao couber nos `tamanho` bytes.
char* formata_geral(char* texto, std::size_t tamanho, double v, int precisao);

// Se o fluxo escreve os doubles no formato por omissao (geral, sem sinal
// +, sem largura): o de formata_geral.
bool formato_por_omissao(const std::ios_base& fluxo);

// Um texto em std::cout, como std::cout << texto. Sem largura, tie nem
// unitbuf (sempre, no programa) a insercao da biblioteca so confere o
// estado do fluxo e passa o texto ao buffer: aqui faz-se o mesmo sem o
// sentinela, que custava tanto como copiar um menu inteiro.
inline void escreve(std::string_view texto) {
  std::ostream& fluxo = std::cout;
  if (fluxo.width() != 0 || fluxo.tie() != nullptr || (fluxo.flags() & std::ios_base::unitbuf)) {
    fluxo << texto;
  } else if (!fluxo.good()) {
    if (fluxo.bad()) fluxo.setstate(std::ios_base::failbit);
  } else {
    const auto n = static_cast<std::streamsize>(texto.size());
    if (fluxo.rdbuf()->sputn(texto.data(), n) != n) fluxo.setstate(std::ios_base::badbit);
  }
}

// Uma linha do ecra montada aos bocados (textos e numeros) e escrita em
// std::cout numa so insercao por escreve(). Os numeros saem com os mesmos
// bytes que std::cout << daria, no locale classico ou no de
// locale_dos_numeros; com std::cout noutro formato, pelo proprio fluxo.
// Uma linha maior que o buffer sai em mais de uma insercao, com os mesmos
// bytes.
class Linha {
 public:
  Linha() = default;
  Linha(const Linha&) = delete;
  Linha& operator=(const Linha&) = delete;

  Linha& operator<<(std::string_view texto) {
    if (texto.size() <= sizeof buffer_ - n_) {
      std::memcpy(buffer_ + n_, texto.data(), texto.size());
      n_ += texto.size();
    } else {
      poe(texto.data(), texto.size());
    }
    return *this;
  }
  Linha& operator<<(double v);
  Linha& operator<<(int v) {
    // Os graus e expoentes, 0..99, sao quase todos os inteiros escritos.
    if (v >= 0 && v < 100 && n_ + 2 <= sizeof buffer_ && inteiros_por_omissao()) {
      const auto u = static_cast<unsigned>(v);
      std::size_t n = n_;
      if (u >= 10) buffer_[n++] = static_cast<char>('0' + u / 10);
      buffer_[n++] = static_cast<char>('0' + u % 10);
      n_ = n;
      return *this;
    }
    return inteiro_pelo_fluxo(v);
  }
  void escreve();

 private:
  static bool inteiros_por_omissao() {
    return (std::cout.flags() & (std::ios_base::basefield | std::ios_base::showpos)) == std::ios_base::dec &&
           std::cout.width() == 0;
  }
  Linha& inteiro_pelo_fluxo(int v);
  void poe(const char* dados, std::size_t n);

  char buffer_[1024];
  std::size_t n_ = 0;
};

#endif
