#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `make release` duas vezes, em duas copias das fontes em pastas de nomes e
# profundidades diferentes, ao mesmo tempo mas comecadas a horas
# diferentes, com umask 022 e 077, fusos e locales diferentes: cada ficheiro
# de dist/ tem de ter os mesmos bytes, e o SHA256SUMS tem de bater certo. Numa arvore do git as
# copias sao clones do commit actual; fora dele (o tarball aberto), copias
# da arvore sem as pastas de build.
# Numa diferenca mostra o relatorio do diffoscope, se houver, ou o do cmp e
# do sha256sum, e guarda as duas copias para se ver o resto.
# Uso: release_igual.sh FONTE
set -eu
fonte=$(cd "$1" && pwd)

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

pasta=$(mktemp -d)
manter=0
trap '[ "$manter" = 1 ] || rm -rf "$pasta"' EXIT

# Um make chamado de dentro de outro (`make test-release`) nao herda o dele.
unset MAKEFLAGS MFLAGS MAKELEVEL

a=$pasta/a
b=$pasta/outra-pasta/mais-funda/b
mkdir -p "$(dirname "$b")"

# copia PASTA UMASK: as fontes em PASTA, escritas com esse umask.
if [ -e "$fonte/.git" ]; then
  commit=$(git -C "$fonte" rev-parse HEAD)
  git -C "$fonte" diff --quiet HEAD -- ||
    echo "AVISO: ha alteracoes por registar em $fonte; compara-se o commit $commit"
  copia() {
    (umask "$2" &&
      git clone -q --no-checkout "$fonte" "$1" &&
      git -C "$1" checkout -q --detach "$commit")
  }
else
  copia() {
    (umask "$2" && mkdir "$1" &&
      cd "$fonte" && tar --exclude='./build*' --exclude=./dist -cf - . | tar -C "$1" -xf -)
  }
fi

# constroi PASTA UMASK TZ LOCALE: o estado do make release fica em PASTA.estado.
constroi() {
  copia "$1" "$2" || { echo "nao consegui copiar as fontes para $1" >"$1.log"; echo 1 >"$1.estado"; return; }
  inicio=$(date +%s)
  echo "make release em $1 (umask $2, TZ=$3, LC_ALL=$4, $(date -u '+%H:%M:%S UTC'))"
  (umask "$2" && cd "$1" && TZ=$3 LC_ALL=$4 LANG=$4 make release >"$1.log" 2>&1)
  echo $? >"$1.estado"
  echo "  $1: $(($(date +%s) - inicio)) s"
}

# As duas ao mesmo tempo: nos dois processadores, as partes de cada uma que
# so usam um (configurar, ligar, empacotar) sobrepoem-se. A segunda comeca
# pelo menos dois segundos depois, a resolucao das datas de um zip: outra
# hora de relogio.
constroi "$a" 022 UTC0 C &
sleep 2
constroi "$b" 077 XYZ-12:45 C.UTF-8 &
wait
for c in "$a" "$b"; do
  if [ "$(cat "$c.estado")" != 0 ]; then
    manter=1
    falha "make release falhou em $c (registo inteiro em $c.log):
$(tail -n 40 "$c.log")"
  fi
done

lista_a=$(cd "$a/dist" && LC_ALL=C ls)
lista_b=$(cd "$b/dist" && LC_ALL=C ls)
if [ "$lista_a" != "$lista_b" ]; then
  manter=1
  falha "dist/ com ficheiros diferentes (guardados em $pasta):
$a/dist:
$lista_a
$b/dist:
$lista_b"
fi

# Os artefactos que tem de la estar; a pagina web e o sitio so quando o
# Makefile tem o alvo web.
versao=$(sed -n 's/^project(polinomios VERSION \([^ )]*\).*/\1/p' "$a/CMakeLists.txt")
esperados="polinomios_${versao}_$(dpkg --print-architecture).deb polinomios-$versao-windows.zip SHA256SUMS"
[ ! -e "$fonte/.git" ] || esperados="polinomios-$versao.tar.gz $esperados"
if (cd "$a" && make -n web >/dev/null 2>&1); then
  esperados="$esperados polinomios-$versao.html polinomios-$versao-site.zip"
fi
for f in $esperados; do
  [ -f "$a/dist/$f" ] || falha "falta $f em dist/: $lista_a"
done
(cd "$a/dist" && sha256sum --quiet -c SHA256SUMS) || falha "sha256sum -c SHA256SUMS falhou em $a/dist"

diferentes=""
for f in $lista_a; do
  cmp -s "$a/dist/$f" "$b/dist/$f" || diferentes="$diferentes $f"
done
if [ -n "$diferentes" ]; then
  manter=1
  echo "FALHA: ficheiros com bytes diferentes:$diferentes" >&2
  for f in $diferentes; do
    echo "--- $f" >&2
    if [ "$f" = SHA256SUMS ]; then
      diff "$a/dist/$f" "$b/dist/$f" >&2 || true
      continue
    fi
    (cd "$pasta" && sha256sum "a/dist/$f" "outra-pasta/mais-funda/b/dist/$f") >&2
    cmp "$a/dist/$f" "$b/dist/$f" >&2 || true
    if command -v diffoscope >/dev/null 2>&1; then
      relatorio=$pasta/diffoscope-$f.txt
      diffoscope --text "$relatorio" "$a/dist/$f" "$b/dist/$f" >/dev/null 2>&1 || true
      head -n 80 "$relatorio" >&2
      echo "(relatorio inteiro em $relatorio)" >&2
    fi
  done
  echo "As duas copias ficam em $pasta" >&2
  exit 1
fi

echo "iguais em $a/dist e $b/dist:"
(cd "$a/dist" && for f in $lista_a; do
  printf '  %-40s %9s bytes\n' "$f" "$(wc -c <"$f")"
done)
echo "release_igual: ok"
