# SPDX-License-Identifier: GPL-3.0-or-later
# Escreve em SAIDA os textos fixos de que os pisos precisam, tirados da
# fonte da calculadora (FONTE): os pisos escrevem os mesmos bytes que ela
# sem ninguem manter uma copia. Cada texto vira uma macro com os literais
# tal como estao na fonte, para se juntar a outros numa so escrita.
#
#   cmake -DFONTE=src/main_polinomio.cpp -DSAIDA=textos_do_programa.h -P textos_do_programa.cmake
file(READ ${FONTE} fonte)
set(cabecalho "// Feito por bench/textos_do_programa.cmake a partir de ${FONTE}\n")
foreach(nome BANNER_ARRANQUE TEXTO_MENU_PRINCIPAL)
  if(NOT fonte MATCHES "constexpr std::string_view ${nome} =([^;]*);")
    message(FATAL_ERROR "${nome} nao esta em ${FONTE}: os pisos precisam dele")
  endif()
  string(REPLACE "\n" " \\\n" literais "${CMAKE_MATCH_1}")
  string(APPEND cabecalho "#define ${nome}${literais}\n")
endforeach()
file(WRITE ${SAIDA} "${cabecalho}")
