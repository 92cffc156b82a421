# SPDX-License-Identifier: GPL-3.0-or-later
# A construcao com o emscripten (`make web`): polinomios.js, o modulo com o
# wasm dentro, que o node corre pelos pipes, e polinomios.html, a pagina que
# leva dentro o mesmo programa, sem nada ir buscar a rede.
set(_web ${PROJECT_SOURCE_DIR}/src/web)

# A pagina tem de chegar depressa a um telefone: tudo pelo tamanho.
foreach(_alvo fluxos resposta consola polinomios)
  target_compile_options(${_alvo} PRIVATE -Oz)
endforeach()

# O modulo da pagina e do sitio sai das mesmas fontes, sem o que so serve ao
# node, com o wasm num ficheiro a parte: o sitio serve-o ao lado, a pagina
# num so ficheiro leva-o dentro em base64.
add_executable(polinomios_sitio ${PROJECT_SOURCE_DIR}/src/main_polinomio.cpp)
target_link_libraries(polinomios_sitio PRIVATE polinomios_modelo consola polinomios_opcoes)
target_compile_definitions(polinomios_sitio PRIVATE $<TARGET_PROPERTY:polinomios,COMPILE_DEFINITIONS>)
target_compile_options(polinomios_sitio PRIVATE -Oz)

# So estas funcoes podem estar na pilha quando o programa espera por uma
# tecla (consola_le, consola_espera_tecla): do main pelos menus e pelas
# funcoes que eles chamam por ponteiro, ate ao std::cin, ao num_get e ao
# underflow do nosso buffer. O ASYNCIFY instrumenta so estas; sem a lista
# instrumentava tudo o que faz uma chamada indirecta, o dobro do wasm. Uma
# funcao que falte aqui parte a leitura: os 2000 dialogos no node e os
# testes da pagina passam por todos os menus. Os nomes sao os do wasm
# quando o ASYNCIFY corre, depois de o binaryen meter as funcoes pequenas
# em quem as chama: menu, os sub_menu_*, pausa_consola e os dois
# le_resposta ja la nao estao (o que fazem esta em main, nas accoes dos
# menus e em le<int>/le<double>, que a lista tem). Um nome que nao exista
# faz o aviso "non-matching pattern"; -sASYNCIFY_ADVISE=1, sem a lista, diz
# os nomes que ha. Sem parenteses nem virgulas (o binaryen separa a lista
# pelas virgulas); '*' vale qualquer texto.
set(_esperam
  "main"
  "le_grau*"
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
  "SHELL:--extern-post-js ${_web}/pelos_pipes.cjs")
set_property(TARGET polinomios APPEND PROPERTY LINK_DEPENDS ${_web}/pelos_pipes.cjs ${_lista_esperam})
# Na pagina o programa nao tem argumentos nem ficheiros: sem o codigo do
# node nem o sistema de ficheiros do emscripten.
target_link_options(polinomios_sitio PRIVATE ${_opcoes_modulo}
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_main
  -sEXPORTED_RUNTIME_METHODS=ccall)
set_property(TARGET polinomios_sitio APPEND PROPERTY LINK_DEPENDS ${_lista_esperam})
# Numa pasta so dele, polinomios.js e polinomios.wasm: o script acha o wasm
# ao lado de si.
set_target_properties(polinomios_sitio PROPERTIES
  OUTPUT_NAME polinomios RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/sitio-modulo)

# O esbuild vem do npm, com a versao do package-lock.json (npm ci): junta os
# modulos da pagina (src/web/pagina.js e o que ele importa) num so script
# minificado, e o inflador do ficheiro unico (o fflate, tambem do npm). O
# primeiro ecra da pagina faz-se correndo polinomios.js no node.
set(POLINOMIOS_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules CACHE PATH
    "Pasta node_modules com o esbuild")
find_program(NODE_PROGRAMA node REQUIRED)
set(_esbuild ${POLINOMIOS_NODE_MODULES}/esbuild)
if(NOT EXISTS ${_esbuild}/package.json)
  message(FATAL_ERROR "A pagina precisa do esbuild em ${POLINOMIOS_NODE_MODULES}: corra npm ci")
endif()
file(GLOB_RECURSE _fontes_pagina CONFIGURE_DEPENDS ${_web}/*.js ${_web}/*.css)
list(FILTER _fontes_pagina EXCLUDE REGEX "/sitio/")  # so do sitio
set(_modulo_web ${PROJECT_BINARY_DIR}/sitio-modulo/polinomios.js)
set(_pagina ${PROJECT_BINARY_DIR}/polinomios.html)
add_custom_command(
  OUTPUT ${_pagina}
  COMMAND ${NODE_PROGRAMA} ${_web}/construcao/pagina.js
          --modelo ${_web}/pagina.html.in --versao ${PROJECT_VERSION}
          --modulo ${_modulo_web} --programa-node $<TARGET_FILE:polinomios> --entrada ${_web}/pagina.js
          --node-modules ${POLINOMIOS_NODE_MODULES} --saida ${_pagina}
  DEPENDS polinomios_sitio polinomios ${_web}/pagina.html.in ${_web}/package.json ${_fontes_pagina}
          ${_esbuild}/package.json ${POLINOMIOS_NODE_MODULES}/fflate/package.json
  COMMENT "A fazer a pagina polinomios.html"
  VERBATIM)
add_custom_target(pagina ALL DEPENDS ${_pagina})

include(${CMAKE_CURRENT_LIST_DIR}/Sitio.cmake)
