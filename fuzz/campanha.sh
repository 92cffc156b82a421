#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Uma campanha de fuzzing de um alvo.
#   campanha.sh MOTOR PROGRAMA SEGUNDOS DIRECTORIO_DE_SAIDA CORPUS DICIONARIO
# MOTOR e afl (o afl-fuzz sobre o programa: o executavel inteiro pela
# entrada padrao, ou um alvo ligado ao driver do AFL++, em modo
# persistente) ou libfuzzer (o proprio alvo). Comeca do CORPUS com o
# DICIONARIO; se o directorio de saida ja tiver uma campanha, continua-a.
# No fim resume os numeros e lista o que achou: cada achado do dialogo vai
# para tests/regressao/, cada um dos numeros para fuzz/corpus/numeros/.
set -euo pipefail
motor=$1
programa=$2
segundos=$3
saida=$4
corpus=$5
dicionario=$6

case $motor in
afl)
  export AFL_SKIP_CPUFREQ=1 AFL_AUTORESUME=1
  [ -t 1 ] || export AFL_NO_UI=1
  # -t: uma sessao de 1 MB acaba muito antes de 2 s; mais e um ciclo sem fim.
  afl-fuzz -i "$corpus" -o "$saida" -x "$dicionario" -t 2000 -V "$segundos" -- "$programa"
  estado="$saida/default/fuzzer_stats"
  grep -E '^(run_time|execs_done|execs_per_sec|corpus_count|edges_found|total_edges|bitmap_cvg|saved_crashes|saved_hangs) ' "$estado"
  achados=$(find "$saida/default/crashes" "$saida/default/hangs" -type f -name 'id:*' | wc -l)
  pastas="$saida/default/{crashes,hangs}"
  ;;
libfuzzer)
  mkdir -p "$saida/corpus" "$saida/achados"
  # O corpus novo fica em $saida/corpus; o das fontes so se le. O registo
  # inteiro fica em $saida/registo.txt.
  "$programa" -max_total_time="$segundos" -timeout=2 -dict="$dicionario" -print_final_stats=1 \
    -artifact_prefix="$saida/achados/" "$saida/corpus" "$corpus" >"$saida/registo.txt" 2>&1 || true
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::)' "$saida/registo.txt" || tail -n 40 "$saida/registo.txt"
  achados=$(find "$saida/achados" -type f | wc -l)
  [ "$achados" -eq 0 ] || tail -n 60 "$saida/registo.txt"
  pastas="$saida/achados"
  ;;
*)
  echo "campanha.sh: motor desconhecido: $motor (afl ou libfuzzer)" >&2
  exit 2
  ;;
esac
if [ "$achados" -gt 0 ]; then
  echo "$achados achado(s) em $pastas: copie cada um para tests/regressao/ (dialogo) ou fuzz/corpus/numeros/"
  exit 1
fi
