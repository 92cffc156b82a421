# SPDX-License-Identifier: GPL-3.0-or-later
# Lido pelo ctest antes de correr os testes de uma construcao com
# sanitizadores: o primeiro relatorio acaba o processo com um estado so
# dele (86 do AddressSanitizer, 87 do UndefinedBehaviorSanitizer), tambem
# quando se corre `ctest` a mao na pasta. Um valor ja posto no ambiente
# fica.
if(NOT DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} "halt_on_error=1:abort_on_error=0:exitcode=86:detect_leaks=1:check_initialization_order=1")
endif()
if(NOT DEFINED ENV{UBSAN_OPTIONS})
  set(ENV{UBSAN_OPTIONS} "halt_on_error=1:abort_on_error=0:exitcode=87:print_stacktrace=1")
endif()
