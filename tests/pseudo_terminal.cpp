// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

// Runs a program as a child on a pseudo-terminal and gathers what it shows. A successful inicia
// comes first, since it sets the master descriptor and pid the other steps use. le_ate and
// espera_fim both read through le_um_pouco, which appends to saida_, so positions stay valid from
// one call to the next. Once espera_fim reaps the child, terminou_ stops the destructor from
// signalling a pid the system may have reused.
ProgramaNoTerminal::~ProgramaNoTerminal() {
  if (pid_ > 0 && !terminou_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (mestre_ >= 0) close(mestre_);
}

std::string ProgramaNoTerminal::inicia(const std::vector<std::string>& argv,
                                       const std::vector<std::string>& ambiente,
                                       const std::string& pasta) {
  int escravo = -1;
  winsize tamanho{};
  tamanho.ws_row = 40;
  tamanho.ws_col = 80;
  if (openpty(&mestre_, &escravo, nullptr, nullptr, &tamanho) != 0)
    return std::string("sem pseudo-terminal: ") + std::strerror(errno);
  nome_escravo_ = ptsname(mestre_);
  tcgetattr(escravo, &modos_iniciais_);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) return std::string("fork: ") + std::strerror(errno);
  if (pid_ == 0) {
    close(mestre_);
    login_tty(escravo);
    setenv("TERM", "xterm", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // putenv keeps the pointer instead of copying, which holds here because ambiente outlives the
    // exec. Coming after the setenv calls, an entry can replace TERM or LC_ALL.
    for (const std::string& variavel : ambiente) putenv(const_cast<char*>(variavel.c_str()));
    if (!pasta.empty() && chdir(pasta.c_str()) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  // With the slave still open here, the master would not report the hangup when the child ends,
  // and espera_fim would read until its limit.
  close(escravo);
  return "";
}

bool ProgramaNoTerminal::escreve(const std::string& teclas) {
  return write(mestre_, teclas.data(), teclas.size()) == static_cast<ssize_t>(teclas.size());
}

std::size_t ProgramaNoTerminal::le_ate(const std::string& texto, std::size_t desde,
                                       std::chrono::milliseconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  for (;;) {
    // Searching all of saida_ from desde finds text that arrived earlier or was split between
    // reads. A 4-byte text found at 10 returns 14, ready to be the next desde.
    const std::size_t p = saida_.find(texto, desde);
    if (p != std::string::npos) return p + texto.size();
    if (!le_um_pouco(fim)) return std::string::npos;
  }
}

int ProgramaNoTerminal::espera_fim(std::chrono::milliseconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (le_um_pouco(fim)) {
  }
  for (;;) {
    int estado = 0;
    // Tried before the deadline check, so a child that has already ended is reaped even if reading
    // used up the limit.
    if (waitpid(pid_, &estado, WNOHANG) == pid_) {
      terminou_ = true;
      return estado;
    }
    if (std::chrono::steady_clock::now() > fim) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

termios ProgramaNoTerminal::modos() const {
  termios t{};
  const int fd = open(nome_escravo_.c_str(), O_RDWR | O_NOCTTY);
  if (fd >= 0) {
    tcgetattr(fd, &t);
    close(fd);
  }
  return t;
}

bool ProgramaNoTerminal::le_um_pouco(std::chrono::steady_clock::time_point fim) {
  const auto falta =
      std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
  // The cast truncates, so 0.9 ms left counts as 0. A negative timeout would make poll wait
  // without limit.
  if (falta.count() <= 0) return false;
  pollfd p{mestre_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(falta.count())) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(mestre_, buf, sizeof buf);
  if (n <= 0) return false;  // EIO: o programa fechou o terminal
  saida_.append(buf, static_cast<std::size_t>(n));
  return true;
}
