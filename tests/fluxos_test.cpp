// SPDX-License-Identifier: GPL-3.0-or-later
// Os numeros escritos por std::cout e lidos por std::cin depois de
// liga_fluxos (com std::to_chars e std::from_chars) contra os da
// biblioteca: byte a byte o que um std::ostringstream com o formato por
// omissao escreve, e o valor, o estado e o resto da entrada que um
// std::istringstream deixa. Os casos dificeis numa tabela e uma comparacao
// aleatoria com semente.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fluxos.h"

namespace {

std::string capturado;

bool captura(const char* dados, std::size_t n) {
  capturado.append(dados, n);
  return true;
}

// A entrada de std::cin: o texto de cada caso, dado aos bocados de no
// maximo `bocado` bytes, para um numero atravessar as leituras.
std::string entrada;
std::size_t lido = 0;
std::size_t bocado = 1 << 16;

std::size_t le_entrada(char* destino, std::size_t n) {
  const std::size_t m = std::min({n, bocado, entrada.size() - lido});
  std::memcpy(destino, entrada.data() + lido, m);
  lido += m;
  return m;
}

void liga_uma_vez() {
  static const bool ligado = (liga_fluxos(captura, le_entrada), true);
  (void)ligado;
}

double de_bits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::uint64_t bits_de(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::string descreve(double v) {
  std::ostringstream s;
  s << std::hexfloat << v << " (bits 0x" << std::hex << bits_de(v) << ")";
  return s.str();
}

std::string descreve(long v) { return std::to_string(v); }

// So o formato: o locale de std::cout tem de ficar o de liga_fluxos.
void copia_formato(std::ios& destino, const std::ios& modelo) {
  destino.flags(modelo.flags());
  destino.precision(modelo.precision());
  destino.width(modelo.width());
  destino.fill(modelo.fill());
}

// std::cout com os buffers e os numeros de liga_fluxos, ligados uma vez
// para o executavel todo; cada teste comeca no formato por omissao.
class Numeros : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { liga_uma_vez(); }

  void SetUp() override {
    std::cout.clear();
    copia_formato(std::cout, omissao_);
    ASSERT_NE(&std::use_facet<std::num_put<char>>(std::cout.getloc()),
              &std::use_facet<std::num_put<char>>(std::locale::classic()))
        << "std::cout nao tem os numeros rapidos: o teste nao provaria nada";
  }

  void TearDown() override {
    EXPECT_EQ(falhas_, 0) << "valores com texto diferente (os 10 primeiros acima)";
    copia_formato(std::cout, omissao_);
  }

  // O que std::cout e um ostringstream (com o locale classico da
  // biblioteca) escrevem com o formato do modelo.
  template <class T>
  void compara(T v, const std::ios& modelo) {
    capturado.clear();
    copia_formato(std::cout, modelo);
    std::cout << v;
    std::cout.flush();
    std::ostringstream esperado;
    copia_formato(esperado, modelo);
    esperado << v;
    if (capturado != esperado.str() && ++falhas_ <= 10)
      ADD_FAILURE() << descreve(v) << ": escrito \"" << capturado << "\", a biblioteca escreve \""
                    << esperado.str() << "\"";
  }

  template <class T>
  void compara(T v) {
    compara(v, omissao_);
  }

  const std::ios omissao_{nullptr};
  int falhas_ = 0;
};

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Os sitios onde o formato geral com 6 algarismos muda ou arredonda: as
// passagens entre notacao fixa e cientifica (expoente -5/-4 e 5/6), os
// empates exactamente representaveis no 7.o algarismo, o que arredonda para
// a potencia de 10 seguinte, e os extremos do tipo.
std::vector<double> valores_dificeis() {
  std::vector<double> v = {
      0.0, -0.0, INF, -INF, NaN, -NaN, std::numeric_limits<double>::signaling_NaN(),
      de_bits(0x7FF0000000000001), de_bits(0xFFF8000000000123), de_bits(0x7FFFFFFFFFFFFFFF),
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      2 * std::numeric_limits<double>::denorm_min(), std::nextafter(DBL_MIN, 0.0), DBL_MIN,
      -DBL_MIN, DBL_MAX, -DBL_MAX, DBL_EPSILON, 1.0, -1.0, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3,
      // empates exactos no 7.o algarismo: metade para o par
      1234565.0, 1234575.0, -1234565.0, 1.234375, 3.015625, 0.5, 1.5, 2.5, 100000.5, 100001.5,
      999999.5, 999998.5, 9999995.0, 9999985.0, 0.0001220703125, 0.000030517578125,
      // a roda das notacoes
      1e-5, 1e-4, 1e5, 1e6, 9.999995e-5, 9.9999949e-5, 0.000099999949999999, 9.99999e-5,
      99999.95, 99999.949999, 999999.4999, 999999.0, 100000.0, 1e15, 1e16, 1e17, 1e21, 1e22,
      1e23, 9007199254740992.0, 9223372036854775808.0, 123456789012345678.0, 1e100, 1e-100,
      1e300, 1e-300, 1e308, 1e-308, 4.9406564584124654e-324, 2.2250738585072009e-308,
      // os numeros que a calculadora escreve
      0.001, -0.001, 12.345, -99.999, 1.5e-7, 3.14159265358979, 2.718281828459045, 1e-7,
      // seis algarismos ou menos nos mais curtos, e logo a seguir sete ou mais
      123456.0, 1234567.0, 999999.0, 1000001.0, 0.000123456, 0.0001234567, 1.5e-5, 123456e-9,
      1.25e6, 2e-5, 9.5e5, 95e4, 5e-324, 4.94066e-324, 2.2250738585072014e-308,
      1e-307, 1.7e308, 0.1 + 0.2, 100.0 / 3};
  for (double p : {1e-5, 1e-4, 1e5, 1e6, 9.999995e-5, 99999.95, 999999.5, 9999995.0, 1234565.0}) {
    double abaixo = p;
    double acima = p;
    for (int i = 0; i < 3; i++) {
      abaixo = std::nextafter(abaixo, 0.0);
      acima = std::nextafter(acima, INF);
      v.insert(v.end(), {abaixo, acima});
    }
  }
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; i++) v.push_back(-v[i]);
  return v;
}

