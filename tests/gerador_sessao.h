// SPDX-License-Identifier: GPL-3.0-or-later
// O gerador de sessoes aleatorias, reprodutiveis por uma semente: respostas
// validas que percorrem todos os menus e opcoes, misturadas com graus e
// expoentes fora de 0..99, numeros que dao inf e nan, respostas que nao sao
// numeros, bytes quaisquer (NUL e acima de 0x7F), linhas enormes e entradas
// que acabam a meio de qualquer pergunta. So usa a biblioteca padrao: a
// mesma semente da a mesma sessao em qualquer sistema.
#ifndef TESTES_GERADOR_SESSAO_H
#define TESTES_GERADOR_SESSAO_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

// O sorteio dos dois geradores abaixo.
class Sorteio {
 protected:
  explicit Sorteio(std::uint64_t semente) : rng_(semente) {}

  // Inteiro em [0, n) sem as distribuicoes da biblioteca, para que a mesma
  // semente de a mesma sessao em qualquer sitio.
  std::uint64_t ate(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
  bool chance(int percentagem) { return ate(100) < static_cast<std::uint64_t>(percentagem); }
  template <std::size_t N>
  const char* um_de(const char* const (&opcoes)[N]) { return opcoes[ate(N)]; }

 private:
  std::mt19937_64 rng_;
};

class GeradorSessao : Sorteio {
 public:
  // Cada sessao tem o seu perfil: quanto lixo leva e se leva linhas enormes.
  explicit GeradorSessao(std::uint64_t semente)
      : Sorteio(semente), lixo_(static_cast<int>(ate(4)) * 5), linhas_enormes_(chance(15)) {}

  // Uma sessao inteira: varias voltas ao menu principal e, quase sempre, um
  // fim abrupto num byte qualquer.
  std::string gera() {
    const int voltas = 1 + static_cast<int>(ate(6));
    for (int v = 0; v < voltas && entrada_.size() < LIMITE_BYTES; v++) menu_principal();
    if (chance(25)) responde("0");  // sair pelo menu
    if (chance(20)) entrada_ += bytes_quaisquer(1 + ate(64));  // ignorado depois de sair
    if (chance(55) && !entrada_.empty()) entrada_.resize(ate(entrada_.size() + 1));
    return entrada_;
  }

 private:
  static constexpr std::size_t LIMITE_BYTES = 1 << 20;

  int lixo_;
  bool linhas_enormes_;
  std::string entrada_;

  std::string separador() {
    static const char* const SEPARADORES[] = {"\n", "\n", "\n", "\n", " ", "\t", "\r\n", "\n\n", "  \n"};
    return um_de(SEPARADORES);
  }

  std::string bytes_quaisquer(std::uint64_t n) {
    std::string s;
    for (std::uint64_t i = 0; i < n; i++) {
      const std::uint64_t tipo = ate(8);
      if (tipo == 0) s += '\0';
      else if (tipo == 1) s += static_cast<char>(0x80 + ate(0x80));
      else if (tipo == 2) s += "\n";
      else s += static_cast<char>(ate(256));
    }
    return s;
  }

  // Uma resposta que nunca e um numero do tipo pedido: o programa recusa-a,
  // descarta o resto da linha e pergunta de novo.
  std::string resposta_errada() {
    static const char* const ERRADAS[] = {
        "abc", "x", "-", "+", ".", "e5", "nan", "inf", "-inf", "NaN", "infinity",
        "\xE3", "\xFF\xFE", "um", "#", "--1", "+-2", "\x1b[A", "\x7f",
    };
    switch (ate(6)) {
      case 0: return std::string(1, '\0') + "1";
      case 1: return "\x80" + bytes_quaisquer(ate(40));
      case 2:
        // Passa a fronteira dos buffers de leitura (4 KB, 64 KB).
        if (linhas_enormes_) return std::string(1000 + ate(70000), static_cast<char>('a' + ate(26)));
        return std::string(1 + ate(300), static_cast<char>(' ' + ate(95)));
      default: return um_de(ERRADAS);
    }
  }

  // Antes de cada resposta, as vezes, lixo que o programa tem de recusar.
  void talvez_lixo() {
    while (chance(lixo_)) entrada_ += resposta_errada() + "\n";
  }

  void responde(const std::string& resposta) {
    talvez_lixo();
    entrada_ += resposta + separador();
  }

