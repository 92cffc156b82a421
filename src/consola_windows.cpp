// SPDX-License-Identifier: GPL-3.0-or-later
// A consola em Windows: os handles padrao da entrada e da saida. Numa
// consola os textos saem em UTF-16 e as respostas vem da edicao de linha da
// propria consola (setas, historico, F7); o "cls" e o "pause" fazem-se com a
// API da consola. Por pipes e ficheiros os bytes passam tal como estao, sem
// o modo de texto do runtime de C: o transcrito e o mesmo que no Linux.
// Numa consola que aceite as sequencias de escape (o modo
// ENABLE_VIRTUAL_TERMINAL_PROCESSING, do Windows 10 em diante) ha a vista
// (consola_ecra.h), como num terminal.
#include "consola.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "consola_ecra.h"
#include "fluxos.h"
#include "utf8.h"

namespace {

HANDLE entrada = INVALID_HANDLE_VALUE;
HANDLE saida = INVALID_HANDLE_VALUE;
bool entrada_consola = false;
bool saida_consola = false;

// So um handle de consola tem modo. O _isatty diria que sim tambem ao NUL,
// que e um dispositivo de caracteres: com `< NUL` o "pause" esperaria uma
// tecla que nunca vem.
bool e_consola(HANDLE h) {
  DWORD modo;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo) != 0;
}

// A razao de uma escrita falhada como o runtime de C a da (o errno do
// _dosmaperr dele), para a mesma linha que no Linux.
int erro_do_c(DWORD erro) {
  switch (erro) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

// ---- A vista ----

// A consola com as sequencias de escape ligadas, so enquanto o programa
// corre: o modo de saida e o da consola, que a shell partilha, e volta a
// ser o que era no fim (pelo main, pelo fim da entrada e pelo Ctrl-C).
bool com_vista = false;
DWORD modo_saida_antes = 0;
Ecra ecra;

std::string csi(int n, char final) { return "\x1b[" + std::to_string(n) + final; }
std::string vai_para(int linha, int coluna) {
  return "\x1b[" + std::to_string(linha + 1) + ";" + std::to_string(coluna + 1) + "H";
}
std::string insere_linhas(int n) { return csi(n, 'L'); }
std::string apaga_linhas(int n) { return csi(n, 'M'); }
std::string sobe(int n) { return csi(n, 'A'); }
const Sequencias SEQUENCIAS = {"\x1b" "7", "\x1b" "8", vai_para, insere_linhas, apaga_linhas, sobe};

// O que o Ctrl-C escreve para tirar a vista (feito antes de ela se por).
std::wstring para_tirar;
volatile LONG vista_no_ecra = 0;

void repoe_modo_da_saida() {
  if (com_vista) SetConsoleMode(saida, modo_saida_antes);
}

// A parte visivel do buffer da consola. Sem o DISABLE_NEWLINE_AUTO_RETURN
// (que tiraria o regresso ao inicio da linha a cada \n) a consola muda de
// linha logo depois da ultima coluna, sem esperar pelo caracter seguinte.
Janela janela_agora() {
  Janela janela;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(saida, &info)) {
    janela.linhas = info.srWindow.Bottom - info.srWindow.Top + 1;
    janela.colunas = info.srWindow.Right - info.srWindow.Left + 1;
  }
  janela.quebra_adiada = false;
  return janela;
}

std::wstring largo(const std::string& utf8) {
  std::wstring w;
  if (utf8.empty()) return w;
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  w.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &w[0], n);
  return w;
}

void escreve_largo(const std::wstring& w) {
  for (DWORD feitos = 0; feitos < w.size();) {
    DWORD escritos = 0;
    if (!WriteConsoleW(saida, w.data() + feitos, static_cast<DWORD>(w.size()) - feitos, &escritos, nullptr))
      falha_na_saida(erro_do_c(GetLastError()));
    if (escritos == 0) falha_na_saida(EIO);
    feitos += escritos;
  }
}

void poe_a_vista() {
  if (!com_vista) return;
  const std::string bytes = ecra.poe_vista(SEQUENCIAS);
  if (bytes.empty()) return;
  para_tirar = largo(ecra.tira_vista(SEQUENCIAS));
  InterlockedExchange(&vista_no_ecra, 1);
  escreve_largo(largo(bytes));
}

void tira_a_vista() {
  if (!ecra.com_vista()) return;
  if (InterlockedExchange(&vista_no_ecra, 0) == 1) escreve_largo(para_tirar);
  ecra.tirada_a_vista();
}

// ---- Ctrl-C ----

