// SPDX-License-Identifier: GPL-3.0-or-later
#include "fluxos.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <locale>
#include <new>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "leitura_double.h"

// Os doubles leem-se com o fast_float ou com std::from_chars, que tem a
// mesma assinatura: o CMakeLists.txt escolhe um (POLINOMIOS_LE_FAST_FLOAT),
// e leitura_double.h converte com ele.
#if POLINOMIOS_LE_FAST_FLOAT
#include <fast_float.h>
namespace leitor = fast_float;
#else
namespace leitor = std;
#endif

// Bibliotecas sem std::to_chars para doubles (a libc++ do emscripten, por
// exemplo) escrevem pelo snprintf, que e o que o fluxo faz por dentro.
// POLINOMIOS_NUMEROS_PELO_C escolhe esse caminho tambem onde o outro
// existe, para o testar.
#if defined(__cpp_lib_to_chars) && !defined(POLINOMIOS_NUMEROS_PELO_C)
#define POLINOMIOS_CHARCONV_DOUBLE 1
#else
#define POLINOMIOS_CHARCONV_DOUBLE 0
#endif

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

#if POLINOMIOS_CHARCONV_DOUBLE
// 10^0 .. 10^22: todos exactos num double.
constexpr double POTENCIAS_DE_10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Os n algarismos de m (com zeros a esquerda), dois a dois, da direita
// para a esquerda.
template <class Inteiro>
void escreve_algarismos(Inteiro m, char* destino, int n) {
  static constexpr char PARES[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; n >= 2; n -= 2) {
    const auto par = static_cast<unsigned>(m % 100) * 2;
    m /= 100;
    destino[n - 2] = PARES[par];
    destino[n - 1] = PARES[par + 1];
  }
  if (n == 1) destino[0] = static_cast<char>('0' + m);
}

// O formato geral com `precisao` algarismos ("%.*g") de v, pelo inteiro
// mais proximo de |v| * 10^s em aritmetica de double; nullptr quando nao se
// prova que da os bytes do printf. 10^|s| e exacto (|s| <= 22) e o produto
// (ou quociente) arredonda uma so vez, com erro de no maximo meio ulp; o
// produto fica abaixo de 10^15 < 2^50. Se a sua parte fraccionaria estiver
// a mais de um ulp de 0.5, o inteiro mais proximo dele e o do valor exacto:
// os `precisao` algarismos correctamente arredondados, como os do printf.
// Perto de um empate (ou num empate exacto, que o printf desfaz para o
// par), num subnormal, num expoente grande ou com mais de 15 algarismos,
// desiste.
char* geral_arredondado(char* texto, double v, int precisao) {
  if (precisao < 1 || precisao > 15) return nullptr;
  const double a = std::fabs(v);
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  // So os normais: o expoente guardado nem 0 (zero, subnormal) nem 2047
  // (infinito, NaN).
  const auto campo = static_cast<int>(bits >> 52);
  if (campo == 0 || campo == 2047) return nullptr;
  // O expoente decimal de a, 10^x <= a < 10^(x+1), aproximado pelo
  // binario e acertado abaixo pelo tamanho do produto.
  const int expoente_2 = campo - 1023;
  int x = (expoente_2 * 78913 + (1 << 30)) / (1 << 18) - (1 << 12);  // floor(e2 * log10(2))
  const double minimo = POTENCIAS_DE_10[precisao - 1];
  const double maximo = POTENCIAS_DE_10[precisao];
  double p = 0;
  for (int tentativas = 0;; tentativas++) {
    const int s = precisao - 1 - x;
    if (tentativas == 3 || s < -22 || s > 22) return nullptr;
    p = s >= 0 ? a * POTENCIAS_DE_10[s] : a / POTENCIAS_DE_10[-s];
    if (p >= maximo) {
      x++;
    } else if (p < minimo) {
      x--;
    } else {
      break;
    }
  }
  // p e positivo e menor que 2^50: truncar e o floor, e as contas sao exactas.
  std::uint64_t m = static_cast<std::uint64_t>(p);
  const double para_o_meio = p - static_cast<double>(m) - 0.5;
  if (std::fabs(para_o_meio) <= p * 0x1p-51) return nullptr;
  if (para_o_meio > 0) m++;
  if (m == static_cast<std::uint64_t>(maximo)) {
    m /= 10;
    x++;
  }
  // Os algarismos e, depois deles, zeros: as copias abaixo sao sempre de 16
  // bytes (duas escritas, sem chamar o memcpy) e so contam as que servem.
  // texto tem pelo menos 32 bytes, e nenhuma copia passa deles.
  char algarismos[32];
  std::memset(algarismos, '0', sizeof algarismos);
  // Com 9 algarismos ou menos as divisoes fazem-se em 32 bits.
  if (precisao <= 9) {
    escreve_algarismos(static_cast<std::uint32_t>(m), algarismos, precisao);
  } else {
    escreve_algarismos(m, algarismos, precisao);
  }
  // Sem os zeros a direita, que o "%g" nao escreve; aos pares primeiro.
  int n = precisao;
  while (n > 2 && algarismos[n - 1] == '0' && algarismos[n - 2] == '0') n -= 2;
  if (n > 1 && algarismos[n - 1] == '0') n--;
  char* saida = texto;
  if (v < 0) *saida++ = '-';
  if (x < -4 || x >= precisao) {
    *saida++ = algarismos[0];
    if (n > 1) {
      *saida++ = '.';
      std::memcpy(saida, algarismos + 1, 16);
      saida += n - 1;
    }
    *saida++ = 'e';
    *saida++ = x < 0 ? '-' : '+';
    const int e = x < 0 ? -x : x;
    if (e >= 100) *saida++ = static_cast<char>('0' + e / 100);
    *saida++ = static_cast<char>('0' + e / 10 % 10);
    *saida++ = static_cast<char>('0' + e % 10);
    return saida;
  }
  if (x < 0) {
    // "0." e os zeros antes do primeiro algarismo (x e -1..-4).
    std::memcpy(saida, "0.000", 5);
    saida += 1 - x;
    std::memcpy(saida, algarismos, 16);
    return saida + n;
  }
  // Os algarismos da parte inteira (x + 1 <= precisao), e os zeros que lhe
  // faltarem ja estao no buffer; depois o ponto e os outros.
  std::memcpy(saida, algarismos, 16);
  saida += x + 1;
  if (n <= x + 1) return saida;
  *saida++ = '.';
  std::memcpy(saida, algarismos + x + 1, 16);
  return saida + (n - x - 1);
}
#endif

}  // namespace

