# SPDX-License-Identifier: GPL-3.0-or-later
# O zip para Windows: o .exe, o LEIAME e a licenca numa pasta com o nome e a
# versao. Feito pelo proprio CMake (cmake -E tar), sem outras ferramentas.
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

add_custom_command(
  OUTPUT ${_zip}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:polinomios> ${_pasta_pacote}/polinomios.exe
  COMMAND ${CMAKE_COMMAND} -E tar cf ${_zip} --format=zip -- ${_nome_pacote}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/pacote
  DEPENDS polinomios ${_pasta_pacote}/LEIAME.txt ${_pasta_pacote}/COPYING.txt
  COMMENT "A fazer ${_nome_pacote}.zip"
  VERBATIM)
add_custom_target(zip_windows ALL DEPENDS ${_zip})
