// SPDX-License-Identifier: GPL-3.0-or-later
// As contas da vista (src/consola_ecra.h) onde o pyte nao chega: um
// terminal que muda de linha logo depois da ultima coluna (a consola do
// Windows sem quebra adiada), um bloco maior que a janela e um ecra longo
// demais para se guardar. As sequencias sao marcas legiveis.
#include <gtest/gtest.h>

#include <string>

#include "consola_ecra.h"

namespace {

using std::string;

string vai_para(int linha, int coluna) { return "<" + std::to_string(linha) + "," + std::to_string(coluna) + ">"; }
string insere(int n) { return "<+" + std::to_string(n) + ">"; }
string apaga(int n) { return "<-" + std::to_string(n) + ">"; }
string sobe(int n) { return "<^" + std::to_string(n) + ">"; }
const Sequencias MARCAS = {"<guarda>", "<repoe>", vai_para, insere, apaga, sobe};

Janela janela(int linhas, int colunas, bool adiada = true) {
  Janela j;
  j.linhas = linhas;
  j.colunas = colunas;
  j.quebra_adiada = adiada;
  return j;
}

// Um ecra limpo, o bloco, o menu e a pergunta no fim.
string vista(const Janela& j, const string& bloco, const string& menu, Ecra* fica = nullptr) {
  Ecra e;
  Ecra& ecra = fica ? *fica : e;
  ecra.limpo(j);
  ecra.escrito(bloco.data(), bloco.size());
  ecra.menu();
  ecra.escrito(menu.data(), menu.size());
  return ecra.poe_vista(MARCAS);
}

string linhas(int n, const string& linha) {
  string s;
  for (int i = 0; i < n; i++) s += linha + "\n";
  return s;
}

// Numa janela de 10x6: duas linhas de bloco e um menu de 8 linhas, o
// convite "> " na ultima. O bloco ja saiu da janela.
TEST(Vista, OBlocoNoAltoEAPerguntaNaPenultimaLinha) {
  const string v = vista(janela(6, 10), "\nR\n0123\n", linhas(8, "m") + "> ");
  // Sobem tres linhas (a vista, e a linha livre); a vista entra no alto;
  // o cursor fica no fim do convite.
  EXPECT_EQ(v, "<5,0>\n\n\n<0,0><+2><0,0>R\r\n0123<4,2>");
}

TEST(Vista, NadaQuandoOBlocoSeVe) {
  EXPECT_EQ(vista(janela(24, 80), "\nR\n", linhas(20, "m") + "> "), "");
  EXPECT_EQ(vista(janela(6, 10), "\nR\n", linhas(2, "m") + "> "), "") << "cabe tudo";
  EXPECT_EQ(vista(janela(2, 10), "\nR\n", linhas(8, "m") + "> "), "") << "sem linhas para a vista";
  EXPECT_EQ(vista(janela(6, 10), "\n\n\t \n", linhas(8, "m") + "> "), "") << "bloco em branco";
}

// Sem quebra adiada uma linha de 10 colunas numa janela de 10 ocupa duas
// linhas (o \n vem depois de o terminal ja ter mudado), e a vista nao muda
// de linha outra vez depois dela.
TEST(Vista, LinhaCheiaSemQuebraAdiada) {
  const string cheia = "0123456789";
  EXPECT_EQ(vista(janela(6, 10, false), "\n" + cheia + "\nX\n", linhas(7, "m") + "> "),
            "<5,0>\n\n\n\n<0,0><+3><0,0>" + cheia + "\r\nX<4,2>");
  // Com quebra adiada, a mesma linha e uma so.
  EXPECT_EQ(vista(janela(6, 10, true), "\n" + cheia + "\nX\n", linhas(7, "m") + "> "),
            "<5,0>\n\n\n<0,0><+2><0,0>" + cheia + "\r\nX<4,2>");
}

// Um bloco maior que a janela mostra o principio, deixando a pergunta e a
// linha livre.
TEST(Vista, BlocoMaiorQueAJanela) {
  EXPECT_EQ(vista(janela(5, 10), "\n" + linhas(9, "b"), linhas(3, "m") + "> "),
            "<4,0>\n\n\n\n<0,0><+3><0,0>b\r\nb\r\nb<3,2>");
}

// Tirar a vista: as linhas dela apagam-se e o cursor sobe com o texto. Se o
// ecra continua (um erro) e volta a esperar, ha linhas livres por baixo e
// sobem menos.
TEST(Vista, TirarEPorDeNovo) {
  Ecra e;
  ASSERT_NE(vista(janela(6, 10), "\nR\n0123\n", linhas(8, "m") + "> ", &e), "");
  EXPECT_EQ(e.tira_vista(MARCAS), "<guarda><0,0><-2><repoe><^2>");
  e.tirada_a_vista();
  const string resposta_e_erro = "x\nErro\n";
  e.escrito(resposta_e_erro.data(), resposta_e_erro.size());
  // O texto esta nas linhas 0..3 da janela e o cursor na 4: uma livre.
  EXPECT_EQ(e.poe_vista(MARCAS), "<5,0>\n\n<0,0><+2><0,0>R\r\n0123<4,0>");
}

TEST(Vista, EcraLongoDemaisNaoTemVista) {
  Ecra e;
  const string longo(Ecra::LIMITE, 'm');
  EXPECT_EQ(vista(janela(6, 10), "\nR\n", longo + "\n> ", &e), "");
  EXPECT_EQ(e.redesenho(janela(6, 10)), "");
}

}  // namespace
