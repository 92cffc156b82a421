// SPDX-License-Identifier: GPL-3.0-or-later
// A consola do programa: o que a calculadora precisa do sistema onde corre.
// Limpar o ecra e esperar uma tecla fazem-se aqui mesmo, sem interpretador
// de comandos. Ha uma implementacao por sistema (consola_posix.cpp,
// consola_windows.cpp, consola_web.cpp), e e o unico codigo que sabe que ha
// terminais ou um navegador.
#ifndef CONSOLA_H
#define CONSOLA_H

// Chamar no inicio de main, antes de qualquer escrita ou leitura: poe os
// buffers da consola por baixo de std::cout e std::cin. Num terminal as
// letras ISO-8859-1 dos textos aparecem como letras, e as respostas
// editam-se na linha; por um pipe ou ficheiro os bytes passam tal como
// estao, sem nada mais ser consultado.
void prepara_consola();

// Para --help e --version, em vez de prepara_consola: std::cout escreve os
// bytes tal como estao, sem nada de terminal, e a escrita que falha diz-se
// como no dialogo (fluxos.h: falha_na_saida).
void prepara_saida();

// Limpa o ecra e o que ja saiu dele. Fora de um terminal nao faz nada, nem
// sequer esvazia std::cout.
void limpa_consola();

// Chamar logo antes de escrever um menu. O que se escreveu desde a ultima
// limpeza do ecra (um resultado, um aviso) e o que o menu segue: num
// terminal mais baixo que o ecra inteiro, enquanto se espera pela opcao, o
// principio disso ve-se de novo no alto, com a pergunta em baixo. Fora de
// um terminal nao faz nada, nem sequer esvazia std::cout.
void antes_do_menu();

// Escreve CONVITE_PAUSA, espera uma tecla e muda de linha. So quando a
// entrada e um terminal; fora dele nao faz nada.
void pausa_consola();

inline constexpr char CONVITE_PAUSA[] = "Prima qualquer tecla para continuar . . . ";

// ---- O que o dialogo mostra, para quem o desenha ----
// A pagina desenha num grafico o que o sub-menu tem; as outras consolas nao
// fazem nada com isto, e os bytes escritos sao os mesmos em todas.

// O que e cada polinomio que um sub-menu escreve.
enum class Papel {
  principal,  // o do sub-menu (tambem quando e recapitulado)
  operando,   // o segundo de uma soma ou produto, recapitulado
  resultado,  // o resultado de uma operacao
  recusado,   // o polinomio nulo de uma operacao recusada
};

// Chamar logo antes de escrever a linha do polinomio de coeficientes coef
// (coef[i] e o de x^i): a consola guarda-os com os bytes dessa linha.
void desenha_polinomio(Papel papel, const double coef[], int quantos);

// O ponto (x, f(x)) que o dialogo acabou de calcular.
void desenha_valor(double x, double y);

// As raizes que o polinomio de 2o grau calculou (NaN as que nao calculou).
void desenha_raizes(double r1, double r2);

// De volta ao menu principal: ja nada ha a desenhar.
void apaga_desenho();

#endif
