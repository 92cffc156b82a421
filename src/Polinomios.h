// SPDX-License-Identifier: GPL-3.0-or-later
// Polinomios reais numa variavel, de grau ate 99: o polinomio geral, o
// monomio a*x^n e o polinomio de 2o grau a*x^2 + b*x + c. Cada um escreve-se
// a si proprio em std::cout (por escreve e Linha, de fluxos.h) e os que se
// leem a si proprios leem de std::cin.
#ifndef POLINOMIOS_H
#define POLINOMIOS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "fluxos.h"
#include "resposta.h"

// Ha 100 coeficientes, de x^0 a x^99.
constexpr int NUM_COEF = 100;
constexpr int GRAU_MAXIMO = NUM_COEF - 1;

inline constexpr char ERRO_GRAU_LIMITE[] =
    "\tErro de polinomio: grau maior ou igual a 100\n";
inline constexpr char ERRO_GRAU_INTERVALO[] =
    "\n\tErro.... O grau do polinomio tem que estar entre 0 e 99...\n";
inline constexpr char BANNER_RESULTADO[] =
    "\n\n"
    "\n\t *****************"
    "\n\t **  Resultado  **"
    "\n\t *****************\n";

// Um resultado de grau maior que 99 nao cabe nos coeficientes: e recusado
// com ERRO_GRAU_LIMITE. O modelo e o dialogo perguntam-no as duas funcoes
// abaixo, definidas depois da classe Polinomio.
inline bool grau_excede_limite(int grau) { return grau > GRAU_MAXIMO; }
class Polinomio;
// A primitiva sobe o grau em 1; o produto de dois termos soma os graus.
inline bool primitiva_recusada(const Polinomio& p);
inline bool produto_recusado(const Polinomio& a, const Polinomio& b);

// Escreve a pergunta e le um grau ate ele estar em 0..99; fora disso
// escreve ERRO_GRAU_INTERVALO e pergunta de novo.
inline int le_grau(const char* pergunta) {
  int n = 0;
  for (;;) {
    escreve(pergunta);
    le_resposta(n);
    if (n >= 0 && n <= GRAU_MAXIMO) return n;
    escreve(ERRO_GRAU_INTERVALO);
  }
}

// x elevado ao inteiro n >= 0 por quadrados sucessivos; x^0 = 1, tambem
// para x = 0. Todas as potencias do modelo se formam assim, pela mesma ordem
// de operacoes.
inline double potencia(double x, int n) {
  double resultado = (n % 2 != 0) ? x : 1.0;
  while (n > 1) {
    n /= 2;
    x = x * x;
    if (n % 2 != 0) resultado = resultado * x;
  }
  return resultado;
}

class Polinomio {
  double coef[NUM_COEF];  // coef[i] e o coeficiente de x^i

 public:
  Polinomio() {
    for (int i = 0; i < NUM_COEF; i++) coef[i] = 0.0;
  }
  // c tem de ter os 100 coeficientes.
  explicit Polinomio(const double c[]) {
    for (int i = 0; i < NUM_COEF; i++) coef[i] = c[i];
  }

  // O maior i com coef[i] diferente de 0 (NaN conta, -0 nao); o polinomio
  // nulo tem grau 0, o que mantem todos os indices dentro de 0..99. Quase
  // todos os coeficientes de cima sao 0: passam-se quatro de cada vez, pelos
  // bits (0 e -0 sao os unicos doubles sem bits alem do sinal).
  virtual int obtem_grau() const {
    int i = GRAU_MAXIMO;
    for (; i >= 3; i -= 4) {
      std::uint64_t bits[4];
      std::memcpy(bits, &coef[i - 3], sizeof bits);
      if (((bits[0] | bits[1] | bits[2] | bits[3]) << 1) != 0) break;
    }
    for (; i >= 0; i--)
      if (!(coef[i] == 0.0)) return i;
    return 0;
  }

  virtual double obtem_coef(int n) const { return coef[n]; }

