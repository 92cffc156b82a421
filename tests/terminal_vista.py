#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# O programa num terminal mais baixo que os seus ecras, como uma pessoa o
# ve: depois de cada operacao de cada sub-menu, a primeira linha do
# resultado e a pergunta estao ambas na janela, e cada linha do ecra esta
# nela ou no historico do terminal, uma vez, pela ordem. O terminal e o
# emulador do pyte (python3-pyte) num pseudo-terminal de 80x24, 80x30 e
# 60x20; a referencia e o mesmo dialogo numa janela onde tudo cabe. O
# historico do pyte guarda tambem o que sai de uma regiao de deslocamento
# que nao comeca no alto, que os terminais perdem: o mesmo se confere no
# tmux (capture-pane -S -), que os perde como eles.
#
#   terminal_vista.py pyte|tmux PROGRAMA
#   terminal_vista.py wine EMULADOR PREFIXO POLINOMIOS_EXE
#
# O .exe na consola do Wine (o make test-windows) so se confere pelo que se
# ve: a consola do Wine desenha o seu proprio ecra no terminal, e o
# historico e o dela.
import errno
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

PROGRAMA = None
LIMITE_S = float(os.environ.get("POLINOMIOS_LIMITE_S", "60"))
PAUSA = "Prima qualquer tecla para continuar"
PERGUNTA = "Opccao->"
AMBIENTE = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "LC_ALL": "C.UTF-8", "INPUTRC": "/dev/null"}
# As opcoes dos sanitizadores que o ctest pos, na construcao que os tem.
AMBIENTE.update({k: v for k, v in os.environ.items() if k in ("ASAN_OPTIONS", "UBSAN_OPTIONS")})

# Cada operacao de cada sub-menu, cada uma numa linha com o que ela pede
# (C, x, o segundo polinomio): depois de cada linha o programa espera no
# menu. A primeira linha entra o polinomio, que o sub-menu mostra sob o
# banner. Tambem um polinomio cuja linha nao cabe em 60 colunas e o aviso
# de uma opcao que nao ha, e uma resposta que nao e um numero: o erro, e a
# espera outra vez no mesmo ecra, agora com linhas livres por baixo.
SUB_MENUS = {
    "polinomio": ["1 2 1 2 3", "1 5", "2", "x", "3 2", "4", "5 1 1 1", "0"],
    "monomio": ["2 3 4", "1 5", "2", "3 2", "4", "5 2 1", "6 2 3", "7 1 1 1", "0"],
    "segundo_grau": ["3 1 -3 2", "1 5", "2", "3 2", "4", "5", "6 1 1 1", "0"],
    "linha_longa": ["1 9 1.5 -2.25 3.125 -4 5.5 -6.75 7 -8.5 9.25 -10", "2", "0"],
    "opcao_invalida": ["2 3 4", "9", "0"],
}


def linhas(ecra):
    return [l.rstrip() for l in ecra.display]


def historico(ecra):
    return ["".join(l[x].data for x in range(ecra.columns)).rstrip() for l in ecra.history.top]


def sem_brancos_no_fim(ls):
    ls = list(ls)
    while ls and not ls[-1]:
        ls.pop()
    return ls


