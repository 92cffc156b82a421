// SPDX-License-Identifier: GPL-3.0-or-later
// A consola em Linux e noutros sistemas POSIX: descritores 0 e 1, termios
// para a tecla do "pause", sequencias de escape para o "cls" e, quando a
// entrada e a saida sao ambas terminais, o GNU readline para editar as
// respostas e a vista (consola_ecra.h) num terminal que o terminfo diga
// que sabe as sequencias dela.
#include "consola.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "consola_ecra.h"
#include "fluxos.h"
#include "utf8.h"

#if POLINOMIOS_READLINE
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <readline/history.h>
#include <readline/readline.h>
#endif

#if POLINOMIOS_TERMINFO
#include <term.h>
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

// De dentro de um handler: acaba como o sinal manda acabar.
void acaba_pelo_sinal(int sinal) {
  std::signal(sinal, SIG_DFL);
  std::raise(sinal);
  sigset_t so_este;
  sigemptyset(&so_este);
  sigaddset(&so_este, sinal);
  sigprocmask(SIG_UNBLOCK, &so_este, nullptr);  // entregue aqui: o programa acaba
}

// Devolve o terminal como estava e acaba como o sinal manda acabar. Corre
// com todos os outros sinais bloqueados: um Ctrl-Z ja nao pode voltar a
// por o modo da tecla.
extern "C" void ao_sinal_fim(int sinal) {
  poe_modo(modo_original);
  acaba_pelo_sinal(sinal);
}

// De dentro do handler do SIGTSTP: para como o SIGTSTP por omissao e, ao
// continuar, o handler volta a ser este.
void para_e_continua(void (*handler)(int)) {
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
  accao.sa_handler = handler;
  sigfillset(&accao.sa_mask);
  sigaction(SIGTSTP, &accao, nullptr);
}

// Ctrl-Z: o terminal volta ao normal enquanto o programa esta parado, e ao
// modo da tecla quando continua (tambem se a paragem nao acontecer, como num
// grupo de processos orfao).
extern "C" void ao_sinal_tstp(int) {
  const int erro = errno;
  poe_modo(modo_original);
  para_e_continua(ao_sinal_tstp);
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

// O editor a meio de uma linha (a vista escreve-se de dentro dele): como
// devolver ao terminal o modo que ele lhe tirou.
void (*devolve_o_editor)() = nullptr;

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
      if (devolve_o_editor != nullptr) devolve_o_editor();
      falha_na_saida(erro);
    }
  }
  return true;
}

// Sem erros a dizer, de dentro de um handler: o que nao se escrever
// perde-se.
void escreve_no_sinal(const std::string& bytes) {
  const char* dados = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t escrito = write(STDOUT_FILENO, dados, n);
    if (escrito < 0 && errno == EINTR) continue;
    if (escrito <= 0) return;
    dados += escrito;
    n -= static_cast<std::size_t>(escrito);
  }
}

// ---- A vista (consola_ecra.h) ----

// So quando ha alguem a espera (a entrada e a saida sao o terminal) e o
// terminfo do TERM tem as sequencias; sem elas (TERM=dumb, um TERM que o
// terminfo nao conhece) o ecra fica como sempre foi.
bool com_vista = false;
Ecra ecra;
Sequencias sequencias;

#if POLINOMIOS_TERMINFO

// Os modelos do terminfo, sem os atrasos ($<...>), que um emulador nao
// precisa e que ninguem aqui passaria pelo tputs.
std::string sem_atrasos(const char* modelo) {
  std::string s;
  for (const char* c = modelo; *c != '\0'; c++) {
    if (c[0] == '$' && c[1] == '<') {
      const char* fim = std::strchr(c, '>');
      if (fim != nullptr) {
        c = fim;
        continue;
      }
    }
    s += *c;
  }
  return s;
}

