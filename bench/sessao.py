#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Os orcamentos da calculadora por um pipe, cada um contra o seu piso.

- Sessao contra o piso (--piso, --formas): a sessao de 200000 operacoes de
  cada forma corre alternada com o piso_sessao, que le a mesma entrada e
  escreve a transcricao gravada da calculadora nas mesmas chamadas write,
  sem calcular nada; a razao das medianas do relogio tem um alvo por forma.
- Instrucoes por operacao (--instrucoes): o bloco da forma uma e duas vezes
  sob o callgrind (repetivel, ao contrario do relogio); a diferenca nao tem
  o arranque nem o fim.
- Arranque (resposta 0): instrucoes contra o piso_arranque (banner, menu
  principal e um int lido com std::cin >>, os mesmos bytes) e memoria
  maxima contra o piso_banner (so o banner, com as mesmas bibliotecas).

As sessoes vem do gerador dos testes (tests/gerador_sessao.h, no programa
gera_medida) em tres formas: misto (os tres submenus, polinomios ate grau
99), menus (uma operacao por visita a um submenu, polinomios pequenos) e
grau99 (somas de polinomios de grau 99 escritos por inteiro). Cada linha
com alvo acaba em "ok" ou "FALHA".

Uso: python3 bench/sessao.py [--build DIR] [--programa CAMINHO]
     [--piso 200000] [--formas misto,menus] [--repeticoes 5]
     [--instrucoes misto,menus,grau99] [--sem-arranque]
