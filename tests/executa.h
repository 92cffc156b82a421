// SPDX-License-Identifier: GPL-3.0-or-later
// O lancador de todos os testes que correm o programa construido: como um
// script o correria (a entrada por um pipe, a saida padrao e a de erros
// recolhidas), ou com os descritores padrao que o teste quiser. Um so
// limite de tempo para todos.
#ifndef TESTES_EXECUTA_H
#define TESTES_EXECUTA_H

#include <chrono>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#endif

struct Execucao {
  std::string saida;
  std::string erros;
  int estado = -1;     // estado de saida, se terminou normalmente
  int sinal = 0;       // sinal que o terminou, se foi um sinal (so em POSIX)
  bool a_tempo = true; // false: foi morto por passar o limite
};

// O limite de tempo de uma execucao, o de todos os testes
// (POLINOMIOS_LIMITE_S, do CMakeLists.txt de cima).
constexpr std::chrono::milliseconds LIMITE_EXECUCAO = std::chrono::seconds(POLINOMIOS_LIMITE_S);
constexpr int LIMITE_MS = static_cast<int>(LIMITE_EXECUCAO.count());

// Caminho do executavel em teste (definido pelo CMake).
const char* caminho_programa();

// Envia `entrada` e fecha a entrada do programa; espera que ele acabe.
Execucao executa(const std::string& entrada, int limite_ms = LIMITE_MS);

// O mesmo, com estes argumentos na linha de comandos.
Execucao executa(const std::string& entrada, const std::vector<std::string>& argumentos,
                 int limite_ms = LIMITE_MS);

#ifdef _WIN32

// O programa com estes handles padrao (herdaveis) em vez dos pipes; espera
// que acabe. Da o estado de saida, ou a_tempo false se foi morto.
Execucao executa_com(HANDLE entrada, HANDLE saida, HANDLE erros, int limite_ms = LIMITE_MS);

#else

// O que um descritor padrao do programa recebe: um pipe deste processo
// (por omissao), um descritor que o teste ja tem, um ficheiro aberto pelo
// caminho ou nada (fechado).
struct Ligacao {
  enum class Tipo { Pipe, Descritor, Ficheiro, Fechado };
  Tipo tipo = Tipo::Pipe;
  int descritor = -1;
  std::string caminho;
  int flags = 0;

  static Ligacao pipe() { return {}; }
  static Ligacao de(int descritor) { return {Tipo::Descritor, descritor, {}, 0}; }
  static Ligacao ficheiro(std::string caminho, int flags) {
    return {Tipo::Ficheiro, -1, std::move(caminho), flags};
  }
  static Ligacao fechada() { return {Tipo::Fechado, -1, {}, 0}; }
};

struct Lancamento {
  std::string programa = caminho_programa();
  std::vector<std::string> argumentos;  // depois do nome do programa
  Ligacao entrada, saida, erros;
  // Numa sessao nova (setsid): o terminal aberto pelo caminho passa a ser o
  // de controlo do programa.
  bool nova_sessao = false;
  // SIGPIPE ignorado, como o deixaria quem o lancou; senao o de omissao.
  bool sigpipe_ignorado = false;
};

// Um programa a correr e as pontas deste lado dos seus pipes (-1 onde nao
// ha pipe, ou depois de o teste a fechar).
struct Processo {
  pid_t pid = -1;
  int entrada = -1;
  int saida = -1;
  int erros = -1;
};

Processo lanca(const Lancamento& lancamento);

// Escreve `entrada` no pipe da entrada (e fecha-o), recolhe o que vier dos
// pipes da saida e dos erros e espera que o programa acabe; passado o
// limite, mata-o.
Execucao conclui(Processo& processo, const std::string& entrada = "", int limite_ms = LIMITE_MS);

// Opcoes do AddressSanitizer juntas as que o ctest pos
// (tests/sanitizadores.cmake), para os programas lancados enquanto este
// objecto existir; "" nao muda nada. Fora da construcao com sanitizadores
// ninguem as le.
class OpcoesAsan {
 public:
  explicit OpcoesAsan(const std::string& opcoes);
  ~OpcoesAsan();
  OpcoesAsan(const OpcoesAsan&) = delete;
  OpcoesAsan& operator=(const OpcoesAsan&) = delete;

 private:
  bool havia_ = false;
  std::string antes_;
};

#endif

// Texto com os bytes de controlo visiveis, para mensagens de falha.
std::string visivel(const std::string& bytes);

#endif
