# SPDX-License-Identifier: GPL-3.0-or-later
# A construcao com o emscripten (`make web`): polinomios.js, o modulo com o
# wasm dentro, que o node corre pelos pipes, e polinomios.html, a pagina que
# leva dentro o mesmo programa com o xterm.js, sem nada ir buscar a rede.
set(_web ${PROJECT_SOURCE_DIR}/src/web)

# A pagina tem de chegar depressa a um telefone: tudo pelo tamanho.
foreach(_alvo fluxos resposta consola polinomios)
  target_compile_options(${_alvo} PRIVATE -Oz)
endforeach()

# O modulo da pagina sai das mesmas fontes, sem o que so serve ao node; o do
# sitio (cmake/Sitio.cmake) e o mesmo, com o wasm num ficheiro a parte.
foreach(_alvo polinomios_pagina polinomios_sitio)
  add_executable(${_alvo} ${PROJECT_SOURCE_DIR}/src/main_polinomio.cpp)
  target_link_libraries(${_alvo} PRIVATE polinomios_modelo consola polinomios_opcoes)
  target_compile_definitions(${_alvo} PRIVATE
    $<TARGET_PROPERTY:polinomios,COMPILE_DEFINITIONS>)
  target_compile_options(${_alvo} PRIVATE -Oz)
endforeach()

# So estas funcoes podem estar na pilha quando o programa espera por uma
# tecla (consola_le, consola_espera_tecla): do main pelos menus e pelas
# funcoes que eles chamam por ponteiro, ate ao std::cin, ao num_get e ao
# underflow do nosso buffer. O ASYNCIFY instrumenta so estas; sem a lista
# instrumentava tudo o que faz uma chamada indirecta, o dobro do wasm. Uma
# funcao que falte aqui parte a leitura: os 2000 dialogos no node e os
# testes da pagina passam por todos os menus. Sem parenteses nem virgulas
# (o binaryen separa a lista pelas virgulas); '*' vale qualquer texto.
set(_esperam
  "main"
  "le_grau*"
  "le_resposta*"
  "Monomio::read*"
  "Poli2grau::read*"
  "(anonymous namespace)::*"
  "void (anonymous namespace)::*"
  "byn$mgfn-shared$*"  # funcoes iguais que o optimizador juntou
  "std::__2::basic_istream<char*>*"
  "std::__2::basic_streambuf<char*>*"
  "std::__2::istreambuf_iterator<char*>*"
  "bool std::__2::operator==<char*>*"
  "bool std::__2::operator!=<char*>*")
list(JOIN _esperam "\n" _esperam)
set(_lista_esperam ${PROJECT_BINARY_DIR}/funcoes_que_esperam.txt)
# configure_file so lhe muda a data quando a lista muda: nada se liga de novo.
file(WRITE ${_lista_esperam}.novo "${_esperam}\n")
configure_file(${_lista_esperam}.novo ${_lista_esperam} COPYONLY)

set(_opcoes_modulo
  -Oz
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_ONLY=@${_lista_esperam}
  -sMODULARIZE=1
  -sEXPORT_NAME=criaPolinomios
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1)
target_link_options(polinomios PRIVATE ${_opcoes_modulo}
  -sSINGLE_FILE=1
  -sENVIRONMENT=web,node
  -sEXPORTED_FUNCTIONS=_main,_malloc
  -sEXPORTED_RUNTIME_METHODS=ccall,stringToUTF8
  "SHELL:--extern-post-js ${_web}/node.js")
set_property(TARGET polinomios APPEND PROPERTY LINK_DEPENDS ${_web}/node.js ${_lista_esperam})
# Na pagina o programa nao tem argumentos nem ficheiros: sem o codigo do
# node nem o sistema de ficheiros do emscripten.
foreach(_alvo polinomios_pagina polinomios_sitio)
  target_link_options(${_alvo} PRIVATE ${_opcoes_modulo}
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    -sEXPORTED_FUNCTIONS=_main
    -sEXPORTED_RUNTIME_METHODS=ccall)
  set_property(TARGET ${_alvo} APPEND PROPERTY LINK_DEPENDS ${_lista_esperam})
endforeach()
target_link_options(polinomios_pagina PRIVATE -sSINGLE_FILE=1)

# O xterm.js e o esbuild vem do npm, com as versoes do package-lock.json
# (npm ci). O esbuild junta os modulos da pagina (src/web/pagina.js e o que
# ele importa) e o xterm.js num so script minificado.
set(POLINOMIOS_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules CACHE PATH
    "Pasta node_modules com @xterm/xterm, @xterm/addon-fit e esbuild")
find_program(NODE_PROGRAMA node REQUIRED)
set(_xterm ${POLINOMIOS_NODE_MODULES}/@xterm/xterm)
set(_fit ${POLINOMIOS_NODE_MODULES}/@xterm/addon-fit)
set(_esbuild ${POLINOMIOS_NODE_MODULES}/esbuild)
if(NOT EXISTS ${_xterm}/lib/xterm.mjs OR NOT EXISTS ${_fit}/lib/addon-fit.mjs OR NOT EXISTS ${_esbuild}/package.json)
  message(FATAL_ERROR "A pagina precisa do xterm.js e do esbuild em ${POLINOMIOS_NODE_MODULES}: corra npm ci")
endif()
file(GLOB_RECURSE _fontes_pagina CONFIGURE_DEPENDS ${_web}/*.js ${_web}/*.css)
list(FILTER _fontes_pagina EXCLUDE REGEX "/node\\.js$")
list(FILTER _fontes_pagina EXCLUDE REGEX "/sitio/")  # so do sitio
set(_pagina ${PROJECT_BINARY_DIR}/polinomios.html)
add_custom_command(
  OUTPUT ${_pagina}
  COMMAND ${NODE_PROGRAMA} ${_web}/constroi_pagina.js
          --modelo ${_web}/pagina.html.in --versao ${PROJECT_VERSION}
          --modulo $<TARGET_FILE:polinomios_pagina> --entrada ${_web}/pagina.js
          --node-modules ${POLINOMIOS_NODE_MODULES} --saida ${_pagina}
  DEPENDS polinomios_pagina ${_web}/pagina.html.in ${_web}/package.json ${_fontes_pagina}
          ${_xterm}/css/xterm.css ${_xterm}/lib/xterm.mjs ${_fit}/lib/addon-fit.mjs ${_esbuild}/package.json
  COMMENT "A fazer a pagina polinomios.html"
  VERBATIM)
add_custom_target(pagina ALL DEPENDS ${_pagina})

include(${CMAKE_CURRENT_LIST_DIR}/Sitio.cmake)