  // Os NUM_COEF coeficientes de uma vez, sem os copiar.
  const double* coeficientes() const { return coef; }

  virtual void muda_coef(int n, double d) { coef[n] = d; }

  virtual double valor_fx(double x) const {
    double soma = 0.0;
    const int grau = obtem_grau();
    for (int i = 0; i <= grau; i++) soma = soma + potencia(x, i) * coef[i];
    return soma;
  }

  virtual Polinomio derivada() const {
    Polinomio d;
    const int grau = obtem_grau();
    for (int i = 0; i < grau; i++)
      d.coef[i] = static_cast<double>(i + 1) * coef[i + 1];
    return d;
  }

  // A primitiva de um polinomio de grau 99 precisaria de x^100: e recusada
  // com a linha de erro e o resultado e o polinomio nulo.
  virtual Polinomio primitiva(double c) const {
    Polinomio p;
    const int grau = obtem_grau();
    if (primitiva_recusada(*this)) {
      escreve(ERRO_GRAU_LIMITE);
      return p;
    }
    p.coef[0] = c;
    for (int i = 1; i <= grau + 1; i++) p.coef[i] = coef[i - 1] / i;
    return p;
  }

  virtual Polinomio soma_poli(Polinomio o) const {
    Polinomio s;
    for (int i = 0; i < NUM_COEF; i++) s.muda_coef(i, coef[i] + o.coef[i]);
    return s;
  }

  virtual void tipo() const { escreve(" Polinomio "); }

  virtual void printGrau() const {
    escreve("\tO grau do ");
    tipo();
    Linha linha;
    linha << " e' " << obtem_grau() << "\n";
    linha.escreve();
  }

  // Forma geral: potencias decrescentes, termos nulos omitidos, e o termo
  // independente sempre no fim: "\t3x^2 + 1.\n".
  // A linha sai numa so insercao.
  virtual void escrevepoli() const {
    Linha linha;
    linha << "\t";
    const int grau = obtem_grau();
    for (int i = grau; i >= 1; i--)
      if (!(coef[i] == 0.0)) linha << coef[i] << "x^" << i << " + ";
    linha << coef[0] << ".\n";
    linha.escreve();
  }
};

inline bool primitiva_recusada(const Polinomio& p) {
  return grau_excede_limite(p.obtem_grau() + 1);
}

inline bool produto_recusado(const Polinomio& a, const Polinomio& b) {
  return grau_excede_limite(a.obtem_grau() + b.obtem_grau());
}

// a*x^n guardado como polinomio: o expoente e o grau e o coeficiente e o de
// x^grau, ambos pedidos por despacho virtual.
class Monomio : public Polinomio {
 public:
  Monomio() = default;

  double valor_fx(double x) const override {
    const int g = obtem_grau();
    return potencia(x, g) * obtem_coef(g);
  }

  void tipo() const override { escreve("Monomio "); }

  void escrevepoli() const override {
    const int g = obtem_grau();
    Linha linha;
    linha << "\tO monomio e':" << obtem_coef(g) << "*x^" << g << ".\n";
    linha.escreve();
  }

  // Recusa produtos de grau maior que 99: o de grau 99 ainda cabe.
  virtual Monomio multiplica(Monomio b) const {
    Monomio m;
    const int g = obtem_grau();
    const int gb = b.obtem_grau();
    if (produto_recusado(*this, b)) {
      escreve(ERRO_GRAU_LIMITE);
      return m;
    }
    m.muda_coef(gb + g, obtem_coef(g) * b.obtem_coef(gb));
    return m;
  }

  virtual Polinomio mult_mono(Polinomio b) const {
    Polinomio p;
    const int g = obtem_grau();
    const int gb = b.obtem_grau();
    if (produto_recusado(*this, b)) {
      escreve(ERRO_GRAU_LIMITE);
      return p;
    }
    const double a = obtem_coef(g);
    for (int i = 0; i <= gb; i++) p.muda_coef(g + i, a * b.obtem_coef(i));
    return p;
  }

