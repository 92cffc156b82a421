// SPDX-License-Identifier: GPL-3.0-or-later
// A consola no navegador e no node, num modulo do emscripten. Quem cria o
// modulo da-lhe o objecto `consola` (src/web/): na pagina o ecra como
// texto e o campo das respostas, no node os pipes da entrada e
// da saida padrao. Ler espera pelo JavaScript sem parar a pagina: o
// ASYNCIFY guarda a pilha e retoma-a quando a resposta chega.
#include "consola.h"

#include <emscripten.h>

#include <cstddef>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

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

// O grafico e opcional: o node nao o tem.
EM_JS(int, consola_desenha, (), {
  return Module["consola"]["grafico"] ? 1 : 0;
});

// Os papeis pela ordem do enum Papel.
EM_JS(void, consola_desenha_polinomio,
      (int papel, const double* coef, int quantos, const char* linha, std::size_t n), {
  Module["consola"]["grafico"]["polinomio"](
      ["principal", "operando", "resultado", "recusado"][papel],
      HEAPF64.slice(coef >> 3, (coef >> 3) + quantos), HEAPU8.slice(linha, linha + n));
});

EM_JS(void, consola_desenha_valor, (double x, double y), {
  Module["consola"]["grafico"]["valor"](x, y);
});

EM_JS(void, consola_desenha_raizes, (double r1, double r2), {
  Module["consola"]["grafico"]["raizes"](r1, r2);
});

EM_JS(void, consola_apaga_desenho, (), {
  Module["consola"]["grafico"]["apaga"]();
});
// clang-format on

bool terminal = false;

bool escreve_bytes(const char* dados, std::size_t n) { return consola_escreve(dados, n) != 0; }

bool escreve_no_terminal(const char* dados, std::size_t n) {
  return escreve_em_utf8(dados, n, escreve_bytes);
}

std::size_t le_bytes(char* destino, std::size_t n) { return consola_le(destino, n); }

// ---- O grafico da pagina ----

bool desenha = false;
EscreveBytes escreve_consola = escreve_bytes;

// O polinomio anunciado por desenha_polinomio, a espera do fim da sua linha.
struct Captura {
  bool activa = false;
  Papel papel = Papel::principal;
  std::vector<double> coef;
  std::string linha;
};
Captura captura;

// Com o grafico tudo o que o programa escreve passa aqui: a linha de um
// polinomio anunciado e exactamente a que vai para o ecra.
bool escreve_e_capta(const char* dados, std::size_t n) {
  if (captura.activa) {
    const void* fim = std::memchr(dados, '\n', n);
    const std::size_t ate = fim ? static_cast<std::size_t>(static_cast<const char*>(fim) - dados) + 1 : n;
    captura.linha.append(dados, ate);
    if (fim) {
      captura.activa = false;
      consola_desenha_polinomio(static_cast<int>(captura.papel), captura.coef.data(),
                                static_cast<int>(captura.coef.size()), captura.linha.data(),
                                captura.linha.size());
    }
  }
  return escreve_consola(dados, n);
}

}  // namespace

void prepara_consola() {
  terminal = consola_e_terminal() != 0;
  desenha = consola_desenha() != 0;
  escreve_consola = terminal ? escreve_no_terminal : escreve_bytes;
  liga_fluxos(desenha ? escreve_e_capta : escreve_consola, le_bytes);
}

// No node a ajuda e a versao saem pelos mesmos pipes que o dialogo, e e o
// node que diz a escrita que falha (pelos_pipes.cjs).
void prepara_saida() { liga_fluxos(escreve_bytes, le_bytes); }

void limpa_consola() {
  if (!terminal) return;
  std::cout.flush();
  consola_limpa();
}

// A pagina mostra o ecra inteiro e deixa-o percorrer; o node nao tem ecra.
void antes_do_menu() {}

void pausa_consola() {
  if (!terminal) return;
  std::cout << CONVITE_PAUSA;
  std::cout.flush();
  consola_espera_tecla();
  std::cout << "\n";
}

// O que ja esta no fluxo sai antes: a linha do polinomio comeca no byte
// seguinte.
void desenha_polinomio(Papel papel, const double coef[], int quantos) {
  if (!desenha) return;
  std::cout.flush();
  captura.activa = true;
  captura.papel = papel;
  captura.coef.assign(coef, coef + quantos);
  captura.linha.clear();
}

void desenha_valor(double x, double y) {
  if (desenha) consola_desenha_valor(x, y);
}

void desenha_raizes(double r1, double r2) {
  if (desenha) consola_desenha_raizes(r1, r2);
}

void apaga_desenho() {
  if (desenha) consola_apaga_desenho();
}