// std::to_chars com o formato geral e uma precisao da os mesmos bytes que
// printf("%.*g"), que e o que o fluxo usa por omissao; mas sem passar pelo
// printf. Com uma precisao grande o texto pode nao caber: nullptr.
char* formata_geral(char* texto, std::size_t tamanho, double v, int precisao) {
#if POLINOMIOS_CHARCONV_DOUBLE
  // Quase sempre os algarismos saem de uma multiplicacao de doubles: o
  // formato com precisao do std::to_chars custa umas dez vezes mais.
  if (tamanho >= 32)
    if (char* fim = geral_arredondado(texto, v, precisao)) return fim;
  const auto r = std::to_chars(texto, texto + tamanho, v, std::chars_format::general, precisao);
  return r.ec == std::errc() ? r.ptr : nullptr;
#else
  const int n = std::snprintf(texto, tamanho, "%.*g", precisao, v);
  return n < 0 || static_cast<std::size_t>(n) >= tamanho ? nullptr : texto + n;
#endif
}

bool formato_por_omissao(const std::ios_base& fluxo) {
  constexpr auto MUDAM_O_FORMATO = std::ios_base::floatfield | std::ios_base::showpoint |
                                   std::ios_base::showpos | std::ios_base::uppercase;
  return (fluxo.flags() & MUDAM_O_FORMATO) == 0 && fluxo.width() == 0 && fluxo.precision() >= 0;
}

void Linha::poe(const char* dados, std::size_t n) {
  while (n > 0) {
    if (n_ == sizeof buffer_) escreve();
    const std::size_t cabe = std::min(n, sizeof buffer_ - n_);
    std::memcpy(buffer_ + n_, dados, cabe);
    n_ += cabe;
    dados += cabe;
    n -= cabe;
  }
}

