// SPDX-License-Identifier: GPL-3.0-or-later
// Corre o programa construido como um script o correria: a entrada por um
// pipe, a saida padrao e a de erros recolhidas, com limite de tempo.
#ifndef TESTES_EXECUTA_H
#define TESTES_EXECUTA_H

#include <chrono>
#include <string>
#include <vector>

struct Execucao {
  std::string saida;
  std::string erros;
  int estado = -1;     // estado de saida, se terminou normalmente
  int sinal = 0;       // sinal que o terminou, se foi um sinal (so em POSIX)
  bool a_tempo = true; // false: foi morto por passar o limite
};

// O limite de tempo de uma execucao: so apanha um programa parado, com
// folga para uma maquina carregada e para os sanitizadores.
constexpr std::chrono::milliseconds LIMITE_EXECUCAO{60000};

// Caminho do executavel em teste (definido pelo CMake).
const char* caminho_programa();

// Envia `entrada` e fecha a entrada do programa; espera que ele acabe.
Execucao executa(const std::string& entrada, int limite_ms = static_cast<int>(LIMITE_EXECUCAO.count()));

// O mesmo, com estes argumentos na linha de comandos.
Execucao executa(const std::string& entrada, const std::vector<std::string>& argumentos,
                 int limite_ms = static_cast<int>(LIMITE_EXECUCAO.count()));

// Texto com os bytes de controlo visiveis, para mensagens de falha.
std::string visivel(const std::string& bytes);

#endif
