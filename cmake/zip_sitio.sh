#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# O zip do sitio: os ficheiros de SITIO numa pasta polinomios/, pela ordem
# dos bytes dos nomes, com permissoes fixas (nao as do umask) e todos com a
# DATA das fontes; -X deixa de fora o dono e as outras datas, TZ=UTC0
# porque a data de cada entrada vai em hora local. Sem ZIPOPT, que mudaria
# as opcoes.
# Uso: zip_sitio.sh SITIO DATA ZIP
set -eu
sitio=$1
data=$2
zip=$3
pacote=$(dirname "$zip")/pacote-sitio
rm -rf "$pacote" "$zip"
mkdir -p "$pacote/polinomios"
cp "$sitio"/* "$pacote/polinomios/"
cd "$pacote"
chmod 755 polinomios
chmod 644 polinomios/*
touch -d "@$data" polinomios polinomios/*
LC_ALL=C ls polinomios | sed 's|^|polinomios/|' | env -u ZIPOPT TZ=UTC0 zip -q -X -D -9 "$zip" -@
