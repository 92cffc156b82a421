// SPDX-License-Identifier: GPL-3.0-or-later
// Lancar o programa em POSIX: posix_spawn com tres pipes e poll.
#include "executa.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void cria_pipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::perror("pipe2");
    std::abort();
  }
}

}  // namespace

Execucao executa(const std::string& entrada, const std::vector<std::string>& argumentos,
                 int limite_ms) {
  // Um programa que sai antes de ler tudo fecha o pipe: a escrita seguinte
  // tem de dar EPIPE aqui, nao matar o teste com SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  cria_pipe(in);
  cria_pipe(out);
  cria_pipe(err);
  // posix_spawn e nao fork: um teste com sanitizadores tem muita memoria
  // mapeada, e copia-la a cada sessao custava mais do que a propria sessao.
  posix_spawn_file_actions_t accoes;
  posix_spawn_file_actions_init(&accoes);
  posix_spawn_file_actions_adddup2(&accoes, in[0], 0);
  posix_spawn_file_actions_adddup2(&accoes, out[1], 1);
  posix_spawn_file_actions_adddup2(&accoes, err[1], 2);
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t por_omissao;
  sigemptyset(&por_omissao);
  sigaddset(&por_omissao, SIGPIPE);
  posix_spawnattr_setsigdefault(&atributos, &por_omissao);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv{const_cast<char*>(caminho_programa())};
  for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, caminho_programa(), &accoes, &atributos, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::abort();
  }
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&accoes);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  Execucao r;
  std::size_t enviado = 0;
  int fd_in = in[1];
  if (entrada.empty()) {
    close(fd_in);
    fd_in = -1;
  }
  int fd_out = out[0], fd_err = err[0];
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(limite_ms);
  char buf[65536];
  while (fd_out >= 0 || fd_err >= 0) {
    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now()).count();
    if (falta <= 0) {
      r.a_tempo = false;
      break;
    }
    pollfd p[3] = {{fd_out, POLLIN, 0}, {fd_err, POLLIN, 0}, {fd_in, POLLOUT, 0}};
    if (poll(p, 3, static_cast<int>(falta)) < 0 && errno != EINTR) break;
    if (p[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = write(fd_in, entrada.data() + enviado, entrada.size() - enviado);
      if (n > 0) enviado += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) enviado = entrada.size();  // o programa ja nao le
      if (enviado == entrada.size()) {
        close(fd_in);
        fd_in = -1;
      }
    }
    for (int k = 0; k < 2; k++) {
      if (!(p[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(p[k].fd, buf, sizeof buf);
      if (n > 0) {
        (k == 0 ? r.saida : r.erros).append(buf, static_cast<std::size_t>(n));
      } else {
        close(p[k].fd);
        (k == 0 ? fd_out : fd_err) = -1;
      }
    }
  }
  if (!r.a_tempo) kill(pid, SIGKILL);
  for (int fd : {fd_in, fd_out, fd_err})
    if (fd >= 0) close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.estado = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.sinal = WTERMSIG(status);
  return r;
}
