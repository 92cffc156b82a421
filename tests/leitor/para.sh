#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Para o que ambiente.sh DIR comecou, processo a processo, pelo seu pid.
dir=$1
tac "$dir/pids" | while read -r p; do kill "$p" 2>/dev/null; done
