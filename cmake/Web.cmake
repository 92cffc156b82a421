# SPDX-License-Identifier: GPL-3.0-or-later
# A construcao com o emscripten (`make web`): polinomios.js, o modulo com o
# wasm dentro, que o node corre pelos pipes, e polinomios.html, a pagina que
# o leva dentro com o xterm.js, sem nada ir buscar a rede.
set(_web ${PROJECT_SOURCE_DIR}/src/web)
target_link_options(polinomios PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sSINGLE_FILE=1
  -sENVIRONMENT=web,node
  -sMODULARIZE=1
  -sEXPORT_NAME=criaPolinomios
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc
  -sEXPORTED_RUNTIME_METHODS=ccall,stringToUTF8
  "SHELL:--extern-post-js ${_web}/node.js")
set_property(TARGET polinomios APPEND PROPERTY LINK_DEPENDS ${_web}/node.js)

# O xterm.js vem do npm, com as versoes do package-lock.json (npm ci).
set(POLINOMIOS_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules CACHE PATH
    "Pasta node_modules com @xterm/xterm e @xterm/addon-fit")
find_program(NODE_PROGRAMA node REQUIRED)
set(_xterm ${POLINOMIOS_NODE_MODULES}/@xterm/xterm)
set(_fit ${POLINOMIOS_NODE_MODULES}/@xterm/addon-fit)
if(NOT EXISTS ${_xterm}/lib/xterm.js OR NOT EXISTS ${_fit}/lib/addon-fit.js)
  message(FATAL_ERROR "A pagina precisa do xterm.js em ${POLINOMIOS_NODE_MODULES}: corra npm ci")
endif()
set(_pagina ${PROJECT_BINARY_DIR}/polinomios.html)
add_custom_command(
  OUTPUT ${_pagina}
  COMMAND ${NODE_PROGRAMA} ${_web}/monta_pagina.js
          --modelo ${_web}/pagina.html.in --versao ${PROJECT_VERSION}
          --css ${_xterm}/css/xterm.css
          --js ${_xterm}/lib/xterm.js --js ${_fit}/lib/addon-fit.js
          --js $<TARGET_FILE:polinomios> --js ${_web}/grafico.js --js ${_web}/pagina.js
          --saida ${_pagina}
  DEPENDS polinomios ${_web}/monta_pagina.js ${_web}/pagina.html.in ${_web}/pagina.js ${_web}/grafico.js
          ${_xterm}/css/xterm.css ${_xterm}/lib/xterm.js ${_fit}/lib/addon-fit.js
  COMMENT "A fazer a pagina polinomios.html"
  VERBATIM)
add_custom_target(pagina ALL DEPENDS ${_pagina})
