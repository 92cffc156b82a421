// Sessoes aleatorias, reprodutiveis por uma semente: respostas validas que
// percorrem todos os menus e opcoes, misturadas com graus e expoentes fora de
// 0..99, numeros que dao inf e nan, respostas que nao sao numeros, bytes
// quaisquer (NUL e acima de 0x7F), linhas enormes e entradas que acabam a
// meio de qualquer pergunta. Seja qual for a entrada, o programa acaba a
// tempo, com estado 0 e nada na saida de erros (nem relatorio dos
// sanitizadores, na construcao com eles).
//
// Repetir uma sessao que falhou:
//   POLINOMIOS_SEMENTE=<semente> ./testes_sessoes --gtest_filter='Lotes/Aleatorias.*'
// A entrada que falhou fica em sessao-<semente>.txt no directorio do teste;
// copiada para tests/regressao/ passa a ser corrida por Regressao.*.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "executa.h"

namespace {

using std::string;

// ---- O gerador de dialogo ----

class GeradorSessao {
 public:
  // Cada sessao tem o seu perfil: quanto lixo leva e se leva linhas enormes.
  explicit GeradorSessao(std::uint64_t semente)
      : rng_(semente), lixo_(static_cast<int>(ate(4)) * 5), linhas_enormes_(chance(15)) {}

  // Uma sessao inteira: varias voltas ao menu principal e, quase sempre, um
  // fim abrupto num byte qualquer.
  string gera() {
    const int voltas = 1 + static_cast<int>(ate(6));
    for (int v = 0; v < voltas && entrada_.size() < LIMITE_BYTES; v++) menu_principal();
    if (chance(25)) responde("0");  // sair pelo menu
    if (chance(20)) entrada_ += bytes_quaisquer(1 + ate(64));  // ignorado depois de sair
    if (chance(55) && !entrada_.empty()) entrada_.resize(ate(entrada_.size() + 1));
    return entrada_;
  }

 private:
  static constexpr std::size_t LIMITE_BYTES = 1 << 20;

  std::mt19937_64 rng_;
  int lixo_;
  bool linhas_enormes_;
  string entrada_;

