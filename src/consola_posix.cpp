// SPDX-License-Identifier: GPL-3.0-or-later
// A consola em Linux e noutros sistemas POSIX: descritores 0 e 1, termios
// para a tecla do "pause", sequencias de escape para o "cls" e, quando a
// entrada e a saida sao ambas terminais, o GNU readline para editar as
// respostas.
#include "consola.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "fluxos.h"
#include "utf8.h"

#if POLINOMIOS_READLINE
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace {

bool entrada_terminal = false;
bool saida_terminal = false;

// ---- A tecla do "pause" ----

// Sinais que acabam o programa: durante a pausa devolvem primeiro o
// terminal como estava. SIGPIPE tambem: a pausa escreve o convite ja com o
// terminal no modo da tecla.
const int SINAIS_FIM[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int NUM_SINAIS = sizeof SINAIS_FIM / sizeof SINAIS_FIM[0];

termios modo_original;
termios modo_tecla;
volatile std::sig_atomic_t em_modo_tecla = 0;
struct sigaction accoes_antigas[NUM_SINAIS];
struct sigaction accao_tstp_antiga;

void poe_modo(const termios& modo) {
  while (tcsetattr(STDIN_FILENO, TCSANOW, &modo) != 0 && errno == EINTR) {
  }
}

// Devolve o terminal como estava e acaba como o sinal manda acabar. Corre
// com todos os outros sinais bloqueados: um Ctrl-Z ja nao pode voltar a
// por o modo da tecla.
extern "C" void ao_sinal_fim(int sinal) {
  poe_modo(modo_original);
  std::signal(sinal, SIG_DFL);
  std::raise(sinal);
  sigset_t so_este;
  sigemptyset(&so_este);
  sigaddset(&so_este, sinal);
  sigprocmask(SIG_UNBLOCK, &so_este, nullptr);  // entregue aqui: o programa acaba
}

// Ctrl-Z: o terminal volta ao normal enquanto o programa esta parado, e ao
// modo da tecla quando continua (tambem se a paragem nao acontecer, como num
// grupo de processos orfao).
extern "C" void ao_sinal_tstp(int) {
  const int erro = errno;
  poe_modo(modo_original);
  struct sigaction accao {};
  accao.sa_handler = SIG_DFL;
  sigemptyset(&accao.sa_mask);
  sigaction(SIGTSTP, &accao, nullptr);
  sigset_t conjunto;
  sigemptyset(&conjunto);
  sigaddset(&conjunto, SIGTSTP);
  std::raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &conjunto, nullptr);  // para aqui ate SIGCONT
  sigprocmask(SIG_BLOCK, &conjunto, nullptr);
  accao.sa_handler = ao_sinal_tstp;
  sigfillset(&accao.sa_mask);
  sigaction(SIGTSTP, &accao, nullptr);
  if (em_modo_tecla) poe_modo(modo_tecla);
  errno = erro;
}

void instala(int sinal, void (*handler)(int), struct sigaction* antiga) {
  sigaction(sinal, nullptr, antiga);
  if (antiga->sa_handler == SIG_IGN) return;  // quem nos lancou quer-o ignorado
  struct sigaction accao {};
  accao.sa_handler = handler;
  sigfillset(&accao.sa_mask);
  sigaction(sinal, &accao, nullptr);
}

// Os sinais ficam bloqueados enquanto se trocam os handlers e o modo do
// terminal: nenhum handler ve o terminal a meio da troca.
sigset_t bloqueia_sinais() {
  sigset_t todos, antes;
  sigemptyset(&todos);
  for (int sinal : SINAIS_FIM) sigaddset(&todos, sinal);
  sigaddset(&todos, SIGTSTP);
  sigprocmask(SIG_BLOCK, &todos, &antes);
  return antes;
}

void desbloqueia_sinais(const sigset_t& antes) { sigprocmask(SIG_SETMASK, &antes, nullptr); }

bool mesmo_modo(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// Sem eco e sem esperar pelo Enter; devolve false se o terminal nao deixa.
// O tcsetattr diz que conseguiu se fez alguma das mudancas: so se confia no
// modo depois de o ler de volta.
bool entra_modo_tecla() {
  if (tcgetattr(STDIN_FILENO, &modo_original) != 0) return false;
  modo_tecla = modo_original;
  modo_tecla.c_lflag &= ~(ICANON | ECHO | IEXTEN);  // ISIG fica: Ctrl-C e sinal
  modo_tecla.c_cc[VMIN] = 1;
  modo_tecla.c_cc[VTIME] = 0;
  const sigset_t antes = bloqueia_sinais();
  for (int i = 0; i < NUM_SINAIS; i++) instala(SINAIS_FIM[i], ao_sinal_fim, &accoes_antigas[i]);
  instala(SIGTSTP, ao_sinal_tstp, &accao_tstp_antiga);
  // TCSANOW, nunca TCSAFLUSH: o que ja foi escrito adiantado nao se perde.
  poe_modo(modo_tecla);
  termios agora;
  em_modo_tecla = tcgetattr(STDIN_FILENO, &agora) == 0 && mesmo_modo(agora, modo_tecla);
  if (!em_modo_tecla) {
    poe_modo(modo_original);
    sigaction(SIGTSTP, &accao_tstp_antiga, nullptr);
    for (int i = 0; i < NUM_SINAIS; i++) sigaction(SINAIS_FIM[i], &accoes_antigas[i], nullptr);
  }
  desbloqueia_sinais(antes);
  return em_modo_tecla;
}

void sai_modo_tecla() {
  const sigset_t antes = bloqueia_sinais();
  em_modo_tecla = 0;
  poe_modo(modo_original);
  sigaction(SIGTSTP, &accao_tstp_antiga, nullptr);
  for (int i = 0; i < NUM_SINAIS; i++) sigaction(SINAIS_FIM[i], &accoes_antigas[i], nullptr);
  desbloqueia_sinais(antes);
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

void le_tecla() {
  unsigned char b;
  if (!le_byte(b, -1)) return;
  if (b == 0x1B) consome_escape();
  else consome_utf8(b);
}

// ---- Escrever ----

// A primeira escrita que falha acaba o programa (falha_na_saida): o disco
// cheio, a saida fechada e, com SIGPIPE ignorado por quem nos lancou, a
// saida sem leitor (com SIGPIPE por omissao, o sinal ja o acabou). Continuar
// seria trabalhar para ninguem, talvez sem fim (`yes | polinomios | head`).
// Antes, o terminal volta ao modo em que estava.
bool escreve_tudo(const char* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t escrito = write(STDOUT_FILENO, dados, n);
    if (escrito >= 0) {
      dados += escrito;
      n -= static_cast<std::size_t>(escrito);
    } else if (errno == EAGAIN) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      poll(&p, 1, -1);
    } else if (errno != EINTR) {
      const int erro = errno;
      if (em_modo_tecla) poe_modo(modo_original);
      falha_na_saida(erro);
    }
  }
  return true;
}

// O que ja se escreveu da linha onde o cursor esta: e o convite que o
// editor redesenha.
std::string linha_no_ecra;

// Os textos vao em UTF-8 (utf8.h); o que fica na linha do cursor guarda-se
// tal como o programa o escreveu.
bool escreve_no_terminal(const char* dados, std::size_t n) {
  for (std::size_t i = 0; i < n; i++) {
    if (dados[i] == '\n') linha_no_ecra.clear();
    else linha_no_ecra += dados[i];
  }
  return escreve_em_utf8(dados, n, escreve_tudo);
}

// ---- Ler ----

std::size_t le_descritor(char* destino, std::size_t n) {
  for (;;) {
    const ssize_t lido = read(STDIN_FILENO, destino, n);
    if (lido >= 0) return static_cast<std::size_t>(lido);
    if (errno == EAGAIN) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      poll(&p, 1, -1);
    } else if (errno != EINTR) {
      return 0;  // EIO, EISDIR, EBADF...: nada mais se pode ler
    }
  }
}

