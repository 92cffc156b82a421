// SPDX-License-Identifier: GPL-3.0-or-later
// O programa quando o que o rodeia falha: entrada fechada ou ilegivel, uma
// saida onde a escrita falha (cheia, fechada, cujo leitor desistiu), um
// sinal durante a pausa num terminal e uma sessao de um milhao de respostas.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "executa.h"
#include "textos_dialogo.h"

namespace {

using std::string;
using namespace std::chrono_literals;
using Relogio = std::chrono::steady_clock;

// Um ficheiro temporario, ja apagado, com `conteudo`; aberto para leitura.
int ficheiro_com(const string& conteudo) {
  char nome[] = "/tmp/polinomios-falhas-XXXXXX";
  const int fd = mkstemp(nome);
  if (fd < 0) return -1;
  unlink(nome);
  std::size_t escrito = 0;
  while (escrito < conteudo.size()) {
    const ssize_t n = write(fd, conteudo.data() + escrito, conteudo.size() - escrito);
    if (n <= 0) break;
    escrito += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Uma volta por todos os submenus: cada resposta e uma linha.
const string VOLTA =
    "1\n2\n1\n-2\n3\n1\n0.5\n2\n3\n1.5\n4\n5\n1\n4\n-1\n9\nx\n0\n"
    "2\n3\n4\n1\n2\n2\n3\n2\n4\n5\n1\n4\n6\n-2\n3\n7\n2\n1\n0\n1\nabc\n0\n"
    "3\n1\n-3\n2\n1\n1\n2\n3\n2\n4\n5\n6\n1\n1\n1\n4\n7\n0\n";
// Sem o 0 final do menu principal: a sessao acaba com a entrada.
constexpr int RESPOSTAS_POR_VOLTA = 59;

string voltas(long respostas) {
  string s;
  for (long n = 0; n < respostas; n += RESPOSTAS_POR_VOLTA) s += VOLTA;
  return s;
}

// ---- Entrada fechada ou ilegivel: e o fim da entrada ----

struct EntradaEstragada {
  const char* nome;
  Ligacao entrada;
};

// Nos nomes dos testes, o nome do caso e nao os bytes do objecto (que levam
// enderecos e mudam de construcao para construcao).
void PrintTo(const EntradaEstragada& c, std::ostream* os) { *os << c.nome; }

class EntradaEstragadaTest : public ::testing::TestWithParam<EntradaEstragada> {};

TEST_P(EntradaEstragadaTest, TerminaComoNoFimDaEntrada) {
  Lancamento l;
  l.entrada = GetParam().entrada;
  Processo p = lanca(l);
  const Execucao r = conclui(p);
  ASSERT_TRUE(r.a_tempo);
  EXPECT_EQ(r.sinal, 0);
  EXPECT_EQ(r.estado, 0);
  EXPECT_EQ(r.erros, "");
  // O menu principal, a pergunta e o "\n" do fim da entrada.
  const string fim_esperado = string(PEDE_OPCAO) + "\n";
  ASSERT_GE(r.saida.size(), fim_esperado.size());
  EXPECT_EQ(r.saida.substr(r.saida.size() - fim_esperado.size()), fim_esperado) << visivel(r.saida);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaEstragadaTest,
    ::testing::Values(
        EntradaEstragada{"Fechada", Ligacao::fechada()},
        // read() da EISDIR
        EntradaEstragada{"Directorio", Ligacao::ficheiro("/", O_RDONLY | O_DIRECTORY)},
        // read() da EBADF
        EntradaEstragada{"SoDeEscrita", Ligacao::ficheiro("/dev/null", O_WRONLY)}),
    [](const ::testing::TestParamInfo<EntradaEstragada>& i) { return string(i.param.nome); });

// ---- Uma escrita que falha: uma linha na saida de erros, e acaba ja ----

string erro_de_escrita(int erro) { return string("polinomios: erro de escrita: ") + std::strerror(erro) + "\n"; }

struct SaidaQueFalha {
  const char* nome;
  Ligacao saida;
  int erro;  // o errno da escrita
};

void PrintTo(const SaidaQueFalha& c, std::ostream* os) { *os << c.nome; }

class SaidaQueFalhaTest : public ::testing::TestWithParam<SaidaQueFalha> {};

// Uma sessao longa a espera num ficheiro: a primeira escrita (o banner e o
// menu, antes da primeira resposta) falha, e o programa acaba sem ler um
// byte dela.
TEST_P(SaidaQueFalhaTest, DizARazaoEAcabaSemLerMais) {
  const string entrada = voltas(3000);
  const int in = ficheiro_com(entrada);
  ASSERT_GE(in, 0);
  Lancamento l;
  l.entrada = Ligacao::de(in);
  l.saida = GetParam().saida;
  Processo p = lanca(l);
  const Execucao r = conclui(p);
  // O filho partilha a posicao do ficheiro: onde parou e onde parou de ler.
  const off_t lido = lseek(in, 0, SEEK_CUR);
  close(in);
  ASSERT_TRUE(r.a_tempo);
  EXPECT_EQ(r.sinal, 0);
  EXPECT_EQ(r.estado, 1);
  EXPECT_EQ(r.erros, erro_de_escrita(GetParam().erro)) << visivel(r.erros);
  EXPECT_EQ(lido, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaQueFalhaTest,
    ::testing::Values(SaidaQueFalha{"DiscoCheio", Ligacao::ficheiro("/dev/full", O_WRONLY), ENOSPC},
                      SaidaQueFalha{"Fechada", Ligacao::fechada(), EBADF},
                      SaidaQueFalha{"SoDeLeitura", Ligacao::ficheiro("/dev/null", O_RDONLY), EBADF}),
    [](const ::testing::TestParamInfo<SaidaQueFalha>& i) { return string(i.param.nome); });

// ---- Leitor da saida que desiste, como `| head -c 100` ----

// Um pipe sem fim de respostas: o programa nunca chegaria ao fim da entrada.
// Devolve o pid de quem escreve (morre de SIGPIPE quando o programa acaba).
// Chamar antes de abrir a saida do programa: quem escreve nao pode ficar
// com uma copia dela, senao o programa nunca a ve sem leitor.
pid_t alimenta_sem_fim(int in[2]) {
  const pid_t pid = fork();
  if (pid == 0) {
    close(in[0]);
    const int fd_escrita = in[1];
    signal(SIGPIPE, SIG_DFL);
    string bloco;
    for (int i = 0; i < 2048; i++) bloco += "9\n";  // opcao invalida: o menu outra vez
    while (write(fd_escrita, bloco.data(), bloco.size()) > 0) {
    }
    _exit(0);
  }
  return pid;
}

struct LeitorDesiste {
  const char* nome;
  bool sigpipe_ignorado;  // como o deixou quem lancou o programa
};

void PrintTo(const LeitorDesiste& c, std::ostream* os) { *os << c.nome; }

class SaidaSemLeitor : public ::testing::TestWithParam<LeitorDesiste> {};

TEST_P(SaidaSemLeitor, AcabaLogo) {
  int in[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  const pid_t alimentador = alimenta_sem_fim(in);
  Lancamento l;
  l.entrada = Ligacao::de(in[0]);
  l.sigpipe_ignorado = GetParam().sigpipe_ignorado;
  Processo p = lanca(l);
  close(in[0]);
  close(in[1]);
  // Os primeiros 100 bytes, e o leitor vai-se embora.
  char buf[100];
  std::size_t lidos = 0;
  while (lidos < sizeof buf) {
    const ssize_t n = read(p.saida, buf + lidos, sizeof buf - lidos);
    if (n <= 0) break;
    lidos += static_cast<std::size_t>(n);
  }
  close(p.saida);
  p.saida = -1;
  const Execucao r = conclui(p);
  kill(alimentador, SIGKILL);
  waitpid(alimentador, nullptr, 0);
  EXPECT_EQ(lidos, sizeof buf);
  ASSERT_TRUE(r.a_tempo) << "ainda a correr no fim do limite, depois de a saida ficar sem leitor";
  if (GetParam().sigpipe_ignorado) {
    EXPECT_EQ(r.sinal, 0);
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.erros, erro_de_escrita(EPIPE)) << visivel(r.erros);
  } else {
    EXPECT_EQ(r.sinal, SIGPIPE);
    EXPECT_EQ(r.erros, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaSemLeitor,
    ::testing::Values(LeitorDesiste{"SigpipePorOmissao", false},
                      LeitorDesiste{"SigpipeIgnorado", true}),
    [](const ::testing::TestParamInfo<LeitorDesiste>& i) { return string(i.param.nome); });

// ---- Um sinal durante a pausa num terminal ----

class SinalNaPausa : public ::testing::TestWithParam<int> {};

// O programa numa sessao nova, com a entrada e a saida no terminal escravo
// (o de controlo dele) e a saida de erros por um pipe.
Processo lanca_no_terminal(int escravo, Ligacao saida) {
  Lancamento l;
  l.nova_sessao = true;
  l.entrada = Ligacao::ficheiro(ttyname(escravo), O_RDWR);
  l.saida = std::move(saida);
  return lanca(l);
}

TEST_P(SinalNaPausa, TerminalFicaComoEstavaEMorrePeloSinal) {
  const int sinal = GetParam();
  int mestre = -1, escravo = -1;
  if (openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0)
    GTEST_SKIP() << "sem pseudo-terminal: " << std::strerror(errno);
  termios antes{};
  ASSERT_EQ(tcgetattr(mestre, &antes), 0);
  Processo p = lanca_no_terminal(escravo, Ligacao::ficheiro(ttyname(escravo), O_RDWR));
  close(escravo);

  // Espera a pausa e que o terminal esteja ja no modo de uma tecla.
  string saida;
  const auto limite = Relogio::now() + LIMITE_EXECUCAO;
  bool em_pausa = false;
  while (!em_pausa && Relogio::now() < limite) {
    pollfd f{mestre, POLLIN, 0};
    if (poll(&f, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = read(mestre, buf, sizeof buf);
      if (n > 0) saida.append(buf, static_cast<std::size_t>(n));
    }
    termios agora{};
    em_pausa = saida.find(PAUSA) != string::npos && tcgetattr(mestre, &agora) == 0 &&
               (agora.c_lflag & ICANON) == 0;
  }
  if (!em_pausa) {
    kill(p.pid, SIGKILL);
    conclui(p);
    close(mestre);
    FAIL() << "a pausa nao chegou; saida:\n" << visivel(saida);
  }

  kill(p.pid, sinal);
  const Execucao r = conclui(p);
  termios depois{};
  ASSERT_EQ(tcgetattr(mestre, &depois), 0);
  close(mestre);
  ASSERT_TRUE(r.a_tempo);
  EXPECT_EQ(r.sinal, sinal);
  EXPECT_EQ(r.erros, "");
  EXPECT_EQ(std::memcmp(&antes, &depois, sizeof antes), 0)
      << "lflag antes " << std::hex << antes.c_lflag << ", depois " << depois.c_lflag;
}

INSTANTIATE_TEST_SUITE_P(Sinais, SinalNaPausa, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return string(sigabbrev_np(i.param));
                         });

// O leitor da saida vai-se embora com o programa na pausa: a escrita do
// convite, ja com o terminal no modo da tecla, da SIGPIPE. O pipe da saida
// tem uma so pagina, cheia de modo a que o banner ainda caiba e o convite
// fique a espera; fechar o leitor e o que o acorda.
TEST(LeitorDesisteNaPausa, TerminalFicaComoEstavaEMorrePorSigpipe) {
  // O banner: o que sai antes do "\n" de limpar o ecra e do menu.
  const string transcrito = executa("").saida;
  const std::size_t menu = transcrito.rfind("\n\n\n", transcrito.find(TITULO_MENU_PRINCIPAL));
  ASSERT_NE(menu, string::npos) << visivel(transcrito);
  const std::size_t banner = menu - 1;

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  constexpr int PAGINA = 4096;
  if (fcntl(out[1], F_SETPIPE_SZ, PAGINA) != PAGINA) GTEST_SKIP() << "pipe de uma pagina impossivel";
  const string enchimento(PAGINA - banner, 'x');
  ASSERT_EQ(write(out[1], enchimento.data(), enchimento.size()), static_cast<ssize_t>(enchimento.size()));

  int mestre = -1, escravo = -1;
  if (openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0)
    GTEST_SKIP() << "sem pseudo-terminal: " << std::strerror(errno);
  termios antes{};
  ASSERT_EQ(tcgetattr(escravo, &antes), 0);
  Processo p = lanca_no_terminal(escravo, Ligacao::de(out[1]));
  close(out[1]);

  // Espera o modo da tecla: o convite esta escrito ou prestes a ser.
  const auto limite = Relogio::now() + LIMITE_EXECUCAO;
  termios agora{};
  while (tcgetattr(escravo, &agora) == 0 && (agora.c_lflag & ICANON) && Relogio::now() < limite)
    std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(agora.c_lflag & ICANON) << "a pausa nao chegou";
  close(out[0]);

  const Execucao r = conclui(p);
  termios depois{};
  ASSERT_EQ(tcgetattr(escravo, &depois), 0);
  close(escravo);
  close(mestre);
  ASSERT_TRUE(r.a_tempo) << "ainda na pausa depois de o leitor sair";
  EXPECT_EQ(r.sinal, SIGPIPE);
  EXPECT_EQ(r.erros, "");
  EXPECT_EQ(std::memcmp(&antes, &depois, sizeof antes), 0)
      << "lflag antes " << std::hex << antes.c_lflag << ", depois " << depois.c_lflag;
}

// A entrada num terminal e a saida cheia (`polinomios > /dev/full`): o
// programa nao espera pela tecla da pausa nem por respostas que ja nao se
// veriam; diz porque, e o terminal fica como estava.
TEST(SaidaCheiaComEntradaNumTerminal, DizLogoSemEsperarPelaTecla) {
  int mestre = -1, escravo = -1;
  if (openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0)
    GTEST_SKIP() << "sem pseudo-terminal: " << std::strerror(errno);
  termios antes{};
  ASSERT_EQ(tcgetattr(escravo, &antes), 0);
  Processo p = lanca_no_terminal(escravo, Ligacao::ficheiro("/dev/full", O_WRONLY));
  const Execucao r = conclui(p);
  termios depois{};
  ASSERT_EQ(tcgetattr(escravo, &depois), 0);
  close(escravo);
  close(mestre);
  ASSERT_TRUE(r.a_tempo) << "ficou a espera da tecla";
  EXPECT_EQ(r.sinal, 0);
  EXPECT_EQ(r.estado, 1);
  EXPECT_EQ(r.erros, erro_de_escrita(ENOSPC)) << visivel(r.erros);
  EXPECT_EQ(std::memcmp(&antes, &depois, sizeof antes), 0);
}

// ---- Um milhao de respostas: a memoria nao cresce ----

// A memoria maxima (KB) de uma sessao com `respostas` respostas, com a
// saida para /dev/null. Mede-a um lancador pequeno (mede_memoria): se fosse
// este processo a lancar o programa, a medida contaria a memoria dos testes.
long memoria_maxima(long respostas, double* segundos) {
  // Na construcao com sanitizadores, a memoria libertada fica em quarentena
  // (ate 256 MB) para apanhar usos depois de libertada: cresceria com a
  // sessao sem que o programa guarde nada. Aqui mede-se o programa.
  const OpcoesAsan sem_quarentena("quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
  const string entrada = voltas(respostas);
  const int in = ficheiro_com(entrada);
  if (in < 0) return -1;
  char resultado[] = "/tmp/polinomios-memoria-XXXXXX";
  const int fd_resultado = mkstemp(resultado);
  if (fd_resultado < 0) return -1;
  close(fd_resultado);
  Lancamento l;
  l.programa = MEDE_MEMORIA;
  l.argumentos = {resultado, caminho_programa()};
  l.entrada = Ligacao::de(in);
  l.saida = Ligacao::ficheiro("/dev/null", O_WRONLY);
  const auto inicio = Relogio::now();
  Processo p = lanca(l);
  const Execucao r = conclui(p, "", 2 * LIMITE_MS);
  *segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  close(in);
  long kb = -1;
  if (std::FILE* r = std::fopen(resultado, "r")) {
    if (std::fscanf(r, "%ld", &kb) != 1) kb = -1;
    std::fclose(r);
  }
  unlink(resultado);
  EXPECT_TRUE(r.a_tempo);
  EXPECT_EQ(r.estado, 0);
  EXPECT_EQ(r.erros, "");
  return kb;
}

TEST(MilhaoDeRespostas, MemoriaNaoCresce) {
  double t_pequena = 0, t_grande = 0;
  const long pequena = memoria_maxima(10000, &t_pequena);
  const long grande = memoria_maxima(1000000, &t_grande);
  std::printf("max RSS: 10^4 respostas %ld KB (%.2f s), 10^6 respostas %ld KB (%.2f s)\n",
              pequena, t_pequena, grande, t_grande);
  ASSERT_GT(pequena, 0);
  // Uma margem para o que o sistema arredonda, nada que cresca com a sessao.
  EXPECT_LE(grande, pequena + 512);
}

}  // namespace
