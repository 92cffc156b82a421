#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Uma campanha do AFL++ sobre a entrada padrao do programa.
#   campanha.sh PROGRAMA SEGUNDOS DIRECTORIO_DE_SAIDA
# Comeca do corpus em fuzz/corpus com o dicionario fuzz/dicionario.txt; se o
# directorio de saida ja tiver uma campanha, continua-a. No fim resume os
# numeros e lista o que achou: cada achado vai para tests/regressao/.
set -euo pipefail
programa=$1
segundos=$2
saida=$3
aqui=$(cd "$(dirname "$0")" && pwd)

export AFL_SKIP_CPUFREQ=1 AFL_AUTORESUME=1
[ -t 1 ] || export AFL_NO_UI=1

# -t: uma sessao de 1 MB acaba muito antes de 2 s; mais e um ciclo sem fim.
afl-fuzz -i "$aqui/corpus" -o "$saida" -x "$aqui/dicionario.txt" \
  -t 2000 -V "$segundos" -- "$programa"

estado="$saida/default/fuzzer_stats"
grep -E '^(run_time|execs_done|execs_per_sec|corpus_count|edges_found|total_edges|bitmap_cvg|saved_crashes|saved_hangs) ' "$estado"
achados=$(find "$saida/default/crashes" "$saida/default/hangs" -type f -name 'id:*' | wc -l)
if [ "$achados" -gt 0 ]; then
  echo "$achados finding(s) in $saida/default/{crashes,hangs}: copy each to tests/regressao/"
  exit 1
fi
