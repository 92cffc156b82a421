// SPDX-License-Identifier: GPL-3.0-or-later
// O modelo: graus, valores, derivadas, primitivas, somas, produtos, raizes e
// o que cada tipo escreve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Polinomios.h"
#include "fluxos.h"
#include "textos_dialogo.h"

namespace {

// Besides being a coefficient under test, it marks "no root written" in the table of Raizes. It is
// not equal even to itself, so it has to be detected with isnan, not with EXPECT_EQ.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// Polinomio com os coeficientes dados do grau 0 para cima; o resto a 0.
Polinomio poli(std::vector<double> coeficientes) {
  // The empty braces zero the whole array, so degrees beyond the given list start at 0. The list
  // must hold at most NUM_COEF values, because the copy below goes by its size.
  double c[NUM_COEF] = {};
  // The index is the degree: {1, 0, 3} puts 1 in c[0] and 3 in c[2], which is 3x^2 + 1.
  for (std::size_t i = 0; i < coeficientes.size(); i++) c[i] = coeficientes[i];
  return Polinomio(c);
}

// A polynomial with a single term, for high degrees that would be awkward as a list: termo(99, 2)
// is 2x^99.
Polinomio termo(int grau, double valor) {
  Polinomio p;
  p.muda_coef(grau, valor);
  return p;
}

// The arguments follow the written form a*x^n, the reverse of muda_coef: mono(2.5, 3) sets
// coefficient 3 to 2.5.
Monomio mono(double a, int n) {
  Monomio m;
  m.muda_coef(n, a);
  return m;
}

// Coefficients go from the highest degree down, the opposite of poli: quadratico(1, -3, 2) has the
// same coefficients as poli({2, -3, 1}).
Poli2grau quadratico(double a, double b, double c) {
  Poli2grau p;
  p.muda_coef(2, a);
  p.muda_coef(1, b);
  p.muda_coef(0, c);
  return p;
}

// Os 100 coeficientes, para comparar polinomios por inteiro.
std::vector<double> coeficientes(const Polinomio& p) {
  std::vector<double> v;
  for (int i = 0; i < NUM_COEF; i++) v.push_back(p.obtem_coef(i));
  return v;
}

// Polinomio de grau exacto `grau` com coeficientes inteiros em -9..9.
Polinomio aleatorio(std::mt19937& gerador, int grau) {
  Polinomio p;
  // The remainder 0..18 minus 9 gives -9..9, zero included, so this loop alone may leave the top
  // coefficient null.
  for (int i = 0; i <= grau; i++) p.muda_coef(i, static_cast<int>(gerador() % 19) - 9.0);
  // Must come after the loop: it overwrites the top coefficient with 1..9, so the degree is
  // exactly `grau`. With a 0 there, tests that expect grau + 1 would fail now and then.
  p.muda_coef(grau, 1.0 + gerador() % 9);
  return p;
}

void espera_coeficientes(const Polinomio& p, std::vector<double> esperados) {
  // Padding with zeros makes the comparison cover every position, so a stray high term also fails;
  // {} therefore means the null polynomial. The vectors compare with ==, so -0 matches 0 and a nan
  // would not match anything.
  esperados.resize(NUM_COEF, 0.0);
  EXPECT_EQ(coeficientes(p), esperados);
}

// Recolhe o que o modelo escreve em std::cout e da-lhe uma entrada. Os
// numeros escrevem-se como no programa, com o locale de liga_fluxos.
class Consola : public ::testing::Test {
 protected:
  void SetUp() override {
    // rdbuf returns the buffer it replaces, kept for TearDown. The swap comes before imbue because
    // imbue also passes the locale on to the buffer then attached, which this way is the test's
    // and not the real one.
    antiga_saida_ = std::cout.rdbuf(saida_.rdbuf());
    antigo_locale_ = std::cout.imbue(locale_dos_numeros());
  }
  void TearDown() override {
    // The reverse order of SetUp: the locale goes back while the test's buffer is still attached,
    // and then the original buffer returns. std::cout must let go of saida_ before the fixture is
    // destroyed.
    std::cout.imbue(antigo_locale_);
    std::cout.rdbuf(antiga_saida_);
    if (antiga_entrada_) std::cin.rdbuf(antiga_entrada_);
  }
  void entrada(const std::string& texto) {
    entrada_.str(texto);
    antiga_entrada_ = std::cin.rdbuf(entrada_.rdbuf());
    std::cin.clear();
  }
  // Empties the buffer as it reads it, so each call returns just what was written since the
  // previous one. Loops over cases depend on this: skip a call and the text runs into the next
  // case.
  std::string escrito() {
    std::string s = saida_.str();
    saida_.str("");
    return s;
  }