  // Inteiros que o programa le: opcoes, graus e expoentes.
  std::string inteiro_fora() {
    static const char* const FORA[] = {
        "-1", "100", "101", "1000", "-100", "2147483647", "-2147483648",
        "2147483648", "-2147483649", "99999999999999999999", "+100", "0100",
    };
    return um_de(FORA);
  }

  int grau_valido() {
    static const int NOTAVEIS[] = {0, 0, 1, 2, 49, 50, 98, 99, 99};
    return chance(60) ? NOTAVEIS[ate(sizeof NOTAVEIS / sizeof NOTAVEIS[0])]
                      : static_cast<int>(ate(100));
  }

  // Um grau ou expoente: antes do valido, as vezes, um fora de 0..99, que o
  // programa recusa e volta a pedir.
  int grau() {
    while (chance(20)) {
      responde(inteiro_fora());
      // Se o grau fora fosse aceite, o programa pediria mais de 100
      // coeficientes: que os tenha, para escrever fora do polinomio.
      if (chance(30))
        for (int i = 0; i < 110; i++) responde("1");
    }
    const int g = grau_valido();
    responde(std::to_string(g));
    return g;
  }

  // Reais: pequenos, nos limites do double, subnormais, com muitos digitos
  // e os que transbordam (o programa recusa-os como nao sendo numeros).
  std::string real() {
    static const char* const NOTAVEIS[] = {
        "0", "-0", "1", "-1", "0.5", "1e308", "-1e308", "1.7976931348623157e308",
        "1e300", "-1e300", "1e-308", "4.9e-324", "2.2250738585072014e-308",
        "1e309", "-1e400", "1e-400", "1e154", "3.5", "-2.25", "+7", ".5", "5.",
        "1E2", "0x10", "123456789012345678901234567890",
    };
    switch (ate(4)) {
      case 0: return std::to_string(static_cast<long long>(ate(21)) - 10);
      case 1: {
        std::ostringstream s;
        s.precision(17);
        s << (static_cast<double>(ate(2000001)) - 1e6) / static_cast<double>(1 + ate(1000));
        return s.str();
      }
      case 2:
        if (chance(10)) return "0." + std::string(ate(linhas_enormes_ ? 70000 : 500), '0') + "1";
        return um_de(NOTAVEIS);
      default: return um_de(NOTAVEIS);
    }
  }

  std::string opcao_invalida() {
    static const char* const INVALIDAS[] = {"8", "9", "-1", "42", "100", "2147483647", "-2147483648"};
    return um_de(INVALIDAS);
  }

  void polinomio_geral() {
    const int g = grau();
    for (int i = 0; i <= g; i++) responde(real());
  }

  void monomio() {
    responde(real());
    grau();
  }

  void segundo_grau() {
    for (int i = 0; i < 3; i++) responde(real());
  }

  // Cada submenu: um numero aleatorio de operacoes e, quase sempre, o 0
  // para voltar ao menu principal.
  template <class Operacao>
  void submenu(int ultima_opcao, Operacao opera) {
    const int operacoes = static_cast<int>(ate(12));
    for (int k = 0; k < operacoes; k++) {
      if (chance(8)) {
        responde(opcao_invalida());
        continue;
      }
      const int opcao = 1 + static_cast<int>(ate(static_cast<std::uint64_t>(ultima_opcao)));
      responde(std::to_string(opcao));
      opera(opcao);
    }
    if (chance(90)) responde("0");
  }

  void menu_principal() {
    if (chance(10)) {
      responde(opcao_invalida());
      return;
    }
    switch (ate(3)) {
      case 0:
        responde("1");
        polinomio_geral();
        submenu(5, [this](int opcao) {
          if (opcao == 1 || opcao == 3) responde(real());  // C ou x
          if (opcao == 5) polinomio_geral();
        });
        break;
      case 1:
        responde("2");
        monomio();
        submenu(7, [this](int opcao) {
          if (opcao == 1 || opcao == 3) responde(real());
          if (opcao == 5 || opcao == 6) monomio();
          if (opcao == 7) polinomio_geral();
        });
        break;
      default:
        responde("3");
        segundo_grau();
        submenu(6, [this](int opcao) {
          if (opcao == 1 || opcao == 3) responde(real());
          if (opcao == 6) segundo_grau();
        });
        break;
    }
  }
};

// As sessoes das medidas (bench/): so respostas validas, uma por linha, e
// um numero certo de operacoes (uma escolha de 1..7 num sub-menu, com as
// suas respostas), do menu principal ao menu principal. Tres formas:
// misto (os tres sub-menus, polinomios ate grau 99, ate 12 operacoes por
// visita), menus (polinomios de grau 0..3 e numeros de poucos algarismos,
// uma operacao por visita: quase tudo o que sai sao menus) e grau99 (somas
// de polinomios de grau 99 escritos por inteiro).
class GeradorMedida : Sorteio {
 public:
  enum class Forma { Misto, Menus, Grau99 };

