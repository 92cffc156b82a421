#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A versao mora no project() do CMakeLists.txt. O changelog do pacote e
# historia e fica escrito a mao: a entrada de cima tem de ser a desta
# versao. E os documentos, quando nomeiam um ficheiro de uma versao
# (polinomios-X.Y.Z..., polinomios_X.Y.Z_...), nomeiam esta.
# Uso: versao.sh FONTE VERSAO
set -eu
fonte=$1
versao=$2

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

primeira=$(head -n 1 "$fonte/pacote/changelog.in")
entrada=$(echo "$primeira" | sed -n 's/^polinomios (\([^)]*\)) .*/\1/p')
[ -n "$entrada" ] || falha "a primeira linha de pacote/changelog.in nao e uma entrada: '$primeira'"
[ "$entrada" = "$versao" ] ||
  falha "a entrada de cima de pacote/changelog.in e $entrada e o project() diz $versao: acrescente a entrada da $versao"

for documento in README.md DEVELOPERS.md pacote/LEIAME-windows.txt.in man/polinomios.1.in; do
  outras=$(grep -noE 'polinomios[-_][0-9]+\.[0-9]+\.[0-9]+' "$fonte/$documento" |
    grep -vF "polinomios-$versao" | grep -vF "polinomios_$versao" || true)
  [ -z "$outras" ] || falha "$documento nomeia outra versao:
$outras"
done
echo "versao: $versao"