std::string capacidade(const char* nome) {
  const char* valor = tigetstr(nome);
  if (valor == nullptr || valor == reinterpret_cast<const char*>(-1)) return "";
  return valor;
}

std::string modelo_ir, modelo_inserir, modelo_inserir_uma, modelo_apagar, modelo_apagar_uma, modelo_subir,
    modelo_subir_uma;

std::string com_parametros(const std::string& modelo, int a, int b = 0) {
  return sem_atrasos(tiparm(modelo.c_str(), a, b));
}

// Com o numero, se o terminal tem a sequencia com ele; senao a de uma so
// linha n vezes.
std::string n_vezes(const std::string& com_n, const std::string& uma, int n) {
  if (!com_n.empty()) return com_parametros(com_n, n);
  std::string s;
  for (int i = 0; i < n; i++) s += sem_atrasos(uma.c_str());
  return s;
}

std::string vai_para(int linha, int coluna) { return com_parametros(modelo_ir, linha, coluna); }
std::string insere_linhas(int n) { return n_vezes(modelo_inserir, modelo_inserir_uma, n); }
std::string apaga_linhas(int n) { return n_vezes(modelo_apagar, modelo_apagar_uma, n); }
std::string sobe(int n) { return n_vezes(modelo_subir, modelo_subir_uma, n); }

bool margem_automatica = true;
bool quebra_adiada = true;

bool le_terminfo() {
  int erro = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &erro) != 0) return false;  // ERR: TERM que nao conhece
  const std::string guarda = capacidade("sc"), repoe = capacidade("rc");
  modelo_ir = capacidade("cup");
  modelo_inserir = capacidade("il");
  modelo_inserir_uma = capacidade("il1");
  modelo_apagar = capacidade("dl");
  modelo_apagar_uma = capacidade("dl1");
  modelo_subir = capacidade("cuu");
  modelo_subir_uma = capacidade("cuu1");
  if (guarda.empty() || repoe.empty() || modelo_ir.empty() || (modelo_inserir.empty() && modelo_inserir_uma.empty()) ||
      (modelo_apagar.empty() && modelo_apagar_uma.empty()) || (modelo_subir.empty() && modelo_subir_uma.empty()))
    return false;
  margem_automatica = tigetflag("am") > 0;
  quebra_adiada = tigetflag("xenl") > 0;
  sequencias = {sem_atrasos(guarda.c_str()), sem_atrasos(repoe.c_str()), vai_para, insere_linhas, apaga_linhas, sobe};
  return true;
}

#else

bool le_terminfo() { return false; }
bool margem_automatica = true;
bool quebra_adiada = true;

#endif

Janela janela_agora() {
  Janela janela;
  winsize tamanho{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &tamanho) == 0) {
    janela.linhas = tamanho.ws_row;
    janela.colunas = tamanho.ws_col;
  }
  janela.margem_automatica = margem_automatica;
  janela.quebra_adiada = quebra_adiada;
  return janela;
}

// A janela mudou de tamanho (SIGWINCH); o programa parado pelo Ctrl-Z
// tirou a vista e continuou: nos dois casos o ecra desenha-se de novo.
volatile std::sig_atomic_t janela_mudou = 0;
volatile std::sig_atomic_t redesenhar = 0;

extern "C" void ao_mudar_a_janela(int) { janela_mudou = 1; }

// O que os handlers escrevem para tirar a vista (feito antes de ela se
// por) e se ela ainda esta no ecra.
std::string para_tirar;
volatile std::sig_atomic_t vista_no_ecra = 0;

