#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# As mesmas sessoes aleatorias pelo programa para Linux e por outra
# construcao (o .exe no Wine, o modulo no node): a saida, a saida de erros
# e o estado de saida tem de ser iguais byte a byte. As sessoes fazem-se
# com o gerador dos testes de sessoes, que da as mesmas em qualquer sistema.
#
#   compara_sessoes.sh PROGRAMA_LINUX GERADOR PRIMEIRA N PASTA LIMITE_S NOME COMANDO...
#
# COMANDO... corre a outra construcao (NOME nas mensagens e nos ficheiros).
# As sessoes que diferem ficam em PASTA (a entrada e as saidas dos dois);
# as outras apagam-se.
set -u
if [ $# -lt 8 ]; then
  echo "uso: $0 PROGRAMA_LINUX GERADOR PRIMEIRA N PASTA LIMITE_S NOME COMANDO..." >&2
  exit 2
fi
linux=$1 gerador=$2 primeira=$3 n=$4 pasta=$5 limite=$6 nome=$7
shift 7

rm -rf "$pasta"
mkdir -p "$pasta"
if ! "$gerador" "$primeira" "$n" "$pasta"; then
  echo "o gerador de sessoes falhou" >&2
  exit 1
fi

diferentes=0
for entrada in "$pasta"/*.entrada; do
  base=${entrada%.entrada}
  timeout "$limite" "$linux" <"$entrada" >"$base.linux" 2>"$base.linux-erros"
  estado_linux=$?
  timeout "$limite" "$@" <"$entrada" >"$base.$nome" 2>"$base.$nome-erros"
  estado_outro=$?
  # O programa escreve sempre o banner antes de tudo: sem um byte e com
  # estado de falha, nao chegou a correr. Com a maquina carregada o Wine
  # falha as vezes a criar o processo; tenta-se uma vez mais, e diz-se.
  if [ $estado_outro -ne 0 ] && [ ! -s "$base.$nome" ] && [ -s "$base.linux" ]; then
    echo "semente $(basename "$base"): $nome nao correu (estado $estado_outro, sem saida); de novo"
    timeout "$limite" "$@" <"$entrada" >"$base.$nome" 2>"$base.$nome-erros"
    estado_outro=$?
  fi
  if [ $estado_linux -eq $estado_outro ] && cmp -s "$base.linux" "$base.$nome" &&
     cmp -s "$base.linux-erros" "$base.$nome-erros"; then
    rm -f "$base.entrada" "$base.linux" "$base.linux-erros" "$base.$nome" "$base.$nome-erros"
    continue
  fi
  diferentes=$((diferentes + 1))
  echo "semente $(basename "$base"): estado $estado_linux no Linux, $estado_outro em $nome"
  cmp "$base.linux" "$base.$nome"
  cmp "$base.linux-erros" "$base.$nome-erros"
done

echo "$n sessoes (sementes $primeira a $((primeira + n - 1))), $diferentes diferentes"
[ $diferentes -eq 0 ] || echo "as que diferem estao em $pasta"
[ $diferentes -eq 0 ]