// A tecla do "pause" le-se sem mudar o modo da consola; so o da saida muda,
// com a vista. O Ctrl-C acaba o programa pelo handler do sistema, com o
// estado que diz que foi interrompido; antes tira-se a vista e repoe-se o
// modo, e marca-se que veio, para a leitura que ele cortou nao passar por
// fim da entrada.
HANDLE evento_interrupcao = nullptr;

BOOL WINAPI ao_controlo(DWORD tipo) {
  if (tipo == CTRL_C_EVENT || tipo == CTRL_BREAK_EVENT) {
    if (InterlockedExchange(&vista_no_ecra, 0) == 1) {
      DWORD escritos = 0;
      WriteConsoleW(saida, para_tirar.data(), static_cast<DWORD>(para_tirar.size()), &escritos, nullptr);
    }
    repoe_modo_da_saida();
    SetEvent(evento_interrupcao);
  }
  return FALSE;  // o handler seguinte, o do sistema, acaba o processo
}

// ---- Escrever ----

// A primeira escrita que falha acaba o programa (falha_na_saida): o disco
// cheio, a saida fechada e a saida sem leitor (`polinomios.exe | more`
// fechado antes do fim), que em Windows nao tem sinal.
bool escreve_tudo(const char* dados, std::size_t n) {
  while (n > 0) {
    const DWORD pedido = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    DWORD escrito = 0;
    if (!WriteFile(saida, dados, pedido, &escrito, nullptr)) falha_na_saida(erro_do_c(GetLastError()));
    dados += escrito;
    n -= escrito;
  }
  return true;
}

// Os textos sao ISO-8859-1, cujos bytes sao os primeiros 256 pontos de
// codigo do Unicode: cada byte alargado a UTF-16 e a mesma letra, seja qual
// for a pagina de codigo da consola.
bool conta_na_vista(const char* dados, std::size_t n) {
  ecra.escrito(dados, n);
  return true;
}

bool escreve_na_consola(const char* dados, std::size_t n) {
  if (com_vista) {
    tira_a_vista();
    escreve_em_utf8(dados, n, conta_na_vista);
  }
  wchar_t largos[4096];
  while (n > 0) {
    DWORD m = 0;
    for (; m < n && m < sizeof largos / sizeof largos[0]; m++)
      largos[m] = static_cast<unsigned char>(dados[m]);
    dados += m;
    n -= m;
    for (DWORD feitos = 0; feitos < m;) {
      DWORD escritos = 0;
      if (!WriteConsoleW(saida, largos + feitos, m - feitos, &escritos, nullptr))
        falha_na_saida(erro_do_c(GetLastError()));
      if (escritos == 0) falha_na_saida(EIO);
      feitos += escritos;
    }
  }
  return true;
}

// ---- Ler ----

// Pipe ou ficheiro: 0 bytes lidos, ou o pipe fechado do outro lado
// (ERROR_BROKEN_PIPE), e o fim, como para o runtime de C.
std::size_t le_handle(char* destino, std::size_t n) {
  DWORD lidos = 0;
  if (!ReadFile(entrada, destino, n > 0x10000 ? 0x10000 : static_cast<DWORD>(n), &lidos, nullptr))
    return 0;
  return lidos;
}

// A linha vem da edicao da propria consola, que ja tem as setas, o
// historico e o F7. Le-se em UTF-16 (o ReadConsoleA devolve 0 bytes com
// letras fora do ASCII nalgumas paginas de codigo) e volta-se a um byte:
// o ISO-8859-1 quando o ha, senao '?', que nunca e parte de um numero.
// Ctrl-Z numa linha e o fim da entrada, como no resto do Windows; o que
// vier antes dele ainda e lido.
bool consola_acabou = false;

// A linha que a consola mostrou, tambem no ecra da vista.
void conta_a_linha(const wchar_t* linha, DWORD n) {
  if (!com_vista || n == 0) return;
  const int m = WideCharToMultiByte(CP_UTF8, 0, linha, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, linha, static_cast<int>(n), &utf8[0], m, nullptr, nullptr);
  ecra.escrito(utf8.data(), utf8.size());
}

