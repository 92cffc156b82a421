// SPDX-License-Identifier: GPL-3.0-or-later
// As opcoes da linha de comandos pelo programa construido: --help e
// --version respondem e saem sem dialogo, qualquer outro argumento e um erro
// de uma linha na saida de erros, com estado 2.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "executa.h"
#include "textos_dialogo.h"

namespace {

using std::string;

const string VEJA_AJUDA = " (veja polinomios --help)\n";

struct CasoOpcao {
  const char* nome;
  std::vector<string> argumentos;
  int estado;
  string saida_inicio;             // a saida comeca por isto
  std::vector<string> saida_tem;   // e tem estes textos
  string erros;                    // a saida de erros, exacta
};

const std::vector<string> AJUDA_TEM = {
    "\n     polinomios --help | -h\n", "\n     polinomios --version | -V\n",
    "man polinomios", "\n  0  ", "\n  1  ", "\n  2  argumento invalido\n"};
const string VERSAO = "polinomios " POLINOMIOS_VERSAO "\n";
const std::vector<string> VERSAO_TEM = {
    "\nLicenca: GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n"};

string desconhecido(const string& citado) {
  return "polinomios: argumento desconhecido: " + citado + VEJA_AJUDA;
}
string a_mais(const string& citado) {
  return "polinomios: argumento a mais: " + citado + VEJA_AJUDA;
}

const CasoOpcao CASOS[] = {
    {"Help", {"--help"}, 0, "Uso: polinomios\n", AJUDA_TEM, ""},
    {"H", {"-h"}, 0, "Uso: polinomios\n", AJUDA_TEM, ""},
    {"Version", {"--version"}, 0, VERSAO, VERSAO_TEM, ""},
    {"V", {"-V"}, 0, VERSAO, VERSAO_TEM, ""},
    // Respostas dadas como argumentos nao comecam o dialogo.
    {"Numero", {"0"}, 2, "", {}, desconhecido("'0'")},
    {"Traco", {"-"}, 2, "", {}, desconhecido("'-'")},
    {"DoisTracos", {"--"}, 2, "", {}, desconhecido("'--'")},
    {"Vazio", {""}, 2, "", {}, desconhecido("''")},
    {"OpcaoDesconhecida", {"-x"}, 2, "", {}, desconhecido("'-x'")},
    {"EmPortugues", {"--ajuda"}, 2, "", {}, desconhecido("'--ajuda'")},
    {"Abreviada", {"--vers"}, 2, "", {}, desconhecido("'--vers'")},
    {"ComValor", {"--help=1"}, 2, "", {}, desconhecido("'--help=1'")},
    {"Juntas", {"-hV"}, 2, "", {}, desconhecido("'-hV'")},
    {"Maiuscula", {"-H"}, 2, "", {}, desconhecido("'-H'")},
    {"DesconhecidoAntesDaAjuda", {"x", "--help"}, 2, "", {}, desconhecido("'x'")},
    {"AjudaComMais", {"--help", "x"}, 2, "", {}, a_mais("'x'")},
    {"VersaoEAjuda", {"-V", "-h"}, 2, "", {}, a_mais("'-h'")},
    {"AjudaDuasVezes", {"-h", "-h"}, 2, "", {}, a_mais("'-h'")},
    // Numa so linha, tambem com bytes de controlo no argumento.
    {"ComControlos", {"a\nb\x1b[2J"}, 2, "", {}, desconhecido("'a\\x0Ab\\x1B[2J'")},
    {"Utf8", {"--ajud\xC3\xA1"}, 2, "", {}, desconhecido("'--ajud\xC3\xA1'")},
};

void PrintTo(const CasoOpcao& c, std::ostream* os) { *os << c.nome; }

class Opcoes : public ::testing::TestWithParam<CasoOpcao> {};

TEST_P(Opcoes, RespondeSemDialogo) {
  const CasoOpcao& c = GetParam();
  // Respostas a espera na entrada: se o dialogo comecasse, le-las-ia.
  const Execucao r = executa("1 0 5 0 0\n", c.argumentos);
  ASSERT_TRUE(r.a_tempo);
  EXPECT_EQ(r.sinal, 0);
  EXPECT_EQ(r.estado, c.estado);
  EXPECT_EQ(r.erros, c.erros) << "obtido:\n" << visivel(r.erros);
  if (c.estado != 0) {
    EXPECT_EQ(r.saida, "") << visivel(r.saida);
  } else {
    EXPECT_EQ(r.saida.compare(0, c.saida_inicio.size(), c.saida_inicio), 0)
        << "obtido:\n" << visivel(r.saida);
    for (const string& texto : c.saida_tem)
      EXPECT_NE(r.saida.find(texto), string::npos) << "sem '" << visivel(texto) << "' em:\n"
                                                  << visivel(r.saida);
    ASSERT_FALSE(r.saida.empty());
    EXPECT_EQ(r.saida.back(), '\n');
    for (unsigned char b : r.saida)
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7F)) << "byte fora do ASCII: " << int(b);
  }
  for (const char* dialogo : {NOME_NO_BANNER, TITULO_MENU_PRINCIPAL, PEDE_OPCAO}) {
    EXPECT_EQ(r.saida.find(dialogo), string::npos) << dialogo;
    EXPECT_EQ(r.erros.find(dialogo), string::npos) << dialogo;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, Opcoes, ::testing::ValuesIn(CASOS),
                         [](const ::testing::TestParamInfo<CasoOpcao>& i) {
                           return string(i.param.nome);
                         });

TEST(OpcoesCurtas, DizemOMesmoQueAsLongas) {
  for (const auto& par : {std::pair<const char*, const char*>{"-h", "--help"}, {"-V", "--version"}}) {
    SCOPED_TRACE(par.first);
    EXPECT_EQ(executa("", {par.first}).saida, executa("", {par.second}).saida);
  }
}

// A ajuda e a versao numa saida onde a escrita falha: a linha do erro de
// escrita, com a razao do sistema, e o estado 1.
TEST(OpcoesSaidaQueFalha, DizemARazaoComEstado1) {
  const struct {
    const char* opcao;
    Ligacao saida;
    int erro;
  } casos[] = {
      {"--help", Ligacao::ficheiro("/dev/full", O_WRONLY), ENOSPC},
      {"--version", Ligacao::ficheiro("/dev/full", O_WRONLY), ENOSPC},
      {"-h", Ligacao::fechada(), EBADF},
      {"-V", Ligacao::fechada(), EBADF},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.opcao);
    Lancamento l;
    l.argumentos = {c.opcao};
    l.entrada = Ligacao::ficheiro("/dev/null", O_RDONLY);
    l.saida = c.saida;
    Processo p = lanca(l);
    const Execucao r = conclui(p);
    ASSERT_TRUE(r.a_tempo);
    EXPECT_EQ(r.sinal, 0);
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.erros, string("polinomios: erro de escrita: ") + std::strerror(c.erro) + "\n");
  }
}

}  // namespace
