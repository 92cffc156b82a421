// SPDX-License-Identifier: GPL-3.0-or-later
// Medidas das operacoes do modelo nos graus 2, 10 e 99. O que o modelo
// escreve vai para um streambuf que deita tudo fora: mede-se a formatacao,
// nao o terminal.
#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>

#include "Polinomios.h"

namespace {

class SaidaNula : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Enquanto existe, std::cout escreve para o nada; o relatorio do benchmark
// tambem sai por std::cout, por isso o buffer original volta no fim.
class CoutNulo {
  SaidaNula nula;
  std::streambuf* original;

 public:
  CoutNulo() : original(std::cout.rdbuf(&nula)) {}
  ~CoutNulo() { std::cout.rdbuf(original); }
  CoutNulo(const CoutNulo&) = delete;
  CoutNulo& operator=(const CoutNulo&) = delete;
};

// Coeficientes com casas decimais, todos diferentes de 0, como os de um
// utilizador: a escrita formata cada termo.
Polinomio polinomio_de_grau(int grau) {
  Polinomio p;
  for (int i = 0; i <= grau; i++) p.muda_coef(i, (i + 1) / 3.0 - 0.5);
  return p;
}

Monomio monomio_de_grau(int grau, double a) {
  Monomio m;
  m.muda_coef(grau, a);
  return m;
}

int grau_do(const benchmark::State& estado) {
  return static_cast<int>(estado.range(0));
}

void BM_valor_fx(benchmark::State& estado) {
  const Polinomio p = polinomio_de_grau(grau_do(estado));
  double x = 1.0001;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(p.valor_fx(x));
  }
}

void BM_derivada(benchmark::State& estado) {
  const Polinomio p = polinomio_de_grau(grau_do(estado));
  for (auto _ : estado) {
    Polinomio d = p.derivada();
    benchmark::DoNotOptimize(d);
  }
}

// No grau 99 a primitiva e recusada: mede-se o caminho da recusa.
void BM_primitiva(benchmark::State& estado) {
  CoutNulo nulo;
  const Polinomio p = polinomio_de_grau(grau_do(estado));
  double c = 2.5;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(c);
    Polinomio q = p.primitiva(c);
    benchmark::DoNotOptimize(q);
  }
}

void BM_soma_poli(benchmark::State& estado) {
  const Polinomio p = polinomio_de_grau(grau_do(estado));
  const Polinomio q = polinomio_de_grau(grau_do(estado));
  for (auto _ : estado) {
    Polinomio s = p.soma_poli(q);
    benchmark::DoNotOptimize(s);
  }
}

void BM_escrevepoli(benchmark::State& estado) {
  CoutNulo nulo;
  const Polinomio p = polinomio_de_grau(grau_do(estado));
  for (auto _ : estado) p.escrevepoli();
  estado.SetItemsProcessed(estado.iterations() * (grau_do(estado) + 1));
}

// O segundo factor e constante, para que o grau 99 nao seja recusado.
void BM_multiplica(benchmark::State& estado) {
  CoutNulo nulo;
  const Monomio m = monomio_de_grau(grau_do(estado), 1.5);
  const Monomio b = monomio_de_grau(0, -2.0);
  for (auto _ : estado) {
    Monomio r = m.multiplica(b);
    benchmark::DoNotOptimize(r);
  }
}

// Monomio constante vezes um polinomio do grau pedido.
void BM_mult_mono(benchmark::State& estado) {
  CoutNulo nulo;
  const Monomio m = monomio_de_grau(0, 1.5);
  const Polinomio p = polinomio_de_grau(grau_do(estado));
  for (auto _ : estado) {
    Polinomio r = m.mult_mono(p);
    benchmark::DoNotOptimize(r);
  }
}

// raizes so existe no 2o grau; o argumento escolhe o caso: 0 duas raizes
// reais, 1 raiz complexa, 2 a == 0.
void BM_raizes(benchmark::State& estado) {
  static const double casos[][3] = {{1, -3, 2}, {1, 0, 1}, {0, 2, -1}};
  const auto& k = casos[estado.range(0)];
  CoutNulo nulo;
  Poli2grau p;
  p.muda_coef(2, k[0]);
  p.muda_coef(1, k[1]);
  p.muda_coef(0, k[2]);
  for (auto _ : estado) {
    double r1 = 0;
    double r2 = 0;
    p.raizes(&r1, &r2);
    benchmark::DoNotOptimize(r1);
    benchmark::DoNotOptimize(r2);
  }
}

void graus(benchmark::internal::Benchmark* b) {
  b->ArgName("grau")->Arg(2)->Arg(10)->Arg(99);
}

BENCHMARK(BM_valor_fx)->Apply(graus);
BENCHMARK(BM_derivada)->Apply(graus);
BENCHMARK(BM_primitiva)->Apply(graus);
BENCHMARK(BM_soma_poli)->Apply(graus);
BENCHMARK(BM_escrevepoli)->Apply(graus);
BENCHMARK(BM_multiplica)->Apply(graus);
BENCHMARK(BM_mult_mono)->Apply(graus);
BENCHMARK(BM_raizes)->ArgName("caso")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