TEST_F(Numeros, DoublesDificeisComoABiblioteca) {
  for (double v : valores_dificeis()) compara(v);
}

// Qualquer padrao de 64 bits: todos os expoentes, subnormais, NaN com
// qualquer carga.
std::vector<double> bits_aleatorios() {
  std::mt19937_64 gerador(20060306);
  std::vector<double> v;
  for (int i = 0; i < 100000; i++) v.push_back(de_bits(gerador()));
  return v;
}

// Numeros com poucos algarismos decimais, como os que se escrevem a mao,
// onde os empates e os arredondamentos para 10^k aparecem.
std::vector<double> decimais_aleatorios() {
  std::mt19937_64 gerador(20060307);
  std::uniform_int_distribution<int> algarismos(1, 9);
  std::uniform_int_distribution<int> expoente(-12, 12);
  std::vector<double> v;
  for (int i = 0; i < 100000; i++) {
    long mantissa = 0;
    const int k = algarismos(gerador);
    for (int j = 0; j < k; j++) mantissa = mantissa * 10 + static_cast<long>(gerador() % 10);
    if (gerador() % 4 == 0) mantissa = mantissa / 10 * 10 + 5;  // empate no ultimo algarismo
    const double d = std::stod(std::to_string(mantissa) + "e" + std::to_string(expoente(gerador)));
    v.push_back(gerador() % 2 ? d : -d);
  }
  return v;
}

TEST_F(Numeros, DoublesAleatoriosComoABiblioteca) {
  for (double v : bits_aleatorios()) compara(v);
  for (double v : decimais_aleatorios()) compara(v);
}

// Quantos algarismos tem o texto mais curto que volta a dar v.
int algarismos_mais_curtos(double v) {
  for (int k = 1; k < 17; k++) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.*e", k - 1, v);
    if (std::strtod(texto, nullptr) == v) return k;
  }
  return 17;
}

// Os doubles normais cujos algarismos mais curtos sao 6 ou menos escrevem-se
// por eles, os outros com a precisao: cada caminho tem de ter muitos casos
// nas tabelas acima, senao as comparacoes nao provam nada sobre ele.
TEST(NumerosCaminhos, AsTabelasPoemAProvaOsDoisCaminhos) {
  struct Tabela {
    const char* nome;
    std::vector<double> valores;
    std::size_t minimo_curtos;  // dos primeiros 5000
    std::size_t minimo_outros;
  };
  const Tabela tabelas[] = {{"dificeis", valores_dificeis(), 40, 40},
                            {"bits", bits_aleatorios(), 0, 4000},
                            {"decimais", decimais_aleatorios(), 1000, 1000}};
  for (const Tabela& t : tabelas) {
    SCOPED_TRACE(t.nome);
    const std::size_t n = std::min<std::size_t>(t.valores.size(), 5000);
    std::size_t curtos = 0;
    for (std::size_t i = 0; i < n; i++)
      if (std::isnormal(t.valores[i]) && algarismos_mais_curtos(t.valores[i]) <= 6) curtos++;
    EXPECT_GE(curtos, t.minimo_curtos) << "de " << n;
    EXPECT_GE(n - curtos, t.minimo_outros) << "de " << n;
  }
}

