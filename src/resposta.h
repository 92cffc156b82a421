// SPDX-License-Identifier: GPL-3.0-or-later
// A leitura de uma resposta: um numero tirado de std::cin com >>. Nao sabe
// de terminais: le o que estiver por baixo de std::cin.
#ifndef RESPOSTA_H
#define RESPOSTA_H

// Le uma resposta com std::cin >>, que tira da entrada o maior prefixo que
// e um numero do tipo pedido ("2,5" da 2 e deixa ",5" para a leitura
// seguinte). Uma resposta que nao e um numero, ou nao cabe no tipo, e
// recusada com uma mensagem, o resto da linha e descartado e a resposta e
// lida de novo. No fim da entrada chama-se o que ao_fim_da_entrada disse.
void le_resposta(int& valor);
void le_resposta(double& valor);

// O que fazer quando a entrada acaba; a funcao nao pode voltar. Por
// omissao escreve "\n" e termina o programa com estado_de_saida().
using FimDaEntrada = void (*)();
void ao_fim_da_entrada(FimDaEntrada fim);

#endif