class Terminal:
    """O programa num pseudo-terminal novo, visto pelo pyte."""

    def __init__(self, linhas_, colunas, casa, comando=None, termo="xterm"):
        import pyte
        self.ecra = pyte.HistoryScreen(colunas, linhas_, history=100000)
        self.fluxo = pyte.ByteStream(self.ecra)
        self.bytes = b""
        comando = comando or [PROGRAMA]
        self.pid, self.mestre = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", linhas_, colunas, 0, 0))
            os.execve(shutil.which(comando[0]), comando, dict(AMBIENTE, HOME=casa, TERM=termo))
        self.modos_iniciais = termios.tcgetattr(self.mestre)
        self.estado = None

    def le(self, espera):
        prontos, _, _ = select.select([self.mestre], [], [], espera)
        if not prontos:
            return False
        try:
            dados = os.read(self.mestre, 65536)
        except OSError as e:
            if e.errno == errno.EIO:
                return False
            raise
        if not dados:
            return False
        self.bytes += dados
        self.fluxo.feed(dados)
        return True

    def canonico(self):
        return bool(termios.tcgetattr(self.mestre)[3] & termios.ICANON)

    def espera(self, texto, desde):
        """Ate `texto` aparecer depois do byte `desde` e o programa estar a
        ler do terminal (fora do modo canonico: o editor ou a pausa); entao
        tudo o que escreveu antes de ler ja esta no pseudo-terminal."""
        fim = time.monotonic() + LIMITE_S
        alvo = texto.encode()
        while time.monotonic() < fim:
            if self.bytes.find(alvo, desde) >= 0 and not self.canonico():
                while self.le(0):
                    pass
                return
            self.le(0.02)
        raise AssertionError("sem %r; o ecra:\n%s" % (texto, "\n".join(linhas(self.ecra))))

    def escreve(self, teclas):
        self.desde = len(self.bytes)
        os.write(self.mestre, teclas.encode())

    def muda_janela(self, linhas_, colunas):
        self.ecra.resize(linhas_, colunas)
        fcntl.ioctl(self.mestre, termios.TIOCSWINSZ, struct.pack("HHHH", linhas_, colunas, 0, 0))

    def espera_fim(self):
        fim = time.monotonic() + LIMITE_S
        while time.monotonic() < fim:
            self.le(0.02)
            pid, estado = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                while self.le(0):
                    pass
                self.estado = estado
                return estado
        raise AssertionError("o programa nao acabou")

    def fecha(self):
        if self.mestre is None:
            return
        if self.estado is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        os.close(self.mestre)
        self.mestre = None


def depois_do_banner(r):
    """A primeira linha do resultado no ecra de referencia: a primeira que
    nao esta em branco depois do banner (tres linhas), ou a primeira do
    aviso."""
    b = next(i for i, l in enumerate(r) if l)
    inicio = b + 3 if "*****" in r[b] else b
    return next(l for l in r[inicio:] if l)


class Sessao:
    """O mesmo dialogo numa janela pequena e numa onde tudo cabe, passo a
    passo."""

    def __init__(self, teste, linhas_, colunas, termo="xterm"):
        self.casa = tempfile.mkdtemp(prefix="polinomios-vista-")
        self.pequeno = Terminal(linhas_, colunas, self.casa, termo=termo)
        self.grande = Terminal(500, colunas, self.casa, termo=termo)
        teste.addCleanup(self.fecha)
        for t in (self.pequeno, self.grande):
            t.espera(PAUSA, 0)
            t.escreve("k")
            t.espera(PERGUNTA, t.desde)

    def responde(self, resposta, pergunta=PERGUNTA):
        for t in (self.pequeno, self.grande):
            t.escreve(resposta + "\r")
            t.espera(pergunta, t.desde)

    def referencia(self):
        return sem_brancos_no_fim(linhas(self.grande.ecra))

    def fecha(self):
        self.pequeno.fecha()
        self.grande.fecha()
        shutil.rmtree(self.casa, ignore_errors=True)


def confere_historico(teste, vistas, historia, r, com_vista=True):
    """O historico e a janela, sem as linhas da vista no alto dela, sao o
    ecra de referencia; as da vista sao o principio do bloco."""
    b = next(i for i, l in enumerate(r) if l)
    for n in range(len(vistas) if com_vista else 1):
        if sem_brancos_no_fim(historia + vistas[n:]) == r and vistas[:n] == r[b:b + n]:
            return n
    teste.fail("o historico e a janela nao sao o ecra:\n--- historico\n%s\n--- janela\n%s\n--- ecra\n%s"
               % ("\n".join(historia), "\n".join(vistas), "\n".join(r)))


