# SPDX-License-Identifier: GPL-3.0-or-later
# O zip para Windows: o .exe, o LEIAME e a licenca numa pasta com o nome e a
# versao, feito pelo zip da Info-ZIP (Debian: zip).
set(_nome_pacote polinomios-${PROJECT_VERSION}-windows)
set(_pasta_pacote ${PROJECT_BINARY_DIR}/pacote/${_nome_pacote})
set(_zip ${PROJECT_BINARY_DIR}/${_nome_pacote}.zip)

# Os textos vao com as mudancas de linha do Windows: o Bloco de Notas antigo
# mostra um ficheiro so com \n numa linha so. A licenca nao tem @...@: o
# configure_file so lhe muda as mudancas de linha.
configure_file(${PROJECT_SOURCE_DIR}/pacote/LEIAME-windows.txt.in
               ${_pasta_pacote}/LEIAME.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/COPYING ${_pasta_pacote}/COPYING.txt
               @ONLY NEWLINE_STYLE CRLF)

# Os mesmos bytes em cada construcao, de qualquer pessoa: os ficheiros por
# uma ordem fixa, com permissoes fixas (nao as do umask) e a data das
# fontes; -X deixa de fora o dono (uid/gid) e as outras datas, e TZ=UTC0
# porque a data de cada entrada vai em hora local. Sem ZIPOPT, que mudaria
# as opcoes.
find_program(ZIP_PROGRAMA zip)
find_program(TOUCH_PROGRAMA touch)
find_program(CHMOD_PROGRAMA chmod)
if(NOT ZIP_PROGRAMA OR NOT TOUCH_PROGRAMA OR NOT CHMOD_PROGRAMA)
  message(STATUS "Sem o zip para Windows: falta o programa zip (Debian: zip)")
  return()
endif()
set(_ficheiros ${_nome_pacote}/polinomios.exe ${_nome_pacote}/LEIAME.txt ${_nome_pacote}/COPYING.txt)
add_custom_command(
  OUTPUT ${_zip}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:polinomios> ${_pasta_pacote}/polinomios.exe
  COMMAND ${CHMOD_PROGRAMA} 755 ${_nome_pacote}/polinomios.exe
  COMMAND ${CHMOD_PROGRAMA} 644 ${_nome_pacote}/LEIAME.txt ${_nome_pacote}/COPYING.txt
  COMMAND ${TOUCH_PROGRAMA} -d @${POLINOMIOS_DATA_FONTE} ${_ficheiros}
  COMMAND ${CMAKE_COMMAND} -E remove -f ${_zip}
  COMMAND ${CMAKE_COMMAND} -E env --unset=ZIPOPT TZ=UTC0
          ${ZIP_PROGRAMA} -q -X -D -9 ${_zip} ${_ficheiros}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/pacote
  DEPENDS polinomios ${_pasta_pacote}/LEIAME.txt ${_pasta_pacote}/COPYING.txt
  COMMENT "A fazer ${_nome_pacote}.zip"
  VERBATIM)
add_custom_target(zip_windows ALL DEPENDS ${_zip})
