// SPDX-License-Identifier: GPL-3.0-or-later
// mede_memoria FICHEIRO PROGRAMA [ARGUMENTOS...]
//
// Corre PROGRAMA com a entrada, a saida e os erros deste processo e escreve
// em FICHEIRO a memoria maxima dele (ru_maxrss, em KB). No Linux essa
// medida conta tambem a memoria que o pai tinha quando criou o filho: quem
// cria aqui e este processo pequeno, e nao o processo dos testes.
// Sai com o estado do programa, ou 128 + o sinal que o matou.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("uso: mede_memoria FICHEIRO PROGRAMA [ARGUMENTOS...]\n", stderr);
    return 125;
  }
  const pid_t pid = fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int estado = 0;
  rusage uso{};
  while (wait4(pid, &estado, 0, &uso) < 0)
    if (errno != EINTR) return 126;
  std::FILE* f = std::fopen(argv[1], "w");
  if (f == nullptr) return 126;
  std::fprintf(f, "%ld\n", uso.ru_maxrss);
  if (std::fclose(f) != 0) return 126;
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return WEXITSTATUS(estado);
}