// Ctrl-C, SIGTERM, SIGHUP, SIGQUIT com a vista posta: tira-a e acaba como o
// sinal manda. No editor chegam aqui depois de o readline devolver o modo
// do terminal.
const int SINAIS_DA_VISTA[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int NUM_SINAIS_DA_VISTA = sizeof SINAIS_DA_VISTA / sizeof SINAIS_DA_VISTA[0];
struct sigaction accoes_antes_da_vista[NUM_SINAIS_DA_VISTA];
struct sigaction accao_tstp_antes_da_vista;
bool sinais_da_vista = false;

extern "C" void ao_sinal_com_vista(int sinal) {
  if (vista_no_ecra) escreve_no_sinal(para_tirar);
  vista_no_ecra = 0;
  acaba_pelo_sinal(sinal);
}

// Ctrl-Z com a vista posta: tira-a antes de parar (a shell escreve por
// baixo) e, quando continua, pede o ecra de novo.
extern "C" void ao_tstp_com_vista(int) {
  const int erro = errno;
  if (vista_no_ecra) {
    escreve_no_sinal(para_tirar);
    vista_no_ecra = 0;
    redesenhar = 1;
  }
  para_e_continua(ao_tstp_com_vista);
  errno = erro;
}

void instala_sinais_da_vista() {
  if (sinais_da_vista) return;
  for (int i = 0; i < NUM_SINAIS_DA_VISTA; i++)
    instala(SINAIS_DA_VISTA[i], ao_sinal_com_vista, &accoes_antes_da_vista[i]);
  instala(SIGTSTP, ao_tstp_com_vista, &accao_tstp_antes_da_vista);
  sinais_da_vista = true;
}

void repoe_sinais_da_vista() {
  if (!sinais_da_vista) return;
  sigaction(SIGTSTP, &accao_tstp_antes_da_vista, nullptr);
  for (int i = 0; i < NUM_SINAIS_DA_VISTA; i++) sigaction(SINAIS_DA_VISTA[i], &accoes_antes_da_vista[i], nullptr);
  sinais_da_vista = false;
}

void poe_a_vista() {
  const std::string bytes = ecra.poe_vista(sequencias);
  if (bytes.empty()) return;
  const sigset_t antes = bloqueia_sinais();
  para_tirar = ecra.tira_vista(sequencias);
  vista_no_ecra = 1;
  desbloqueia_sinais(antes);
  escreve_tudo(bytes.data(), bytes.size());
}

// Antes de o programa escrever ou ler outra vez, e antes de a linha
// editada crescer para a linha livre: o ecra fica so com o texto.
void tira_a_vista() {
  if (!ecra.com_vista()) return;
  const sigset_t antes = bloqueia_sinais();
  if (vista_no_ecra) escreve_tudo(para_tirar.data(), para_tirar.size());
  vista_no_ecra = 0;
  ecra.tirada_a_vista();
  desbloqueia_sinais(antes);
}

// Os bytes da limpeza do ecra: o cursor ao canto, o ecra e o historico.
constexpr char LIMPA[] = "\x1b[H\x1b[2J\x1b[3J";

// O ecra de novo, na janela que ha agora: limpo, com o texto desde a
// ultima limpeza e a vista, se for precisa. Um ecra longo demais para se
// ter guardado fica como o terminal o deixou.
bool redesenha() {
  janela_mudou = 0;
  redesenhar = 0;
  if (ecra.com_vista()) {  // a limpeza leva-a
    const sigset_t antes = bloqueia_sinais();
    vista_no_ecra = 0;
    ecra.tirada_a_vista();
    desbloqueia_sinais(antes);
  }
  const std::string& texto = ecra.redesenho(janela_agora());
  if (texto.empty()) return false;
  escreve_tudo(LIMPA, sizeof LIMPA - 1);
  escreve_tudo(texto.data(), texto.size());
  poe_a_vista();
  return true;
}

// Um ecra sem bloco nao precisa de vista: numa janela nova fica como o
// terminal o arrumou, e so as contas se refazem.
bool redesenho_pedido() {
  if (redesenhar) return true;
  if (!janela_mudou) return false;
  if (ecra.tem_bloco()) return true;
  janela_mudou = 0;
  ecra.redesenho(janela_agora());
  return false;
}

// Enquanto se espera por uma resposta os handlers da vista estao postos
// (no editor o readline passa-lhes os sinais depois de devolver o modo do
// terminal): nunca se trocam com o readline a meio.
void comeca_a_espera() {
  const sigset_t antes = bloqueia_sinais();
  instala_sinais_da_vista();
  desbloqueia_sinais(antes);
  if (redesenho_pedido()) redesenha();
  else poe_a_vista();
}

void acaba_a_espera() {
  tira_a_vista();
  const sigset_t antes = bloqueia_sinais();
  repoe_sinais_da_vista();
  desbloqueia_sinais(antes);
}

// O que foi para o terminal, contado para a vista.
bool escreve_e_conta(const char* dados, std::size_t n) {
  ecra.escrito(dados, n);
  return escreve_tudo(dados, n);
}

// O que ja se escreveu da linha onde o cursor esta: e o convite que o
// editor redesenha.
std::string linha_no_ecra;

// Os textos vao em UTF-8 (utf8.h); o que fica na linha do cursor guarda-se
// tal como o programa o escreveu.
bool escreve_no_terminal(const char* dados, std::size_t n) {
  tira_a_vista();
  for (std::size_t i = 0; i < n; i++) {
    if (dados[i] == '\n') linha_no_ecra.clear();
    else linha_no_ecra += dados[i];
  }
  return escreve_em_utf8(dados, n, com_vista ? escreve_e_conta : escreve_tudo);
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

// Sem o editor, do terminal no modo canonico: a vista enquanto a linha nao
// chega, e a linha, que o terminal mostrou, conta para o ecra. O poll
// acorda com o SIGWINCH e o Ctrl-Z (o read continuaria a espera).
std::size_t le_linha_do_terminal(char* destino, std::size_t n) {
  comeca_a_espera();
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, -1) < 0 && errno == EINTR) {
      if (redesenho_pedido()) redesenha();
      continue;
    }
    break;
  }
  const std::size_t lido = le_descritor(destino, n);
  acaba_a_espera();
  ecra.escrito(destino, lido);
  return lido;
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
// chama depois_de_um_sinal enquanto espera por teclas (umas dez vezes por
// segundo, e logo que um sinal corta a espera), seja onde for que parou.
volatile std::sig_atomic_t continuou = 0;

