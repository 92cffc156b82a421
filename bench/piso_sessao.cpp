// SPDX-License-Identifier: GPL-3.0-or-later
// O piso de uma sessao: le a entrada como a calculadora a le (tudo, em
// leituras de 64 KiB) e escreve os mesmos bytes com as mesmas chamadas
// write, sem calcular nada. Os bytes e o tamanho de cada write vem de uma
// execucao gravada da calculadora (bench/sessao.py): a transcricao, e os
// tamanhos como inteiros de 32 bits sem sinal, na ordem dos bytes da
// maquina.
//
// Uso: piso_sessao TRANSCRICAO TAMANHOS < sessao > saida
//
// Os dois ficheiros sao mapeados, nao copiados: o piso nao pode ter custos
// que a calculadora nao tem. MAP_POPULATE poe as paginas no mapa de uma vez
// (uns 25 ms para 400 MB na cache): se a saida for um pipe ou um ficheiro,
// nenhuma escrita para a meio a tratar falhas de pagina.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Mapa {
  const char* dados = nullptr;
  std::size_t tamanho = 0;
};

bool mapeia(const char* caminho, Mapa& mapa) {
  const int fd = open(caminho, O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0;
  if (ok && info.st_size > 0) {
    void* p = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                   MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ok = p != MAP_FAILED;
    if (ok) {
      mapa.dados = static_cast<const char*>(p);
      mapa.tamanho = static_cast<std::size_t>(info.st_size);
    }
  }
  close(fd);
  return ok;
}

// O mesmo ciclo da calculadora: uma chamada basta se o destino aceitar
// tudo, como /dev/null ou um ficheiro.
bool escreve_tudo(const char* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t escrito = write(STDOUT_FILENO, dados, n);
    if (escrito >= 0) {
      dados += escrito;
      n -= static_cast<std::size_t>(escrito);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

char entrada[1 << 16];

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: piso_sessao TRANSCRICAO TAMANHOS < sessao > saida\n");
    return 2;
  }
  Mapa transcricao;
  Mapa tamanhos;
  if (!mapeia(argv[1], transcricao) || !mapeia(argv[2], tamanhos) ||
      tamanhos.tamanho % sizeof(std::uint32_t) != 0) {
    std::fprintf(stderr, "piso_sessao: nao consigo ler %s ou %s\n", argv[1], argv[2]);
    return 2;
  }
  for (;;) {
    const ssize_t lido = read(STDIN_FILENO, entrada, sizeof entrada);
    if (lido == 0) break;
    if (lido < 0 && errno != EINTR) return 1;
  }
  const std::size_t num_escritas = tamanhos.tamanho / sizeof(std::uint32_t);
  const char* p = transcricao.dados;
  std::size_t resta = transcricao.tamanho;
  for (std::size_t i = 0; i < num_escritas; i++) {
    std::uint32_t n;
    std::memcpy(&n, tamanhos.dados + i * sizeof n, sizeof n);
    if (n > resta || !escreve_tudo(p, n)) return 1;
    p += n;
    resta -= n;
  }
  return resta == 0 ? 0 : 1;
}