#if POLINOMIOS_READLINE

// O readline conta cada tabulacao como uma coluna: o convite vai com os
// espacos ate a paragem seguinte, que e o que o terminal mostrou.
std::string convite_do_editor() {
  std::string convite;
  std::size_t coluna = 0;
  for (const char c : linha_no_ecra) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '\t') {
      const std::size_t paragem = (coluna / 8 + 1) * 8;
      convite.append(paragem - coluna, ' ');
      coluna = paragem;
      continue;
    }
    if (b < 0x80) {
      convite += c;
    } else {
      convite += static_cast<char>(0xC0 | (b >> 6));
      convite += static_cast<char>(0x80 | (b & 0x3F));
    }
    coluna++;
  }
  return convite;
}

extern "C" char* sem_completar(const char*, int) { return nullptr; }

// Depois de Ctrl-Z e fg o readline devolve o modo do terminal mas nao
// redesenha a linha; a shell deixou o cursor numa linha nova. O readline
// chama depois_de_continuar enquanto espera por teclas (umas dez vezes por
// segundo), seja onde for que parou.
volatile std::sig_atomic_t continuou = 0;

extern "C" void ao_continuar(int) { continuou = 1; }

extern "C" int depois_de_continuar() {
  if (continuou) {
    continuou = 0;
    rl_on_new_line();
    rl_redisplay();
  }
  return 0;
}

