// SPDX-License-Identifier: GPL-3.0-or-later
// O programa num pseudo-terminal, como uma pessoa o ve: ecra limpo, pausa a
// espera de uma tecla, acentos em UTF-8, respostas editadas na linha e o
// terminal devolvido como estava.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "executa.h"
#include "no_terminal.h"
#include "pseudo_terminal.h"
#include "textos_dialogo.h"

namespace {

using std::string;
using namespace std::chrono_literals;

bool mesmos_modos(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// O programa com a entrada, a saida e os erros num pseudo-terminal novo.
// O terminal e um xterm de 80 colunas e o locale C.UTF-8, e o inputrc de
// quem corre os testes nao conta; cada teste pode mudar o ambiente.
class Terminal : public NoTerminal {
 protected:
  void SetUp() override {
    if (!inicia_em_setup_) return;
    inicia();
  }

  // Com `comando`, corre-o no terminal em vez do programa.
  void inicia(std::vector<string> ambiente = {}, const string& pasta = "",
              const std::vector<string>& comando = {}) {
    ambiente.insert(ambiente.begin(), "INPUTRC=/dev/null");
    NoTerminal::inicia(comando.empty() ? std::vector<string>{caminho_programa()} : comando, ambiente, pasta);
  }

  termios modos_agora() const { return t_.modos(); }

  // Espera a pausa do arranque e responde-lhe com `tecla`.
  void passa_pausa(const string& tecla) {
    ASSERT_TRUE(aparece(PAUSA)) << visivel(saida_);
    escreve(tecla);
    ASSERT_TRUE(aparece(PEDE_OPCAO)) << visivel(saida_);
  }

  // So se escreve quando o editor ja le (o terminal fora do modo
  // canonico): quem trata as teclas e o editor, nao a edicao de linha do
  // proprio terminal.
  void antes_das_teclas() override {
    if (!COM_EDITOR) return;
    const auto fim = std::chrono::steady_clock::now() + LIMITE_EXECUCAO;
    while (modos_agora().c_lflag & ICANON) {
      ASSERT_LT(std::chrono::steady_clock::now(), fim) << "o editor nao comecou a ler";
      std::this_thread::sleep_for(5ms);
    }
  }

  // O 0 do sub-menu e o do menu principal: o programa acaba com estado 0.
  void sai_pelos_menus() {
    responde(PEDE_OPCAO, "0\r");
    responde(PEDE_OPCAO, "0\r");
    const int estado = espera_fim();
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << visivel(saida_);
  }

  const termios& modos_iniciais_ = t_.modos_iniciais();
  bool inicia_em_setup_ = true;
};

TEST_F(Terminal, PausaEsperaUmaTeclaSemEcoEDevolveOsModos) {
  ASSERT_TRUE(aparece(PAUSA)) << visivel(saida_);
  EXPECT_NE(saida_.find(NOME_NO_BANNER), string::npos) << "o banner aparece antes da pausa";

  // Sem tecla, o programa fica na pausa.
  EXPECT_FALSE(aparece(TITULO_MENU_PRINCIPAL, 0, 400ms));
  const termios durante = modos_agora();
  EXPECT_FALSE(durante.c_lflag & ICANON);
  EXPECT_FALSE(durante.c_lflag & ECHO);
  EXPECT_TRUE(durante.c_lflag & ISIG) << "Ctrl-C continua a ser um sinal";

  escreve("k");
  ASSERT_TRUE(aparece(PEDE_OPCAO)) << visivel(saida_);
  EXPECT_EQ(saida_.find("k"), string::npos) << "a tecla nao tem eco";

  escreve("0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

// Sem controlo de tarefas (grupo de processos orfao) o Ctrl-Z nao para o
// programa: a pausa continua sem eco a espera de uma tecla.
TEST_F(Terminal, CtrlZSemControloDeTarefasNaoEstragaAPausa) {
  ASSERT_TRUE(aparece(PAUSA)) << visivel(saida_);
  kill(t_.pid(), SIGTSTP);
  EXPECT_FALSE(aparece(TITULO_MENU_PRINCIPAL, 0, 300ms));
  const termios depois = modos_agora();
  EXPECT_FALSE(depois.c_lflag & ECHO);
  EXPECT_FALSE(depois.c_lflag & ICANON);

  escreve("k");
  ASSERT_TRUE(aparece(PEDE_OPCAO)) << visivel(saida_);
  escreve("0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

TEST_F(Terminal, EcraLimpoEAcentosEmUtf8) {
  passa_pausa(" ");
  escreve("2\n3 2\n5 4 5\n0\n0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << visivel(saida_);

  // Depois da pausa, o ecra e o historico sao limpos antes do menu.
  const std::size_t pausa = saida_.find(PAUSA);
  const std::size_t limpa = saida_.find(LIMPA_ECRA);
  ASSERT_NE(limpa, string::npos) << visivel(saida_);
  EXPECT_GT(limpa, pausa);
  EXPECT_LT(limpa, saida_.find(TITULO_MENU_PRINCIPAL));
  EXPECT_EQ(saida_.compare(limpa + std::strlen(LIMPA_ECRA), 2, "\r\n"), 0);

  EXPECT_NE(saida_.find("Multiplicac\xC3\xA3o de dois"), string::npos) << "ã em UTF-8";
  EXPECT_NE(saida_.find("ter\xC3\xA1 que introduzir"), string::npos) << "á em UTF-8";
  EXPECT_EQ(saida_.find("c\xE3o"), string::npos) << "nenhum byte ISO-8859-1 solto";
  EXPECT_NE(saida_.find("\t4x^5 + 3x^2 + 0.\r\n"), string::npos);
}

struct Tecla {
  const char* nome;
  const char* bytes;
};

void PrintTo(const Tecla& t, std::ostream* os) { *os << t.nome; }

// Uma tecla de varios bytes e consumida toda: nada dela chega ao menu.
class TeclaNaPausa : public Terminal, public ::testing::WithParamInterface<Tecla> {};

TEST_P(TeclaNaPausa, NadaDelaChegaAoMenu) {
  passa_pausa(GetParam().bytes);
  escreve("0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_EQ(saida_.find("Erro"), string::npos) << visivel(saida_);
  EXPECT_EQ(saida_.find("[A"), string::npos) << "a tecla teve eco";
}

const Tecla TECLAS[] = {
    {"letra", "a"},
    {"enter", "\r"},
    {"seta_acima", "\x1b[A"},
    {"seta_em_modo_aplicacao", "\x1bOA"},
    {"F1", "\x1bOP"},
    {"F5", "\x1b[15~"},
    {"F1_do_console_linux", "\x1b[[A"},
    {"shift_seta", "\x1b[1;2A"},
    {"esc_sozinho", "\x1b"},
    {"alt_x", "\x1bx"},
    {"letra_acentuada_utf8", "\xC3\xA1"},
};

INSTANTIATE_TEST_SUITE_P(Teclas, TeclaNaPausa, ::testing::ValuesIn(TECLAS),
                         [](const ::testing::TestParamInfo<Tecla>& i) { return string(i.param.nome); });

// O que se escreve logo a seguir a tecla da pausa nao se perde nem entra as
// escondidas: aparece na linha da primeira resposta.
TEST_F(Terminal, RespostasEscritasAdiantadoFicamParaOMenuEVeemse) {
  ASSERT_TRUE(aparece(PAUSA)) << visivel(saida_);
  escreve("x0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << visivel(saida_);
  EXPECT_NE(saida_.find(TITULO_MENU_PRINCIPAL), string::npos);
  EXPECT_EQ(saida_.find("Erro"), string::npos) << visivel(saida_);
  if (COM_EDITOR) {
    EXPECT_NE(saida_.find(string(PEDE_OPCAO) + "0"), string::npos) << visivel(saida_);
  }
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

// Ctrl-D numa linha vazia: uma so mudanca de linha no ecra e estado 0.
TEST_F(Terminal, FimDaEntradaNoMenuTerminaComEstado0) {
  passa_pausa("k");
  responde(PEDE_OPCAO, "\x04");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << visivel(saida_);
  const std::size_t pergunta = saida_.rfind(PEDE_OPCAO);
  ASSERT_NE(pergunta, string::npos);
  EXPECT_EQ(saida_.substr(pergunta + std::strlen(PEDE_OPCAO)), "\r\n") << visivel(saida_);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

// ---- Editar as respostas ----

class Editor : public Terminal {
 protected:
  void SetUp() override {
    if (!COM_EDITOR) GTEST_SKIP() << "construido sem o GNU readline";
    Terminal::SetUp();
  }

  // O polinomio x^2 - 3x + 2 com b escrito pelas teclas dadas, e as raizes.
  void raizes_com_b(const string& teclas_b) {
    passa_pausa("k");
    responde(PEDE_OPCAO, "3\r");
    responde("maior grau ->", "1\r");
    responde("termo em x ->", teclas_b + "\r");
    responde("independente  ->", "2\r");
    responde(PEDE_OPCAO, "4\r");
    sai_pelos_menus();
    EXPECT_NE(saida_.find("\t1x^2 + -3x^1 + 2."), string::npos) << visivel(saida_);
    EXPECT_NE(saida_.find("As raizes sao: 2 e 1"), string::npos);
    EXPECT_EQ(saida_.find("Erro"), string::npos);
  }
};

struct Edicao {
  string nome;
  string teclas;  // os bytes que o terminal manda; todas deixam -3 na linha
  string erro;    // o que a linha do ficheiro tinha de errado
};

void PrintTo(const Edicao& e, std::ostream* os) { *os << e.nome; }

// Os bytes que um xterm manda por cada tecla com nome do ficheiro.
string bytes_da_tecla(const string& nome) {
  static const std::pair<const char*, const char*> TECLAS_COM_NOME[] = {
      {"ArrowLeft", "\x1b[D"}, {"ArrowRight", "\x1b[C"}, {"Home", "\x1b[H"},
      {"End", "\x1b[F"},       {"Delete", "\x1b[3~"},    {"Backspace", "\x7f"},
  };
  if (nome.size() == 6 && nome.compare(0, 5, "Ctrl-") == 0 && std::islower(static_cast<unsigned char>(nome[5])))
    return string(1, static_cast<char>(nome[5] & 0x1f));
  for (const auto& [n, bytes] : TECLAS_COM_NOME)
    if (nome == n) return bytes;
  return "";
}

// As edicoes de tests/dados/teclas_edicao.txt, que os testes da pagina
// tambem leem.
std::vector<Edicao> le_edicoes() {
  std::vector<Edicao> edicoes;
  std::ifstream f(TESTES_DADOS "/teclas_edicao.txt");
  string linha;
  while (std::getline(f, linha)) {
    if (linha.empty() || linha[0] == '#') continue;
    const std::size_t tab = linha.find('\t');
    Edicao e{linha.substr(0, tab), "", ""};
    if (tab == string::npos) e.erro = "sem tab: " + linha;
    for (std::size_t k = tab + 1; tab != string::npos && k < linha.size(); k++) {
      if (linha[k] != '{') {
        e.teclas += linha[k];
        continue;
      }
      const std::size_t fim = linha.find('}', k);
      const string nome = linha.substr(k + 1, fim == string::npos ? string::npos : fim - k - 1);
      const string bytes = bytes_da_tecla(nome);
      if (fim == string::npos || bytes.empty()) e.erro = "tecla desconhecida: " + nome;
      e.teclas += bytes;
      k = fim == string::npos ? linha.size() : fim;
    }
    edicoes.push_back(e);
  }
  if (edicoes.empty()) edicoes.push_back({"sem_ficheiro", "", "sem casos em " TESTES_DADOS "/teclas_edicao.txt"});
  return edicoes;
}

// Num locale UTF-8 e no locale C os numeros editam-se igual.
class EdicaoNaLinha : public Editor,
                      public ::testing::WithParamInterface<std::tuple<Edicao, const char*>> {
 protected:
  EdicaoNaLinha() { inicia_em_setup_ = false; }
};

TEST_P(EdicaoNaLinha, DaONumeroEditado) {
  const Edicao& edicao = std::get<0>(GetParam());
  ASSERT_EQ(edicao.erro, "");
  inicia({string("LC_ALL=") + std::get<1>(GetParam())});
  raizes_com_b(edicao.teclas);
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, EdicaoNaLinha,
    ::testing::Combine(::testing::ValuesIn(le_edicoes()), ::testing::Values("C.UTF-8", "C")),
    [](const ::testing::TestParamInfo<std::tuple<Edicao, const char*>>& i) {
      string locale = std::get<1>(i.param);
      for (char& c : locale)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return string(std::get<0>(i.param).nome) + "_" + locale;
    });

// Seta acima e abaixo percorrem as linhas ja dadas nesta execucao.
TEST_F(Editor, SetasRecordamRespostasAnteriores) {
  passa_pausa("k");
  responde(PEDE_OPCAO, "3\r");
  responde("maior grau ->", "1\r");
  responde("termo em x ->", "-3\r");
  responde("independente  ->", "2\r");
  // acima: 2; acima: -3; abaixo: 2 outra vez. A opcao 2 e a derivada.
  responde(PEDE_OPCAO, "\x1b[A\x1b[A\x1b[B\r");
  ASSERT_TRUE(aparece("\t2x^1 + -3.", desde_)) << visivel(saida_);
  sai_pelos_menus();
}

// Uma pasta temporaria com um ficheiro, apagada no fim.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    char nome[] = "/tmp/polinomios-terminal-XXXXXX";
    if (mkdtemp(nome) != nullptr) caminho_ = nome;
  }
  ~PastaTemporaria() {
    for (const string& f : ficheiros()) unlink((caminho_ + "/" + f).c_str());
    rmdir(caminho_.c_str());
  }
  const string& caminho() const { return caminho_; }
  std::vector<string> ficheiros() const {
    std::vector<string> nomes;
    if (DIR* d = opendir(caminho_.c_str())) {
      while (const dirent* e = readdir(d))
        if (string(e->d_name) != "." && string(e->d_name) != "..") nomes.push_back(e->d_name);
      closedir(d);
    }
    return nomes;
  }

 private:
  string caminho_;
};

// A tabulacao separa respostas, como um espaco; nem ela nem Alt-? (a lista
// das possibilidades) completam nomes de ficheiros da pasta.
class EditorNumaPasta : public Editor {
 protected:
  EditorNumaPasta() { inicia_em_setup_ = false; }
  PastaTemporaria pasta_;
};

TEST_F(EditorNumaPasta, TabSeparaRespostasENaoCompletaFicheiros) {
  ASSERT_FALSE(pasta_.caminho().empty());
  const string ficheiro = pasta_.caminho() + "/ficheiro_que_nao_aparece";
  close(open(ficheiro.c_str(), O_WRONLY | O_CREAT, 0600));
  inicia({}, pasta_.caminho());
  passa_pausa("k");
  responde(PEDE_OPCAO, "\t\t\x1b?3\r");
  responde("maior grau ->", "1\t-3\t2\r");
  responde(PEDE_OPCAO, "4\r");
  sai_pelos_menus();
  EXPECT_NE(saida_.find("As raizes sao: 2 e 1"), string::npos) << visivel(saida_);
  EXPECT_EQ(saida_.find("ficheiro_que_nao_aparece"), string::npos) << visivel(saida_);
}

// O historico fica em memoria: nenhum ficheiro aparece na pasta pessoal.
TEST_F(EditorNumaPasta, NadaSeEscreveNaPastaPessoal) {
  ASSERT_FALSE(pasta_.caminho().empty());
  inicia({"HOME=" + pasta_.caminho()});
  passa_pausa("k");
  responde(PEDE_OPCAO, "2\r");
  responde("a*x^n-> ", "3\r");
  responde("polinomio-> ", "2\r");
  responde(PEDE_OPCAO, "\x1b[A\r");
  sai_pelos_menus();
  EXPECT_EQ(pasta_.ficheiros(), std::vector<string>{});
}

// Ctrl-C a meio de uma linha: o terminal fica exactamente como estava e o
// programa acaba pelo sinal.
TEST_F(Editor, CtrlCDevolveOTerminalEAcabaPeloSinal) {
  passa_pausa("k");
  responde(PEDE_OPCAO, "12\x03");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGINT) << visivel(saida_);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

// Ctrl-Z numa shell com controlo de tarefas: parado, o terminal esta como a
// shell o deu; com fg, o convite e o que ja se escreveu voltam a aparecer e
// a linha continua a editar-se.
TEST_F(EditorNumaPasta, CtrlZEFgNumaShellRedesenhamALinha) {
  ASSERT_FALSE(pasta_.caminho().empty());
  const string marca = "PRONTO$ ";
  inicia({"PS1=" + marca}, pasta_.caminho(), {"bash", "--norc", "--noprofile", "-i"});
  responde(marca, string("stty -g > antes; ") + caminho_programa() + "\r");
  ASSERT_TRUE(aparece(PAUSA, desde_)) << visivel(saida_);
  escreve("k");
  responde(PEDE_OPCAO, "12");
  ASSERT_TRUE(aparece("12", desde_)) << visivel(saida_);
  escreve("\x1a");
  responde(marca, "stty -g > durante; fg\r");
  const std::size_t fg = desde_;
  const string opcao_12 = string(aparado(PEDE_OPCAO)) + " 12";
  ASSERT_TRUE(aparece(opcao_12, fg)) << "a linha nao foi redesenhada:\n" << visivel(saida_.substr(fg));
  desde_ = saida_.find(opcao_12, fg);
  // Continua a editar: 12 com o 2 apagado e um 0 e a opcao 10, invalida.
  responde(opcao_12, "\x7f" "0\r");
  ASSERT_TRUE(aparece(string(aparado(OPCAO_INVALIDA)), desde_)) << visivel(saida_);
  responde(PEDE_OPCAO, "0\r");
  responde(marca, "stty -g > depois; exit\r");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado)) << visivel(saida_);
  const auto le = [&](const char* nome) {
    std::string texto;
    if (std::FILE* f = std::fopen((pasta_.caminho() + "/" + nome).c_str(), "r")) {
      char linha[1024];
      while (std::fgets(linha, sizeof linha, f) != nullptr) texto += linha;
      std::fclose(f);
    }
    return texto;
  };
  EXPECT_FALSE(le("antes").empty());
  EXPECT_EQ(le("durante"), le("antes"));
  EXPECT_EQ(le("depois"), le("antes"));
  EXPECT_EQ(saida_.find(string(aparado(PEDE_OPCAO)) + " 10"), string::npos) << "o 12 editado daria 10: " << visivel(saida_);
}

}  // namespace
