// A consola do programa: os comandos "cls" e "pause" feitos aqui mesmo, sem
// interpretador de comandos, a apresentacao no terminal e a leitura das
// respostas. E o unico sitio que sabe que ha terminais.
#ifndef CONSOLA_H
#define CONSOLA_H

// Chamar no inicio de main, antes de qualquer escrita: ve se a entrada e a
// saida sao terminais. Num terminal, as letras ISO-8859-1 dos textos saem em
// UTF-8; para um pipe ou ficheiro saem os bytes tal como estao.
void prepara_consola();

// Faz o comando "cls" (limpar o ecra) ou "pause" (esperar uma tecla) e
// devolve 0, ou 1 para qualquer outro comando. Fora de um terminal ambos
// nao fazem nada, nem sequer esvaziam std::cout.
int executa_comando(const char* linha);

// Le uma resposta com std::cin >>. Uma resposta que nao e um numero do tipo
// pedido e recusada com uma mensagem, o resto da linha e descartado e a
// resposta e lida de novo. No fim da entrada o programa termina.
void le_resposta(int& valor);
void le_resposta(double& valor);

// Termina o programa quando a entrada acaba: escreve "\n" e sai.
[[noreturn]] void fim_da_entrada();

// 0 se tudo o que se escreveu chegou a saida padrao, 1 se algo se perdeu.
int estado_de_saida();

#endif