  // Inteiro em [0, n) sem as distribuicoes da biblioteca, para que a mesma
  // semente de a mesma sessao em qualquer sitio.
  std::uint64_t ate(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
  bool chance(int percentagem) { return ate(100) < static_cast<std::uint64_t>(percentagem); }
  template <std::size_t N>
  const char* um_de(const char* const (&opcoes)[N]) { return opcoes[ate(N)]; }

  string separador() {
    static const char* const SEPARADORES[] = {"\n", "\n", "\n", "\n", " ", "\t", "\r\n", "\n\n", "  \n"};
    return um_de(SEPARADORES);
  }

  string bytes_quaisquer(std::uint64_t n) {
    string s;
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
  string resposta_errada() {
    static const char* const ERRADAS[] = {
        "abc", "x", "-", "+", ".", "e5", "nan", "inf", "-inf", "NaN", "infinity",
        "\xE3", "\xFF\xFE", "um", "#", "--1", "+-2", "\x1b[A", "\x7f",
    };
    switch (ate(6)) {
      case 0: return string(1, '\0') + "1";
      case 1: return "\x80" + bytes_quaisquer(ate(40));
      case 2:
        // Passa a fronteira dos buffers de leitura (4 KB, 64 KB).
        if (linhas_enormes_) return string(1000 + ate(70000), static_cast<char>('a' + ate(26)));
        return string(1 + ate(300), static_cast<char>(' ' + ate(95)));
      default: return um_de(ERRADAS);
    }
  }

  // Antes de cada resposta, as vezes, lixo que o programa tem de recusar.
  void talvez_lixo() {
    while (chance(lixo_)) entrada_ += resposta_errada() + "\n";
  }

  void responde(const string& resposta) {
    talvez_lixo();
    entrada_ += resposta + separador();
  }

  // Inteiros que o programa le: opcoes, graus e expoentes.
  string inteiro_fora() {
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
  string real() {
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
        if (chance(10)) return "0." + string(ate(linhas_enormes_ ? 70000 : 500), '0') + "1";
        return um_de(NOTAVEIS);
      default: return um_de(NOTAVEIS);
    }
  }

  string opcao_invalida() {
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

// ---- O que tem de valer para qualquer sessao ----

// Todos os expoentes escritos ("x^N"), graus ("e' N") e coeficientes
// pedidos ("coeficiente de grau N") ficam em 0..99. Um coeficiente 100 lido
// por std::cin escreveria fora do polinomio dentro da biblioteca padrao, onde
// o AddressSanitizer nao ve: so a pergunta o denuncia.
string expoente_fora(const string& saida) {
  for (const char* marca : {"x^", " e' ", "coeficiente de grau "}) {
    for (std::size_t p = saida.find(marca); p != string::npos; p = saida.find(marca, p + 1)) {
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

string guarda_falha(std::uint64_t semente, const string& entrada) {
  const string nome = "sessao-" + std::to_string(semente) + ".txt";
  std::ofstream(nome, std::ios::binary) << entrada;
  return nome;
}

// Na construcao com sanitizadores, a procura de fugas de memoria a saida
// custa mais do que a sessao inteira; faz-se numa sessao em cada 16 (e em
// todos os outros testes).
void procura_fugas(bool sim) {
  static const string originais = [] {
    const char* v = std::getenv("ASAN_OPTIONS");
    return v != nullptr ? string(v) : string();
  }();
  const string opcoes = sim ? originais : originais + (originais.empty() ? "" : ":") + "detect_leaks=0";
  setenv("ASAN_OPTIONS", opcoes.c_str(), 1);
}

// Corre uma entrada e diz o que correu mal, ou "" se nada.
string verifica(const string& entrada, bool fugas = true) {
  procura_fugas(fugas);
  const Execucao r = executa(entrada, 20000);
  std::ostringstream falha;
  if (!r.a_tempo) falha << "nao acabou em 20 s; ";
  if (r.sinal != 0) falha << "morto pelo sinal " << r.sinal << "; ";
  if (r.a_tempo && r.sinal == 0 && r.estado != 0) falha << "estado " << r.estado << "; ";
  if (!r.erros.empty()) falha << "saida de erros:\n" << r.erros.substr(0, 4000) << "\n";
  const string fora = expoente_fora(r.saida);
  if (!fora.empty()) falha << "grau fora de 0..99 na saida: " << visivel(fora) << "; ";
  return falha.str();
}

std::uint64_t variavel(const char* nome, std::uint64_t omissao) {
  const char* v = std::getenv(nome);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : omissao;
}

// As sessoes dividem-se em lotes, testes separados que o ctest corre em
// paralelo; POLINOMIOS_SESSOES muda quantas corre cada lote.
constexpr int LOTES = 10;
constexpr std::uint64_t SESSOES_POR_LOTE = 250;

class Aleatorias : public ::testing::TestWithParam<int> {};

TEST_P(Aleatorias, AcabaATempoComEstado0ESemErros) {
  const char* repete = std::getenv("POLINOMIOS_SEMENTE");
  if (repete != nullptr && *repete != '\0') {
    if (GetParam() != 0) GTEST_SKIP() << "a repetir so a semente " << repete;
    const std::uint64_t semente = std::strtoull(repete, nullptr, 10);
    const string entrada = GeradorSessao(semente).gera();
    const string falha = verifica(entrada);
    EXPECT_EQ(falha, "") << "semente " << semente << ", entrada em "
                         << guarda_falha(semente, entrada);
    return;
  }
  const std::uint64_t n = variavel("POLINOMIOS_SESSOES", SESSOES_POR_LOTE);
  const std::uint64_t primeira = static_cast<std::uint64_t>(GetParam()) * 1000003u;
  int falhas = 0;
  for (std::uint64_t i = 0; i < n && falhas < 3; i++) {
    const std::uint64_t semente = primeira + i;
    const string entrada = GeradorSessao(semente).gera();
    const string falha = verifica(entrada, semente % 16 == 0);
    if (falha.empty()) continue;
    falhas++;
    ADD_FAILURE() << "semente " << semente << ": " << falha
                  << "\nentrada em " << guarda_falha(semente, entrada)
                  << "; repetir com POLINOMIOS_SEMENTE=" << semente;
  }
}

INSTANTIATE_TEST_SUITE_P(Lotes, Aleatorias, ::testing::Range(0, LOTES));

// O gerador tem de ser reprodutivel, senao a semente nao serve de nada, e
// as sessoes tem de trazer NUL, bytes acima de 0x7F e entradas compridas.
TEST(GeradorSessao, MesmaSementeMesmaSessaoEVariedade) {
  EXPECT_EQ(GeradorSessao(12345).gera(), GeradorSessao(12345).gera());
  EXPECT_NE(GeradorSessao(12345).gera(), GeradorSessao(12346).gera());
  int com_nul = 0, com_alto = 0, longas = 0;
  for (std::uint64_t s = 0; s < 300; s++) {
    const string e = GeradorSessao(s).gera();
    com_nul += e.find('\0') != string::npos;
    com_alto += e.find('\xFF') != string::npos || e.find('\x80') != string::npos;
    longas += e.size() > 1000;
  }
  EXPECT_GT(com_nul, 10);
  EXPECT_GT(com_alto, 10);
  EXPECT_GT(longas, 10);
}

// ---- Os casos que ja falharam uma vez ----

TEST(Regressao, CasosGuardadosAcabamBem) {
  DIR* d = opendir(TESTES_REGRESSAO);
  ASSERT_NE(d, nullptr) << TESTES_REGRESSAO;
  std::vector<string> nomes;
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.') nomes.push_back(e->d_name);
  closedir(d);
  if (nomes.empty()) GTEST_SKIP() << "ainda nenhum caso em " << TESTES_REGRESSAO;
  for (const string& nome : nomes) {
    std::ifstream f(string(TESTES_REGRESSAO) + "/" + nome, std::ios::binary);
    std::stringstream conteudo;
    conteudo << f.rdbuf();
    EXPECT_EQ(verifica(conteudo.str()), "") << "caso " << nome;
  }
}

}  // namespace
