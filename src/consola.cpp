#include "consola.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <streambuf>

namespace {

bool entrada_terminal = false;
bool saida_terminal = false;

// Os textos sao ISO-8859-1; um terminal moderno espera UTF-8. Cada byte
// acima de 0x7F e o ponto de codigo com o mesmo numero, dois bytes em UTF-8.
// Escreve no stdout do C, para que std::cout continue sincronizado com ele.
class SaidaUtf8 : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    return escreve(traits_type::to_char_type(c)) ? c : traits_type::eof();
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; i++)
      if (!escreve(s[i])) return i;
    return n;
  }

  int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }

 private:
  static bool escreve(char ch) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) return std::putc(b, stdout) != EOF;
    return std::putc(0xC0 | (b >> 6), stdout) != EOF &&
           std::putc(0x80 | (b & 0x3F), stdout) != EOF;
  }
};

// Nunca destruido: std::cout ainda e esvaziado depois dos destrutores dos
// objectos estaticos.
alignas(SaidaUtf8) unsigned char memoria_utf8[sizeof(SaidaUtf8)];

// Para um pipe, um buffer que leva tudo o que se escreve entre duas
// respostas: uma so escrita por resposta lida.
char buffer_saida[1 << 16];

// ---- A tecla do "pause" ----

const int SINAIS_FIM[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int NUM_SINAIS = sizeof SINAIS_FIM / sizeof SINAIS_FIM[0];

termios modo_original;
termios modo_tecla;
struct sigaction accoes_antigas[NUM_SINAIS];
struct sigaction accao_tstp_antiga;

// Devolve o terminal como estava e acaba como o sinal manda acabar.
extern "C" void ao_sinal_fim(int sinal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
  std::signal(sinal, SIG_DFL);
  std::raise(sinal);  // entregue assim que o handler retorna
}

// Ctrl-Z: o terminal volta ao normal enquanto o programa esta parado, e ao
// modo da tecla quando continua (tambem se a paragem nao acontecer, como num
// grupo de processos orfao).
extern "C" void ao_sinal_tstp(int) {
  const int erro = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
  struct sigaction accao {};
  accao.sa_handler = SIG_DFL;
  sigemptyset(&accao.sa_mask);
  sigaction(SIGTSTP, &accao, nullptr);
  sigset_t conjunto;
  sigemptyset(&conjunto);
  sigaddset(&conjunto, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &conjunto, nullptr);
  std::raise(SIGTSTP);  // para aqui ate SIGCONT
  accao.sa_handler = ao_sinal_tstp;
  sigaction(SIGTSTP, &accao, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &modo_tecla);
  errno = erro;
}

void instala(int sinal, void (*handler)(int), struct sigaction* antiga) {
  sigaction(sinal, nullptr, antiga);
  if (antiga->sa_handler == SIG_IGN) return;  // quem nos lancou quer-o ignorado
  struct sigaction accao {};
  accao.sa_handler = handler;
  sigemptyset(&accao.sa_mask);
  sigaction(sinal, &accao, nullptr);
}

void instala_handlers() {
  for (int i = 0; i < NUM_SINAIS; i++)
    instala(SINAIS_FIM[i], ao_sinal_fim, &accoes_antigas[i]);
  instala(SIGTSTP, ao_sinal_tstp, &accao_tstp_antiga);
}

void repoe_handlers() {
  sigaction(SIGTSTP, &accao_tstp_antiga, nullptr);
  for (int i = 0; i < NUM_SINAIS; i++)
    sigaction(SINAIS_FIM[i], &accoes_antigas[i], nullptr);
}

// Um byte do terminal; espera no maximo espera_ms (-1: sem limite).
bool le_byte(unsigned char& b, int espera_ms) {
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int pronto = poll(&p, 1, espera_ms);
    if (pronto < 0 && errno == EINTR) continue;
    if (pronto <= 0) return false;
    const ssize_t lido = read(STDIN_FILENO, &b, 1);
    if (lido < 0 && errno == EINTR) continue;
    return lido == 1;
  }
}

// O resto de uma tecla que chega em varios bytes ja esta a caminho; o que
// vier depois e resposta escrita adiantada e fica para a leitura seguinte.
constexpr int ESPERA_RESTO_MS = 100;

void consome_utf8(unsigned char primeiro) {
  int seguintes = 0;
  if ((primeiro & 0xE0) == 0xC0) seguintes = 1;
  else if ((primeiro & 0xF0) == 0xE0) seguintes = 2;
  else if ((primeiro & 0xF8) == 0xF0) seguintes = 3;
  unsigned char b;
  while (seguintes-- > 0 && le_byte(b, ESPERA_RESTO_MS)) {
  }
}

