#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Escreve, com o instante, os eventos AT-SPI de que o Orca depende para
# apresentar o campo da resposta quando a pagina abre: a janela activada,
# o foco, o documento ocupado ou carregado. No ambiente de ambiente.sh:
#
#   . DIR/ambiente; /usr/bin/python3 escuta.py
#
# (Ctrl-C para parar; o python3 do sistema, pelo pyatspi do Debian.)
import time

import pyatspi

TIPOS = ["window:activate", "window:deactivate", "object:state-changed:focused",
         "object:state-changed:active", "object:state-changed:busy", "document:load-complete"]


def mostra(ev):
    try:
        papel = ev.source.getRoleName()
        nome = ev.source.name
        app = ev.host_application.name if ev.host_application else ""
    except Exception:
        papel, nome, app = "?", "?", "?"
    print("%.3f %-32s %d %-12s %-14s %s" % (time.time(), ev.type, ev.detail1, app, papel, nome[:60]), flush=True)


pyatspi.Registry.registerEventListener(mostra, *TIPOS)
try:
    pyatspi.Registry.start()
except KeyboardInterrupt:
    pass
