// SPDX-License-Identifier: GPL-3.0-or-later
// O polinomios.exe na consola do Wine, num pseudo-terminal: a pausa, o ecra
// limpo, os acentos, a edicao das linhas pela propria consola e o Ctrl-C.
// E um programa para Linux, que o `make test-windows` corre com o .exe e o
// prefixo do Wine nas variaveis POLINOMIOS_EXE_WINDOWS, POLINOMIOS_WINE_EMULADOR
// e POLINOMIOS_WINE_PREFIXO; sem elas os testes saltam-se.
//
// A consola do Wine num terminal nao e a do Windows: desenha o ecra com
// sequencias de escape e traduz as teclas que chegam do terminal. So se
// verifica o que ela reproduz fielmente. Nao se podem ver aqui: o Ctrl-Z (a
// edicao de linha do Wine ignora-o), a leitura cortada pelo Ctrl-C (no Wine
// o programa acaba sem a leitura voltar) e o estado de saida depois dele (o
// Wine da 0, o Windows 0xC000013A).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "executa.h"
#include "pseudo_terminal.h"

namespace {

using std::string;
using namespace std::chrono_literals;

const string PAUSA = "Prima qualquer tecla para continuar . . .";
const string PEDE_OPCAO = "Opccao->";
const string ERRO_NUMERO = "Tem que introduzir um numero";
// O Wine arranca em segundos; os limites so apanham um programa parado.
constexpr auto LIMITE = 30s;

class ConsolaWine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("POLINOMIOS_EXE_WINDOWS");
    const char* emulador = std::getenv("POLINOMIOS_WINE_EMULADOR");
    const char* prefixo = std::getenv("POLINOMIOS_WINE_PREFIXO");
    if (exe == nullptr || emulador == nullptr || prefixo == nullptr)
      GTEST_SKIP() << "sem o .exe nem o Wine: estes testes correm no make test-windows";
    const string erro = t_.inicia({"sh", emulador, prefixo, exe});
    if (!erro.empty()) GTEST_SKIP() << erro;
  }

  void escreve(const string& teclas) { ASSERT_TRUE(t_.escreve(teclas)); }

  // Le ate aparecer `texto` depois de `desde`; devolve onde acaba, ou
  // string::npos se nao apareceu dentro do limite.
  std::size_t le_ate(const string& texto, std::size_t desde,
                     std::chrono::milliseconds limite = LIMITE) {
    return t_.le_ate(texto, desde, limite);
  }

  // Espera a pergunta seguinte a `desde` e escreve as teclas; devolve onde
  // a pergunta acaba.
  std::size_t responde(const string& pergunta, std::size_t desde, const string& teclas) {
    const std::size_t depois = le_ate(pergunta, desde);
    EXPECT_NE(depois, string::npos) << "sem \"" << pergunta << "\":\n" << visivel(saida_);
    if (depois == string::npos) return saida_.size();
    escreve(teclas);
    return depois;
  }

  // Le tudo ate o programa acabar; devolve o estado de wait, ou -1.
  int espera_fim() {
    const int estado = t_.espera_fim(LIMITE);
    if (estado < 0) ADD_FAILURE() << "o programa nao acabou; escreveu:\n" << visivel(saida_);
    return estado;
  }

  ProgramaNoTerminal t_;
  const string& saida_ = t_.saida();
};

bool acabou_com_0(int estado) { return estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0; }

// A pausa espera uma tecla, seja qual for; uma seta ou uma tecla de funcao
// chega em varios bytes mas e uma tecla so, e nada dela fica para a resposta
// seguinte (senao o menu recusaria "[A" como numero).
struct Tecla {
  const char* nome;
  const char* bytes;
};

class PausaWine : public ConsolaWine, public ::testing::WithParamInterface<Tecla> {};

