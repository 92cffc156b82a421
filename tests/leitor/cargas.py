#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Abre a pagina N vezes num navegador novo (um perfil novo cada vez), no
# ambiente de ambiente.sh, e em cada uma: o que o Orca disse desde que o
# navegador comecou (fala.log), se disse o banner, e se a primeira resposta
# chegou ao programa (Espaco para a pausa, depois 3 e Enter: o ecra tem de
# pedir o coeficiente de maior grau, lido da arvore de acessibilidade, como
# o Orca a le). Uma linha por carga em DIR/cargas-MOTOR.txt, uma imagem do
# ecra em DIR/MOTOR-N.png, e o troco do registo do Orca em DIR/MOTOR-N.orca.
#
#   /usr/bin/python3 cargas.py DIR firefox|chromium N [PAGINA]
#
# (o python3 do sistema: o pyatspi vem do Debian.)
import functools
import http.server
import os
import signal
import subprocess
import sys
import tempfile
import time

import threading

import pyatspi

BANNER = ("VARENTISCOLUMBRAQUETONIR", "Prima qualquer tecla")
SEGUNDO_GRAU = "Valor do coeficiente de maior grau"
ESPERA_BANNER = 60  # segundos, com a maquina carregada
ESPERA_ECRA = 20
ESPERA_TARDE = 20  # a pagina ja carregou (numa maquina ocupada, as vezes nao)
SILENCIO = 4  # sem falas novas: o Orca acabou de apresentar a pagina

PREFS_FIREFOX = """
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("app.update.auto", false);
"""


def servidor(pagina):
    """A pagina num servidor local de porta nova: uma origem nova, sem
    sessao guardada de uma carga anterior."""
    pasta, nome = os.path.split(pagina)
    class Calado(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *a):
            pass
    trata = functools.partial(Calado, directory=pasta)
    srv = http.server.ThreadingHTTPServer(("127.0.0.1", 0), trata)
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    return srv, "http://127.0.0.1:%d/%s" % (srv.server_address[1], nome)


def falas(caminho, desde):
    with open(caminho, encoding="utf-8", errors="replace") as f:
        f.seek(desde)
        linhas = f.read().splitlines()
    out = []
    for l in linhas:
        t, _, texto = l.partition("\t")
        try:
            out.append((float(t), texto))
        except ValueError:
            if out:
                out[-1] = (out[-1][0], out[-1][1] + " " + l)
    return out


def abre(motor, pagina, perfil, extra=()):
    if motor == "firefox":
        with open(os.path.join(perfil, "user.js"), "w") as f:
            f.write(PREFS_FIREFOX)
            for p in extra:
                f.write('user_pref("%s", %s);\n' % tuple(p.split("=", 1)))
        cmd = ["firefox-esr", "--no-remote", "--new-instance", "--profile", perfil, pagina]
    else:
        cmd = ["chromium", "--user-data-dir=" + perfil, "--no-first-run", "--no-default-browser-check",
               "--no-sandbox", "--disable-gpu", "--password-store=basic", pagina]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    ABERTOS.append(proc)
    return proc


ABERTOS = []  # os navegadores desta corrida, fechados tambem se ela for parada


def fecha(proc):
    if proc in ABERTOS:
        ABERTOS.remove(proc)
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def texto_do_documento(motor):
    """O texto de cada documento web do navegador, pela arvore de
    acessibilidade."""
    nomes = {"firefox": ("Firefox",), "chromium": ("Chromium", "chromium")}[motor]
    partes = []

    def junta(o, fundo=0):
        if o is None or fundo > 40:
            return
        try:
            t = o.queryText()
            partes.append(t.getText(0, -1))
        except (NotImplementedError, Exception):
            pass
        try:
            filhos = list(o)
        except Exception:
            return
        for c in filhos:
            junta(c, fundo + 1)

    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.name not in nomes:
                continue
        except Exception:
            continue
        for doc in pyatspi.findAllDescendants(app, lambda x: x.getRole() == pyatspi.ROLE_DOCUMENT_WEB):
            junta(doc)
    return "\n".join(partes)


def tecla(*args):
    subprocess.run(["xdotool", *args], check=False)


def espera_pelo_orca(fala, inicio, t0):
    """As falas desde inicio, quando o Orca disse o banner e se calou, ou
    se calou sem o dizer."""
    ultimo, visto = t0, 0
    while time.time() - t0 < ESPERA_BANNER:
        time.sleep(0.5)
        f = falas(fala, inicio)
        if len(f) != visto:
            visto, ultimo = len(f), time.time()
        ouvido = any(BANNER[0] in x for _, x in f)
        if ouvido and time.time() - ultimo > SILENCIO:
            break
        if not ouvido and time.time() - ultimo > 3 * SILENCIO + 5:
            break  # calado, ou calou-se sem o banner
    return falas(fala, inicio)