Linha& Linha::operator<<(double v) {
  if (sizeof buffer_ - n_ < 64) escreve();
  char* const fim = formato_por_omissao(std::cout)
                        ? formata_geral(buffer_ + n_, 64, v, static_cast<int>(std::cout.precision()))
                        : nullptr;
  if (fim != nullptr) {
    n_ = static_cast<std::size_t>(fim - buffer_);
  } else {
    escreve();
    std::cout << v;
  }
  return *this;
}

Linha& Linha::inteiro_pelo_fluxo(int v) {
  if (sizeof buffer_ - n_ < 16) escreve();
  if (inteiros_por_omissao()) {
    n_ = static_cast<std::size_t>(std::to_chars(buffer_ + n_, buffer_ + sizeof buffer_, v).ptr - buffer_);
  } else {
    escreve();
    std::cout << v;
  }
  return *this;
}

void Linha::escreve() {
  if (n_ == 0) return;
  ::escreve(std::string_view(buffer_, n_));
  n_ = 0;
}

namespace {

// Fora do formato por omissao (fixed, scientific, showpos, largura...) os
// numeros saem como a biblioteca os escreveria.
class NumerosRapidos final : public std::num_put<char> {
 protected:
  // Os outros tipos vao para a biblioteca por funcoes deste programa, como
  // na LeituraRapida abaixo: a tabela virtual nao obriga o carregador
  // dinamico a procurar os simbolos deles no arranque.
#define POLINOMIOS_PARA_A_BIBLIOTECA(Tipo)                                                  \
  iter_type do_put(iter_type saida, std::ios_base& fluxo, char enchimento, Tipo v)          \
      const override {                                                                      \
    return std::num_put<char>::do_put(saida, fluxo, enchimento, v);                        \
  }
  POLINOMIOS_PARA_A_BIBLIOTECA(bool)
  POLINOMIOS_PARA_A_BIBLIOTECA(unsigned long)
  POLINOMIOS_PARA_A_BIBLIOTECA(long long)
  POLINOMIOS_PARA_A_BIBLIOTECA(unsigned long long)
  POLINOMIOS_PARA_A_BIBLIOTECA(long double)
  POLINOMIOS_PARA_A_BIBLIOTECA(const void*)
#undef POLINOMIOS_PARA_A_BIBLIOTECA