class NoPyte(unittest.TestCase):
    def confere_ecra(self, sessao, passo):
        r = sessao.referencia()
        vistas = linhas(sessao.pequeno.ecra)
        resultado = depois_do_banner(r)
        with self.subTest(passo=passo):
            self.assertIn(resultado, vistas, "sem a primeira linha do resultado na janela")
            self.assertEqual(sem_brancos_no_fim(vistas)[-1], r[-1], "a pergunta nao e a ultima linha")
            self.assertIn(PERGUNTA, "\n".join(vistas), "sem a pergunta do menu na janela")
            confere_historico(self, vistas, historico(sessao.pequeno.ecra), r)

    def test_cada_resultado_e_a_pergunta_a_vista(self):
        for linhas_, colunas in ((24, 80), (30, 80), (20, 60)):
            for nome, respostas in SUB_MENUS.items():
                with self.subTest(janela="%dx%d" % (colunas, linhas_), sessao=nome):
                    s = Sessao(self, linhas_, colunas)
                    for k, resposta in enumerate(respostas):
                        s.responde(resposta, "numero..." if resposta == "x" else PERGUNTA)
                        # O ultimo 0 volta ao menu principal, sem resultado.
                        if k + 1 < len(respostas):
                            self.confere_ecra(s, "%s depois de %r" % (nome, respostas[:k + 1]))
                    s.fecha()

    def test_ctrl_c_e_o_fim_deixam_o_terminal_como_estava(self):
        for tecla, sinal in (("\x03", signal.SIGINT), ("\x04", None), ("0\r", None)):
            with self.subTest(tecla=repr(tecla)):
                s = Sessao(self, 24, 80)
                s.responde("1 2 1 2 3")
                s.responde("2")
                if tecla == "0\r":
                    s.responde("0")
                t = s.pequeno
                t.escreve(tecla)
                estado = t.espera_fim()
                if sinal is None:
                    self.assertTrue(os.WIFEXITED(estado) and os.WEXITSTATUS(estado) == 0)
                else:
                    self.assertTrue(os.WIFSIGNALED(estado) and os.WTERMSIG(estado) == sinal)
                self.assertEqual(termios.tcgetattr(t.mestre), t.modos_iniciais)
                # Sem vista no fim: o historico e a janela sao o ecra, com o
                # que o terminal mostrou do Ctrl-C ou do fim.
                r = s.referencia()
                tudo = sem_brancos_no_fim(historico(t.ecra) + linhas(t.ecra))
                if tecla == "0\r":
                    # A opcao 0 do menu principal limpa o ecra e acaba.
                    self.assertEqual(tudo, [])
                else:
                    self.assertEqual(tudo[:len(r) - 1], r[:-1])
                    self.assertTrue(tudo[len(r) - 1].startswith(r[-1]), tudo[len(r) - 1:])
                    self.assertEqual(len(tudo), len(r))
                s.fecha()

    def test_ctrl_z_e_fg_numa_shell(self):
        # Parado, o ecra e o historico tem o dialogo uma vez (sem a vista) e
        # a shell por baixo, com o terminal como ela o deu; com fg, o ecra
        # de novo, com a vista.
        casa = tempfile.mkdtemp(prefix="polinomios-vista-")
        self.addCleanup(shutil.rmtree, casa, True)
        marca = "PRONTO$ "
        t = Terminal(24, 80, casa, ["bash", "--norc", "--noprofile", "-i"])
        self.addCleanup(t.fecha)
        grande = Sessao(self, 500, 80)
        grande.responde("1 2 1 2 3")
        grande.responde("2")
        r = grande.referencia()
        t.escreve("PS1='%s'; cd %s; stty -g > antes\r" % (marca, casa))
        t.espera(marca, t.desde)
        t.escreve(PROGRAMA + "\r")
        t.espera(PAUSA, t.desde)
        t.escreve("k")
        for resposta in ("1 2 1 2 3", "2"):
            t.escreve(resposta + "\r")
            t.espera(PERGUNTA, t.desde)
        self.assertIn(depois_do_banner(r), linhas(t.ecra))
        t.escreve("\x1a")
        t.espera(marca, t.desde)
        tudo = sem_brancos_no_fim(historico(t.ecra) + linhas(t.ecra))
        inicio = len(tudo) - next(i for i, l in enumerate(reversed(tudo)) if l.startswith(r[-1])) - 1
        self.assertEqual(tudo[inicio - len(r) + 1:inicio], r[:-1], "o ecra parado nao e o dialogo uma vez")
        t.escreve("stty -g > parado; fg\r")
        t.espera(PERGUNTA, t.desde)
        vistas = linhas(t.ecra)
        self.assertIn(depois_do_banner(r), vistas)
        self.assertEqual(sem_brancos_no_fim(vistas)[-1], r[-1])
        confere_historico(self, vistas, historico(t.ecra), r)
        t.escreve("0\r")
        t.espera(PERGUNTA, t.desde)
        t.escreve("0\r")
        t.espera(marca, t.desde)
        t.escreve("stty -g > depois; exit\r")
        t.espera_fim()
        le = lambda nome: open(os.path.join(casa, nome)).read()
        self.assertEqual(le("parado"), le("antes"))
        self.assertEqual(le("depois"), le("antes"))

    def test_mudar_a_janela_num_ecra_sem_vista(self):
        # Uma pergunta de uma entrada (sem bloco): o editor faz o que faz
        # sempre, a linha de novo no principio dela.
        casa = tempfile.mkdtemp(prefix="polinomios-vista-")
        self.addCleanup(shutil.rmtree, casa, True)
        t = Terminal(24, 80, casa)
        self.addCleanup(t.fecha)
        t.espera(PAUSA, 0)
        t.escreve("k")
        t.espera(PERGUNTA, t.desde)
        t.escreve("1\r")
        t.espera("Grau <100 ):", t.desde)
        t.escreve("2")
        t.espera("2", t.desde)
        desde = len(t.bytes)
        t.muda_janela(20, 60)
        t.espera("2", desde)
        t.escreve("345")
        t.espera("345", t.desde)
        self.assertIn(" " * 8 + "2345", linhas(t.ecra))

    def test_sem_as_sequencias_no_terminfo_como_sempre(self):
        # TERM=dumb nao as tem; um TERM que o terminfo nao conhece tambem
        # nao: os bytes numa janela pequena sao os de uma onde tudo cabe.
        for termo in ("dumb", "terminal-que-nao-existe"):
            with self.subTest(termo=termo):
                s = Sessao(self, 24, 80, termo)
                for resposta in SUB_MENUS["monomio"]:
                    s.responde(resposta)
                self.assertEqual(s.pequeno.bytes, s.grande.bytes)
                s.fecha()

    def test_mudar_a_janela_a_meio(self):
        s = Sessao(self, 24, 80)
        s.responde("2 3 4")
        s.responde("2")
        colunas_antes = 80
        for linhas_, colunas in ((20, 60), (30, 80), (24, 80)):
            with self.subTest(janela="%dx%d" % (colunas, linhas_)):
                # O ecra desenha-se de novo, com a pergunta no fim; o de
                # referencia so quando muda a largura.
                for t, l in ((s.pequeno, linhas_), (s.grande, 500)):
                    if t is s.grande and colunas == colunas_antes:
                        continue
                    desde = len(t.bytes)
                    t.muda_janela(l, colunas)
                    t.espera(PERGUNTA, desde)
                colunas_antes = colunas
                self.confere_ecra(s, "janela %dx%d" % (colunas, linhas_))
        # E continua: a operacao seguinte na janela nova.
        s.responde("4")
        self.confere_ecra(s, "grau depois de mudar a janela")


