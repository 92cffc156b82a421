#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Os programas de Windows da construcao cruzada correm no Wine, sem ecra, com
# um WINEPREFIX proprio dentro da pasta de build.
#
#   wine-emulador.sh PREFIXO programa.exe [argumentos...]
#       corre o programa (e o CMAKE_CROSSCOMPILING_EMULATOR dos testes);
#   wine-emulador.sh --servidor PREFIXO comando [argumentos...]
#       prepara o prefixo, deixa um wineserver a correr enquanto o comando
#       corre (os testes) e para-o no fim, tambem se o comando falhar.
set -eu

servidor=false
if [ "${1:-}" = --servidor ]; then
  servidor=true
  shift
fi
if [ $# -lt 2 ]; then
  echo "uso: $0 [--servidor] PREFIXO comando [argumentos...]" >&2
  exit 2
fi
WINEPREFIX=$1
shift

# O Debian instala o wine64 fora do PATH, em /usr/lib/wine.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
  echo "$0: falta o wine64 (Debian: apt-get install wine64)" >&2
  exit 1
fi
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || echo wineserver)

export WINEPREFIX
export WINEDEBUG=-all
# Sem o winemenubuilder o Wine nao escreve menus nem associacoes na HOME;
# sem mscoree e mshtml nao procura o Mono nem o Gecko, nem os descarrega.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# Sem ecra: nada de janelas, nem sequer a tentativa.
unset DISPLAY WAYLAND_DISPLAY

if ! $servidor; then
  exec "$wine" "$@"
fi

# O prefixo faz-se uma vez, antes dos testes, e nao a meio de dois em
# paralelo.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "A preparar o prefixo do Wine em $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  inicio=$(date +%s)
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  "$wineserver" --wait
  echo "Prefixo do Wine pronto em $(($(date +%s) - inicio)) s"
fi

# Um wineserver persistente poupa o arranque dele e dos servicos do Wine a
# cada programa. Nenhum deles pode ficar com a entrada ou as saidas do
# comando: o ctest (e o execute_process do CMake) esperam que todos os que
# tem os seus pipes os fechem, e eles so acabam no fim. O primeiro programa
# arranca os servicos, que herdam as saidas dele: e um que nao escreve.
# Um servidor que ja corra neste prefixo (de uma corrida interrompida, ou
# arrancado por um programa com as saidas dele) da lugar a este.
"$wineserver" --kill >/dev/null 2>&1 || true
"$wineserver" --persistent </dev/null >/dev/null 2>&1
"$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1
trap '"$wineserver" --kill >/dev/null 2>&1 || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$@"