 private:
  std::ostringstream saida_;
  std::istringstream entrada_;
  std::streambuf* antiga_saida_ = nullptr;
  std::streambuf* antiga_entrada_ = nullptr;
  std::locale antigo_locale_;
};

TEST(Grau, SegueOMaiorCoeficienteNaoNulo) {
  struct Caso {
    const char* nome;
    Polinomio p;
    int grau;
  };
  // Built apart because the nan must sit far above the other terms: degree 50 shows that it is
  // seen as different from zero, with zeros between it and the 2x.
  Polinomio nan_no_meio = poli({1, 2});
  nan_no_meio.muda_coef(50, NaN);
  const Caso casos[] = {
      {"polinomio nulo", Polinomio(), 0},
      {"constante", poli({7}), 0},
      {"coeficientes de topo nulos", poli({1, 2, 0, 0}), 1},
      {"NaN conta como nao nulo", nan_no_meio, 50},
      {"-0 conta como nulo", termo(80, -0.0), 0},
      {"infinito conta", termo(3, INF), 3},
      {"grau maximo", termo(99, 1e-300), 99},
  };
  for (const Caso& c : casos) {
    // The cases share the same EXPECT line, so the name in the trace is what tells which one
    // failed.
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.p.obtem_grau(), c.grau);
  }
}

// Em cada posicao, com qualquer valor nao nulo, e com zeros de qualquer
// sinal acima dele: a procura salta coeficientes em grupos.
TEST(Grau, EmQualquerPosicao) {
  // Values that a careless zero test could miss: nan makes < and > false, and the subnormals
  // vanish under any tolerance or flush to zero.
  const double nao_nulos[] = {1.0, -1e-300, NaN, -NaN, INF,
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min()};
  for (int i = 0; i < NUM_COEF; i++) {
    for (double v : nao_nulos) {
      SCOPED_TRACE(std::to_string(i) + " " + std::to_string(v));
      Polinomio p = termo(i, v);
      EXPECT_EQ(p.obtem_grau(), i);
      // Odd positions get -0.0 and even ones 0.0. The sign bit of -0.0 is set, so a search that
      // looked at raw bits would take it for a coefficient. For i = 99 there is nothing above and
      // the loop does not run.
      for (int j = i + 1; j < NUM_COEF; j++) p.muda_coef(j, j % 2 ? -0.0 : 0.0);
      EXPECT_EQ(p.obtem_grau(), i);
    }
  }
}

TEST(Valor, SomaOsTermosComPotenciasPorQuadrados) {
  struct Caso {
    const char* nome;
    Polinomio p;
    double x;
    double valor;
  };
  // The expected values are exact, for example 3 * 4 + 1 = 13. For 1.1^13 the exponent splits as 8
  // + 4 + 1, and the order of the products decides the last bits.
  const Caso casos[] = {
      {"3x^2 + 1 em 2", poli({1, 0, 3}), 2, 13},
      {"em 0 da o termo independente", poli({-4, 5, 6}), 0, -4},
      {"x^0 e 1 tambem em 0", poli({2.5}), 0, 2.5},
      {"polinomio nulo", Polinomio(), 3, 0},
      {"2^10", termo(10, 1), 2, 1024},
      // 1.1^13 por quadrados sucessivos; nem o produto ingenuo nem pow
      // dao este valor.
      {"1.1^13", termo(13, 1), 1.1, 3.4522712143931029},
      {"transborda para inf", termo(2, 1e300), 1e10, INF},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Exact equality also works for INF, but not for nan, which is why the nan cases stay outside
    // the table.
    EXPECT_EQ(c.p.valor_fx(c.x), c.valor);
  }
  // Os termos nulos tambem entram: 0 * inf da nan.
  EXPECT_TRUE(std::isnan(termo(99, 1).valor_fx(1e10)));
  // At x = 1 the terms are inf and -inf, and their sum is nan.
  EXPECT_TRUE(std::isnan(poli({0, INF, -INF}).valor_fx(1)));
}