extern "C" void ao_continuar(int) { continuou = 1; }

// A linha editada vai passar para a linha livre debaixo da pergunta: a
// vista sai antes, para que nao suba para o historico.
extern "C" void mostra_a_linha();

// So com a vista posta a linha se mostra por mostra_a_linha; sem ela o
// readline e o de sempre (com outra funcao, o rl_resize_terminal redesenha
// a linha sem voltar ao principio dela).
void escolhe_como_mostrar() { rl_redisplay_function = ecra.com_vista() ? mostra_a_linha : rl_redisplay; }

extern "C" void mostra_a_linha() {
  if (ecra.com_vista()) {
    int largura = ecra.coluna_final();
    if (rl_display_prompt != rl_prompt && rl_display_prompt != nullptr) {
      const char* ultima = std::strrchr(rl_display_prompt, '\n');
      largura = static_cast<int>(std::strlen(ultima != nullptr ? ultima + 1 : rl_display_prompt));
    }
    for (int i = 0; i < rl_end; i++)
      if ((static_cast<unsigned char>(rl_line_buffer[i]) & 0xC0) != 0x80) largura++;
    if (largura >= ecra.janela().colunas) tira_a_vista();
  }
  escolhe_como_mostrar();
  rl_redisplay();
}

// O ecra de novo (a janela mudou, ou o Ctrl-Z tirou a vista), e a linha
// que se estava a editar, depois do convite, que faz parte do ecra.
void redesenha_no_editor() {
  if (!redesenha()) return;
  continuou = 0;
  escolhe_como_mostrar();
  rl_reset_screen_size();
  rl_on_new_line_with_prompt();
  rl_redisplay();
}

