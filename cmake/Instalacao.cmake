# Install rules and packaging.
include(GNUInstallDirs)

install(TARGETS polinomios RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The page carries the project version; installed gzipped, as Debian and
# most distributions keep their manual pages.
find_program(GZIP_PROGRAMA gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/man/polinomios.1.in
               ${PROJECT_BINARY_DIR}/man/polinomios.1 @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/man/polinomios.1.gz
  # -n: no name or time stamp inside, so rebuilds give the same bytes.
  COMMAND ${GZIP_PROGRAMA} -9 -n -f -k ${PROJECT_BINARY_DIR}/man/polinomios.1
  DEPENDS ${PROJECT_BINARY_DIR}/man/polinomios.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${PROJECT_BINARY_DIR}/man/polinomios.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/polinomios.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian package: `make deb`, or `cpack -G DEB` in a build directory.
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
