#!/bin/bash -eu
# SPDX-License-Identifier: GPL-3.0-or-later
# Os alvos de fuzzing para um servico (OSS-Fuzz, ClusterFuzzLite), que
# corre este script com $CXX, $CXXFLAGS (com os sanitizadores e a
# instrumentacao), $LIB_FUZZING_ENGINE, $SRC e $OUT postos. Deixa em $OUT
# cada alvo, o corpus dele (ALVO_seed_corpus.zip) e o dicionario
# (ALVO.dict). Para o provar sem o servico, numa pasta temporaria:
#   CXX=clang++ CXXFLAGS='-fsanitize=address,fuzzer-no-link' \
#   LIB_FUZZING_ENGINE=-fsanitize=fuzzer OUT=/tmp/saida fuzz/build.sh
aqui=$(cd "$(dirname "$0")" && pwd)
fontes=$(dirname "$aqui")
construcao=${WORK:-$(mktemp -d)}/polinomios-fuzz
mkdir -p "$OUT"

# Os sanitizadores e as opcoes de compilacao vem todos do servico (None:
# o CMake nao junta as suas); sem o readline, que so serve a um terminal.
cmake -S "$fontes" -B "$construcao" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DPOLINOMIOS_FUZZ=ON -DPOLINOMIOS_FUZZ_MOTOR="$LIB_FUZZING_ENGINE" \
  -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF -DPOLINOMIOS_READLINE=OFF
cmake --build "$construcao" -j "$(nproc)" --target fuzz_dialogo fuzz_numeros

for alvo in dialogo numeros; do
  cp "$construcao/fuzz/fuzz_$alvo" "$OUT/"
  rm -f "$OUT/fuzz_${alvo}_seed_corpus.zip"
  (cd "$aqui/corpus/$alvo" && zip -q -X "$OUT/fuzz_${alvo}_seed_corpus.zip" ./*)
  cp "$aqui/dicionario.txt" "$OUT/fuzz_$alvo.dict"
done
