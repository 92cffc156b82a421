#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Os pacotes do Debian que todos os testes pedem (`make test-all`, a CI):
# a unica lista deles. Como root num Debian instala os que faltam; sem root,
# ou fora do Debian, escreve a linha do apt-get a correr e sai com 1. Os
# pacotes do npm vem depois, pelo package-lock.json (make node-modules).
set -euo pipefail

pacotes=(cmake make g++ libfast-float-dev libgtest-dev libbenchmark-dev libreadline-dev groff-base dpkg-dev file lintian
         g++-mingw-w64-x86-64-posix wine64 git zip emscripten librsvg2-bin chromium firefox-esr webkit2gtk-driver xvfb
         poppler-utils python3-pyte tmux)
# O node e o npm da maquina servem; sem eles, os do Debian.
command -v npm >/dev/null 2>&1 || pacotes+=(nodejs npm)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  {
    echo "make test-all: sem dpkg-query nem apt-get nao sei o que falta aqui."
    echo "Num Debian, como root:"
    echo "  apt-get install --no-install-recommends ${pacotes[*]}"
    echo "Noutro sistema instale o que lhes corresponde e corra os testes um a um:"
    echo "  make test test-windows test-web test-release"
  } >&2
  exit 1
fi

em_falta=()
for p in "${pacotes[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || em_falta+=("$p")
done
[ ${#em_falta[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  {
    echo "make test-all: faltam pacotes do Debian. Instale-os como root:"
    echo "  apt-get install --no-install-recommends ${em_falta[*]}"
    echo "e depois corra outra vez: make test-all"
  } >&2
  exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${em_falta[@]}"
