// SPDX-License-Identifier: GPL-3.0-or-later
// Lancar o programa em POSIX: posix_spawn, os descritores padrao ligados
// como o teste pediu, e poll sobre os pipes.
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
#include <thread>

namespace {

void cria_pipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::perror("pipe2");
    std::abort();
  }
}

// Liga o descritor `alvo` do filho; num pipe, a ponta deste lado fica em
// *deste_lado e a do filho em *do_filho (para fechar depois de lancar).
void liga(posix_spawn_file_actions_t* accoes, const Ligacao& l, int alvo, int* deste_lado,
          int* do_filho) {
  switch (l.tipo) {
    case Ligacao::Tipo::Pipe: {
      int fds[2];
      cria_pipe(fds);
      const bool filho_le = alvo == 0;
      *deste_lado = filho_le ? fds[1] : fds[0];
      *do_filho = filho_le ? fds[0] : fds[1];
      posix_spawn_file_actions_adddup2(accoes, *do_filho, alvo);
      break;
    }
    case Ligacao::Tipo::Descritor:
      posix_spawn_file_actions_adddup2(accoes, l.descritor, alvo);
      break;
    case Ligacao::Tipo::Ficheiro:
      posix_spawn_file_actions_addopen(accoes, alvo, l.caminho.c_str(), l.flags, 0);
      break;
    case Ligacao::Tipo::Fechado:
      posix_spawn_file_actions_addclose(accoes, alvo);
      break;
  }
}

void fecha(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

Processo lanca(const Lancamento& lancamento) {
  // Um programa que sai antes de ler tudo fecha o pipe: a escrita seguinte
  // tem de dar EPIPE aqui, nao matar o teste com SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  Processo p;
  int do_filho[3] = {-1, -1, -1};
  // posix_spawn e nao fork: um teste com sanitizadores tem muita memoria
  // mapeada, e copia-la a cada sessao custava mais do que a propria sessao.
  posix_spawn_file_actions_t accoes;
  posix_spawn_file_actions_init(&accoes);
  liga(&accoes, lancamento.entrada, 0, &p.entrada, &do_filho[0]);
  liga(&accoes, lancamento.saida, 1, &p.saida, &do_filho[1]);
  liga(&accoes, lancamento.erros, 2, &p.erros, &do_filho[2]);
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  short flags = 0;
  sigset_t por_omissao;
  sigemptyset(&por_omissao);
  if (!lancamento.sigpipe_ignorado) {
    sigaddset(&por_omissao, SIGPIPE);
    posix_spawnattr_setsigdefault(&atributos, &por_omissao);
    flags |= POSIX_SPAWN_SETSIGDEF;
  }
  // A sessao nova vem antes das accoes sobre os descritores: o terminal
  // aberto por elas fica o de controlo.
  if (lancamento.nova_sessao) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&atributos, flags);
  std::vector<char*> argv{const_cast<char*>(lancamento.programa.c_str())};
  for (const std::string& a : lancamento.argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&p.pid, lancamento.programa.c_str(), &accoes, &atributos, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::abort();
  }
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&accoes);
  for (int& fd : do_filho) fecha(fd);
  return p;
}

Execucao conclui(Processo& p, const std::string& entrada, int limite_ms) {
  Execucao r;
  std::size_t enviado = 0;
  if (p.entrada >= 0) fcntl(p.entrada, F_SETFL, O_NONBLOCK);
  if (entrada.empty()) fecha(p.entrada);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(limite_ms);
  const auto falta_ms = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now())
        .count();
  };
  char buf[65536];
  while (p.saida >= 0 || p.erros >= 0) {
    const auto falta = falta_ms();
    if (falta <= 0) {
      r.a_tempo = false;
      break;
    }
    pollfd fds[3] = {{p.saida, POLLIN, 0}, {p.erros, POLLIN, 0}, {p.entrada, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(falta)) < 0 && errno != EINTR) break;
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = write(p.entrada, entrada.data() + enviado, entrada.size() - enviado);
      if (n > 0) enviado += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) enviado = entrada.size();  // o programa ja nao le
      if (enviado == entrada.size()) fecha(p.entrada);
    }
    for (int k = 0; k < 2; k++) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        (k == 0 ? r.saida : r.erros).append(buf, static_cast<std::size_t>(n));
      } else {
        fecha(k == 0 ? p.saida : p.erros);
      }
    }
  }
  // Sem pipes para ler (ou ja fechados), espera-se so pelo fim.
  int status = 0;
  while (r.a_tempo) {
    const pid_t w = waitpid(p.pid, &status, WNOHANG);
    if (w == p.pid) break;
    if (w < 0 && errno != EINTR) break;
    if (falta_ms() <= 0) {
      r.a_tempo = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!r.a_tempo) {
    kill(p.pid, SIGKILL);
    waitpid(p.pid, &status, 0);
  }
  fecha(p.entrada);
  fecha(p.saida);
  fecha(p.erros);
  if (WIFEXITED(status)) r.estado = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.sinal = WTERMSIG(status);
  return r;
}

OpcoesAsan::OpcoesAsan(const std::string& opcoes) {
  const char* v = std::getenv("ASAN_OPTIONS");
  havia_ = v != nullptr;
  if (havia_) antes_ = v;
  if (opcoes.empty()) return;
  const std::string juntas = antes_ + (antes_.empty() ? "" : ":") + opcoes;
  setenv("ASAN_OPTIONS", juntas.c_str(), 1);
}

OpcoesAsan::~OpcoesAsan() {
  if (havia_) {
    setenv("ASAN_OPTIONS", antes_.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
}

Execucao executa(const std::string& entrada, const std::vector<std::string>& argumentos,
                 int limite_ms) {
  Lancamento l;
  l.argumentos = argumentos;
  Processo p = lanca(l);
  return conclui(p, entrada, limite_ms);
}
