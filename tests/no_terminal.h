// SPDX-License-Identifier: GPL-3.0-or-later
// A base dos testes de um programa num pseudo-terminal (o programa para
// Linux, ou o .exe na consola do Wine): corre-o, escreve as teclas quando
// a pergunta aparece e le o que ele mostra, tudo com o limite do lancador.
#ifndef TESTES_NO_TERMINAL_H
#define TESTES_NO_TERMINAL_H

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "executa.h"
#include "pseudo_terminal.h"

class NoTerminal : public ::testing::Test {
 protected:
  // Corre argv no terminal; sem pseudo-terminal, o teste salta-se.
  void inicia(const std::vector<std::string>& argv, const std::vector<std::string>& ambiente = {},
              const std::string& pasta = "") {
    const std::string erro = t_.inicia(argv, ambiente, pasta);
    if (!erro.empty()) GTEST_SKIP() << erro;
  }

  void escreve(const std::string& teclas) { ASSERT_TRUE(t_.escreve(teclas)); }

  // Le ate `texto` aparecer depois da posicao `desde`; devolve onde acaba,
  // ou npos se nao apareceu dentro do limite.
  std::size_t le_ate(const std::string& texto, std::size_t desde = 0,
                     std::chrono::milliseconds limite = LIMITE_EXECUCAO) {
    return t_.le_ate(texto, desde, limite);
  }
  bool aparece(const std::string& texto, std::size_t desde = 0,
               std::chrono::milliseconds limite = LIMITE_EXECUCAO) {
    return le_ate(texto, desde, limite) != std::string::npos;
  }

  // Espera a pergunta depois da anterior (desde_) e escreve as teclas;
  // desde_ passa para o fim da pergunta.
  void responde(const std::string& pergunta, const std::string& teclas) {
    const std::size_t depois = le_ate(pergunta, desde_);
    ASSERT_NE(depois, std::string::npos) << "sem \"" << pergunta << "\":\n" << visivel(saida_);
    desde_ = depois;
    antes_das_teclas();
    escreve(teclas);
  }

  // Le tudo ate o programa acabar e devolve o estado de wait, ou -1.
  int espera_fim() {
    const int estado = t_.espera_fim(LIMITE_EXECUCAO);
    if (estado < 0) ADD_FAILURE() << "o programa nao terminou; escreveu:\n" << visivel(saida_);
    return estado;
  }

  // O que fazer entre ver a pergunta e escrever a resposta.
  virtual void antes_das_teclas() {}

  ProgramaNoTerminal t_;
  const std::string& saida_ = t_.saida();
  std::size_t desde_ = 0;
};

#endif