TEST_F(Numeros, InteirosComoABiblioteca) {
  std::vector<long> valores = {0, 1, -1, 9, 10, -10, 99, 100, LONG_MAX, LONG_MIN, LONG_MAX - 1,
                               LONG_MIN + 1, INT_MAX, INT_MIN, 1000000000000000000L,
                               -999999999999999999L};
  for (long p = 1; p <= LONG_MAX / 10; p *= 10) valores.insert(valores.end(), {p - 1, p, -p, 1 - p});
  for (long v : valores) compara(v);
  std::mt19937_64 gerador(20060306);
  for (int i = 0; i < 50000; i++) {
    const auto v = static_cast<long>(gerador());
    compara(v);
    compara(v >> (gerador() % 63));  // todos os comprimentos
  }
}

// std::cout << int passa por operator<<(int), que escreve um long; tambem
// short e o expoente dos termos do polinomio.
TEST_F(Numeros, IntEShortComoABiblioteca) {
  std::mt19937 gerador(1);
  std::vector<int> valores = {0, 1, -1, 99, 100, INT_MAX, INT_MIN};
  for (int i = 0; i < 20000; i++) valores.push_back(static_cast<int>(gerador()));
  for (int v : valores) {
    capturado.clear();
    std::cout << v << ' ' << static_cast<short>(v) << std::flush;
    std::ostringstream esperado;
    esperado << v << ' ' << static_cast<short>(v);
    ASSERT_EQ(capturado, esperado.str());
  }
}

// Fora do formato por omissao, os numeros saem como a biblioteca os
// escreve: notacoes, sinais, larguras, bases e outras precisoes.
TEST_F(Numeros, OutrosFormatosComoABiblioteca) {
  struct Formato {
    const char* nome;
    void (*aplica)(std::ios&);
  };
  const Formato formatos[] = {
      {"fixed", [](std::ios& f) { f.setf(std::ios::fixed, std::ios::floatfield); }},
      {"scientific", [](std::ios& f) { f.setf(std::ios::scientific, std::ios::floatfield); }},
      {"hexfloat", [](std::ios& f) { f.setf(std::ios::fixed | std::ios::scientific, std::ios::floatfield); }},
      {"showpos", [](std::ios& f) { f.setf(std::ios::showpos); }},
      {"showpoint", [](std::ios& f) { f.setf(std::ios::showpoint); }},
      {"uppercase", [](std::ios& f) { f.setf(std::ios::uppercase); }},
      {"width 14", [](std::ios& f) { f.width(14); }},
      {"width 14 left *", [](std::ios& f) { f.width(14); f.fill('*'); f.setf(std::ios::left, std::ios::adjustfield); }},
      {"width 14 internal", [](std::ios& f) { f.width(14); f.setf(std::ios::internal, std::ios::adjustfield); }},
      {"width 1", [](std::ios& f) { f.width(1); }},
      {"hex showbase", [](std::ios& f) { f.setf(std::ios::hex | std::ios::showbase, std::ios::basefield | std::ios::showbase); }},
      {"oct", [](std::ios& f) { f.setf(std::ios::oct, std::ios::basefield); }},
      {"sem base", [](std::ios& f) { f.unsetf(std::ios::basefield); }},
      {"precision 0", [](std::ios& f) { f.precision(0); }},
      {"precision 1", [](std::ios& f) { f.precision(1); }},
      {"precision 3", [](std::ios& f) { f.precision(3); }},
      {"precision 10", [](std::ios& f) { f.precision(10); }},
      {"precision 15", [](std::ios& f) { f.precision(15); }},
      {"precision 16", [](std::ios& f) { f.precision(16); }},
      {"precision 17", [](std::ios& f) { f.precision(17); }},
      {"precision 30", [](std::ios& f) { f.precision(30); }},
      // textos mais compridos que o buffer do formato rapido
      {"precision 60", [](std::ios& f) { f.precision(60); }},
      {"precision 800", [](std::ios& f) { f.precision(800); }},
      {"precision -1", [](std::ios& f) { f.precision(-1); }},
      {"fixed precision 2 showpos width 12", [](std::ios& f) {
         f.setf(std::ios::fixed | std::ios::showpos);
         f.precision(2);
         f.width(12);
       }},
  };
  std::vector<double> doubles = valores_dificeis();
  std::mt19937_64 gerador(7);
  for (int i = 0; i < 2000; i++) doubles.push_back(de_bits(gerador()));
  const std::vector<long> longs = {0, 1, -1, 255, -4096, LONG_MAX, LONG_MIN, 1234567};
  for (const Formato& formato : formatos) {
    SCOPED_TRACE(formato.nome);
    std::ios modelo(nullptr);
    formato.aplica(modelo);
    for (double v : doubles) compara(v, modelo);
    for (long v : longs) compara(v, modelo);
  }
}

