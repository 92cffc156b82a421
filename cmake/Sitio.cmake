# SPDX-License-Identifier: GPL-3.0-or-later
# O sitio (`make web`, em site/): a pagina para por num servidor qualquer,
# debaixo de qualquer caminho, instalavel num telefone e que abre sem rede
# depois da primeira visita. Os scripts e o wasm vao em ficheiros a parte:
# o navegador guarda o codigo ja compilado dos que vem da cache do service
# worker, e nao o dos scripts dentro da pagina. Incluido de Web.cmake, que
# define o alvo polinomios_sitio e _fontes_pagina.
set(_web_sitio ${PROJECT_SOURCE_DIR}/src/web/sitio)
set(_sitio ${PROJECT_BINARY_DIR}/site)

# Os icones (PNG) fazem-se do icone.svg com o rsvg-convert.
find_program(RSVG_CONVERT_PROGRAMA rsvg-convert)
if(NOT RSVG_CONVERT_PROGRAMA)
  message(FATAL_ERROR "O sitio precisa do rsvg-convert para os icones: em Debian instale o pacote librsvg2-bin")
endif()

file(GLOB _fontes_sitio CONFIGURE_DEPENDS ${_web_sitio}/*)
add_custom_command(
  OUTPUT ${_sitio}/trabalhador.js
  COMMAND ${NODE_PROGRAMA} ${_web}/construcao/sitio.js
          --modelo ${_web}/pagina.html.in --versao ${PROJECT_VERSION}
          --modulo $<TARGET_FILE:polinomios_sitio> --programa-node $<TARGET_FILE:polinomios>
          --entrada ${_web_sitio}/entrada.js
          --node-modules ${POLINOMIOS_NODE_MODULES} --rsvg-convert ${RSVG_CONVERT_PROGRAMA}
          --saida ${_sitio}
  DEPENDS polinomios_sitio polinomios ${_web}/pagina.html.in ${_web}/package.json ${_fontes_pagina}
          ${_fontes_sitio} ${_esbuild}/package.json
  COMMENT "A fazer o sitio em site/"
  VERBATIM)
add_custom_target(sitio ALL DEPENDS ${_sitio}/trabalhador.js)

# O zip do sitio para o release, reprodutivel como o zip para Windows: uma
# pasta polinomios/ com os ficheiros por ordem, permissoes fixas e a data
# das fontes (cmake/zip_sitio.sh). Sem o programa zip, nao se faz.
find_program(ZIP_PROGRAMA zip)
if(NOT ZIP_PROGRAMA)
  message(STATUS "Sem o zip do sitio: falta o programa zip (Debian: zip)")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/DataFonte.cmake)
set(_zip_sitio ${PROJECT_BINARY_DIR}/polinomios-${PROJECT_VERSION}-site.zip)
add_custom_command(
  OUTPUT ${_zip_sitio}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/zip_sitio.sh ${_sitio} ${POLINOMIOS_DATA_FONTE} ${_zip_sitio}
  DEPENDS ${_sitio}/trabalhador.js ${CMAKE_CURRENT_LIST_DIR}/zip_sitio.sh
  COMMENT "A fazer polinomios-${PROJECT_VERSION}-site.zip"
  VERBATIM)
add_custom_target(zip_sitio ALL DEPENDS ${_zip_sitio})
# Sem isto o make faria o sitio duas vezes ao mesmo tempo, uma por alvo.
add_dependencies(zip_sitio sitio)
