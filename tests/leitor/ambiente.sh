#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Um ambiente de leitor de ecra num ecra virtual: Xvfb, um bus de sessao
# com o bus de acessibilidade, um gestor de janelas, o speech-dispatcher
# com um modulo que escreve cada fala num ficheiro (sem som) e o Orca com
# o seu registo. Uso: ambiente.sh DIR [ECRA]  (ECRA: :97 se nao dito).
# SEM_GESTOR=1: sem gestor de janelas (o foco do X fica com o ponteiro).
# Escreve DIR/ambiente (as variaveis, para "." noutra shell) e DIR/pids;
# para.sh DIR para tudo. Corre-se a mao, como root ou nao.
set -eu
dir=$(mkdir -p "$1" && cd "$1" && pwd)
ecra=${2:-:97}
aqui=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir/casa/.config/speech-dispatcher/modules" "$dir/run"
chmod 700 "$dir/run"
: > "$dir/pids"
: > "$dir/fala.log"

export HOME="$dir/casa" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/casa/.config"
export DISPLAY="$ecra" LANG=pt_PT.UTF-8 LANGUAGE=pt_PT:pt
# Os navegadores so expoem a arvore de acessibilidade com isto (ou com o
# Orca a pedi-la pelo bus, o que no Chromium vem tarde demais).
export GNOME_ACCESSIBILITY=1 ACCESSIBILITY_ENABLED=1 NO_AT_BRIDGE=0

Xvfb "$ecra" -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
echo $! >> "$dir/pids"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

eval "$(dbus-launch --sh-syntax)"
echo "$DBUS_SESSION_BUS_PID" >> "$dir/pids"

# A fala vai para fala.log, uma linha por enunciado: o instante e o texto.
sed "s|@FALA@|$dir/fala.log|" "$aqui/ficheiro.conf" > "$XDG_CONFIG_HOME/speech-dispatcher/modules/ficheiro.conf"
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<FIM
LogLevel 3
LogDir "$dir"
DefaultModule ficheiro
DefaultLanguage "pt"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "ficheiro" "sd_generic" "ficheiro.conf"
FIM
speech-dispatcher -d -t 0 -P "$dir/speechd.pid" -C "$XDG_CONFIG_HOME/speech-dispatcher"
sleep 0.5
cat "$dir/speechd.pid" >> "$dir/pids"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/atspi.log" 2>&1 &
echo $! >> "$dir/pids"
if [ -z "${SEM_GESTOR:-}" ]; then
  openbox >"$dir/openbox.log" 2>&1 &
  echo $! >> "$dir/pids"
fi
sleep 1

orca --debug-file="$dir/orca.log" >"$dir/orca.out" 2>&1 &
echo $! >> "$dir/pids"

{
  echo "export HOME='$HOME' XDG_RUNTIME_DIR='$XDG_RUNTIME_DIR' XDG_CONFIG_HOME='$XDG_CONFIG_HOME'"
  echo "export DISPLAY='$DISPLAY' LANG='$LANG' LANGUAGE='$LANGUAGE'"
  echo "export GNOME_ACCESSIBILITY=1 ACCESSIBILITY_ENABLED=1"
  echo "export DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS'"
} > "$dir/ambiente"

# O Orca esta pronto quando disse a sua primeira palavra.
for _ in $(seq 100); do [ -s "$dir/fala.log" ] && break; sleep 0.2; done
echo "ambiente em $dir (ecra $ecra); o Orca disse: $(head -c 200 "$dir/fala.log")"
