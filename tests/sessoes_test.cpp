// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "expoente_fora.h"
#include "gerador_sessao.h"

namespace {

using std::string;

string guarda_falha(std::uint64_t semente, const string& entrada) {
  const string nome = "sessao-" + std::to_string(semente) + ".txt";
  std::ofstream(nome, std::ios::binary) << entrada;
  return nome;
}

// Corre uma entrada e diz o que correu mal, ou "" se nada.
// Na construcao com sanitizadores, a procura de fugas de memoria a saida
// custa mais do que a sessao inteira; quem chama faz-na numa sessao em cada
// 16 (e em todos os outros testes).
string verifica(const string& entrada, bool fugas = true) {
  const OpcoesAsan sem_fugas(fugas ? "" : "detect_leaks=0");
  const Execucao r = executa(entrada);
  std::ostringstream falha;
  if (!r.a_tempo) falha << "nao acabou a tempo; ";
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
