// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao em memoria dos alvos de fuzzing, com a sua consola: a entrada e
// um bloco de memoria e a saida uma string, como um pipe. O fim da entrada
// acaba a sessao e nao o processo: e a excepcao FimDaSessao, apanhada por
// corre_sessao, que volta de dentro do dialogo para a sessao seguinte.
#include <cstring>
#include <iostream>
#include <limits>
#include <string>

#include "consola.h"
#include "fluxos.h"
#include "resposta.h"
#include "sessao_em_memoria.h"

// O main da calculadora, com outro nome nesta construcao (fuzz/CMakeLists.txt).
int polinomios_main(int argc, char* argv[]);

namespace {

const char* entrada = nullptr;
std::size_t por_ler = 0;
std::string saida;

std::size_t le_bytes(char* destino, std::size_t n) {
  if (n > por_ler) n = por_ler;
  std::memcpy(destino, entrada, n);
  entrada += n;
  por_ler -= n;
  return n;
}

bool escreve_bytes(const char* dados, std::size_t n) {
  saida.append(dados, n);
  return true;
}

struct FimDaSessao {};

// Como o programa no fim da entrada, mas a sessao acaba aqui e o processo
// continua.
[[noreturn]] void acaba_sessao() {
  std::cout << "\n";
  throw FimDaSessao{};
}

}  // namespace

// O dialogo chama-a no inicio de cada sessao; os fluxos ligam-se uma vez.
void prepara_consola() {
  static const bool ligada = (liga_fluxos(escreve_bytes, le_bytes), ao_fim_da_entrada(acaba_sessao), true);
  (void)ligada;
}

// Sem argumentos nao ha ajuda nem versao.
void prepara_saida() {}

// Como por um pipe: nem limpar o ecra nem esperar uma tecla.
void limpa_consola() {}
void antes_do_menu() {}
void pausa_consola() {}
void desenha_polinomio(Papel, const double[], int) {}
void desenha_valor(double, double) {}
void desenha_raizes(double, double) {}
void apaga_desenho() {}

const std::string& corre_sessao(const char* dados, std::size_t n) {
  entrada = dados;
  por_ler = n;
  saida.clear();
  char nome[] = "polinomios";
  char* argv[] = {nome, nullptr};
  try {
    polinomios_main(1, argv);
  } catch (const FimDaSessao&) {
  }
  std::cout.flush();
  // A opcao 0 deixa o resto da entrada no buffer de std::cin: fora com
  // ele, e com o fim da entrada que o acompanha.
  por_ler = 0;
  std::cin.clear();
  std::cin.ignore(std::numeric_limits<std::streamsize>::max());
  std::cin.clear();
  std::cout.clear();
  return saida;
}
