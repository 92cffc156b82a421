#include "fluxos.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <locale>
#include <new>
#include <streambuf>

namespace {

constexpr std::size_t TAMANHO_BUFFER = 1 << 16;

// Junta tudo o que se escreve entre duas respostas: uma escrita por
// resposta lida, porque std::cin esvazia std::cout antes de ler.
class SaidaBuffer final : public std::streambuf {
 public:
  explicit SaidaBuffer(EscreveBytes escreve) : escreve_(escreve) {
    setp(buffer_, buffer_ + TAMANHO_BUFFER);
  }

 protected:
  int_type overflow(int_type c) override {
    if (despeja() != 0) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t tamanho = static_cast<std::size_t>(n);
    if (tamanho > static_cast<std::size_t>(epptr() - pptr())) {
      if (despeja() != 0) return 0;
      // Maior que o buffer inteiro: vai direito ao destino.
      if (tamanho >= TAMANHO_BUFFER) return escreve_(s, tamanho) ? n : 0;
    }
    std::memcpy(pptr(), s, tamanho);
    pbump(static_cast<int>(tamanho));
    return n;
  }

  int sync() override { return despeja(); }

 private:
  int despeja() {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    if (n == 0) return 0;
    setp(buffer_, buffer_ + TAMANHO_BUFFER);
    return escreve_(buffer_, n) ? 0 : -1;
  }

  EscreveBytes escreve_;
  char buffer_[TAMANHO_BUFFER];
};

class EntradaBuffer final : public std::streambuf {
 public:
  explicit EntradaBuffer(LeBytes le) : le_(le) { setg(buffer_, buffer_, buffer_); }

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      const std::size_t n = le_(buffer_, TAMANHO_BUFFER);
      if (n == 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  LeBytes le_;
  char buffer_[TAMANHO_BUFFER];
};

// std::to_chars com o formato geral e uma precisao da os mesmos bytes que
// printf("%.*g"), que e o que o fluxo usa por omissao; mas sem passar pelo
// printf. Fora do formato por omissao (fixed, scientific, showpos,
// largura...) faz o que a biblioteca faria.
class NumerosRapidos final : public std::num_put<char> {
 protected:
  iter_type do_put(iter_type saida, std::ios_base& fluxo, char enchimento,
                   double v) const override {
    constexpr auto MUDAM_O_FORMATO = std::ios_base::floatfield | std::ios_base::showpoint |
                                     std::ios_base::showpos | std::ios_base::uppercase;
    if ((fluxo.flags() & MUDAM_O_FORMATO) != 0 || fluxo.width() != 0 || fluxo.precision() < 0)
      return std::num_put<char>::do_put(saida, fluxo, enchimento, v);
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::general,
                                 static_cast<int>(fluxo.precision()));
    return std::copy(texto, r.ptr, saida);
  }

  iter_type do_put(iter_type saida, std::ios_base& fluxo, char enchimento,
                   long v) const override {
    if ((fluxo.flags() & (std::ios_base::basefield | std::ios_base::showpos)) != std::ios_base::dec ||
        fluxo.width() != 0)
      return std::num_put<char>::do_put(saida, fluxo, enchimento, v);
    char texto[24];
    const auto r = std::to_chars(texto, texto + sizeof texto, v);
    return std::copy(texto, r.ptr, saida);
  }
};

// Nunca destruidos: std::cout ainda e esvaziado depois dos destrutores dos
// objectos estaticos.
alignas(SaidaBuffer) unsigned char memoria_saida[sizeof(SaidaBuffer)];
alignas(EntradaBuffer) unsigned char memoria_entrada[sizeof(EntradaBuffer)];

}  // namespace

// O locale classico (o ponto decimal, sem separador de milhares) com os
// numeros rapidos.
std::locale locale_dos_numeros() { return std::locale(std::locale::classic(), new NumerosRapidos); }

void liga_fluxos(EscreveBytes escreve, LeBytes le) {
  const std::locale numeros = locale_dos_numeros();
  std::cout.imbue(numeros);
  std::cin.imbue(numeros);
  std::cout.rdbuf(new (memoria_saida) SaidaBuffer(escreve));
  std::cin.rdbuf(new (memoria_entrada) EntradaBuffer(le));
}

int estado_de_saida() {
  std::cout.flush();
  return std::cout.fail() ? 1 : 0;
}
