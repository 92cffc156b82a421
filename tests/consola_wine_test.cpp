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
#include "no_terminal.h"
#include "textos_dialogo.h"

namespace {

using std::string;
using namespace std::chrono_literals;

// So o que a consola do Wine desenha: os brancos das pontas podem nao ir
// como bytes.
const string PAUSA_VISTA(aparado(PAUSA));
const string PEDE_OPCAO_VISTA(aparado(PEDE_OPCAO));
const string ERRO_VISTO(aparado(ERRO_NUMERO));

class ConsolaWine : public NoTerminal {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("POLINOMIOS_EXE_WINDOWS");
    const char* emulador = std::getenv("POLINOMIOS_WINE_EMULADOR");
    const char* prefixo = std::getenv("POLINOMIOS_WINE_PREFIXO");
    if (exe == nullptr || emulador == nullptr || prefixo == nullptr)
      GTEST_SKIP() << "sem o .exe nem o Wine: estes testes correm no make test-windows";
    inicia({"sh", emulador, prefixo, exe});
  }

  // Espera a pausa do arranque e da-lhe uma tecla; as respostas seguintes
  // contam a partir dela.
  void passa_pausa(const string& tecla = "k") {
    desde_ = le_ate(PAUSA_VISTA);
    ASSERT_NE(desde_, string::npos) << visivel(saida_);
    escreve(tecla);
  }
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
  const std::size_t pausa = le_ate(PAUSA_VISTA);
  ASSERT_NE(pausa, string::npos) << visivel(saida_);
  EXPECT_NE(saida_.find(NOME_NO_BANNER), string::npos) << "o banner aparece antes da pausa";
  EXPECT_FALSE(aparece(TITULO_MENU_PRINCIPAL, pausa, 500ms)) << "sem tecla fica na pausa";
  desde_ = pausa;
  escreve(GetParam().bytes);
  responde(PEDE_OPCAO_VISTA, "2 1 1\r");
  responde(PEDE_OPCAO_VISTA, "4\r");
  responde("e' 1", "0\r");
  responde(PEDE_OPCAO_VISTA, "0\r");
  EXPECT_TRUE(acabou_com_0(espera_fim()));
  EXPECT_EQ(saida_.find(ERRO_VISTO), string::npos) << visivel(saida_);
}

INSTANTIATE_TEST_SUITE_P(Teclas, PausaWine,
                         ::testing::Values(Tecla{"Letra", "k"}, Tecla{"Seta", "\x1b[A"},
                                           Tecla{"F1", "\x1bOP"}),
                         [](const ::testing::TestParamInfo<Tecla>& i) { return string(i.param.nome); });

// O ecra limpa-se depois da pausa (a consola do Wine desenha-o de novo a
// partir do canto, ESC [ H) e as letras ISO-8859-1 chegam ao terminal como
// as mesmas letras, em UTF-8: "Multiplicacao" com o a de til, U+00E3.
TEST_F(ConsolaWine, EcraLimpoEAcentos) {
  passa_pausa();
  const std::size_t pausa = desde_;
  const std::size_t menu = le_ate(TITULO_MENU_PRINCIPAL, pausa);
  ASSERT_NE(menu, string::npos) << visivel(saida_);
  EXPECT_NE(saida_.substr(pausa, menu - pausa).find("\x1b[H"), string::npos)
      << "o cursor nao voltou ao canto:\n" << visivel(saida_.substr(pausa, menu - pausa));
  responde(PEDE_OPCAO_VISTA, "2 3 2\r");
  responde(PEDE_OPCAO_VISTA, "0\r");
  EXPECT_NE(saida_.find("Multiplicac\xC3\xA3o de dois"), string::npos) << visivel(saida_);
  EXPECT_EQ(saida_.find("Multiplicac\xE3o"), string::npos) << "byte ISO-8859-1 cru no terminal";
  responde(PEDE_OPCAO_VISTA, "0\r");
  EXPECT_TRUE(acabou_com_0(espera_fim()));
}

// As respostas editam-se com as teclas da propria consola: o Backspace
// apaga, a seta para cima traz a resposta anterior.
TEST_F(ConsolaWine, LinhaEditadaPelaConsola) {
  passa_pausa();
  responde(PEDE_OPCAO_VISTA, "2 1 1x\x7f\r");
  responde(PEDE_OPCAO_VISTA, "4\r");
  responde("e' 1", "\x1b[A\r");
  responde("e' 1", "0\r");
  responde(PEDE_OPCAO_VISTA, "0\r");
  EXPECT_TRUE(acabou_com_0(espera_fim()));
  EXPECT_EQ(saida_.find(ERRO_VISTO), string::npos) << visivel(saida_);
}

// Ctrl-C numa pergunta acaba o programa, sem escrever mais nada (o fim da
// entrada escreveria uma mudanca de linha).
TEST_F(ConsolaWine, CtrlCAcabaOPrograma) {
  passa_pausa();
  responde(PEDE_OPCAO_VISTA, "\x03");
  const std::size_t pergunta = desde_;
  EXPECT_NE(espera_fim(), -1);
  EXPECT_EQ(saida_.find('\n', pergunta), string::npos)
      << "escreveu depois do Ctrl-C:\n" << visivel(saida_.substr(pergunta));
}

}  // namespace