TEST(Derivada, BaixaCadaPotencia) {
  // The constant 1 disappears and 3x^2 becomes 6x, one position below.
  espera_coeficientes(poli({1, 0, 3}).derivada(), {0, 6});
  espera_coeficientes(poli({7}).derivada(), {});
  espera_coeficientes(Polinomio().derivada(), {});
  // The top edge: 2x^99 gives 198x^98, and position 99 must end at 0 because no degree 100 exists
  // to fill it.
  espera_coeficientes(termo(99, 2).derivada(), coeficientes(termo(98, 198)));
}

TEST(Primitiva, SobeCadaPotenciaEPoeAConstante) {
  // 1 becomes x, 3x^2 becomes 3/3 x^3, and the argument 5 takes the free position 0.
  espera_coeficientes(poli({1, 0, 3}).primitiva(5), {5, 1, 0, 1});
  espera_coeficientes(Polinomio().primitiva(-2), {-2});
  // 99x^98 gives 99/99 x^99, the highest degree that still fits.
  const Polinomio p98 = termo(98, 99).primitiva(0);
  EXPECT_EQ(p98.obtem_grau(), 99);
  EXPECT_EQ(p98.obtem_coef(99), 1);
}

TEST(Primitiva, ADerivadaDevolveOPolinomio) {
  std::mt19937 gerador(98);
  // The list stops at 98 because the primitive of degree 99 would need position 100 and is
  // refused.
  for (int grau : {0, 1, 2, 5, 17, 48, 70, 98}) {
    SCOPED_TRACE(grau);
    const Polinomio p = aleatorio(gerador, grau);
    const Polinomio prim = p.primitiva(7);
    EXPECT_EQ(prim.obtem_coef(0), 7);
    // The top coefficient is 1..9, so dividing it by grau + 1 cannot give zero and the degree
    // rises by exactly one.
    EXPECT_EQ(prim.obtem_grau(), grau + 1);
    // k/i*i nem sempre da k (1.0/49*49 da 0.9999999999999999): o erro da
    // divisao fica abaixo de meio passo, e o produto da k ou o double ao lado.
    const Polinomio volta = prim.derivada();
    // Accepts k itself or the double on either side of it, and no more. A null coefficient stays
    // exactly 0 through the division and the product.
    for (int i = 0; i < NUM_COEF; i++) {
      const double k = p.obtem_coef(i);
      const double v = volta.obtem_coef(i);
      EXPECT_TRUE(v == k || v == std::nextafter(k, INF) || v == std::nextafter(k, -INF))
          << "coeficiente " << i << ": " << v << " em vez de " << k;
    }
    // Pela ordem inversa, (i*k)/i e exacto para inteiros pequenos.
    espera_coeficientes(p.derivada().primitiva(p.obtem_coef(0)), coeficientes(p));
  }
}

TEST_F(Consola, PrimitivaDeGrau99ERecusada) {
  // When refused, the result is the null polynomial: not even the constant 3 stays in position 0.
  const Polinomio p = termo(99, 1).primitiva(3);
  EXPECT_EQ(escrito(), "\tErro de polinomio: grau maior ou igual a 100\n");
  espera_coeficientes(p, {});
  // The result is discarded on purpose: what matters is that degree 98, the last accepted, writes
  // nothing.
  termo(98, 1).primitiva(3);
  EXPECT_EQ(escrito(), "");
}

TEST(Soma, SomaCoeficienteACoeficiente) {
  const Polinomio p = poli({1, -2, 0, 4.5});
  const Polinomio menos_p = poli({-1, 2, 0, -4.5});
  espera_coeficientes(p.soma_poli(menos_p), {});
  espera_coeficientes(poli({1, 1}).soma_poli(poli({0, 0, 0, 2})), {1, 1, 0, 2});
  // x^99 + 1 - x^99 leaves 1: the top position takes part in the sum and can cancel out.
  espera_coeficientes(termo(99, 1).soma_poli(termo(0, 1)).soma_poli(termo(99, -1)), {1});
}