// ---- Ler ----

// O que uma leitura com >> deixa: o valor (os bits, com o sinal do zero e
// o NaN), o estado do fluxo e o que ficou por ler.
template <class T>
struct Leitura {
  T valor;
  std::ios::iostate estado;
  std::string resto;
  bool operator==(const Leitura& o) const {
    return std::memcmp(&valor, &o.valor, sizeof valor) == 0 && estado == o.estado &&
           resto == o.resto;
  }
};

template <class T>
std::ostream& operator<<(std::ostream& s, const Leitura<T>& l) {
  std::ostringstream v;
  v << std::hexfloat << l.valor;
  return s << "valor " << v.str() << ", estado " << l.estado << ", resto \"" << l.resto << "\"";
}

// O valor antes de ler: uma leitura que nao lhe toca deixa-o assim.
template <class T>
constexpr T ANTES = T(-77);

template <class T>
Leitura<T> pela_biblioteca(const std::string& texto) {
  std::istringstream fluxo(texto);
  Leitura<T> l{ANTES<T>, {}, {}};
  fluxo >> l.valor;
  l.estado = fluxo.rdstate();
  fluxo.clear();
  l.resto.assign(std::istreambuf_iterator<char>(fluxo), {});
  return l;
}

template <class T>
Leitura<T> pelo_cin(const std::string& texto) {
  entrada = texto;
  lido = 0;
  Leitura<T> l{ANTES<T>, {}, {}};
  std::cin.clear();
  std::cin >> l.valor;
  l.estado = std::cin.rdstate();
  std::cin.clear();
  l.resto.assign(std::istreambuf_iterator<char>(std::cin), {});
  std::cin.clear();
  return l;
}

class Leituras : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { liga_uma_vez(); }
  void SetUp() override {
    bocado = 1 << 16;
    std::cin.clear();
    ASSERT_NE(&std::use_facet<std::num_get<char>>(std::cin.getloc()),
              &std::use_facet<std::num_get<char>>(std::locale::classic()))
        << "std::cin nao tem a leitura rapida: o teste nao provaria nada";
  }
  void TearDown() override {
    EXPECT_EQ(falhas_, 0) << "textos lidos de outra maneira (os 10 primeiros acima)";
  }

  template <class T>
  void compara(const std::string& texto) {
    const Leitura<T> esperado = pela_biblioteca<T>(texto);
    const Leitura<T> obtido = pelo_cin<T>(texto);
    if (!(obtido == esperado) && ++falhas_ <= 10)
      ADD_FAILURE() << "\"" << texto << "\" (bocados de " << bocado << "): lido " << obtido
                    << "; a biblioteca: " << esperado;
  }

  int falhas_ = 0;
};