extern "C" int depois_de_um_sinal() {
  if (com_vista) {
    // Sem o ecra de novo, o editor faz o que faria ao SIGWINCH.
    const bool mudou = janela_mudou;
    if (redesenho_pedido()) redesenha_no_editor();
    else if (mudou) rl_resize_terminal();
  }
  if (continuou) {
    continuou = 0;
    rl_on_new_line();
    rl_redisplay();
  }
  return 0;
}

// Ctrl-L (ou a tecla que o inputrc der ao clear-screen): o ecra de novo,
// como depois de mudar a janela, em vez de so a linha no alto.
extern "C" int redesenha_o_ecra(int, int) {
  redesenha_no_editor();
  return 0;
}

// O editor le o que todos os programas com readline leem (TERM, o locale, o
// inputrc); depois disso fixa-se o que a calculadora precisa: a tabulacao
// separa respostas e nao completa nomes de ficheiros, um bloco colado entra
// linha a linha, e o historico fica so em memoria, nesta execucao. Com a
// vista, a mudanca da janela e o clear-screen sao daqui.
void prepara_editor() {
  std::setlocale(LC_CTYPE, "");
  rl_readline_name = "polinomios";
  rl_change_environment = 0;
  rl_instream = stdin;
  rl_outstream = stdout;
  if (com_vista) rl_catch_sigwinch = 0;
  rl_initialize();
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_inhibit_completion = 1;
  rl_completion_entry_function = sem_completar;
  rl_attempted_completion_function = nullptr;
  rl_bind_key('\t', rl_insert);
  rl_event_hook = depois_de_um_sinal;
  rl_signal_event_hook = depois_de_um_sinal;
  if (com_vista) {
    if (char** teclas = rl_invoking_keyseqs(rl_clear_screen)) {
      for (char** t = teclas; *t != nullptr; t++) {
        rl_bind_keyseq(*t, redesenha_o_ecra);
        std::free(*t);
      }
      std::free(teclas);
    }
  }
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
    if (com_vista) {
      comeca_a_espera();
      escolhe_como_mostrar();
    }
    rl_reset_screen_size();
    rl_already_prompted = 1;
    continuou = 0;
    devolve_o_editor = rl_deprep_terminal;
    char* linha = readline(convite.c_str());
    devolve_o_editor = nullptr;
    if (com_vista) acaba_a_espera();
    linha_no_ecra.clear();  // Enter: o cursor esta numa linha nova
    if (linha == nullptr) {  // Ctrl-D numa linha vazia: fim da entrada
      editor_acabou = true;
      return 0;
    }
    if (com_vista) {
      ecra.escrito(linha, std::strlen(linha));
      ecra.escrito("\n", 1);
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
  if (entrada_terminal && saida_terminal && le_terminfo()) {
    com_vista = true;
    ecra.limpo(janela_agora());
    // SA_RESTART: o read e a escrita continuam; o poll e o select do
    // editor acordam na mesma.
    struct sigaction accao {};
    accao.sa_handler = ao_mudar_a_janela;
    sigemptyset(&accao.sa_mask);
    accao.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &accao, nullptr);
  }
  if (entrada_terminal && saida_terminal && liga_editor()) return;
  liga_fluxos(saida_terminal ? escreve_no_terminal : escreve_tudo,
              com_vista ? le_linha_do_terminal : le_descritor);
}

void prepara_saida() { liga_fluxos(escreve_tudo, le_descritor); }

void limpa_consola() {
  if (!saida_terminal) return;
  std::cout.flush();
  // cursor ao canto, limpa o ecra e o historico de deslocamento
  std::cout << LIMPA;
  std::cout.flush();
  if (com_vista) {
    janela_mudou = 0;
    ecra.limpo(janela_agora());
  }
}

void antes_do_menu() {
  if (!com_vista) return;
  std::cout.flush();
  ecra.menu();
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
