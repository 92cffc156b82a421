# SPDX-License-Identifier: GPL-3.0-or-later
# A data das fontes (segundos desde 1970, UTC): a unica data que entra no
# que se distribui (manual, pacote Debian, zip). Vem, por esta ordem:
#   1. da variavel de ambiente SOURCE_DATE_EPOCH, se existir;
#   2. de pacote/data-commit, que o `git archive` preenche com a data do
#      commit (export-subst em .gitattributes): um tarball sabe a sua;
#   3. do `git log` do commit actual, numa arvore do git;
#   4. da hora actual, com um aviso: so aqui a construcao deixa de ser
#      reprodutivel.
#
# Incluido num CMakeLists.txt, poe-na em POLINOMIOS_DATA_FONTE. Com
# `cmake -P cmake/DataFonte.cmake` escreve-a na saida padrao (o Makefile).
set(_raiz_fonte ${CMAKE_CURRENT_LIST_DIR}/..)
set(_data_fonte "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_data_fonte "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT _data_fonte MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH tem de ser um numero de segundos, nao '${_data_fonte}'")
  endif()
endif()
if(NOT _data_fonte AND EXISTS ${_raiz_fonte}/pacote/data-commit)
  file(STRINGS ${_raiz_fonte}/pacote/data-commit _data_fonte LIMIT_COUNT 1)
  if(NOT _data_fonte MATCHES "^[0-9]+$")
    # Numa arvore do git o ficheiro ainda diz $Format:%ct$.
    set(_data_fonte "")
  endif()
endif()
if(NOT _data_fonte AND EXISTS ${_raiz_fonte}/.git)
  find_program(GIT_PROGRAMA git)
  if(GIT_PROGRAMA)
    execute_process(COMMAND ${GIT_PROGRAMA} -C ${_raiz_fonte} log -1 --format=%ct
                    OUTPUT_VARIABLE _data_fonte OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _resultado ERROR_QUIET)
    if(NOT _resultado EQUAL 0 OR NOT _data_fonte MATCHES "^[0-9]+$")
      set(_data_fonte "")
    endif()
  endif()
endif()
if(NOT _data_fonte)
  string(TIMESTAMP _data_fonte "%s" UTC)
  message(WARNING "Sem SOURCE_DATE_EPOCH, sem pacote/data-commit preenchido e sem git: "
                  "as datas do manual e dos pacotes sao as de agora")
endif()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${_data_fonte}")
else()
  set(POLINOMIOS_DATA_FONTE ${_data_fonte})
  # O string(TIMESTAMP) do CMake usa a SOURCE_DATE_EPOCH do ambiente: a data
  # do manual, no formato da linha .TH.
  set(_sde_antes "$ENV{SOURCE_DATE_EPOCH}")
  set(_sde_havia OFF)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(_sde_havia ON)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${_data_fonte})
  string(TIMESTAMP POLINOMIOS_DATA_MANUAL "%Y-%m-%d" UTC)
  if(_sde_havia)
    set(ENV{SOURCE_DATE_EPOCH} "${_sde_antes}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
endif()
