// O programa num pseudo-terminal, como uma pessoa o ve: ecra limpo, pausa a
// espera de uma tecla, acentos em UTF-8 e o terminal devolvido como estava.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "executa.h"

namespace {

using std::string;
using namespace std::chrono_literals;

const string PAUSA = "Prima qualquer tecla para continuar . . . ";
const string LIMPA_ECRA = "\x1b[H\x1b[2J\x1b[3J";
const string PEDE_OPCAO = "\tOpccao-> ";

bool mesmos_modos(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// O programa com a entrada, a saida e os erros num pseudo-terminal novo.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    int escravo = -1;
    if (openpty(&mestre_, &escravo, nullptr, nullptr, nullptr) != 0)
      GTEST_SKIP() << "sem pseudo-terminal: " << std::strerror(errno);
    nome_escravo_ = ptsname(mestre_);
    tcgetattr(escravo, &modos_iniciais_);
    pid_ = fork();
    if (pid_ == 0) {
      close(mestre_);
      login_tty(escravo);
      execl(caminho_programa(), caminho_programa(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(escravo);
  }

  void TearDown() override {
    if (pid_ > 0 && !terminou_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (mestre_ >= 0) close(mestre_);
  }

  // Os modos do terminal vistos do lado do programa.
  termios modos_agora() {
    termios t{};
    const int fd = open(nome_escravo_.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    tcgetattr(fd, &t);
    close(fd);
    return t;
  }

  void escreve(const string& bytes) {
    ASSERT_EQ(write(mestre_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Le o que o programa escreve ate aparecer `texto` depois da posicao
  // `desde`, ou ate passar o limite; devolve se apareceu.
  bool le_ate(const string& texto, std::size_t desde = 0,
              std::chrono::milliseconds limite = 5000ms) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (saida_.find(texto, desde) == string::npos) {
      if (!le_um_pouco(fim)) return false;
    }
    return true;
  }

  // Le tudo ate o programa fechar o terminal e devolve o estado de wait.
  int espera_fim(std::chrono::milliseconds limite = 5000ms) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (le_um_pouco(fim)) {
    }
    int estado = 0;
    for (;;) {
      if (waitpid(pid_, &estado, WNOHANG) == pid_) break;
      if (std::chrono::steady_clock::now() > fim) {
        ADD_FAILURE() << "o programa nao terminou; escreveu:\n" << visivel(saida_);
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    terminou_ = true;
    return estado;
  }

  // Espera a pausa do arranque e responde-lhe com `tecla`.
  void passa_pausa(const string& tecla) {
    ASSERT_TRUE(le_ate(PAUSA)) << visivel(saida_);
    escreve(tecla);
    ASSERT_TRUE(le_ate(PEDE_OPCAO)) << visivel(saida_);
  }

  string saida_;
  pid_t pid_ = -1;
  termios modos_iniciais_{};

 private:
  bool le_um_pouco(std::chrono::steady_clock::time_point fim) {
    const auto falta =
        std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
    if (falta.count() <= 0) return false;
    pollfd p{mestre_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(falta.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(mestre_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO: o programa fechou o terminal
    saida_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int mestre_ = -1;
  string nome_escravo_;
  bool terminou_ = false;
};

TEST_F(Terminal, PausaEsperaUmaTeclaSemEcoEDevolveOsModos) {
  ASSERT_TRUE(le_ate(PAUSA)) << visivel(saida_);
  EXPECT_NE(saida_.find("VARENTISCOLUMBRAQUETONIR"), string::npos) << "o banner aparece antes da pausa";

  // Sem tecla, o programa fica na pausa.
  EXPECT_FALSE(le_ate("MENU PRINCIPAL", 0, 400ms));
  const termios durante = modos_agora();
  EXPECT_FALSE(durante.c_lflag & ICANON);
  EXPECT_FALSE(durante.c_lflag & ECHO);
  EXPECT_TRUE(durante.c_lflag & ISIG) << "Ctrl-C continua a ser um sinal";

  escreve("k");
  ASSERT_TRUE(le_ate(PEDE_OPCAO)) << visivel(saida_);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
  EXPECT_EQ(saida_.find("k"), string::npos) << "a tecla nao tem eco";

  escreve("0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

// Sem controlo de tarefas (grupo de processos orfao) o Ctrl-Z nao para o
// programa: a pausa continua sem eco a espera de uma tecla.
TEST_F(Terminal, CtrlZSemControloDeTarefasNaoEstragaAPausa) {
  ASSERT_TRUE(le_ate(PAUSA)) << visivel(saida_);
  kill(pid_, SIGTSTP);
  EXPECT_FALSE(le_ate("MENU PRINCIPAL", 0, 300ms));
  const termios depois = modos_agora();
  EXPECT_FALSE(depois.c_lflag & ECHO);
  EXPECT_FALSE(depois.c_lflag & ICANON);

  escreve("k");
  ASSERT_TRUE(le_ate(PEDE_OPCAO)) << visivel(saida_);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
  escreve("0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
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
  EXPECT_LT(limpa, saida_.find("MENU PRINCIPAL"));
  EXPECT_EQ(saida_.compare(limpa + LIMPA_ECRA.size(), 2, "\r\n"), 0);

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

TEST_F(Terminal, RespostasEscritasAdiantadoFicamParaOMenu) {
  ASSERT_TRUE(le_ate(PAUSA)) << visivel(saida_);
  // A tecla da pausa e a resposta ao menu chegam juntas.
  escreve("x0\n");
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << visivel(saida_);
  EXPECT_NE(saida_.find("MENU PRINCIPAL"), string::npos);
  EXPECT_EQ(saida_.find("Erro"), string::npos) << visivel(saida_);
  EXPECT_TRUE(mesmos_modos(modos_agora(), modos_iniciais_));
}

TEST_F(Terminal, FimDaEntradaNoMenuTerminaComEstado0) {
  passa_pausa("k");
  escreve("\x04");  // Ctrl-D: fim da entrada
  const int estado = espera_fim();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << visivel(saida_);
}

}  // namespace