// Setas e teclas de funcao: ESC [ parametros final, ESC O letra, e as do
// console do Linux ESC [ [ letra. ESC sozinho e a tecla Esc; ESC seguido de
// outra tecla e Alt+tecla.
void consome_escape() {
  unsigned char b;
  if (!le_byte(b, ESPERA_RESTO_MS)) return;
  if (b == 'O') {
    le_byte(b, ESPERA_RESTO_MS);
  } else if (b == '[') {
    if (!le_byte(b, ESPERA_RESTO_MS)) return;
    if (b == '[') {
      le_byte(b, ESPERA_RESTO_MS);
      return;
    }
    while (!(b >= 0x40 && b <= 0x7E) && le_byte(b, ESPERA_RESTO_MS)) {
    }
  } else {
    consome_utf8(b);
  }
}

// Sem eco e sem esperar pelo Enter; devolve false se a entrada nao deixa.
bool entra_modo_tecla() {
  if (tcgetattr(STDIN_FILENO, &modo_original) != 0) return false;
  modo_tecla = modo_original;
  modo_tecla.c_lflag &= ~(ICANON | ECHO | IEXTEN);  // ISIG fica: Ctrl-C e sinal
  modo_tecla.c_cc[VMIN] = 1;
  modo_tecla.c_cc[VTIME] = 0;
  instala_handlers();
  // TCSANOW, nunca TCSAFLUSH: o que ja foi escrito adiantado nao se perde.
  tcsetattr(STDIN_FILENO, TCSANOW, &modo_tecla);
  return true;
}

void sai_modo_tecla() {
  tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
  repoe_handlers();
}

void le_tecla() {
  unsigned char b;
  if (!le_byte(b, -1)) return;
  if (b == 0x1B) consome_escape();
  else consome_utf8(b);
}

// Com SIGPIPE ignorado por quem nos lancou, uma saida sem leitor nao mata o
// programa: as escritas dao EPIPE e nada mais la chega. Continuar a ler
// seria trabalhar para ninguem, talvez sem fim (`yes | polinomios | head`):
// acaba-se ja, com o estado de saida perdida. So se pergunta depois de uma
// escrita falhada; a saida cheia (ENOSPC) nao e isto e le-se ate ao fim.
void termina_se_sem_leitor() {
  if (std::cout.good()) return;
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  if (poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0)
    std::exit(estado_de_saida());
}

template <class T>
void le(T& valor) {
  termina_se_sem_leitor();
  while (!(std::cin >> valor)) {
    if (std::cin.bad() || std::cin.eof()) fim_da_entrada();
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::cout << "\n\tErro.... Tem que introduzir um numero...\n\t";
    termina_se_sem_leitor();
  }
}

}  // namespace

void prepara_consola() {
  entrada_terminal = isatty(STDIN_FILENO) == 1;
  saida_terminal = isatty(STDOUT_FILENO) == 1;
  if (saida_terminal)
    std::cout.rdbuf(new (memoria_utf8) SaidaUtf8);
  else
    std::setvbuf(stdout, buffer_saida, _IOFBF, sizeof buffer_saida);
}

int executa_comando(const char* linha) {
  if (std::strcmp(linha, "cls") == 0) {
    if (saida_terminal) {
      std::cout.flush();
      // cursor ao canto, limpa o ecra e o historico de deslocamento
      std::cout << "\x1b[H\x1b[2J\x1b[3J";
      std::cout.flush();
    }
    return 0;
  }
  if (std::strcmp(linha, "pause") == 0) {
    if (entrada_terminal) {
      std::cout.flush();
      // O eco desliga-se antes do convite aparecer: uma tecla premida mal
      // ele aparece tambem nao deixa rasto no ecra.
      const bool modo_tecla = entra_modo_tecla();
      std::cout << "Prima qualquer tecla para continuar . . . ";
      std::cout.flush();
      if (modo_tecla) {
        le_tecla();
        sai_modo_tecla();
      }
      std::cout << "\n";
    }
    return 0;
  }
  return 1;
}

void le_resposta(int& valor) { le(valor); }
void le_resposta(double& valor) { le(valor); }

void fim_da_entrada() {
  std::cout << "\n";
  std::exit(estado_de_saida());
}

int estado_de_saida() {
  std::cout.flush();
  const bool perdido = std::cout.fail() || std::fflush(stdout) != 0 ||
                       std::ferror(stdout) != 0;
  return perdido ? 1 : 0;
}