TEST_P(PausaWine, UmaTeclaSoEOMenuRecebeAsRespostasInteiras) {
  const std::size_t pausa = le_ate(PAUSA, 0);
  ASSERT_NE(pausa, string::npos) << visivel(saida_);
  EXPECT_NE(saida_.find("VARENTISCOLUMBRAQUETONIR"), string::npos) << "o banner aparece antes da pausa";
  EXPECT_EQ(le_ate("MENU PRINCIPAL", pausa, 500ms), string::npos) << "sem tecla fica na pausa";
  escreve(GetParam().bytes);
  std::size_t p = responde(PEDE_OPCAO, pausa, "2 1 1\r");
  p = responde(PEDE_OPCAO, p, "4\r");
  p = responde("e' 1", p, "0\r");
  responde(PEDE_OPCAO, p, "0\r");
  EXPECT_TRUE(acabou_com_0(espera_fim()));
  EXPECT_EQ(saida_.find(ERRO_NUMERO), string::npos) << visivel(saida_);
}

INSTANTIATE_TEST_SUITE_P(Teclas, PausaWine,
                         ::testing::Values(Tecla{"Letra", "k"}, Tecla{"Seta", "\x1b[A"},
                                           Tecla{"F1", "\x1bOP"}),
                         [](const ::testing::TestParamInfo<Tecla>& i) { return string(i.param.nome); });

// O ecra limpa-se depois da pausa (a consola do Wine desenha-o de novo a
// partir do canto, ESC [ H) e as letras ISO-8859-1 chegam ao terminal como
// as mesmas letras, em UTF-8: "Multiplicacao" com o a de til, U+00E3.
TEST_F(ConsolaWine, EcraLimpoEAcentos) {
  const std::size_t pausa = le_ate(PAUSA, 0);
  ASSERT_NE(pausa, string::npos) << visivel(saida_);
  escreve("k");
  const std::size_t menu = le_ate("MENU PRINCIPAL", pausa);
  ASSERT_NE(menu, string::npos) << visivel(saida_);
  EXPECT_NE(saida_.substr(pausa, menu - pausa).find("\x1b[H"), string::npos)
      << "o cursor nao voltou ao canto:\n" << visivel(saida_.substr(pausa, menu - pausa));
  std::size_t p = responde(PEDE_OPCAO, pausa, "2 3 2\r");
  p = responde(PEDE_OPCAO, p, "0\r");
  EXPECT_NE(saida_.find("Multiplicac\xC3\xA3o de dois"), string::npos) << visivel(saida_);
  EXPECT_EQ(saida_.find("Multiplicac\xE3o"), string::npos) << "byte ISO-8859-1 cru no terminal";
  responde(PEDE_OPCAO, p, "0\r");
  EXPECT_TRUE(acabou_com_0(espera_fim()));
}

// As respostas editam-se com as teclas da propria consola: o Backspace
// apaga, a seta para cima traz a resposta anterior.
TEST_F(ConsolaWine, LinhaEditadaPelaConsola) {
  const std::size_t pausa = le_ate(PAUSA, 0);
  ASSERT_NE(pausa, string::npos) << visivel(saida_);
  escreve("k");
  std::size_t p = responde(PEDE_OPCAO, pausa, "2 1 1x\x7f\r");
  p = responde(PEDE_OPCAO, p, "4\r");
  p = responde("e' 1", p, "\x1b[A\r");
  p = responde("e' 1", p, "0\r");
  responde(PEDE_OPCAO, p, "0\r");
  EXPECT_TRUE(acabou_com_0(espera_fim()));
  EXPECT_EQ(saida_.find(ERRO_NUMERO), string::npos) << visivel(saida_);
}

// Ctrl-C numa pergunta acaba o programa, sem escrever mais nada (o fim da
// entrada escreveria uma mudanca de linha).
TEST_F(ConsolaWine, CtrlCAcabaOPrograma) {
  const std::size_t pausa = le_ate(PAUSA, 0);
  ASSERT_NE(pausa, string::npos) << visivel(saida_);
  escreve("k");
  const std::size_t pergunta = responde(PEDE_OPCAO, pausa, "\x03");
  EXPECT_NE(espera_fim(), -1);
  EXPECT_EQ(saida_.find('\n', pergunta), string::npos)
      << "escreveu depois do Ctrl-C:\n" << visivel(saida_.substr(pergunta));
}

}  // namespace
