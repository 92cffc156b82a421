#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# O polinomios.exe distribui-se sozinho: so importa DLLs que todo o Windows
# tem (nada do runtime do compilador, que vai ligado la dentro) e vai sem
# simbolos.
#
#   exe_windows.sh OBJDUMP PROGRAMA.exe
set -u
objdump=$1 exe=$2
falhou=0

dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "nenhuma DLL importada? $exe"; exit 1; }
for dll in $dlls; do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll) ;;
    *) echo "importa $dll, que nao vem com o Windows"; falhou=1 ;;
  esac
done

if ! "$objdump" -t "$exe" | grep -q '^no symbols$'; then
  echo "o .exe tem simbolos"
  falhou=1
fi
if "$objdump" -h "$exe" | grep -q '\.debug'; then
  echo "o .exe tem seccoes de depuracao"
  falhou=1
fi

echo "DLLs importadas:" $dlls
exit $falhou