class NoTmux(unittest.TestCase):
    """O historico de um terminal de verdade: o tmux, que perde o que sai de
    uma regiao de deslocamento que nao comeca no alto."""

    def setUp(self):
        self.socket = "polinomios-vista-%d" % os.getpid()
        self.casa = tempfile.mkdtemp(prefix="polinomios-vista-")
        self.addCleanup(shutil.rmtree, self.casa, True)
        self.addCleanup(self.tmux, "kill-server", verifica=False)

    def tmux(self, *args, verifica=True):
        r = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if verifica and r.returncode != 0:
            raise AssertionError("tmux %s: %s" % (" ".join(args), r.stderr))
        return r.stdout

    def janela(self, nome, linhas_, colunas):
        # O TERM e o que o tmux da as suas janelas; a janela fica depois de
        # o programa acabar, para se ver o fim.
        termo = "tmux-256color"
        env = ["env", "-i"] + ["%s=%s" % kv for kv in dict(AMBIENTE, HOME=self.casa, TERM=termo).items()]
        self.tmux("new-session", "-d", "-s", nome, "-x", str(colunas), "-y", str(linhas_), "sleep 3600",
                  ";", "set-option", "-g", "default-terminal", termo,
                  ";", "set-option", "-g", "remain-on-exit", "on")
        self.tmux("respawn-pane", "-k", "-t", nome, " ".join(env + [PROGRAMA]))

    def espera(self, nome, texto):
        tty = self.tmux("display-message", "-p", "-t", nome, "#{pane_tty}").strip()
        fim = time.monotonic() + LIMITE_S
        while time.monotonic() < fim:
            fd = os.open(tty, os.O_RDONLY | os.O_NOCTTY)
            try:
                canonico = termios.tcgetattr(fd)[3] & termios.ICANON
            finally:
                os.close(fd)
            ecra = self.tmux("capture-pane", "-p", "-t", nome)
            if not canonico and texto in ecra:
                return
            time.sleep(0.05)
        raise AssertionError("sem %r no tmux" % texto)

    def teclas(self, nome, texto):
        self.tmux("send-keys", "-t", nome, "-l", texto)

    def captura(self, nome, historico_tambem):
        args = ["capture-pane", "-p", "-t", nome] + (["-S", "-"] if historico_tambem else [])
        return [l.rstrip() for l in self.tmux(*args).split("\n")]

    def test_derivada_a_80x24(self):
        passos = [("k", "MENU PRINCIPAL"), ("1 2 1 2 3\r", "3x^2 + 2x^1 + 1."), ("2\r", "6x^1 + 2.")]
        self.janela("pequena", 24, 80)
        self.janela("grande", 200, 80)
        for nome in ("pequena", "grande"):
            self.espera(nome, PAUSA)
            for teclas, texto in passos:
                self.teclas(nome, teclas)
                self.espera(nome, texto)
        r = sem_brancos_no_fim(self.captura("grande", False))
        vistas = self.captura("pequena", False)
        self.assertIn("\t6x^1 + 2.".expandtabs(), vistas)
        self.assertEqual(sem_brancos_no_fim(vistas)[-1], r[-1])
        tudo = self.captura("pequena", True)
        historia = tudo[:len(tudo) - len(vistas)]
        self.assertGreater(confere_historico(self, vistas, historia, r), 0, "sem vista a 80x24")
        # Ctrl-C: a vista sai, e fica o ecra uma vez, pela ordem.
        self.teclas("pequena", "\x03")
        fim = time.monotonic() + LIMITE_S
        while self.tmux("display-message", "-p", "-t", "pequena", "#{pane_dead}").strip() != "1":
            self.assertLess(time.monotonic(), fim, "o Ctrl-C nao acabou o programa")
            time.sleep(0.05)
        tudo = sem_brancos_no_fim(l for l in self.captura("pequena", True) if not l.startswith("Pane is dead"))
        self.assertEqual(tudo[:-1], r[:-1])
        self.assertTrue(tudo[-1].startswith(r[-1]), tudo[-1])