// O editor le o que todos os programas com readline leem (TERM, o locale, o
// inputrc); depois disso fixa-se o que a calculadora precisa: a tabulacao
// separa respostas e nao completa nomes de ficheiros, um bloco colado entra
// linha a linha, e o historico fica so em memoria, nesta execucao.
void prepara_editor() {
  std::setlocale(LC_CTYPE, "");
  rl_readline_name = "polinomios";
  rl_change_environment = 0;
  rl_instream = stdin;
  rl_outstream = stdout;
  rl_initialize();
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_inhibit_completion = 1;
  rl_completion_entry_function = sem_completar;
  rl_attempted_completion_function = nullptr;
  rl_bind_key('\t', rl_insert);
  rl_event_hook = depois_de_continuar;
  struct sigaction accao {};
  accao.sa_handler = ao_continuar;
  sigemptyset(&accao.sa_mask);
  accao.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &accao, nullptr);
  using_history();
  stifle_history(1000);
}

std::string linha_editada;
std::size_t lido_da_linha = 0;
bool editor_acabou = false;

// Cada linha do editor, com a sua mudanca de linha, serve as respostas que
// tiver; so quando acaba se pede outra.
std::size_t le_do_editor(char* destino, std::size_t n) {
  while (lido_da_linha == linha_editada.size()) {
    if (editor_acabou) return 0;
    // O convite ja esta no ecra (std::cin esvaziou std::cout antes de ler).
    const std::string convite = convite_do_editor();
    rl_reset_screen_size();
    rl_already_prompted = 1;
    continuou = 0;
    char* linha = readline(convite.c_str());
    linha_no_ecra.clear();  // Enter: o cursor esta numa linha nova
    if (linha == nullptr) {  // Ctrl-D numa linha vazia: fim da entrada
      editor_acabou = true;
      return 0;
    }
    if (*linha != '\0') {
      const HIST_ENTRY* anterior = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
      if (anterior == nullptr || std::strcmp(anterior->line, linha) != 0) add_history(linha);
    }
    linha_editada.assign(linha);
    linha_editada += '\n';
    lido_da_linha = 0;
    std::free(linha);
  }
  const std::size_t m = std::min(n, linha_editada.size() - lido_da_linha);
  std::memcpy(destino, linha_editada.data() + lido_da_linha, m);
  lido_da_linha += m;
  return m;
}

bool liga_editor() {
  prepara_editor();
  liga_fluxos(escreve_no_terminal, le_do_editor);
  return true;
}

#else

bool liga_editor() { return false; }

#endif

}  // namespace

void prepara_consola() {
  entrada_terminal = isatty(STDIN_FILENO) == 1;
  saida_terminal = isatty(STDOUT_FILENO) == 1;
  if (entrada_terminal && saida_terminal && liga_editor()) return;
  liga_fluxos(saida_terminal ? escreve_no_terminal : escreve_tudo, le_descritor);
}

void prepara_saida() { liga_fluxos(escreve_tudo, le_descritor); }

void limpa_consola() {
  if (!saida_terminal) return;
  std::cout.flush();
  // cursor ao canto, limpa o ecra e o historico de deslocamento
  std::cout << "\x1b[H\x1b[2J\x1b[3J";
  std::cout.flush();
}

void pausa_consola() {
  if (!entrada_terminal) return;
  std::cout.flush();
  // O eco desliga-se antes do convite aparecer: uma tecla premida mal ele
  // aparece tambem nao deixa rasto no ecra.
  const bool modo_tecla = entra_modo_tecla();
  std::cout << CONVITE_PAUSA;
  std::cout.flush();
  if (modo_tecla) {
    le_tecla();
    sai_modo_tecla();
  }
  std::cout << "\n";
}

// Aqui nao ha onde desenhar.
void desenha_polinomio(Papel, const double[], int) {}
void desenha_valor(double, double) {}
void desenha_raizes(double, double) {}
void apaga_desenho() {}
