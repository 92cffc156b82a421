// SPDX-License-Identifier: GPL-3.0-or-later
// A consola no navegador e no node, num modulo do emscripten. Quem cria o
// modulo da-lhe o objecto `consola` (src/web/): na pagina um terminal
// xterm.js que edita as linhas das respostas, no node os pipes da entrada e
// da saida padrao. Ler espera pelo JavaScript sem parar a pagina: o
// ASYNCIFY guarda a pilha e retoma-a quando a resposta chega.
#include "consola.h"

#include <emscripten.h>

#include <cstddef>
#include <iostream>

#include "fluxos.h"
#include "utf8.h"

namespace {

// clang-format off
EM_JS(int, consola_e_terminal, (), {
  return Module["consola"]["terminal"] ? 1 : 0;
});

// false se algum byte se perdeu.
EM_JS(int, consola_escreve, (const char* dados, std::size_t n), {
  return Module["consola"]["escreve"](HEAPU8.slice(dados, dados + n)) ? 1 : 0;
});

// Os bytes da linha que o utilizador acabou, ou 0 no fim da entrada.
EM_ASYNC_JS(std::size_t, consola_le, (char* destino, std::size_t n), {
  const bytes = await Module["consola"]["le"](n);
  HEAPU8.set(bytes, destino);
  return bytes.length;
});

EM_JS(void, consola_limpa, (), {
  Module["consola"]["limpa"]();
});

EM_ASYNC_JS(void, consola_espera_tecla, (), {
  await Module["consola"]["espera_tecla"]();
});
// clang-format on

bool terminal = false;

bool escreve_bytes(const char* dados, std::size_t n) { return consola_escreve(dados, n) != 0; }

bool escreve_no_terminal(const char* dados, std::size_t n) {
  return escreve_em_utf8(dados, n, escreve_bytes);
}

std::size_t le_bytes(char* destino, std::size_t n) { return consola_le(destino, n); }

}  // namespace

void prepara_consola() {
  terminal = consola_e_terminal() != 0;
  liga_fluxos(terminal ? escreve_no_terminal : escreve_bytes, le_bytes);
}

void limpa_consola() {
  if (!terminal) return;
  std::cout.flush();
  consola_limpa();
}

void pausa_consola() {
  if (!terminal) return;
  std::cout << CONVITE_PAUSA;
  std::cout.flush();
  consola_espera_tecla();
  std::cout << "\n";
}
