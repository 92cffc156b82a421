// SPDX-License-Identifier: GPL-3.0-or-later
// Uma sessao inteira do dialogo dentro do processo, para os alvos de
// fuzzing: a entrada sao os bytes dados, a saida fica guardada, e nada
// acaba o processo (sessao_em_memoria.cpp).
#ifndef SESSAO_EM_MEMORIA_H
#define SESSAO_EM_MEMORIA_H

#include <cstddef>
#include <string>

// Corre o dialogo do banner ao fim da entrada (ou a opcao 0 do menu
// principal) sobre os n bytes de dados e devolve tudo o que ele escreveu.
// O que o programa guarda entre sessoes (os fluxos, o resto da entrada) e
// posto de novo como no arranque.
const std::string& corre_sessao(const char* dados, std::size_t n);

#endif
