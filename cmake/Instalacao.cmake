# SPDX-License-Identifier: GPL-3.0-or-later
# Regras de instalacao e o pacote Debian.
include(GNUInstallDirs)

# Quem mantem o pacote: vai para o campo Maintainer, para o changelog e para
# a seccao BUGS do manual, que diz a quem relatar os erros.
set(POLINOMIOS_MANUTENCAO "Equipa polinomios <polinomios@example.org>"
    CACHE STRING "Quem mantem o pacote, como: Nome <endereco@dominio>")
if(NOT POLINOMIOS_MANUTENCAO MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR
    "POLINOMIOS_MANUTENCAO tem de ser 'Nome <endereco@dominio>', nao '${POLINOMIOS_MANUTENCAO}'")
endif()
# No manual um - e o hifen tipografico; num endereco tem de ser o sinal -.
# \% antes do endereco: o groff nao o parte no fim de uma linha.
string(REPLACE "-" "\\-" POLINOMIOS_MANUTENCAO_ROFF "${POLINOMIOS_MANUTENCAO}")
string(REPLACE "<" "\\%<" POLINOMIOS_MANUTENCAO_ROFF "${POLINOMIOS_MANUTENCAO_ROFF}")

install(TARGETS polinomios RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT programa)
# `cmake --install --strip` e o pacote tiram tambem o que o dh_strip do
# Debian tira: as seccoes .comment (versoes do compilador) e .note.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:polinomios>\"
        RESULT_VARIABLE resultado)
      if(NOT resultado EQUAL 0)
        message(FATAL_ERROR \"strip falhou: \${resultado}\")
      endif()
    endif()"
    COMPONENT programa)
endif()

# O manual leva a versao do projecto e a data das fontes
# (cmake/DataFonte.cmake), e instala-se comprimido, como o Debian e a
# maioria das distribuicoes guardam os manuais.
find_program(GZIP_PROGRAMA gzip)
if(NOT GZIP_PROGRAMA)
  message(FATAL_ERROR "gzip nao encontrado: e preciso para comprimir o manual")
endif()
configure_file(${PROJECT_SOURCE_DIR}/man/polinomios.1.in
               ${PROJECT_BINARY_DIR}/man/polinomios.1 @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/man/polinomios.1.gz
  # -n: sem nome nem data la dentro, para cada construcao dar os mesmos bytes;
  # sem a variavel GZIP, que lhe mudaria as opcoes.
  COMMAND ${CMAKE_COMMAND} -E env --unset=GZIP
          ${GZIP_PROGRAMA} -9 -n -f -k ${PROJECT_BINARY_DIR}/man/polinomios.1
  DEPENDS ${PROJECT_BINARY_DIR}/man/polinomios.1
  COMMENT "A comprimir o manual"
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${PROJECT_BINARY_DIR}/man/polinomios.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/polinomios.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT programa)

# O copyright e o changelog que o Debian pede em /usr/share/doc/polinomios.
# Vao so no pacote (EXCLUDE_FROM_ALL: `cmake --install` nao os instala); o
# changelog e o de um pacote nativo, no formato do Debian.
set(_doc_pacote ${PROJECT_BINARY_DIR}/pacote)
configure_file(${PROJECT_SOURCE_DIR}/pacote/copyright.in ${_doc_pacote}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/pacote/changelog.in ${_doc_pacote}/changelog @ONLY)
add_custom_command(
  OUTPUT ${_doc_pacote}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E env --unset=GZIP
          ${GZIP_PROGRAMA} -9 -n -f -k ${_doc_pacote}/changelog
  DEPENDS ${_doc_pacote}/changelog
  COMMENT "A comprimir o changelog do pacote"
  VERBATIM)
add_custom_target(doc_pacote ALL DEPENDS ${_doc_pacote}/changelog.gz)
install(FILES ${_doc_pacote}/copyright ${_doc_pacote}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/polinomios
        COMPONENT pacote EXCLUDE_FROM_ALL)

# O pacote Debian: `make deb`, que tambem compila com as opcoes do
# dpkg-buildflags; `cpack -G DEB` numa pasta de build qualquer faz o mesmo
# pacote, mas com as opcoes de compilacao dessa pasta.
set(CPACK_PACKAGE_NAME polinomios)
set(CPACK_PACKAGE_VENDOR "Equipa polinomios")
set(CPACK_PACKAGE_CONTACT "${POLINOMIOS_MANUTENCAO}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "calculadora de polinomios reais em modo texto, em portugues")
set(CPACK_PACKAGE_DESCRIPTION
    "Calculadora interactiva de polinomios reais numa variavel, de grau ate 99.
Trabalha com polinomios gerais, monomios a*x^n e polinomios de 2o grau:
primitiva, derivada, valor num ponto, grau, soma, produtos de monomios e
raizes reais. Le as respostas da entrada padrao, por isso tambem pode ser
usada por scripts atraves de um pipe.")
set(CPACK_GENERATOR DEB)
# Um so pacote com os dois componentes: o programa e o manual, e os
# documentos do Debian.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};programa;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};pacote;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Os mesmos bytes em cada construcao: as datas de tudo no pacote sao a das
# fontes. O CPack le a SOURCE_DATE_EPOCH do ambiente; este ficheiro, que ele
# inclui ao arrancar, da-lha quando falta. As permissoes das pastas e dos
# membros do ar sao as do umask do cpack (o CPACK_INSTALL_DEFAULT_DIRECTORY_
# PERMISSIONS nao lhes chega): o `make deb` corre-o com umask 022.
file(WRITE ${PROJECT_BINARY_DIR}/pacote/data-cpack.cmake
  "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
  "  set(ENV{SOURCE_DATE_EPOCH} ${POLINOMIOS_DATA_FONTE})\n"
  "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/pacote/data-cpack.cmake)
include(CPack)
