# SPDX-License-Identifier: GPL-3.0-or-later
# Opcao de construcao com sanitizadores (AddressSanitizer + UndefinedBehaviorSanitizer).
#
#   cmake -S . -B build-asan -DPOLINOMIOS_SANITIZADORES=ON
#
# Vale para todos os alvos (o programa, os testes e o alvo de fuzzing): tem de
# ser incluido antes de qualquer alvo. Para no primeiro relatorio, seja de que
# sanitizador for, e o processo acaba com estado diferente de 0 (o ctest
# fixa ASAN_OPTIONS e UBSAN_OPTIONS, de tests/sanitizadores.cmake, para o
# tornar explicito).
option(POLINOMIOS_SANITIZADORES
  "Build everything with AddressSanitizer + UndefinedBehaviorSanitizer" OFF)

if(POLINOMIOS_SANITIZADORES)
  set(_sanitizadores
    -fsanitize=address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${_sanitizadores} -g)
  add_link_options(${_sanitizadores})
  unset(_sanitizadores)
endif()
