#!/bin/sh
# Faz o pacote Debian da arvore de build numa pasta temporaria e ve-o sem o
# instalar: nome, versao, dependencias do dpkg-shlibdeps, ficheiros, e que o
# programa de dentro do pacote corre.
# Uso: pacote_deb.sh CPACK DIR_BUILD VERSAO
set -eu
cpack=$1
build=$2
versao=$3

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

# 77: o ctest da o teste por saltado, com a razao.
for ferramenta in dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$ferramenta" >/dev/null 2>&1; then
    echo "SALTADO: $ferramenta nao encontrado; em Debian instale os pacotes dpkg-dev e file"
    exit 77
  fi
done

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$pasta" >"$pasta/cpack.log" 2>&1 ||
  falha "cpack falhou: $(cat "$pasta/cpack.log")"

deb=$(find "$pasta" -maxdepth 1 -name '*.deb')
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
[ -n "$(campo Maintainer)" ] || falha "sem Maintainer"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ] ||
  falha "sem descricao longa"

ficheiros=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | LC_ALL=C sort)
esperado='./usr/bin/polinomios
./usr/share/man/man1/polinomios.1.gz'
[ "$ficheiros" = "$esperado" ] ||
  falha "ficheiros no pacote:
$ficheiros"

dpkg-deb -x "$deb" "$pasta/raiz"
programa=$pasta/raiz/usr/bin/polinomios
case "$(file -b "$programa")" in
  *", stripped"*) ;;
  *) falha "o programa do pacote nao foi despido de simbolos: $(file -b "$programa")" ;;
esac
echo 3 1 -3 2 4 0 0 | "$programa" >"$pasta/saida"
grep -q 'As raizes sao: 2 e 1' "$pasta/saida" ||
  falha "o programa do pacote nao calculou as raizes de x^2-3x+2"

echo "pacote_deb: ok"