std::size_t le_linha_da_consola(char* destino, std::size_t n) {
  wchar_t largos[4096];
  const DWORD pedido = n < sizeof largos / sizeof largos[0] ? static_cast<DWORD>(n)
                                                           : sizeof largos / sizeof largos[0];
  DWORD lidos = 0;
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    if (!ReadConsoleW(entrada, largos, pedido, &lidos, nullptr)) return 0;
    if (lidos > 0) break;
    // Linha cortada pelo Ctrl-C: o handler do sistema esta a acabar o
    // programa noutra thread; nao se escreve mais nada ate la.
    if (GetLastError() != ERROR_OPERATION_ABORTED) return 0;
    if (WaitForSingleObject(evento_interrupcao, 100) == WAIT_OBJECT_0) Sleep(INFINITE);
  }
  conta_a_linha(largos, lidos);
  std::size_t m = 0;
  for (; m < lidos; m++) {
    if (largos[m] == 0x1A) {
      consola_acabou = true;
      break;
    }
    destino[m] = largos[m] <= 0xFF ? static_cast<char>(largos[m]) : '?';
  }
  return m;
}

// A vista enquanto a linha nao chega (o Enter muda para a linha livre
// debaixo da pergunta), e sai antes de o programa continuar.
std::size_t le_da_consola(char* destino, std::size_t n) {
  if (consola_acabou) return 0;
  poe_a_vista();
  const std::size_t m = le_linha_da_consola(destino, n);
  tira_a_vista();
  return m;
}

// ---- A tecla do "pause" ----

bool so_modificadora(WORD tecla) {
  switch (tecla) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL:
    case VK_NUMLOCK: case VK_SCROLL: case VK_LWIN: case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// O ReadConsoleInput le eventos sem mudar o modo da consola: nada de eco,
// Ctrl-C continua a ser Ctrl-C, e uma seta ou uma tecla de funcao e um so
// evento, sem segundo codigo a sobrar para a resposta seguinte. Contam as
// teclas premidas, menos Shift, Ctrl, Alt e as de bloqueio sozinhas; o
// largar da tecla que lancou o programa e o rato ficam de fora.
void le_tecla() {
  for (;;) {
    INPUT_RECORD evento;
    DWORD lidos = 0;
    if (!ReadConsoleInputW(entrada, &evento, 1, &lidos)) return;
    if (lidos == 1 && evento.EventType == KEY_EVENT && evento.Event.KeyEvent.bKeyDown &&
        !so_modificadora(evento.Event.KeyEvent.wVirtualKeyCode))
      return;
  }
}

// O ecra inteiro, com o que ja saiu dele, fica em branco com as cores
// actuais e o cursor vai para o canto.
void limpa_ecra_consola() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(saida, &info)) return;
  const DWORD celulas = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD canto = {0, 0};
  DWORD feitas;
  FillConsoleOutputCharacterW(saida, L' ', celulas, canto, &feitas);
  FillConsoleOutputAttribute(saida, info.wAttributes, celulas, canto, &feitas);
  SetConsoleCursorPosition(saida, canto);
}

}  // namespace

void prepara_consola() {
  entrada = GetStdHandle(STD_INPUT_HANDLE);
  saida = GetStdHandle(STD_OUTPUT_HANDLE);
  entrada_consola = e_consola(entrada);
  saida_consola = e_consola(saida);
  // A vista so quando ha alguem a espera e a consola fica mesmo com as
  // sequencias ligadas (le-se o modo de volta).
  if (entrada_consola && saida_consola && GetConsoleMode(saida, &modo_saida_antes) &&
      SetConsoleMode(saida, modo_saida_antes | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    DWORD agora = 0;
    com_vista = GetConsoleMode(saida, &agora) && (agora & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (!com_vista) SetConsoleMode(saida, modo_saida_antes);
    if (com_vista) {
      std::atexit(repoe_modo_da_saida);
      ecra.limpo(janela_agora());
    }
  }
  if (entrada_consola) {
    evento_interrupcao = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(ao_controlo, TRUE);
  }
  liga_fluxos(saida_consola ? escreve_na_consola : escreve_tudo,
              entrada_consola ? le_da_consola : le_handle);
}

// A ajuda e a versao saem pelo runtime de C, no modo de texto (com \r\n),
// como os erros dos argumentos; o que ele nao conseguir escrever diz-se no
// fim, em estado_de_saida, com o errno dele.
void prepara_saida() {}

void limpa_consola() {
  if (!saida_consola) return;
  std::cout.flush();
  limpa_ecra_consola();
  if (com_vista) ecra.limpo(janela_agora());
}

void antes_do_menu() {
  if (!com_vista) return;
  std::cout.flush();
  ecra.menu();
}

void pausa_consola() {
  if (!entrada_consola) return;
  std::cout << CONVITE_PAUSA;
  std::cout.flush();
  le_tecla();
  std::cout << "\n";
}

// Aqui nao ha onde desenhar.
void desenha_polinomio(Papel, const double[], int) {}
void desenha_valor(double, double) {}
void desenha_raizes(double, double) {}
void apaga_desenho() {}
