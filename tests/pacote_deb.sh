#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Faz o pacote Debian com `make deb`, numa pasta temporaria, e ve o que ele
# leva sem o instalar: campos de controlo, ficheiros com donos e permissoes,
# copyright e changelog, um programa despido e construido com o
# endurecimento do dpkg-buildflags, que corre; e, havendo lintian, nenhum
# erro nem aviso dele.
# Sem uma das ferramentas sai com 77 (teste saltado). Sem o lintian faz o
# resto e so depois sai com 77.
# Uso: pacote_deb.sh FONTE VERSAO CMAKE CPACK
set -eu
fonte=$1
versao=$2
cmake=$3
cpack=$4

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

# 77: o ctest da o teste por saltado, com a razao.
for ferramenta in make dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-parsechangelog file readelf gzip; do
  if ! command -v "$ferramenta" >/dev/null 2>&1; then
    echo "SALTADO: $ferramenta nao encontrado; em Debian instale os pacotes make, dpkg-dev, file e binutils"
    exit 77
  fi
done

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT

# Um make chamado de dentro de outro (`make test`) nao herda o dele; e o
# endurecimento e o que o Makefile escolhe, nao o do ambiente.
unset MAKEFLAGS MFLAGS MAKELEVEL DEB_BUILD_MAINT_OPTIONS
make -C "$fonte" deb BUILD_DEB="$pasta/build" CMAKE="$cmake" CPACK="$cpack" \
  >"$pasta/make.log" 2>&1 ||
  falha "make deb falhou: $(tail -n 30 "$pasta/make.log")"

deb=$(find "$pasta/build" -maxdepth 1 -name '*.deb')
arquitectura=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "polinomios_${versao}_${arquitectura}.deb" ] ||
  falha "nome do pacote inesperado: '$deb'"

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = polinomios ] || falha "Package: $(campo Package)"
[ "$(campo Version)" = "$versao" ] || falha "Version: $(campo Version)"
# Vazias se o dpkg-shlibdeps nao correu.
case "$(campo Depends)" in
  *libc6*libstdc++6* | *libstdc++6*libc6*) ;;
  *) falha "Depends sem libc6 e libstdc++6: '$(campo Depends)'" ;;
esac
manutencao=$(campo Maintainer)
case "$manutencao" in
  *" <"*@*.*">") ;;
  *) falha "Maintainer sem nome e endereco: '$manutencao'" ;;
esac
case "$manutencao" in
  *@localhost* | *@*.localdomain*) falha "Maintainer com endereco local: '$manutencao'" ;;
esac
[ "$(campo Description | wc -l)" -gt 1 ] || falha "sem descricao longa"

# Tudo de root, directorios 755, o programa 755, o resto 644.
conteudo=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $NF }' | LC_ALL=C sort -k3)
esperado='drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/polinomios
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/polinomios/
-rw-r--r-- root/root ./usr/share/doc/polinomios/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/polinomios/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/polinomios.1.gz'
[ "$conteudo" = "$esperado" ] ||
  falha "conteudo do pacote:
$conteudo
esperado:
$esperado"

raiz=$pasta/raiz
dpkg-deb -x "$deb" "$raiz"
doc=$raiz/usr/share/doc/polinomios

# O copyright legivel por maquinas (DEP-5), GPL-3.0-or-later, a apontar
# para o texto da licenca que o Debian ja tem.
copyright=$doc/copyright
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  falha "copyright sem a linha Format do DEP-5: $(head -n 1 "$copyright")"
for linha in "Upstream-Name: polinomios" "Upstream-Contact: $manutencao" "Files: *" \
  "License: GPL-3.0-or-later"; do
  grep -qxF "$linha" "$copyright" || falha "copyright sem a linha '$linha'"
done
grep -q '^Copyright: [0-9]' "$copyright" || falha "copyright sem a linha Copyright"
grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" ||
  falha "copyright nao aponta para /usr/share/common-licenses/GPL-3"

# O changelog de um pacote nativo: gzip -9 -n, formato do Debian, a
# entrada de cima e a desta versao, assinada por quem mantem o pacote.
changelog=$doc/changelog.gz
case "$(file -b "$changelog")" in
  *"max compression"*) ;;
  *) falha "changelog.gz nao foi comprimido com gzip -9: $(file -b "$changelog")" ;;
esac
# gzip -n: sem nome nem data no cabecalho (bytes 4 a 7 a zero, sem FNAME).
cabecalho=$(od -An -tx1 -N8 "$changelog" | tr -d ' \n')
[ "$cabecalho" = 1f8b080000000000 ] ||
  falha "changelog.gz com nome ou data no cabecalho: $cabecalho"
gzip -dc "$changelog" >"$pasta/changelog"
for c in Source:polinomios "Version:$versao" "Maintainer:$manutencao"; do
  valor=$(dpkg-parsechangelog -l "$pasta/changelog" -S "${c%%:*}")
  [ "$valor" = "${c#*:}" ] || falha "changelog: ${c%%:*} e '$valor', esperado '${c#*:}'"
done

# Despido como o dh_strip o deixaria, e com o endurecimento do
# dpkg-buildflags: PIE, BIND_NOW (-z now so vem de hardening=+all) e o
# protector da pilha (-fstack-protector-strong).
programa=$raiz/usr/bin/polinomios
descricao=$(file -b "$programa")
case "$descricao" in
  *"pie executable"*", stripped"*) ;;
  *) falha "o programa do pacote nao e PIE despido: $descricao" ;;
esac
seccoes=$(readelf -SW "$programa")
for seccao in .comment .note; do
  if echo "$seccoes" | grep -q " $seccao "; then
    falha "o programa do pacote ainda tem a seccao $seccao"
  fi
done
readelf -d "$programa" | grep -q 'FLAGS.*BIND_NOW' ||
  falha "o programa do pacote nao foi ligado com -z now"
readelf --dyn-syms -W "$programa" | grep -q ' __stack_chk_fail' ||
  falha "o programa do pacote nao foi compilado com -fstack-protector-strong"

echo 3 1 -3 2 4 0 0 | "$programa" >"$pasta/saida"
grep -q 'As raizes sao: 2 e 1' "$pasta/saida" ||
  falha "o programa do pacote nao calculou as raizes de x^2-3x+2"
[ "$("$programa" --version | head -n 1)" = "polinomios $versao" ] ||
  falha "--version do programa do pacote: $("$programa" --version | head -n 1)"

if ! command -v lintian >/dev/null 2>&1; then
  echo "SALTADO: o resto passou, mas lintian nao encontrado; em Debian instale o pacote lintian"
  exit 77
fi
lintian -I --fail-on error,warning "$deb" >"$pasta/lintian" 2>&1 ||
  falha "o lintian encontrou erros ou avisos:
$(cat "$pasta/lintian")"
cat "$pasta/lintian"

echo "pacote_deb: ok"