// Textos que poem a gramatica a prova: o maior prefixo que parece um numero
// e tirado, o resto fica; sinais, pontos e expoentes a meio; o que transborda
// ou se perde no double; o que nao e numero nenhum.
std::vector<std::string> textos_hostis() {
  std::vector<std::string> t = {
      "", " ", " \n\t ", "5", "  \n\t 5", "-5", "+5", "2,5", ",5", "0x10", "0X1p3", "0x", "0b101",
      "1e999", "-1e999", "1e-999", "-1e-999", "1e", "1e+", "1e-", "1E5", "1e+5x", "1e-5 7",
      "1.5.6", "..5", ".5", "5.", "-.5", "+.5", ".", "-", "+", "+-5", "-+5", "--5", "++5", "1ee5",
      "1e+-5", "1e5e6", "1e5.5", "-e5", "e5", ".e5", "0e5", "0.e5", "0.e", "00000", "-0", "+0",
      "-0.0e-0", "0000.0000e0000", "0001.2", "-000", "inf", "-inf", "INF", "nan", "-nan", "NaN",
      "infinity", "12abc", "1 2", "1\n", "\n", "1.2e3.4", "5-3", "1_000", "1'000", "\xB9",
      std::string("1\0 2", 4), "\t-12.5e-3\n", "99999999999", "-99999999999", "2147483647",
      "2147483648", "-2147483648", "-2147483649", "9223372036854775807", "9223372036854775808",
      "-9223372036854775808", "-9223372036854775809", "18446744073709551616",
      // os extremos do double e a volta deles
      "4.9e-324", "4.9406564584124654e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "2.47032822920623272088e-324", "-2.4703282292062327e-324",
      "1e-320", "2.2250738585072011e-308", "2.2250738585072012e-308", "1.7976931348623157e308",
      "1.7976931348623158e308", "1.7976931348623159e308", "-1.7976931348623159e308",
      "179769313486231580793728971405301e276", "9007199254740993", "0.1", "1e23",
      "8.98846567431158e307", "123456789012345678901234567890",
      "1e0000000000000000000000000000001", "1e-00000000000000000000000000400",
      "0e99999999999999999999", "0.0e-99999999999999999999", "1e99999999999999999999",
      "1e-99999999999999999999", "-1e99999999999999999999",
      "0.000000000000000000000000000000000000000000000000000000000001e-300",
      "100000000000000000000000000000000000000000000000000000000000e250"};
  t.push_back("1" + std::string(400, '0'));
  t.push_back("1" + std::string(308, '0'));
  t.push_back("1" + std::string(309, '0') + ".5");
  t.push_back("0." + std::string(400, '0') + "1");
  t.push_back("0." + std::string(320, '0') + "1e20");
  t.push_back("-" + std::string(1000, '7') + "e-1200");
  t.push_back(std::string(300, '0') + "3.25");
  t.push_back("2." + std::string(200, '5') + "x");
  return t;
}

TEST_F(Leituras, TextosHostisComoABiblioteca) {
  for (std::size_t b : {std::size_t(1) << 16, std::size_t(1), std::size_t(3)}) {
    bocado = b;
    for (const std::string& t : textos_hostis()) {
      compara<double>(t);
      compara<int>(t);
      compara<long>(t);
    }
  }
}

// Textos ao acaso: feitos dos caracteres que a gramatica olha; e numeros
// bem formados de todos os tamanhos, do subnormal ao que transborda, com
// algum lixo atras.
TEST_F(Leituras, TextosAleatoriosComoABiblioteca) {
  std::mt19937_64 gerador(20060306);
  const std::string letras = "0123456789000+-..eEex, \n";
  for (int i = 0; i < 60000; i++) {
    std::string t;
    const int n = static_cast<int>(gerador() % 14);
    for (int j = 0; j < n; j++) t += letras[gerador() % letras.size()];
    bocado = 1 + gerador() % 8;
    compara<double>(t);
    if (i % 4 == 0) compara<int>(t);
  }
  bocado = 1 << 16;
  const char* const lixo[] = {"", " 1", "x", "e", ".", ",5", "\n"};
  for (int i = 0; i < 60000; i++) {
    std::string t;
    if (gerador() % 2) t += "+-"[gerador() % 2];
    const int antes = static_cast<int>(gerador() % 25);
    const int depois = static_cast<int>(gerador() % 25);
    for (int j = 0; j < antes; j++) t += static_cast<char>('0' + gerador() % 10);
    if (gerador() % 2) t += '.';
    for (int j = 0; j < depois; j++) t += static_cast<char>('0' + gerador() % 10);
    if (gerador() % 2) {
      t += "eE"[gerador() % 2];
      if (gerador() % 2) t += "+-"[gerador() % 2];
      t += std::to_string(gerador() % 400);
    }
    t += lixo[gerador() % 7];
    compara<double>(t);
  }
  // Os textos mais curtos que voltam ao mesmo double.
  for (int i = 0; i < 40000; i++) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.17g", de_bits(gerador()));
    compara<double>(texto);
  }
}

}  // namespace