  GeradorMedida(Forma forma, std::uint64_t semente) : Sorteio(semente), forma_(forma) {}

  std::string gera(long operacoes) {
    long feitas = 0;
    while (feitas < operacoes) {
      entradas_++;
      const int submenu = forma_ == Forma::Grau99 ? 1 : 1 + static_cast<int>(ate(3));
      linha(std::to_string(submenu));
      operando(submenu);
      const long maximo = forma_ == Forma::Menus ? 1 : 12;
      const long k = std::min(1 + static_cast<long>(ate(static_cast<std::uint64_t>(maximo))), operacoes - feitas);
      for (long i = 0; i < k; i++) operacao(submenu);
      feitas += k;
      linha("0");
    }
    return texto_;
  }

  // Quantas vezes a sessao entrou num sub-menu (cada uma mostra mais um
  // resultado, o polinomio entrado).
  long entradas() const { return entradas_; }

 private:
  void linha(const std::string& resposta) { texto_ += resposta + "\n"; }

  double entre(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(ate(1ULL << 53)) / static_cast<double>(1ULL << 53);
  }

  // Um real com `casas` casas decimais; um zero de vez em quando, para os
  // termos nulos que a escrita omite.
  std::string numero(double lo, double hi, int casas = 3) {
    if (chance(5)) return "0";
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*f", casas, entre(lo, hi));
    return texto;
  }

  // Um inteiro de um algarismo, ou um decimal com uma casa: -9.9 .. 9.9.
  std::string curto() {
    if (chance(50)) return std::to_string(static_cast<int>(ate(19)) - 9);
    const int d = static_cast<int>(ate(199)) - 99;
    const int a = d < 0 ? -d : d;
    return (d < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
  }

  // O valor de C (opcao 1) ou de x (opcao 3).
  std::string valor(bool x) {
    if (forma_ == Forma::Menus) return curto();
    return x ? numero(-1.5, 1.5, 4) : numero(-10, 10);
  }

  void polinomio() {
    if (forma_ == Forma::Menus) {
      const int g = static_cast<int>(ate(4));
      linha(std::to_string(g));
      for (int i = 0; i <= g; i++) linha(curto());
      return;
    }
    const int g = forma_ == Forma::Grau99 || chance(25) ? 99 : static_cast<int>(ate(99));
    linha(std::to_string(g));
    std::string coeficientes;
    for (int i = 0; i <= g; i++) coeficientes += (i ? " " : "") + numero(-100, 100);
    linha(coeficientes);
  }

  void monomio() {
    if (forma_ == Forma::Menus) {
      linha(curto());
      linha(std::to_string(ate(10)));
      return;
    }
    linha(numero(-50, 50));
    linha(std::to_string(chance(25) ? 99 : ate(99)));
  }

  void segundo_grau() {
    for (int i = 0; i < 3; i++) linha(forma_ == Forma::Menus ? curto() : numero(-10, 10));
  }

  void operando(int submenu) {
    if (submenu == 1) polinomio();
    else if (submenu == 2) monomio();
    else segundo_grau();
  }

  void operacao(int submenu) {
    static const int ULTIMA[] = {0, 5, 7, 6};
    const int op = forma_ == Forma::Grau99 ? 5 : 1 + static_cast<int>(ate(static_cast<std::uint64_t>(ULTIMA[submenu])));
    linha(std::to_string(op));
    if (op == 1 || op == 3) {
      linha(valor(op == 3));
    } else if (submenu == 1 && op == 5) {
      polinomio();
    } else if (submenu == 2 && (op == 5 || op == 6)) {
      monomio();
    } else if ((submenu == 2 && op == 7)) {
      polinomio();
    } else if (submenu == 3 && op == 6) {
      segundo_grau();
    }
  }

  Forma forma_;
  std::string texto_;
  long entradas_ = 0;
};

#endif
