// SPDX-License-Identifier: GPL-3.0-or-later
// Os textos do dialogo que os testes procuram, cada um num so sitio: mudar
// um ecra e mudar aqui. Os testes da pagina leem este mesmo ficheiro
// (tests/web/dados_testes.js): cada texto numa linha, um so literal, com os
// escapes \n, \t, \\, \" e \xHH.
#ifndef TESTES_TEXTOS_DIALOGO_H
#define TESTES_TEXTOS_DIALOGO_H

#include <string_view>

inline constexpr char PAUSA[] = "Prima qualquer tecla para continuar . . . ";
inline constexpr char PEDE_OPCAO[] = "\tOpccao-> ";
inline constexpr char ERRO_NUMERO[] = "\n\tErro.... Tem que introduzir um numero...\n\t";
inline constexpr char OPCAO_INVALIDA[] = "\n\tA opccao escolhida nao e valida...";
inline constexpr char NOME_NO_BANNER[] = "VARENTISCOLUMBRAQUETONIR";
inline constexpr char TITULO_MENU_PRINCIPAL[] = "MENU PRINCIPAL";
inline constexpr char LIMPA_ECRA[] = "\x1b[H\x1b[2J\x1b[3J";

// O texto sem os brancos das pontas: o que se procura num ecra redesenhado
// (a consola do Wine, o xterm.js), onde os brancos nao se veem.
constexpr std::string_view aparado(std::string_view texto) {
  constexpr std::string_view BRANCOS = " \t\r\n";
  const auto inicio = texto.find_first_not_of(BRANCOS);
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(BRANCOS) + 1 - inicio);
}

#endif