  // Le-se sobre um monomio nulo acabado de fazer. Um expoente fora de 0..99
  // e recusado e pedido de novo; o coeficiente ja lido mantem-se.
  virtual void read() {
    double a;
    escreve("\n\tIntroduza o monomio da forma a*x^n.\n"
            " Coeficiente a de a*x^n-> ");
    le_resposta(a);
    const int n = le_grau("\n\tGrau n do polinomio-> ");
    muda_coef(n, a);
  }
};

// a*x^2 + b*x + c: a no coeficiente 2, b no 1, c no 0; os outros ficam 0.
class Poli2grau : public Polinomio {
 public:
  Poli2grau() = default;

  double valor_fx(double x) const override {
    const double a = obtem_coef(2);
    const double b = obtem_coef(1);
    const double c = obtem_coef(0);
    double t = x * x;
    t = a * t;
    t = b * x + t;
    return c + t;
  }

  void tipo() const override { escreve("Polinomio de 2o grau"); }

  // Escreve o banner do resultado e as raizes reais, ou a razao de nao as
  // haver; so no caso de sucesso escreve em r1 e r2. O teste do sinal vem
  // antes do de a == 0, e -b e a troca de sinal de b (x^2 da 0 e -0).
  virtual void raizes(double* r1, double* r2) const {
    escreve(BANNER_RESULTADO);
    double a = obtem_coef(2);
    double b = obtem_coef(1);
    double c = obtem_coef(0);
    double delta = potencia(b, 2) - c * (4 * a);
    // Coeficientes grandes transbordam o delta; divididos pela mesma
    // potencia de 2 (sem erro) as raizes sao as mesmas. Um coeficiente que
    // ja e inf ou nan nao tem escala que o salve.
    if (!std::isfinite(delta) && std::isfinite(a) && std::isfinite(b) && std::isfinite(c)) {
      const int e = std::ilogb(std::max({std::fabs(a), std::fabs(b), std::fabs(c)}));
      a = std::ldexp(a, -e);
      b = std::ldexp(b, -e);
      c = std::ldexp(c, -e);
      delta = potencia(b, 2) - c * (4 * a);
    }
    if (delta < 0) {
      escreve("\tPolinomio tem raiz complexa, nao e possivel resolver em R^2\n");
      return;
    }
    if (a == 0) {
      escreve("\tFoi detectado um erro... nao e possivel efectuar a divisao...\n ");
      return;
    }
    const double raiz_delta = std::sqrt(delta);
    *r1 = (raiz_delta - b) / (a + a);
    *r2 = (-b - raiz_delta) / (a + a);
    // Uma das formulas subtrai dois numeros quase iguais e perde os
    // algarismos; essa raiz vem do produto das raizes, c/a.
    if (b != 0 && c != 0 && delta > 0) {
      if (b < 0 && std::isfinite(*r1) && *r1 != 0) *r2 = c / (a * *r1);
      if (b > 0 && std::isfinite(*r2) && *r2 != 0) *r1 = c / (a * *r2);
    }
    Linha linha;
    linha << "\n\tAs raizes sao: " << *r1 << " e " << *r2 << "\n";
    linha.escreve();
  }

  virtual void read() {
    double v;
    escreve("\n\tPretende manipular polinomios de 2 grau: a*x^2+b*x+x \n"
            " Introduza os respectivos valores:"
            "\n\tValor do coeficiente de maior grau ->");
    le_resposta(v);
    muda_coef(2, v);
    escreve("\n\tValor do coeficiente do termo em x ->");
    le_resposta(v);
    muda_coef(1, v);
    escreve("\n\tValor do coeficiente independente  ->");
    le_resposta(v);
    muda_coef(0, v);
    escreve("\n\tPode continuar a efectuar outras operacoes com este polinomio\n");
  }
};

#endif
