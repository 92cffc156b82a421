#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Instala a arvore de build numa raiz temporaria (DESTDIR, prefixo /usr,
# como um pacote faria, e --strip) e ve o que la ficou: so o programa, ja
# despido, e o manual; o programa instalado corre, e o manual le-se sem
# avisos do groff. Sem groff, file ou readelf sai com 77 (teste saltado).
# Uso: instalacao.sh CMAKE DIR_BUILD VERSAO
set -eu
cmake=$1
build=$2
versao=$3

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

# 77: o ctest da o teste por saltado, com a razao.
for ferramenta in groff file readelf; do
  if ! command -v "$ferramenta" >/dev/null 2>&1; then
    echo "SALTADO: $ferramenta nao encontrado; em Debian instale os pacotes groff-base, file e binutils"
    exit 77
  fi
done

raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
mkdir "$raiz/destino"
DESTDIR="$raiz/destino" "$cmake" --install "$build" --prefix /usr --strip >/dev/null

# Nada de bibliotecas, testes ou benchmarks no que se instala; o copyright
# e o changelog do Debian so vao no pacote.
esperado='usr/bin/polinomios
usr/share/man/man1/polinomios.1.gz'
instalado=$(cd "$raiz/destino" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$instalado" = "$esperado" ] ||
  falha "ficheiros instalados:
$instalado
esperados:
$esperado"

programa=$raiz/destino/usr/bin/polinomios
[ -x "$programa" ] || falha "$programa nao e executavel"
case "$(file -b "$programa")" in
  *", stripped"*) ;;
  *) falha "--strip nao despiu o programa: $(file -b "$programa")" ;;
esac
# Como o dh_strip: sem as versoes do compilador (.comment) nem .note.
seccoes=$(readelf -SW "$programa")
for seccao in .comment .note; do
  if echo "$seccoes" | grep -q " $seccao "; then
    falha "--strip deixou a seccao $seccao"
  fi
done
[ "$("$programa" --version | head -n 1)" = "polinomios $versao" ] ||
  falha "--version do programa instalado: $("$programa" --version | head -n 1)"

# "0" sai logo do menu principal.
estado=0
printf '0\n' | "$programa" >"$raiz/saida" 2>"$raiz/erros" || estado=$?
[ "$estado" -eq 0 ] || falha "o programa instalado saiu com estado $estado"
[ ! -s "$raiz/erros" ] || falha "o programa escreveu na saida de erros: $(cat "$raiz/erros")"
grep -q 'MENU PRINCIPAL' "$raiz/saida" || falha "sem o menu principal na saida"

# Uma conta a serio, com todas as respostas numa linha.
echo 3 1 -3 2 4 0 0 | "$programa" >"$raiz/saida"
grep -q 'As raizes sao: 2 e 1' "$raiz/saida" ||
  falha "o programa instalado nao calculou as raizes de x^2-3x+2"

manual=$raiz/destino/usr/share/man/man1/polinomios.1.gz
gzip -t "$manual" || falha "o manual nao e um gzip valido"
gzip -dc "$manual" >"$raiz/polinomios.1"

# O cabecalho leva a versao do projecto, trocada pelo CMake.
grep -q "^\.TH POLINOMIOS 1 .*\"polinomios $versao\"" "$raiz/polinomios.1" ||
  falha "a linha .TH nao tem a versao $versao: $(grep '^\.TH' "$raiz/polinomios.1")"
if grep -n '@[A-Z_]*@' "$raiz/polinomios.1"; then
  falha "variaveis do CMake por trocar no manual"
fi
# Os acentos sao escapes do roff: a fonte fica em ASCII.
if LC_ALL=C grep -n '[^[:print:][:space:]]' "$raiz/polinomios.1"; then
  falha "o manual tem bytes fora do ASCII"
fi

# utf8 e o que o man usa num terminal; ps e o dispositivo por omissao.
for dispositivo in utf8 ps; do
  LC_ALL=C groff -man -ww -z -T"$dispositivo" "$raiz/polinomios.1" 2>"$raiz/avisos" ||
    falha "groff -T$dispositivo falhou: $(cat "$raiz/avisos")"
  [ ! -s "$raiz/avisos" ] ||
    falha "avisos do groff -T$dispositivo:
$(cat "$raiz/avisos")"
done

echo "instalacao: ok"