  iter_type do_put(iter_type saida, std::ios_base& fluxo, char enchimento,
                   double v) const override {
    char texto[64];
    char* const fim = formato_por_omissao(fluxo) ? formata_geral(texto, sizeof texto, v,
                                                                 static_cast<int>(fluxo.precision()))
                                                 : nullptr;
    if (fim == nullptr) return std::num_put<char>::do_put(saida, fluxo, enchimento, v);
    return std::copy(texto, fim, saida);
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

// O leitor que o CMake escolheu, no unico sitio onde e chamado.
void converte(const leitura_double::TextoDoNumero& texto, double& v, std::ios_base::iostate& erro) {
  leitura_double::converte(texto, v, erro, [](const char* inicio, const char* fim, double& lido) {
    return leitor::from_chars(inicio, fim, lido);
  });
}

// Le um double pela gramatica do num_get da biblioteca no locale classico
// (o maior prefixo que parece um numero: sinal, algarismos, um ponto,
// expoente com sinal), mas converte com o leitor em vez de strtod e
// sem a string que o num_get cria a cada numero. Os inteiros ficam com a
// biblioteca: quase nao pesam.
class LeituraRapida final : public std::num_get<char> {
 protected:
  // Os outros tipos vao para a biblioteca por funcoes deste programa: assim
  // a tabela virtual nao aponta para a biblioteca, e o carregador dinamico
  // nao procura dez simbolos no arranque (uns 15 mil instrucoes); cada um so
  // e procurado se alguma vez for chamado.
#define POLINOMIOS_PARA_A_BIBLIOTECA(Tipo)                                                  \
  iter_type do_get(iter_type in, iter_type fim, std::ios_base& fluxo,                      \
                   std::ios_base::iostate& erro, Tipo& v) const override {                 \
    return std::num_get<char>::do_get(in, fim, fluxo, erro, v);                            \
  }
  POLINOMIOS_PARA_A_BIBLIOTECA(bool)
  POLINOMIOS_PARA_A_BIBLIOTECA(unsigned short)
  POLINOMIOS_PARA_A_BIBLIOTECA(unsigned int)
  POLINOMIOS_PARA_A_BIBLIOTECA(unsigned long)
  POLINOMIOS_PARA_A_BIBLIOTECA(long long)
  POLINOMIOS_PARA_A_BIBLIOTECA(unsigned long long)
  POLINOMIOS_PARA_A_BIBLIOTECA(float)
  POLINOMIOS_PARA_A_BIBLIOTECA(long double)
  POLINOMIOS_PARA_A_BIBLIOTECA(void*)
#undef POLINOMIOS_PARA_A_BIBLIOTECA

  // Os inteiros em decimal (as opcoes e os graus; std::cin >> int le um
  // long) pela gramatica do num_get da biblioteca no locale classico:
  // sinal, zeros a esquerda, algarismos; sem algarismos, 0 e falha; fora do
  // alcance, o extremo com o sinal e falha.
  iter_type do_get(iter_type in, iter_type fim, std::ios_base& fluxo, std::ios_base::iostate& erro,
                   long& v) const override {
    if ((fluxo.flags() & std::ios_base::basefield) != std::ios_base::dec)
      return std::num_get<char>::do_get(in, fim, fluxo, erro, v);
    bool acabou = in == fim;
    char c = acabou ? '\0' : *in;
    const bool negativo = !acabou && c == '-';
    if (!acabou && (c == '-' || c == '+')) {
      acabou = ++in == fim;
      if (!acabou) c = *in;
    }
    bool algum = false;
    bool transborda = false;
    const unsigned long maximo = negativo ? 0UL - static_cast<unsigned long>(std::numeric_limits<long>::min())
                                          : static_cast<unsigned long>(std::numeric_limits<long>::max());
    unsigned long r = 0;
    while (!acabou && c >= '0' && c <= '9') {
      const auto algarismo = static_cast<unsigned long>(c - '0');
      algum = true;
      if (r > maximo / 10) {
        transborda = true;
      } else {
        r *= 10;
        transborda |= r > maximo - algarismo;
        r += algarismo;
      }
      acabou = ++in == fim;
      if (!acabou) c = *in;
    }
    if (!algum) {
      v = 0;
      erro = std::ios_base::failbit;
    } else if (transborda) {
      v = negativo ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
      erro = std::ios_base::failbit;
    } else {
      v = negativo ? static_cast<long>(0UL - r) : static_cast<long>(r);
    }
    if (acabou) erro |= std::ios_base::eofbit;
    return in;
  }

  iter_type do_get(iter_type in, iter_type fim, std::ios_base&, std::ios_base::iostate& erro,
                   double& v) const override {
    leitura_double::TextoDoNumero texto;
    in = leitura_double::junta(in, fim, texto);
    converte(texto, v, erro);
    if (in == fim) erro |= std::ios_base::eofbit;
    return in;
  }
};

// Nunca destruidos: std::cout ainda e esvaziado depois dos destrutores dos
// objectos estaticos.
alignas(SaidaBuffer) unsigned char memoria_saida[sizeof(SaidaBuffer)];
alignas(EntradaBuffer) unsigned char memoria_entrada[sizeof(EntradaBuffer)];

}  // namespace

// O locale classico (o ponto decimal, sem separador de milhares) com os
// numeros rapidos, para escrever e para ler.
std::locale locale_dos_numeros() {
  const std::locale escrita(std::locale::classic(), new NumerosRapidos);
  return std::locale(escrita, new LeituraRapida);
}

void liga_fluxos(EscreveBytes escreve, LeBytes le) {
  const std::locale numeros = locale_dos_numeros();
  std::cout.imbue(numeros);
  std::cin.imbue(numeros);
  std::cout.rdbuf(new (memoria_saida) SaidaBuffer(escreve));
  std::cin.rdbuf(new (memoria_entrada) EntradaBuffer(le));
}

void falha_na_saida(int erro) {
  // Uma so escrita (std::cerr nao tem buffer): a linha nao se mistura com
  // outra saida de erros.
  std::cerr << std::string("polinomios: erro de escrita: ") + std::strerror(erro) + "\n";
  // Sem os destrutores nem o atexit: nada mais tenta escrever.
  std::_Exit(1);
}

int estado_de_saida() {
  errno = 0;
  std::cout.flush();
  if (std::cout.fail()) falha_na_saida(errno != 0 ? errno : EIO);
  return 0;
}