def uma_carga(dirr, motor, pagina, n, modo, navegador):
    fala = os.path.join(dirr, "fala.log")
    orca = os.path.join(dirr, "orca.log")
    inicio_fala = os.path.getsize(fala)
    inicio_orca = os.path.getsize(orca)
    srv = None
    if modo != "ficheiro":
        srv, endereco = servidor(pagina)
    else:
        endereco = "file://" + pagina
    t0 = time.time()
    if modo == "recarga":
        # a pagina aberta numa origem nova, e depois recarregada (F5): a
        # carga que conta e a segunda
        tecla("key", "ctrl+l")
        time.sleep(1)
        tecla("type", "--delay", "20", endereco)
        tecla("key", "Return")
        espera_pelo_orca(fala, inicio_fala, time.time())
        inicio_fala = os.path.getsize(fala)
        t0 = time.time()
        tecla("key", "F5")
        proc = None
    elif modo == "endereco":
        # escrito na barra do endereco de um navegador que ja estava aberto
        tecla("key", "ctrl+l")
        time.sleep(1)
        tecla("type", "--delay", "20", endereco)
        tecla("key", "Return")
        proc = None
    else:
        # sem gestor de janelas, a janela fica activa com o ponteiro nela
        if modo == "tarde":
            tecla("mousemove", "1279", "1023")
        else:
            tecla("mousemove", "400", "400")
        perfil = tempfile.mkdtemp(prefix=motor + "-", dir=dirr)
        proc = abre(motor, endereco, perfil, PREFS_EXTRA)
    if modo == "tarde":
        # a janela so fica activa depois de a pagina carregada (um gestor
        # de janelas que nao da o foco a uma janela nova)
        time.sleep(ESPERA_TARDE)
        tecla("search", "--sync", "--onlyvisible", "--pid", str(proc.pid), ".", "windowfocus", "--sync")
    ditas = espera_pelo_orca(fala, inicio_fala, t0 if modo != "tarde" else time.time())
    # a pausa e a primeira resposta, como uma pessoa as escreveria
    tecla("key", "space")
    time.sleep(1.5)
    tecla("type", "--delay", "150", "3")
    tecla("key", "Return")
    chegou = False
    t1 = time.time()
    while time.time() - t1 < ESPERA_ECRA:
        time.sleep(1)
        if SEGUNDO_GRAU in texto_do_documento(motor):
            chegou = True
            break
    subprocess.run(["import", "-window", "root", os.path.join(dirr, "%s-%02d.png" % (motor, n))], check=False)
    depois = falas(fala, inicio_fala)[len(ditas):]
    if proc:
        fecha(proc)
        subprocess.run(["rm", "-rf", perfil], check=False)
    if srv:
        srv.shutdown()
    with open(orca, encoding="utf-8", errors="replace") as f:
        f.seek(inicio_orca)
        troco = f.read()
    with open(os.path.join(dirr, "%s-%02d.orca" % (motor, n)), "w") as f:
        f.write(troco)
    ouvido = any(BANNER[0] in x for _, x in ditas)
    vezes = sum(x.count(BANNER[0]) for _, x in ditas + depois)
    primeiras = " | ".join(x[:90] for _, x in ditas[:4])
    depois_txt = " | ".join(x[:60] for _, x in depois[:4])
    return ouvido, vezes, chegou, primeiras, depois_txt


PREFS_EXTRA = []


def main():
    import argparse
    a = argparse.ArgumentParser(description="cargas da pagina com o Orca")
    a.add_argument("dir")
    a.add_argument("motor", choices=["firefox", "chromium"])
    a.add_argument("n", type=int)
    a.add_argument("--pagina", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "..", "..", "build-web", "polinomios.html"))
    a.add_argument("--modo", choices=["arranque", "ficheiro", "endereco", "recarga", "tarde"], default="arranque",
                   help="arranque: um navegador novo por carga, a pagina num servidor local; "
                        "ficheiro: o mesmo com file://; endereco: o endereco escrito num navegador ja aberto; "
                        "recarga: como endereco, e depois F5; tarde: como arranque, a janela activada depois "
                        "de a pagina carregada (sem gestor de janelas: SEM_GESTOR=1 ambiente.sh)")
    a.add_argument("--pref", action="append", default=[],
                   help="NOME=VALOR, uma preferencia mais do Firefox (como as que o puppeteer poe)")
    o = a.parse_args()
    PREFS_EXTRA.extend(o.pref)
    pagina = os.path.abspath(o.pagina)
    saida = os.path.join(o.dir, "cargas-%s.txt" % o.motor)
    navegador = None
    if o.modo in ("endereco", "recarga"):
        perfil = tempfile.mkdtemp(prefix=o.motor + "-", dir=o.dir)
        navegador = abre(o.motor, "about:blank", perfil)
        time.sleep(15)
    boas = 0
    for i in range(1, o.n + 1):
        ouvido, vezes, chegou, primeiras, depois = uma_carga(o.dir, o.motor, pagina, i, o.modo, navegador)
        boas += ouvido and chegou and vezes <= 2
        linha = "%s %s %02d banner=%s vezes=%d resposta=%s | %s || depois: %s" % (
            o.motor, o.modo, i, "sim" if ouvido else "NAO", vezes, "sim" if chegou else "NAO", primeiras, depois)
        print(linha, flush=True)
        with open(saida, "a") as f:
            f.write(linha + "\n")
        time.sleep(3)
    if navegador:
        fecha(navegador)
    print("%s: %d de %d cargas com o banner ouvido e a resposta no programa" % (o.motor, boas, o.n))
    return 0 if boas == o.n else 1


def parado(*_):
    for p in list(ABERTOS):
        fecha(p)
    sys.exit(2)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, parado)
    signal.signal(signal.SIGINT, parado)
    sys.exit(main())
