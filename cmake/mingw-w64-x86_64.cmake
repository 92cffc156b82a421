# SPDX-License-Identifier: GPL-3.0-or-later
# Construcao cruzada para Windows de 64 bits com o MinGW-w64 do Debian
# (g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# A variante -posix e a que tem as threads do C++11 (std::thread) que os
# testes usam; a -win32 nao as tem.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIXO x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_PREFIXO}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIXO}-g++-posix)

# Bibliotecas e cabecalhos so os do MinGW; programas (o wine64, o strip)
# os da maquina que constroi.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIXO})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
