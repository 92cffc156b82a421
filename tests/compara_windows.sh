#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# As mesmas sessoes aleatorias pelo programa para Linux e pelo .exe no Wine:
# a saida, a saida de erros e o estado de saida tem de ser iguais byte a
# byte. As sessoes fazem-se com o gerador dos testes de sessoes.
#
#   compara_windows.sh PROGRAMA_LINUX EMULADOR PREFIXO GERADOR.exe PROGRAMA.exe PRIMEIRA N PASTA
#
# As sessoes que diferem ficam em PASTA (a entrada e as saidas dos dois);
# as outras apagam-se.
set -u
if [ $# -ne 8 ]; then
  echo "uso: $0 PROGRAMA_LINUX EMULADOR PREFIXO GERADOR.exe PROGRAMA.exe PRIMEIRA N PASTA" >&2
  exit 2
fi
linux=$1 emulador=$2 prefixo=$3 gerador=$4 exe=$5 primeira=$6 n=$7 pasta=$8
# Limite so para apanhar um programa parado; uma sessao leva menos de 1 s.
limite=60

rm -rf "$pasta"
mkdir -p "$pasta"
if ! sh "$emulador" "$prefixo" "$gerador" "$primeira" "$n" "$pasta"; then
  echo "o gerador de sessoes falhou" >&2
  exit 1
fi

diferentes=0
for entrada in "$pasta"/*.entrada; do
  base=${entrada%.entrada}
  timeout $limite "$linux" <"$entrada" >"$base.linux" 2>"$base.linux-erros"
  estado_linux=$?
  timeout $limite sh "$emulador" "$prefixo" "$exe" <"$entrada" >"$base.windows" 2>"$base.windows-erros"
  estado_windows=$?
  # O programa escreve sempre o banner antes de tudo: sem um byte e com
  # estado de falha, nao chegou a correr. Com a maquina carregada o Wine
  # falha as vezes a criar o processo; tenta-se uma vez mais, e diz-se.
  if [ $estado_windows -ne 0 ] && [ ! -s "$base.windows" ] && [ -s "$base.linux" ]; then
    echo "semente $(basename "$base"): o .exe nao correu (estado $estado_windows, sem saida); de novo"
    timeout $limite sh "$emulador" "$prefixo" "$exe" <"$entrada" >"$base.windows" 2>"$base.windows-erros"
    estado_windows=$?
  fi
  if [ $estado_linux -eq $estado_windows ] && cmp -s "$base.linux" "$base.windows" &&
     cmp -s "$base.linux-erros" "$base.windows-erros"; then
    rm -f "$base.entrada" "$base.linux" "$base.linux-erros" "$base.windows" "$base.windows-erros"
    continue
  fi
  diferentes=$((diferentes + 1))
  echo "semente $(basename "$base"): estado $estado_linux no Linux, $estado_windows no Windows"
  cmp "$base.linux" "$base.windows"
  cmp "$base.linux-erros" "$base.windows-erros"
done

echo "$n sessoes (sementes $primeira a $((primeira + n - 1))), $diferentes diferentes"
[ $diferentes -eq 0 ] || echo "as que diferem estao em $pasta"
[ $diferentes -eq 0 ]