class NaConsolaWine(unittest.TestCase):
    """O .exe com a consola do Wine num pseudo-terminal de 80x24: o que o
    pyte mostra depois de o Wine desenhar o ecra da consola dele."""

    def ate_ver(self, t, texto):
        fim = time.monotonic() + LIMITE_S
        while time.monotonic() < fim:
            t.le(0.05)
            vistas = sem_brancos_no_fim(linhas(t.ecra))
            if any(texto in l for l in vistas) and vistas and vistas[-1].strip() == PERGUNTA:
                return vistas
        self.fail("sem %r e a pergunta na janela:\n%s" % (texto, "\n".join(linhas(t.ecra))))

    def test_derivada_a_80x24(self):
        casa = tempfile.mkdtemp(prefix="polinomios-vista-")
        self.addCleanup(shutil.rmtree, casa, True)
        t = Terminal(24, 80, casa, ["sh"] + WINE)
        self.addCleanup(t.fecha)
        t.espera(PAUSA, 0)
        t.escreve("k")
        self.ate_ver(t, "MENU PRINCIPAL")
        t.escreve("1 2 1 2 3\r")
        vistas = self.ate_ver(t, "3x^2 + 2x^1 + 1.")
        self.assertIn("Resultado", vistas[1])
        t.escreve("2\r")
        vistas = self.ate_ver(t, "6x^1 + 2.")
        self.assertEqual([l.strip() for l in vistas[:4]],
                         ["*****************", "**  Resultado  **", "*****************", "6x^1 + 2."])


if __name__ == "__main__":
    modos = {"pyte": (NoPyte, 3), "tmux": (NoTmux, 3), "wine": (NaConsolaWine, 5)}
    if len(sys.argv) < 2 or sys.argv[1] not in modos or len(sys.argv) != modos[sys.argv[1]][1]:
        print("uso: terminal_vista.py pyte|tmux PROGRAMA | wine EMULADOR PREFIXO EXE", file=sys.stderr)
        sys.exit(2)
    if sys.argv[1] == "wine":
        WINE = sys.argv[2:]
    else:
        PROGRAMA = os.path.abspath(sys.argv[2])
    casos = unittest.TestLoader().loadTestsFromTestCase(modos[sys.argv[1]][0])
    resultado = unittest.TextTestRunner(verbosity=2).run(casos)
    sys.exit(0 if resultado.wasSuccessful() else 1)
