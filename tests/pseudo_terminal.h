// SPDX-License-Identifier: GPL-3.0-or-later
// Um programa num pseudo-terminal novo, visto como uma pessoa o ve: quem
// testa escreve as teclas do lado do mestre e le o que o programa mostra.
#ifndef TESTES_PSEUDO_TERMINAL_H
#define TESTES_PSEUDO_TERMINAL_H

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

class ProgramaNoTerminal {
 public:
  ProgramaNoTerminal() = default;
  ProgramaNoTerminal(const ProgramaNoTerminal&) = delete;
  ProgramaNoTerminal& operator=(const ProgramaNoTerminal&) = delete;
  // Mata o programa se ele ainda corre.
  ~ProgramaNoTerminal();

  // Corre argv (procurado no PATH) num terminal de 80x40, com TERM=xterm,
  // LC_ALL=C.UTF-8 e as variaveis de `ambiente` ("NOME=valor"), na `pasta`
  // se nao for vazia. Devolve "" ou a razao por que nao foi possivel.
  std::string inicia(const std::vector<std::string>& argv,
                     const std::vector<std::string>& ambiente = {},
                     const std::string& pasta = "");

  // As teclas, como um utilizador as escreve; false se nao foram todas.
  bool escreve(const std::string& teclas);

  // Le o que o programa escreve ate `texto` aparecer depois da posicao
  // `desde`; devolve onde o texto acaba, ou npos se nao apareceu a tempo.
  std::size_t le_ate(const std::string& texto, std::size_t desde,
                     std::chrono::milliseconds limite);

  // Le tudo ate o programa acabar e devolve o estado de wait, ou -1 se ele
  // ainda corre depois do limite.
  int espera_fim(std::chrono::milliseconds limite);

  // Os modos do terminal vistos do lado do programa, agora e antes de ele
  // comecar.
  termios modos() const;
  const termios& modos_iniciais() const { return modos_iniciais_; }

  const std::string& saida() const { return saida_; }
  pid_t pid() const { return pid_; }

 private:
  bool le_um_pouco(std::chrono::steady_clock::time_point fim);

  int mestre_ = -1;
  std::string nome_escravo_;
  termios modos_iniciais_{};
  pid_t pid_ = -1;
  bool terminou_ = false;
  std::string saida_;
};

#endif
