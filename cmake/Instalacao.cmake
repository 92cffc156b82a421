# Regras de instalacao e o pacote Debian.
include(GNUInstallDirs)

install(TARGETS polinomios RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# O manual leva a versao do projecto e instala-se comprimido, como o Debian
# e a maioria das distribuicoes guardam os manuais.
find_program(GZIP_PROGRAMA gzip)
if(NOT GZIP_PROGRAMA)
  message(FATAL_ERROR "gzip nao encontrado: e preciso para comprimir o manual")
endif()
configure_file(${PROJECT_SOURCE_DIR}/man/polinomios.1.in
               ${PROJECT_BINARY_DIR}/man/polinomios.1 @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/man/polinomios.1.gz
  # -n: sem nome nem data la dentro, para cada construcao dar os mesmos bytes.
  COMMAND ${GZIP_PROGRAMA} -9 -n -f -k ${PROJECT_BINARY_DIR}/man/polinomios.1
  DEPENDS ${PROJECT_BINARY_DIR}/man/polinomios.1
  COMMENT "A comprimir o manual"
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${PROJECT_BINARY_DIR}/man/polinomios.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/polinomios.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# O pacote Debian: `make deb`, ou `cpack -G DEB` numa pasta de build.
set(CPACK_PACKAGE_NAME polinomios)
set(CPACK_PACKAGE_VENDOR "Equipa polinomios")
set(CPACK_PACKAGE_CONTACT "Equipa polinomios <polinomios@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "calculadora de polinomios reais em modo texto, em portugues")
set(CPACK_PACKAGE_DESCRIPTION
    "Calculadora interactiva de polinomios reais numa variavel, de grau ate 99.
Trabalha com polinomios gerais, monomios a*x^n e polinomios de 2o grau:
primitiva, derivada, valor num ponto, grau, soma, produtos de monomios e
raizes reais. Le as respostas da entrada padrao, por isso tambem pode ser
usada por scripts atraves de um pipe.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