"""

import argparse
import array
import hashlib
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

SEMENTE = 20060306
BANNER = b"**  Resultado  **"

# A razao ao piso que cada forma nao deve passar (relogio).
ALVO_PISO = {"misto": 5, "menus": 4, "grau99": 5}
# Operacoes por bloco na conta das instrucoes de cada forma (a de grau 99
# custa umas 15 vezes mais por operacao) e o alvo de cada uma.
BLOCO_INSTRUCOES = {"misto": 10_000, "menus": 10_000, "grau99": 1_000}
ORCAMENTO_INSTRUCOES = {"menus": 8_000, "grau99": 200_000}
# O arranque: instrucoes contra o piso_arranque; a folga e o trabalho do
# carregador dinamico com as bibliotecas do editor de linhas (readline,
# libtinfo). Memoria maxima contra o piso_banner, que carrega as mesmas
# bibliotecas partilhadas e so escreve o banner.
ALVO_ARRANQUE_INSTRUCOES = 1.4
ALVO_ARRANQUE_RSS = 1.2


# ---- As sessoes ----

# main() diz onde esta o gera_medida da construcao.
GERA_MEDIDA = None


def gera_bloco(num_ops, forma):
    """Texto de num_ops operacoes da forma dada, do menu principal ao menu
    principal. Devolve (texto, numero de entradas em submenus)."""
    with tempfile.TemporaryDirectory() as d:
        caminho = os.path.join(d, "bloco")
        r = subprocess.run([GERA_MEDIDA, forma, str(num_ops), str(SEMENTE),
                            caminho], capture_output=True, check=True)
        with open(caminho, "rb") as f:
            return f.read(), int(r.stdout)


def conta_respostas(texto):
    return len(texto.split())


def confere_sessao(saida, num_ops, entradas, estado=0, erros=b""):
    """O gerador tem de seguir o dialogo: se uma resposta caisse no sitio de
    outra, a sessao seguia na mesma mas media outra coisa. Cada entrada num
    submenu e cada operacao mostram um banner de resultado; nenhuma resposta
    pode ser recusada; o programa le tudo e sai com 0."""
    banners = saida.count(BANNER)
    recusas = saida.count(b"Erro....")
    if estado != 0 or banners != num_ops + entradas or recusas or erros:
        sys.exit(f"a sessao gerada nao segue o dialogo: estado {estado}, "
                 f"{banners} banners para {num_ops} operacoes + {entradas} "
                 f"entradas, {recusas} respostas recusadas")


def verifica_bloco(programa, bloco, entradas, num_ops):
    r = subprocess.run([programa], input=bloco + b"0\n",
                       capture_output=True, check=False)
    confere_sessao(r.stdout, num_ops, entradas, r.returncode, r.stderr)


def veredicto(valor, alvo):
    return "ok" if valor <= alvo else "FALHA"


# ---- Sessao contra o piso ----

# O piso (bench/piso_sessao.cpp) escreve os bytes da calculadora onde ela
# acaba cada write: o dialogo decide quando esvazia a saida (antes de cada
# resposta lida e ao sair), e isso so se sabe correndo-o. Grava-se uma vez,
# com o programa construido tal como e: a saida e um socket AF_UNIX
# SOCK_SEQPACKET, que guarda as fronteiras das mensagens, e cada write
# chega inteiro como uma mensagem (o strace da o mesmo, mas para o processo
# a cada chamada). Uma mensagem vazia confundir-se-ia com o fim: a
# calculadora nunca esvazia um buffer vazio. A calculadora ve o socket como
# um pipe. A saida do piso grava-se da mesma maneira, para conferir os
# bytes e as fronteiras; as medidas correm com a entrada num ficheiro e a
# saida para /dev/null.

SESSAO_PISO = 200_000
MAXIMO_MENSAGEM = 1 << 20


def grava_escritas(argumentos, caminho_entrada, caminho_saida=None):
    """Corre o programa com a saida num socket SOCK_SEQPACKET e devolve
    (estado, tamanho de cada write, sha256 dos bytes); com caminho_saida,
    guarda tambem os bytes, ja no disco (fsync) para a escrita da cache nao
    cair no meio das medidas."""
    nosso, deles = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    # Um write maior que o buffer do socket falharia (EMSGSIZE) em vez de
    # ser partido: a calculadora sairia com 1 e a gravacao nao valeria.
    deles.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, MAXIMO_MENSAGEM)
    tamanhos = array.array("I")
    resumo = hashlib.sha256()
    buffer = bytearray(MAXIMO_MENSAGEM)
    vista = memoryview(buffer)
    saida = open(caminho_saida, "wb") if caminho_saida else None
    try:
        with open(caminho_entrada, "rb") as entrada:
            p = subprocess.Popen(argumentos, stdin=entrada, stdout=deles)
        deles.close()
        while True:
            n = nosso.recv_into(buffer, 0, socket.MSG_TRUNC)
            if n == 0:
                break
            if n > len(buffer):
                sys.exit(f"{argumentos[0]}: um write de {n} bytes nao cabe "
                         f"na gravacao")
            resumo.update(vista[:n])
            tamanhos.append(n)
            if saida:
                saida.write(vista[:n])
        estado = p.wait()
        if saida:
            saida.flush()
            os.fsync(saida.fileno())
    finally:
        nosso.close()
        if saida:
            saida.close()
    return estado, tamanhos, resumo.hexdigest()


def mede(argumentos, caminho_entrada):
    """Uma execucao com a entrada no ficheiro e a saida para /dev/null:
    (estado, relogio, CPU de utilizador + sistema)."""
    with open(caminho_entrada, "rb") as entrada:
        inicio = time.perf_counter()
        p = subprocess.Popen(argumentos, stdin=entrada,
                             stdout=subprocess.DEVNULL)
        _, estado, uso = os.wait4(p.pid, 0)
        relogio = time.perf_counter() - inicio
    return (os.waitstatus_to_exitcode(estado), relogio,
            uso.ru_utime + uso.ru_stime)


def mediana(valores):
    v = sorted(valores)
    meio = len(v) // 2
    return v[meio] if len(v) % 2 else (v[meio - 1] + v[meio]) / 2


def carga():
    return "load average " + " ".join(f"{c:.2f}" for c in os.getloadavg())


def piso_da_sessao(programa, piso, num_ops, repeticoes, forma):
    """A sessao pela calculadora e pelo piso, alternados, repeticoes vezes
    cada; escreve as medianas e a razao ao piso."""
    texto, entradas = gera_bloco(num_ops, forma)
    respostas = conta_respostas(texto.decode())
    print(f"\nSessao de {num_ops} operacoes, forma {forma!r}: "
          f"{len(texto):,} bytes, {respostas:,} respostas, contra o "
          f"piso_sessao.")
    with tempfile.TemporaryDirectory(prefix="piso-sessao-") as pasta:
        caminho_entrada = os.path.join(pasta, "sessao.txt")
        transcricao = os.path.join(pasta, "transcricao")
        caminho_tamanhos = os.path.join(pasta, "tamanhos")
        with open(caminho_entrada, "wb") as f:
            f.write(texto)
        estado, tamanhos, resumo = grava_escritas([programa], caminho_entrada,
                                                  transcricao)
        if estado != 0:
            sys.exit(f"a calculadora saiu com {estado} na gravacao")
        with open(caminho_tamanhos, "wb") as f:
            tamanhos.tofile(f)
        with open(transcricao, "rb") as f:
            confere_sessao(f.read(), num_ops, entradas)
        comandos = {"calculadora": [programa],
                    "piso": [piso, transcricao, caminho_tamanhos]}
        # So e o piso da calculadora se escreve o mesmo, nas mesmas chamadas.
        if grava_escritas(comandos["piso"], caminho_entrada) != (
                0, tamanhos, resumo):
            sys.exit("o piso nao escreve os mesmos bytes nas mesmas chamadas "
                     "write que a calculadora")
        print(f"  {len(tamanhos):,} chamadas write, {sum(tamanhos):,} bytes, "
              f"as mesmas no piso (conferido); {carga()}")
        medidas = {q: [] for q in comandos}
        for i in range(repeticoes):
            ordem = list(comandos) if i % 2 == 0 else list(comandos)[::-1]
            for q in ordem:
                estado, relogio, cpu = mede(comandos[q], caminho_entrada)
                if estado != 0:
                    sys.exit(f"{q} saiu com {estado}")
                medidas[q].append((relogio, cpu))
    medianas = {q: [mediana(m[k] for m in medidas[q]) for k in range(2)]
                for q in comandos}
    for q, (relogio, cpu) in medianas.items():
        print(f"  {q:<12} relogio {relogio:6.2f} s, CPU {cpu:6.2f} s "
              f"(medianas de {repeticoes})")
    razao = medianas["calculadora"][0] / medianas["piso"][0]
    alvo = ALVO_PISO[forma]
    print(f"  razao ao piso (relogio) {razao:.2f}x (alvo <= {alvo}) "
          f"{veredicto(razao, alvo)}")


# ---- Instrucoes ----

def instrucoes(argumentos, entrada):
    """Total de instrucoes (Ir) de uma execucao, contado pelo callgrind."""
    with tempfile.TemporaryDirectory() as d:
        r = subprocess.run(
            ["valgrind", "--tool=callgrind",
             f"--callgrind-out-file={os.path.join(d, 'cg.out')}"]
            + argumentos, input=entrada, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, check=True)
    return int(re.search(rb"Collected : (\d+)", r.stderr).group(1))


def instrucoes_por_operacao(programa, forma):
    """Instrucoes de cada operacao a mais: o bloco da forma uma e duas vezes
    seguidas. Devolve (instrucoes por operacao, por resposta)."""
    n = BLOCO_INSTRUCOES[forma]
    bloco, entradas = gera_bloco(n, forma)
    verifica_bloco(programa, bloco, entradas, n)
    uma = instrucoes([programa], bloco + b"0\n")
    duas = instrucoes([programa], bloco * 2 + b"0\n")
    return (duas - uma) / n, (duas - uma) / conta_respostas(bloco.decode())


# ---- Arranque ----

# O max RSS de um filho inclui o do processo de que foi bifurcado (o Linux
# guarda o maximo atraves do exec): medido a partir deste Python daria o
# tamanho do Python. O GNU time e pequeno e le o do programa.
GNU_TIME = "/usr/bin/time"


def rss_mediano(programa, entrada, vezes=21):
    """Mediana do max RSS (KiB) de vezes execucoes, pelo GNU time."""
    valores = []
    with tempfile.NamedTemporaryFile("r", suffix=".rss") as rss:
        for _ in range(vezes):
            subprocess.run([GNU_TIME, "-f", "%M", "-o", rss.name, programa],
                           input=entrada, stdout=subprocess.DEVNULL,
                           check=True)
            rss.seek(0)
            valores.append(int(rss.read().split()[-1]))
    return mediana(valores)


def arranque(programa, piso_arranque, piso_banner, com_valgrind):
    print("\nArranque, a resposta 0 por um pipe:")
    entrada = b"0\n"
    saidas = [subprocess.run([p], input=entrada, capture_output=True,
                             check=False) for p in (programa, piso_arranque)]
    if any(r.returncode or r.stderr for r in saidas) or (
            saidas[0].stdout != saidas[1].stdout):
        sys.exit("o piso_arranque nao escreve os mesmos bytes que a "
                 "calculadora para a resposta 0")
    linhas = []
    if com_valgrind:
        linhas.append(("instrucoes, contra o piso_arranque",
                       instrucoes([programa], entrada),
                       instrucoes([piso_arranque], entrada),
                       ALVO_ARRANQUE_INSTRUCOES))
    if os.access(GNU_TIME, os.X_OK):
        linhas.append(("max RSS KiB, contra o piso_banner",
                       rss_mediano(programa, entrada),
                       rss_mediano(piso_banner, entrada), ALVO_ARRANQUE_RSS))
    else:
        print(f"  !! falta {GNU_TIME} (Debian: time): sem max RSS")
    for titulo, a, b, alvo in linhas:
        razao = a / b
        print(f"  {titulo:<36} {a:>10,.0f} vs {b:>10,.0f}  razao "
              f"{razao:.3f} (alvo <= {alvo}) {veredicto(razao, alvo)}")


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(raiz, "build-bench"))
    ap.add_argument("--programa", metavar="CAMINHO",
                    help="outra calculadora a medir (uma versao anterior, "
                    "por exemplo) com os pisos de --build")
    ap.add_argument("--piso", type=int, default=SESSAO_PISO, metavar="N",
                    help="operacoes da sessao contra o piso_sessao (0: sem "
                    f"ela; por omissao {SESSAO_PISO})")
    ap.add_argument("--formas", default="misto,menus",
                    help="as formas de sessao comparadas com o piso")
    ap.add_argument("--repeticoes", type=int, default=5,
                    help="execucoes de cada um na comparacao com o piso")
    ap.add_argument("--instrucoes", default="misto,menus,grau99",
                    metavar="FORMAS",
                    help="instrucoes por operacao de cada forma; '' para "
                    "nenhuma")
    ap.add_argument("--sem-arranque", action="store_true")
    a = ap.parse_args()
    programa = a.programa or os.path.join(a.build, "polinomios")
    pisos = {nome: os.path.join(a.build, "bench", nome)
             for nome in ("piso_banner", "piso_arranque", "piso_sessao")}
    global GERA_MEDIDA
    GERA_MEDIDA = os.path.join(a.build, "bench", "gera_medida")
    for p in [programa, GERA_MEDIDA] + list(pisos.values()):
        if not os.access(p, os.X_OK):
            sys.exit(f"falta {p}: construa primeiro (make bench-build)")
    if a.piso < 0 or a.repeticoes < 1:
        sys.exit("--piso >= 0 e --repeticoes >= 1")
    formas = [f for f in a.formas.split(",") if f] if a.piso else []
    por_instrucoes = [f for f in a.instrucoes.split(",") if f]
    for forma in formas + por_instrucoes:
        if forma not in ALVO_PISO:
            sys.exit(f"forma {forma!r}: misto, menus ou grau99")
    com_valgrind = subprocess.run(["sh", "-c", "command -v valgrind"],
                                  stdout=subprocess.DEVNULL).returncode == 0
    if not com_valgrind:
        print("!! falta o valgrind (Debian: valgrind): sem as contas de "
              "instrucoes")
    print(f"Programa: {programa} ({os.cpu_count()} nucleos)")
    for forma in formas:
        piso_da_sessao(programa, pisos["piso_sessao"], a.piso, a.repeticoes,
                       forma)
    if por_instrucoes and com_valgrind:
        print("\nInstrucoes por operacao (callgrind; o bloco da forma uma e "
              "duas vezes, a diferenca):")
        for forma in por_instrucoes:
            por_op, por_resposta = instrucoes_por_operacao(programa, forma)
            alvo = ORCAMENTO_INSTRUCOES.get(forma)
            nota = (f"  (alvo <= {alvo:,}) {veredicto(por_op, alvo)}"
                    if alvo else "")
            print(f"  {forma:<7} {por_op:>10,.0f} por operacao, "
                  f"{por_resposta:>6,.0f} por resposta{nota}", flush=True)
    if not a.sem_arranque:
        arranque(programa, pisos["piso_arranque"], pisos["piso_banner"],
                 com_valgrind)


if __name__ == "__main__":
    main()