TEST(Soma, ZeroEElementoNeutroDosDoisLados) {
  std::mt19937 gerador(0);
  // 0.1 and -0.3 are not exact in binary, yet adding 0 must return the same double. The braces
  // evaluate from left to right, so the two random polynomials always take the same draws.
  for (const Polinomio& p : {poli({1, -2, 0, 4.5}), poli({0.1, -0.3}), aleatorio(gerador, 60),
                             aleatorio(gerador, 99)}) {
    espera_coeficientes(p.soma_poli(Polinomio()), coeficientes(p));
    espera_coeficientes(Polinomio().soma_poli(p), coeficientes(p));
  }
}

TEST_F(Consola, FormaGeral) {
  Polinomio nan_negativo;
  nan_negativo.muda_coef(0, -NaN);
  struct Caso {
    const char* nome;
    Polinomio p;
    const char* texto;
  };
  // Null terms are left out, except the independent one, which closes the sentence even at 0. The
  // sign belongs to the number, hence "+ -5", and exponent 1 is written.
  const Caso casos[] = {
      {"3x^2 + 1", poli({1, 0, 3}), "\t3x^2 + 1.\n"},
      {"sinal negativo depois do +", poli({-5, 2}), "\t2x^1 + -5.\n"},
      {"termo independente sempre", termo(3, 1.5), "\t1.5x^3 + 0.\n"},
      {"constante", poli({7}), "\t7.\n"},
      {"polinomio nulo", Polinomio(), "\t0.\n"},
      {"-0 escreve-se -0", termo(0, -0.0), "\t-0.\n"},
      {"seis algarismos", poli({1.0 / 3, 123456789, 1e-7}), "\t1e-07x^2 + 1.23457e+08x^1 + 0.333333.\n"},
      {"inf e nan", poli({NaN, INF, -INF}), "\t-infx^2 + infx^1 + nan.\n"},
      {"nan negativo", nan_negativo, "\t-nan.\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.p.escrevepoli();
    EXPECT_EQ(escrito(), c.texto);
  }
}

TEST_F(Consola, FrasesDoGrauDizemOTipoVerdadeiro) {
  struct Caso {
    const char* nome;
    // A reference and not a value: copying a Monomio into a Polinomio would cut it down to the
    // base, and printGrau would no longer know the real type.
    const Polinomio& p;
    const char* texto;
  };
  const Polinomio geral = poli({1, 0, 3});
  const Monomio monomio = mono(2.5, 3);
  const Poli2grau segundo = quadratico(1, -3, 2);
  // With a = 0 the degree drops to 1, but the phrase still names the type of the object.
  const Poli2grau primeiro = quadratico(0, 2, 1);
  const Caso casos[] = {
      {"geral", geral, "\tO grau do  Polinomio  e' 2\n"},
      {"monomio", monomio, "\tO grau do Monomio  e' 3\n"},
      {"2o grau", segundo, "\tO grau do Polinomio de 2o grau e' 2\n"},
      {"2o grau com a = 0", primeiro, "\tO grau do Polinomio de 2o grau e' 1\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.p.printGrau();
    EXPECT_EQ(escrito(), c.texto);
  }
}

TEST_F(Consola, MonomioEscreveseNaSuaForma) {
  struct Caso {
    const char* nome;
    Monomio m;
    const char* texto;
  };
  // Exponents 0 and 1 are written too. With coefficient 0 the exponent given is lost: mono(0, 57)
  // comes out as 0*x^0.
  const Caso casos[] = {
      {"3x^2", mono(3, 2), "\tO monomio e':3*x^2.\n"},
      {"expoente 1 escreve-se", mono(2.5, 1), "\tO monomio e':2.5*x^1.\n"},
      {"expoente 0 escreve-se", mono(-1, 0), "\tO monomio e':-1*x^0.\n"},
      {"monomio nulo", Monomio(), "\tO monomio e':0*x^0.\n"},
      {"coeficiente 0 da o monomio nulo", mono(0, 57), "\tO monomio e':0*x^0.\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.m.escrevepoli();
    EXPECT_EQ(escrito(), c.texto);
  }
}

TEST(Monomio, ValorPelaPotenciaDoGrau) {
  EXPECT_EQ(mono(2.5, 3).valor_fx(2), 20);
  // The same value expected from the general polynomial in the Valor test: both types must agree
  // to the last bit.
  EXPECT_EQ(mono(1, 13).valor_fx(1.1), 3.4522712143931029);
  EXPECT_EQ(mono(4, 0).valor_fx(0), 4);
  EXPECT_EQ(Monomio().valor_fx(5), 0);
}

TEST_F(Consola, ProdutosDeMonomiosAteAoGrau99) {
  struct Caso {
    const char* nome;
    Monomio a;
    Monomio b;
    int grau;
    double coeficiente;
    bool recusado;
  };
  // The limit is on the sum of exponents: 50 + 49 = 99 fits, 50 + 50 = 100 is refused. A refused
  // case expects degree 0 and coefficient 0, that is, the null monomial.
  const Caso casos[] = {
      {"2x^3 * 4x^5", mono(2, 3), mono(4, 5), 8, 8, false},
      {"3x^2 * 2x^3", mono(3, 2), mono(2, 3), 5, 6, false},
      {"x^50 * x^49 cabe", mono(1, 50), mono(1, 49), 99, 1, false},
      {"x^50 * x^50 nao cabe", mono(1, 50), mono(1, 50), 0, 0, true},
      {"x^99 * monomio nulo", mono(1, 99), Monomio(), 99, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Monomio m = c.a.multiplica(c.b);
    EXPECT_EQ(escrito(), c.recusado ? ERRO_GRAU_LIMITE : "");
    std::vector<double> esperado(NUM_COEF, 0.0);
    esperado[c.grau] = c.coeficiente;
    EXPECT_EQ(coeficientes(m), esperado);
  }
}

TEST_F(Consola, ProdutoDeMonomioPorPolinomio) {
  struct Caso {
    const char* nome;
    Monomio m;
    Polinomio b;
    Polinomio produto;
    bool recusado;
  };
  // Each term of the polynomial moves up by the exponent of the monomial: 2x^2 * (x^3 + 1) puts 2
  // in positions 5 and 2. The refusal depends on the highest term, 2 + 98 = 100.
  const Caso casos[] = {
      {"2x^2 * (x^3 + 1)", mono(2, 2), poli({1, 0, 0, 1}), poli({0, 0, 2, 0, 0, 2}), false},
      {"3x^2 * (x + 1)", mono(3, 2), poli({1, 1}), poli({0, 0, 3, 3}), false},
      {"x^2 * (x^5 + 1)", mono(1, 2), poli({1, 0, 0, 0, 0, 1}), poli({0, 0, 1, 0, 0, 0, 0, 1}), false},
      {"x * x^98 cabe", mono(1, 1), termo(98, 1), termo(99, 1), false},
      {"x^2 * x^98 nao cabe", mono(1, 2), termo(98, 1), Polinomio(), true},
      {"x^99 * constante", mono(2, 99), poli({3}), termo(99, 6), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Polinomio p = c.m.mult_mono(c.b);
    EXPECT_EQ(escrito(), c.recusado ? ERRO_GRAU_LIMITE : "");
    EXPECT_EQ(coeficientes(p), coeficientes(c.produto));
  }
}

TEST(Monomio, ValorDoProdutoPorUmPolinomioEOProdutoDosValores) {
  // Coeficientes inteiros ate 9, produto de grau ate 44 e x em 0, +-1, +-2,
  // +-0.5: cada termo, cada soma parcial e o produto dos dois valores cabem
  // nos 53 bits de um double, e a igualdade e exacta.
  std::mt19937 gerador(44);
  for (int k = 0; k < 200; k++) {
    const double a = static_cast<int>(gerador() % 19) - 9.0;
    // Exponent 0..20 here and degree 0..24 below add up to 44 at most, so the product is not
    // refused for its degree. When a is 0 both sides of the comparison are 0.
    const Monomio m = mono(a, static_cast<int>(gerador() % 21));
    const Polinomio b = aleatorio(gerador, static_cast<int>(gerador() % 25));
    const Polinomio produto = m.mult_mono(b);
    for (double x : {0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5}) {
      SCOPED_TRACE(x);
      EXPECT_EQ(produto.valor_fx(x), m.valor_fx(x) * b.valor_fx(x));
    }
  }
}

TEST(Monomio, OperacoesHerdadasDaoPolinomiosGerais) {
  const Monomio m = mono(3, 2);
  espera_coeficientes(m.derivada(), {0, 6});
  espera_coeficientes(m.primitiva(1), {1, 0, 0, 1});
  // 3x^2 + 4x^5 has two terms and could not be a monomial, so the sum has to come back as a
  // general polynomial.
  espera_coeficientes(m.soma_poli(mono(4, 5)), {0, 0, 3, 0, 0, 4});
}

TEST_F(Consola, MonomioLeCoeficienteEExpoente) {
  entrada("2.5 3\n");
  Monomio m;
  m.read();
  EXPECT_EQ(escrito(),
            "\n\tIntroduza o monomio da forma a*x^n.\n Coeficiente a de a*x^n-> "
            "\n\tGrau n do polinomio-> ");
  espera_coeficientes(m, {0, 0, 0, 2.5});
}

TEST_F(Consola, MonomioPedeDeNovoUmExpoenteForaDe0a99) {
  // -7 is the coefficient; 100 and -1 are refused and 99 is accepted. All four are on one line: an
  // integer out of range does not throw away the rest of the line, unlike an answer that is not a
  // number.
  entrada("-7 100 -1 99\n");
  Monomio m;
  m.read();
  const std::string pede = "\n\tGrau n do polinomio-> ";
  EXPECT_EQ(escrito(), "\n\tIntroduza o monomio da forma a*x^n.\n Coeficiente a de a*x^n-> " + pede +
                           ERRO_GRAU_INTERVALO + pede + ERRO_GRAU_INTERVALO + pede);
  EXPECT_EQ(m.obtem_grau(), 99);
  EXPECT_EQ(m.obtem_coef(99), -7);
}

TEST_F(Consola, RespostaQueNaoENumeroEPedidaDeNovo) {
  // Texto, e um inteiro grande demais para int: ambos recusados.
  entrada("abc def\n4 x\n99999999999\n2\n");
  Monomio m;
  m.read();
  const std::string erro = ERRO_NUMERO;
  // "abc def" gives a single error because the refusal discards the whole line, and so "x" after
  // the 4 does not spoil the next one. The three errors are for abc, x and 99999999999.
  EXPECT_EQ(escrito(), "\n\tIntroduza o monomio da forma a*x^n.\n Coeficiente a de a*x^n-> " + erro +
                           "\n\tGrau n do polinomio-> " + erro + erro);
  espera_coeficientes(m, {0, 0, 4});
}

// O fim da entrada a meio de uma leitura chama o que se disse; aqui lanca
// uma excepcao em vez de terminar o programa, e o teste continua.
struct FimDaEntradaNoTeste {};

TEST_F(Consola, FimDaEntradaAMeioDaLeituraChamaOQueSeDisse) {
  const std::string pede_a = "\n\tIntroduza o monomio da forma a*x^n.\n Coeficiente a de a*x^n-> ";
  const std::string pede_n = "\n\tGrau n do polinomio-> ";
  const std::string erro = ERRO_NUMERO;
  struct Caso {
    const char* nome;
    const char* entrada;
    std::string escrito;
  };
  // The number cut short, "1e", gives no error message: the end of the input wins over the
  // refusal. In "2.5 x" the x is refused first, and the end is met on the next attempt.
  const Caso casos[] = {
      {"entrada vazia", "", pede_a},
      {"so o coeficiente", "2.5\n", pede_a + pede_n},
      {"acaba dentro de um numero", "1e", pede_a},
      {"acaba depois de uma resposta recusada", "2.5 x", pede_a + pede_n + erro},
  };
  // The exception leaves read() through the handler, so control returns to EXPECT_THROW and the
  // remaining cases can run.
  ao_fim_da_entrada([] { throw FimDaEntradaNoTeste{}; });
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    entrada(c.entrada);
    Monomio m;
    EXPECT_THROW(m.read(), FimDaEntradaNoTeste);
    // Prompts written before the exception stay in the buffer, which shows how far the reading
    // got.
    EXPECT_EQ(escrito(), c.escrito);
  }
  ao_fim_da_entrada(nullptr);
}

TEST(Poli2grau, ValorPelaFormulaDirecta) {
  // 4 - 6 + 2 = 0, and the last case is 0.5 + 1.5 + 4 = 6: every step is exact in a double.
  EXPECT_EQ(quadratico(1, -3, 2).valor_fx(2), 0);
  EXPECT_EQ(quadratico(1, 0, 0).valor_fx(-3), 9);
  EXPECT_EQ(quadratico(2, 3, 4).valor_fx(0.5), 6);
}

TEST_F(Consola, Raizes) {
  struct Caso {
    const char* nome;
    double a, b, c;
    const char* texto;
    double r1, r2;  // NaN: nao escritas
  };
  const char* const COMPLEXAS = "\tPolinomio tem raiz complexa, nao e possivel resolver em R^2\n";
  // The first root is the one with + before the square root, so a negative a swaps the order:
  // -2x^2 + 8 gives -2 and then 2. For the small roots, the product of both is c/a: with 1, -1e8,
  // 1, the large one is 1e8 and the other 1e-8.
  const Caso casos[] = {
      {"duas raizes", 1, -3, 2, "\n\tAs raizes sao: 2 e 1\n", 2, 1},
      {"raiz dupla", 1, 2, 1, "\n\tAs raizes sao: -1 e -1\n", -1, -1},
      {"x^2 da 0 e -0", 1, 0, 0, "\n\tAs raizes sao: 0 e -0\n", 0, -0.0},
      {"c = 0", 1, 3, 0, "\n\tAs raizes sao: 0 e -3\n", 0, -3},
      {"irracionais", 1, -1, -1, "\n\tAs raizes sao: 1.61803 e -0.618034\n", 1.6180339887498949,
       -0.6180339887498949},
      {"complexas", 1, 0, 1, COMPLEXAS, NaN, NaN},
      {"a = 0", 0, 2, 1, "\tFoi detectado um erro... nao e possivel efectuar a divisao...\n ", NaN, NaN},
      {"a = 0 e b = 0", 0, 0, 5, "\tFoi detectado um erro... nao e possivel efectuar a divisao...\n ", NaN, NaN},
      {"a negativo", -2, 0, 8, "\n\tAs raizes sao: -2 e 2\n", -2, 2},
      // A formula directa perde a raiz pequena (dava 7.45058e-09) ...
      {"raiz pequena com b < 0", 1, -1e8, 1, "\n\tAs raizes sao: 1e+08 e 1e-08\n", 1e8, 1e-8},
      {"raiz pequena com b > 0", 1, 1e8, 1, "\n\tAs raizes sao: -1e-08 e -1e+08\n", -1e-8, -1e8},
      // ... e o delta transborda: dava inf e -inf, -nan e -nan.
      {"4ac transborda", 1e200, 0, -1e200, "\n\tAs raizes sao: 1 e -1\n", 1, -1},
      {"b^2 - 4ac da inf - inf", 1e300, 1e300, 1e300, COMPLEXAS, NaN, NaN},
      {"b^2 transborda", 1, 1e155, 1, "\n\tAs raizes sao: -1e-155 e -1e+155\n", -1e-155, -1e155},
      {"coeficiente infinito fica sem escala", INF, 1, 1, COMPLEXAS, NaN, NaN},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Marks that cannot be mistaken for a result: when no roots are written, raizes must leave
    // both variables as they were.
    double r1 = 123, r2 = 456;
    quadratico(c.a, c.b, c.c).raizes(&r1, &r2);
    EXPECT_EQ(escrito(), std::string(BANNER_RESULTADO) + c.texto);
    if (std::isnan(c.r1)) {
      EXPECT_EQ(r1, 123);
      EXPECT_EQ(r2, 456);
    } else {
      // As raizes verdadeiras, a poucas unidades do ultimo bit.
      EXPECT_DOUBLE_EQ(r1, c.r1);
      EXPECT_DOUBLE_EQ(r2, c.r2);
      // EXPECT_DOUBLE_EQ takes 0 and -0 as equal, so the sign expected in the x^2 case needs its
      // own check.
      EXPECT_EQ(std::signbit(r2), std::signbit(c.r2));
    }
  }
  // nan tambem nao tem escala (e o seu ilogb e INT_MIN): as raizes sao nan.
  double r1 = 123, r2 = 456;
  // Outside the table because there nan in the roots means "not written", and here roots are
  // written and come out as nan.
  quadratico(NaN, 1, 1).raizes(&r1, &r2);
  EXPECT_EQ(escrito(), std::string(BANNER_RESULTADO) + "\n\tAs raizes sao: nan e nan\n");
}

// As raizes pela formula directa, sem escala nem produto das raizes: o que o
// programa escrevia antes.
std::string raizes_pela_formula_directa(double a, double b, double c) {
  std::ostringstream s;
  // The same locale that SetUp gives std::cout, since the two texts are compared character by
  // character.
  s.imbue(locale_dos_numeros());
  s << BANNER_RESULTADO;
  // With a = 0 and finite values, delta is b^2 and cannot be negative, so the division error below
  // is reached whatever b and c are.
  const double delta = potencia(b, 2) - c * (4 * a);
  if (delta < 0) {
    s << "\tPolinomio tem raiz complexa, nao e possivel resolver em R^2\n";
  } else if (a == 0) {
    s << "\tFoi detectado um erro... nao e possivel efectuar a divisao...\n ";
  } else {
    const double raiz_delta = std::sqrt(delta);
    // For 1, -3, 2: delta = 9 - 8 = 1, and the roots are (1 + 3) / 2 = 2 and (3 - 1) / 2 = 1.
    s << "\n\tAs raizes sao: " << (raiz_delta - b) / (a + a) << " e " << (-b - raiz_delta) / (a + a)
      << "\n";
  }
  return s.str();
}

// Com coeficientes pequenos, inteiros ou de uma ou duas casas decimais, os
// seis algarismos escritos sao os de sempre.
TEST_F(Consola, RaizesComoAFormulaDirectaEmCoeficientesPequenos) {
  std::mt19937 gerador(13);
  // Captures the generator by reference so that its state advances between calls. The three kinds
  // cover -20..20, -99.9..99.9 and -99.99..99.99.
  const auto coeficiente = [&gerador]() {
    switch (gerador() % 3) {
      case 0:
        return static_cast<double>(static_cast<int>(gerador() % 41) - 20);
      case 1:
        return (static_cast<int>(gerador() % 1999) - 999) / 10.0;
      default:
        return (static_cast<int>(gerador() % 19999) - 9999) / 100.0;
    }
  };
  int diferentes = 0;
  for (int k = 0; k < 40000; k++) {
    // One statement for each draw fixes the order a, b, c; as arguments of a single call, the
    // order of evaluation would be up to the compiler.
    const double a = coeficiente();
    const double b = coeficiente();
    const double c = coeficiente();
    // Left without a value because raizes does not fill them when there are no roots; the test
    // compares just the text.
    double r1, r2;
    quadratico(a, b, c).raizes(&r1, &r2);
    const std::string escrito_agora = escrito();
    const std::string antes = raizes_pela_formula_directa(a, b, c);
    // The counter goes up only when the texts differ, and just the first five differences are
    // printed; the total is checked after the loop.
    if (escrito_agora != antes && ++diferentes <= 5)
      ADD_FAILURE() << a << " " << b << " " << c << ":\n" << escrito_agora << "antes:\n" << antes;
  }
  EXPECT_EQ(diferentes, 0);
}

TEST_F(Consola, Poli2grauLeOsTresCoeficientes) {
  entrada("1 -3 2\n");
  Poli2grau p;
  p.read();
  EXPECT_EQ(escrito(),
            "\n\tPretende manipular polinomios de 2 grau: a*x^2+b*x+x \n Introduza os respectivos valores:"
            "\n\tValor do coeficiente de maior grau ->"
            "\n\tValor do coeficiente do termo em x ->"
            "\n\tValor do coeficiente independente  ->"
            "\n\tPode continuar a efectuar outras operacoes com este polinomio\n");
  // The reading goes from the highest degree down, so 1 -3 2 ends up as {2, -3, 1} from degree 0
  // up.
  espera_coeficientes(p, {2, -3, 1});
  p.escrevepoli();
  EXPECT_EQ(escrito(), "\t1x^2 + -3x^1 + 2.\n");
}

}  // namespace
