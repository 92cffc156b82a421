#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Medidas de sessoes inteiras da calculadora, por um pipe, como um script.

Gera sessoes de 10^4, 10^5 e 10^6 operacoes (uma mistura dos tres
submenus, com polinomios de grau 99), pelo gerador das sessoes dos testes
(tests/gerador_sessao.h, no programa gera_medida), passa cada uma pelo programa
construido com a saida para /dev/null e escreve, por tamanho: segundos de
relogio e de CPU, operacoes por segundo, memoria maxima (max RSS) e
chamadas write por resposta lida (strace). Depois mede o arranque (banner,
opcao 0, fim) contra o programa piso_banner, que so escreve o banner:
instrucoes (callgrind), memoria maxima e tempo (hyperfine, ou um ciclo).
Com --perfil, conta sob callgrind as instrucoes por operacao em cada
tamanho (repetivel, ao contrario do relogio) e mostra para onde vao.

A sessao de 200000 operacoes (--piso) corre tambem lado a lado com o seu
piso, o programa piso_sessao: le a mesma entrada da mesma maneira e
escreve os mesmos bytes com as mesmas chamadas write, sem calcular nada.
Os bytes e as fronteiras dos write vem da propria calculadora, gravada uma
vez com a saida num socket SOCK_SEQPACKET, que entrega cada write como uma
mensagem (ver grava_escritas); a saida do piso grava-se da mesma maneira e
confere-se. Depois correm alternados, --repeticoes vezes cada, com a
entrada num ficheiro e a saida para /dev/null, e escrevem-se as medianas
(relogio e CPU) e a razao calculadora/piso. Com --tambem, outras versoes
da calculadora (uma anterior, por exemplo) correm na mesma roda, contra o
mesmo piso: o antes e o depois medidos juntos. O arranque compara-se tambem
com o piso_arranque (banner, menu principal e um int lido com std::cin >>).

As sessoes tem tres formas (--formas, --instrucoes): misto (a de sempre),
menus (cada operacao entra num submenu, escreve um polinomio pequeno, faz
uma operacao e volta: quase tudo o que sai sao menus) e grau99 (cada
operacao soma um polinomio de grau 99 escrito por inteiro). Das tres
escrevem-se as instrucoes por operacao (callgrind).

Uso: python3 bench/sessao.py [--build DIR] [--tamanhos 10000,100000]
     [--sem-contas] [--sem-arranque] [--perfil 10000,100000]
     [--piso 200000] [--repeticoes 5] [--programa CAMINHO]
     [--tambem CAMINHO]...
"""

import argparse
import array
import hashlib
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

BLOCO = 10_000  # operacoes de um bloco; uma sessao e o bloco repetido
SEMENTE = 20060306


# ---- As sessoes ----

# As sessoes vem do gerador dos testes (tests/gerador_sessao.h, a classe
# GeradorMedida), pelo programa gera_medida da construcao; main() diz onde.
GERA_MEDIDA = None


def gera_bloco(num_ops, semente=SEMENTE, forma="misto"):
    """Texto de num_ops operacoes da forma dada, do menu principal ao menu
    principal. Devolve (texto, numero de entradas em submenus)."""
    with tempfile.TemporaryDirectory() as d:
        caminho = os.path.join(d, "bloco")
        r = subprocess.run([GERA_MEDIDA, forma, str(num_ops), str(semente),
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


# ---- Execucao ----

def cpu_do_processo(pid):
    """Segundos de CPU (utilizador + sistema) ja gastos por pid, ou None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            campos = f.read().rsplit(")", 1)[1].split()
        return (int(campos[11]) + int(campos[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


def alimenta(fluxo, bloco, vezes, pid=None, amostras=None):
    """Escreve o bloco vezes vezes e o 0 final. Com amostras, guarda a CPU
    do programa depois de cada bloco: o pipe so leva 64 KiB, por isso quando
    a escrita de um bloco volta o programa ja leu quase todo."""
    try:
        for _ in range(vezes):
            fluxo.write(bloco)
            if amostras is not None:
                fluxo.flush()
                amostras.append(cpu_do_processo(pid()))
        fluxo.write(b"0\n")
    except BrokenPipeError:
        pass
    finally:
        try:
            fluxo.close()
        except BrokenPipeError:
            pass


# O max RSS de um filho inclui o do processo de que foi bifurcado (o Linux
# guarda o maximo atraves do exec): medido a partir deste Python daria o
# tamanho do Python. O GNU time e pequeno e le o do programa.
GNU_TIME = "/usr/bin/time"


def corre(argumentos, bloco, vezes, amostras=None):
    """Corre com a entrada por um pipe e a saida para /dev/null. Com
    amostras (uma lista), junta-lhe a CPU do programa no fim de cada bloco.

    Devolve (estado, relogio, rusage, max RSS em KiB ou None)."""
    with tempfile.NamedTemporaryFile("r", suffix=".rss") as rss:
        prefixo = []
        if os.access(GNU_TIME, os.X_OK):
            prefixo = [GNU_TIME, "-f", "%M", "-o", rss.name]
        inicio = time.perf_counter()
        p = subprocess.Popen(prefixo + argumentos, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL)
        def pid():
            # Por baixo do GNU time, o programa e o unico filho do time.
            if not prefixo:
                return p.pid
            try:
                with open(f"/proc/{p.pid}/task/{p.pid}/children") as f:
                    return int(f.read().split()[0])
            except (OSError, IndexError, ValueError):
                return None
        escritor = threading.Thread(target=alimenta,
                                    args=(p.stdin, bloco, vezes, pid,
                                          amostras))
        escritor.start()
        _, estado, uso = os.wait4(p.pid, 0)
        relogio = time.perf_counter() - inicio
        p.returncode = os.waitstatus_to_exitcode(estado)
        escritor.join()
        maximo = None
        if prefixo:
            ultima = rss.read().strip().splitlines()
            maximo = int(ultima[-1]) if ultima else None
    return p.returncode, relogio, uso, maximo


def conta_perf(programa, bloco, vezes):
    """Chamadas write e read pelos tracepoints do kernel (perf stat): quase
    sem custo, serve para a sessao de 10^6."""
    with tempfile.NamedTemporaryFile("r", suffix=".perf") as relatorio:
        estado, _, _, _ = corre(
            ["perf", "stat", "-x,", "-o", relatorio.name, "-e",
             "syscalls:sys_enter_write,syscalls:sys_enter_read", programa],
            bloco, vezes)
        texto = relatorio.read()
    contas = {}
    for linha in texto.splitlines():
        campos = linha.split(",")
        if len(campos) > 2 and campos[2].startswith("syscalls:sys_enter_"):
            if not campos[0].isdigit():
                return None
            contas[campos[2].rsplit("_", 1)[1]] = int(campos[0])
    if estado != 0 or "write" not in contas:
        return None
    return contas["write"], contas.get("read", 0)


def conta_strace(programa, bloco, vezes):
    """As mesmas contas pelo strace -c: cada chamada para o processo, lento."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as relatorio:
        estado, _, _, _ = corre(
            ["strace", "-c", "-e", "trace=write,read", "-o", relatorio.name,
             programa], bloco, vezes)
        texto = relatorio.read()
    contas = {}
    for linha in texto.splitlines():
        campos = linha.split()
        if len(campos) >= 5 and campos[-1] in ("write", "read"):
            contas[campos[-1]] = int(campos[3])
    if estado != 0:
        return None
    return contas.get("write", 0), contas.get("read", 0)


def escolhe_contador():
    if shutil.which("perf"):
        teste = conta_perf("/bin/true", b"", 0)
        if teste is not None:
            return "perf", conta_perf
        print("  !! 'perf' existe mas nao conta os tracepoints syscalls:* "
              "(permissoes? perf_event_paranoid)")
    else:
        print("  !! 'perf' nao esta instalado (Debian: linux-perf)")
    if tem("strace"):
        print("  -> conta-se com strace -c, que para a cada chamada: "
              "so ate 10^5 operacoes")
        return "strace", conta_strace
    return None, None


def tem(ferramenta):
    if shutil.which(ferramenta):
        return True
    print(f"  !! '{ferramenta}' nao esta instalado: esta medida fica por fazer "
          f"(Debian: apt-get install {ferramenta})")
    return False


BANNER = b"**  Resultado  **"


def verifica_bloco(programa, bloco, entradas, num_ops=BLOCO):
    r = subprocess.run([programa], input=bloco + b"0\n",
                       capture_output=True, check=False)
    confere_sessao(r.stdout, num_ops, entradas, r.returncode, r.stderr)


def sessoes(programa, tamanhos, com_contas):
    bloco, entradas = gera_bloco(BLOCO)
    verifica_bloco(programa, bloco, entradas)
    respostas_bloco = conta_respostas(bloco.decode())
    print(f"Bloco de {BLOCO} operacoes: {len(bloco)} bytes, "
          f"{respostas_bloco} respostas; a sessao de N operacoes e o bloco "
          f"repetido N/{BLOCO} vezes e um 0 final.")
    if not os.access(GNU_TIME, os.X_OK):
        print(f"  !! falta {GNU_TIME} (Debian: time): sem max RSS")
    contador, conta = escolhe_contador() if com_contas else (None, None)
    print(f"Chamadas write/read contadas com: {contador or '-'}\n")
    cabecalho = (f"{'operacoes':>10} {'respostas':>10} {'relogio s':>10} "
                 f"{'CPU s':>8} {'sis s':>6} {'ops/s':>9} {'us/op CPU':>10} "
                 f"{'max RSS KiB':>12} {'write':>9} {'write/resp':>11} "
                 f"{'read':>6}")
    print(cabecalho)
    print("-" * len(cabecalho))
    decimos = []
    for n in tamanhos:
        vezes = n // BLOCO
        respostas = respostas_bloco * vezes + 1  # o 0 final
        amostras = []
        estado, relogio, uso, rss = corre([programa], bloco, vezes, amostras)
        cpu = uso.ru_utime + uso.ru_stime
        if estado != 0:
            sys.exit(f"o programa saiu com {estado} na sessao de {n}")
        contas = None
        if conta and (contador == "perf" or n <= 100_000):
            contas = conta(programa, bloco, vezes)
        writes, reads = contas if contas else ("-", "-")
        wpr = f"{writes / respostas:.5f}" if contas else "-"
        print(f"{n:>10} {respostas:>10} {relogio:>10.2f} {cpu:>8.2f} "
              f"{uso.ru_stime:>6.2f} "
              f"{n / relogio:>9.0f} {cpu / n * 1e6:>10.2f} "
              f"{rss if rss is not None else '-':>12} {writes:>9} {wpr:>11} "
              f"{reads:>6}", flush=True)
        decimos.append((n, por_decimo(amostras, n)))
        if contas and writes > respostas + 1:
            print(f"  !! {writes} writes para {respostas} respostas: "
                  f"ha respostas com mais de uma escrita")
    print("\nCPU s = utilizador + sistema; sis s e a parte do kernel (read, "
          "write).")
    for n, valores in decimos:
        if valores:
            print(f"CPU us/op em cada decimo da sessao de {n}: "
                  + " ".join(f"{v:.1f}" for v in valores))
    print("us/op CPU igual de tamanho para tamanho: custo linear. "
          "Esperado: write = respostas + 1\n(uma por resposta lida, mais a "
          "saida depois da ultima resposta, escrita ao sair).")


def por_decimo(amostras, n):
    """CPU por operacao em cada decimo da sessao, das amostras por bloco: o
    custo de uma operacao nao deve depender das que vieram antes."""
    if len(amostras) < 10 or None in amostras or len(amostras) % 10:
        return None
    passo = len(amostras) // 10
    pontos = [0.0] + amostras[passo - 1::passo]
    ops = n / 10
    return [(b - a) / ops * 1e6 for a, b in zip(pontos, pontos[1:])]


# ---- Piso da sessao ----

# O piso de uma sessao (bench/piso_sessao.cpp) le a mesma entrada e escreve
# os mesmos bytes com as mesmas chamadas write, sem calcular nada. Os bytes
# e onde acaba cada write tem de os dar a propria calculadora: o dialogo
# decide quando esvazia a saida (antes de cada resposta lida e ao sair), e
# isso so se sabe correndo-o. Grava-se uma vez por medida, com o programa
# construido tal como e, sem nada no meio: a saida e um socket AF_UNIX
# SOCK_SEQPACKET, que guarda as fronteiras das mensagens, e cada write da
# calculadora chega inteiro como uma mensagem (um write numa so chamada,
# nunca partido). O strace da o mesmo, mas para o processo a cada chamada
# (uns 160 s para a sessao de 200000, contra uns 20 s assim). Uma mensagem
# vazia confundir-se-ia com o fim: a calculadora nunca esvazia um buffer
# vazio, e se o fizesse morreria ao escrever para o socket ja fechado, e a
# gravacao nao valeria.
#
# A calculadora nunca ve o socket como terminal: segue o caminho de um pipe.
# Ao piso grava-se a saida da mesma maneira, para conferir que os bytes e as
# fronteiras sao os mesmos. As medidas correm com a entrada num ficheiro e a
# saida para /dev/null, sem o Python a alimentar um pipe ao lado.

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
        recebe = nosso.recv_into
        while True:
            n = recebe(buffer, 0, socket.MSG_TRUNC)
            if n == 0:
                break
            if n > len(buffer):
                sys.exit(f"{argumentos[0]}: um write de {n} bytes nao cabe "
                         f"na gravacao")
            resumo.update(vista[:n])
            tamanhos.append(n)
            if saida:
                saida.write(vista[:n])
        nosso.close()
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
    (estado, relogio, CPU de utilizador, CPU de sistema)."""
    with open(caminho_entrada, "rb") as entrada:
        inicio = time.perf_counter()
        p = subprocess.Popen(argumentos, stdin=entrada,
                             stdout=subprocess.DEVNULL)
        _, estado, uso = os.wait4(p.pid, 0)
        relogio = time.perf_counter() - inicio
    return (os.waitstatus_to_exitcode(estado), relogio, uso.ru_utime,
            uso.ru_stime)


def mediana(valores):
    v = sorted(valores)
    meio = len(v) // 2
    return v[meio] if len(v) % 2 else (v[meio - 1] + v[meio]) / 2


def carga():
    return "load average " + " ".join(f"{c:.2f}" for c in os.getloadavg())


# A razao ao piso que cada forma nao deve passar (relogio).
ALVO_PISO = {"misto": 5, "menus": 4, "grau99": 5}


def piso_da_sessao(programa, piso, num_ops, repeticoes, outras=(),
                   forma="misto"):
    """A sessao de num_ops operacoes pela calculadora, pelas outras (outras
    versoes, para ver o antes e o depois na mesma medida) e pelo piso, lado
    a lado, repeticoes vezes cada, rodando a ordem; escreve as medianas e a
    razao de cada calculadora ao piso."""
    texto, entradas = gera_bloco(num_ops, forma=forma)
    respostas = conta_respostas(texto.decode())
    print(f"\nSessao de {num_ops} operacoes, forma {forma!r}, contra o piso "
          f"(piso_sessao: le "
          f"a entrada e escreve a transcricao\ngravada, sem calcular nada). "
          f"Entrada de um ficheiro: {len(texto):,} bytes, {respostas:,} "
          f"respostas;\nsaida para /dev/null.")
    nomes = ["calculadora"] + [f"outra{i + 1}" for i in range(len(outras))]
    for nome, caminho in zip(nomes, [programa] + list(outras)):
        print(f"  {nome:<12} {caminho}")
    with tempfile.TemporaryDirectory(prefix="piso-sessao-") as pasta:
        caminho_entrada = os.path.join(pasta, "sessao.txt")
        transcricao = os.path.join(pasta, "transcricao")
        caminho_tamanhos = os.path.join(pasta, "tamanhos")
        with open(caminho_entrada, "wb") as f:
            f.write(texto)
        inicio = time.perf_counter()
        estado, tamanhos, resumo = grava_escritas([programa], caminho_entrada,
                                                  transcricao)
        if estado != 0:
            sys.exit(f"a calculadora saiu com {estado} na gravacao")
        with open(caminho_tamanhos, "wb") as f:
            tamanhos.tofile(f)
        total = sum(tamanhos)
        # A conferencia de verifica_bloco, sobre a transcricao gravada.
        with open(transcricao, "rb") as f:
            confere_sessao(f.read(), num_ops, entradas)
        comandos = {nome: [caminho] for nome, caminho in
                    zip(nomes, [programa] + list(outras))}
        comandos["piso"] = [piso, transcricao, caminho_tamanhos]
        # O piso e as outras versoes tem de escrever o mesmo, nas mesmas
        # chamadas: so assim o piso e o piso de todas.
        for nome in nomes[1:] + ["piso"]:
            if grava_escritas(comandos[nome], caminho_entrada) != (
                    0, tamanhos, resumo):
                sys.exit(f"{nome} nao escreve os mesmos bytes nas mesmas "
                         f"chamadas write que a calculadora")
        print(f"Gravada a calculadora em {time.perf_counter() - inicio:.0f} s: "
              f"{len(tamanhos):,} chamadas write (respostas + "
              f"{len(tamanhos) - respostas}), {total:,} bytes;\n"
              f"{', '.join(nomes[1:] + ['piso'])} escreve(m) os mesmos bytes "
              f"nas mesmas chamadas (conferido).")
        print(f"Maquina antes: {carga()}\n")
        quem = nomes + ["piso"]
        print(f"{'':>9} " + " ".join(f"{q:>16}" for q in quem))
        cabecalho = f"{'execucao':>9} " + " ".join(
            f"{'relogio':>8}{'CPU':>8}" for _ in quem)
        print(cabecalho)
        print("-" * len(cabecalho))
        medidas = {q: [] for q in quem}
        for i in range(repeticoes):
            ordem = quem[i % len(quem):] + quem[:i % len(quem)]
            for q in ordem:
                estado, relogio, utiliz, sis = mede(comandos[q],
                                                    caminho_entrada)
                if estado != 0:
                    sys.exit(f"{q} saiu com {estado}")
                medidas[q].append((relogio, utiliz + sis, utiliz, sis))
            print(f"{i + 1:>9} " + " ".join(
                f"{medidas[q][-1][0]:>8.2f}{medidas[q][-1][1]:>8.2f}"
                for q in quem), flush=True)
        print(f"\nMaquina depois: {carga()} ({os.cpu_count()} nucleos)")
    medianas = {q: [mediana(m[k] for m in medidas[q]) for k in range(4)]
                for q in quem}
    print(f"\nMedianas de {repeticoes} (segundos; CPU = utilizador + "
          f"sistema):\n")
    print(f"{'':<12} {'relogio':>8} {'CPU':>7} {'utiliz':>7} {'sis':>6}   "
          f"razao ao piso: relogio, CPU")
    piso_m = medianas["piso"]
    for q in quem:
        relogio, cpu, utiliz, sis = medianas[q]
        razao = ""
        if q != "piso":
            razao = (f"{relogio / piso_m[0]:>18.2f}x {cpu / piso_m[1]:.2f}x")
        print(f"{q:<12} {relogio:>8.2f} {cpu:>7.2f} {utiliz:>7.2f} "
              f"{sis:>6.2f}{razao}")
    razao_relogio = medianas["calculadora"][0] / piso_m[0]
    alvo = ALVO_PISO[forma]
    veredicto = "ok" if razao_relogio <= alvo else "FALHA"
    print(f"\nRazao calculadora/piso, forma {forma!r}: {razao_relogio:.2f}x "
          f"(relogio; alvo <= {alvo}) {veredicto}")
    por_write = piso_m[2] / len(tamanhos) * 1e6
    print(f"O piso quase nao tem codigo seu, e mesmo assim gasta "
          f"{por_write:.2f} us de CPU de utilizador\npor write: e a parte do "
          f"custo de cada chamada ao sistema que cai do lado do utilizador.")


# ---- Arranque ----

def callgrind(argumentos, entrada, saida=None):
    """Total de instrucoes (Ir) de uma execucao, contado pelo callgrind; com
    saida, o perfil fica nesse ficheiro."""
    with tempfile.TemporaryDirectory() as d:
        r = subprocess.run(
            ["valgrind", "--tool=callgrind",
             f"--callgrind-out-file={saida or os.path.join(d, 'cg.out')}"]
            + argumentos, input=entrada, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, check=True)
    return int(re.search(rb"Collected : (\d+)", r.stderr).group(1))


def instrucoes(argumentos, entrada):
    return callgrind(argumentos, entrada)


# Operacoes por bloco na conta das instrucoes de cada forma: a de grau 99
# custa umas 15 vezes mais por operacao.
BLOCO_INSTRUCOES = {"misto": 10_000, "menus": 10_000, "grau99": 1_000}
ORCAMENTO_INSTRUCOES = {"menus": 8_000, "grau99": 200_000}


def instrucoes_por_operacao(programa, forma):
    """Instrucoes (callgrind) de cada operacao a mais: o bloco da forma uma
    e duas vezes seguidas; a diferenca nao tem o arranque nem o fim.
    Devolve (instrucoes por operacao, por resposta)."""
    n = BLOCO_INSTRUCOES[forma]
    bloco, entradas = gera_bloco(n, forma=forma)
    verifica_bloco(programa, bloco, entradas, n)
    uma = instrucoes([programa], bloco + b"0\n")
    duas = instrucoes([programa], bloco * 2 + b"0\n")
    return (duas - uma) / n, (duas - uma) / conta_respostas(bloco.decode())


def rss_mediano(argumentos, entrada, vezes=21):
    valores = sorted(corre(argumentos, entrada, 1)[3] for _ in range(vezes))
    return valores[len(valores) // 2]


def tempo_hyperfine(programa, piso):
    """Sem shell (-N): o hyperfine da /dev/null como entrada, e o programa
    acaba no menu principal pelo fim da entrada em vez da opcao 0."""
    import json
    with tempfile.NamedTemporaryFile("r", suffix=".json") as j:
        subprocess.run(
            ["hyperfine", "-N", "--warmup", "100", "--runs", "2000",
             "--style", "none", "--export-json", j.name, programa, piso],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        dados = json.load(j)
    return [(r["median"], r["mean"]) for r in dados["results"]]


def tempo_ciclo(argumentos, vezes=2000):
    """Medianas de execucoes com a entrada em /dev/null, como no hyperfine;
    inclui o custo de lancar o processo a partir do Python."""
    tempos = []
    for i in range(vezes + 100):
        inicio = time.perf_counter()
        subprocess.run(argumentos, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL)
        if i >= 100:
            tempos.append(time.perf_counter() - inicio)
    tempos.sort()
    return tempos[len(tempos) // 2], sum(tempos) / len(tempos)


def arranque(programa, piso, piso_arranque):
    print("\nArranque: banner, menu, opcao 0, fim; contra o piso_banner, "
          "um programa C++ que so escreve o banner.\n")
    entrada = b"0\n"
    linhas = []
    valgrind = tem("valgrind")
    if valgrind:
        # 1.4: a folga e o trabalho do carregador dinamico com as
        # bibliotecas do editor de linhas (readline, libtinfo).
        linhas.append(("instrucoes (callgrind Ir)",
                       instrucoes([programa], entrada),
                       instrucoes([piso], entrada), 1.4))
    if os.access(GNU_TIME, os.X_OK):
        # corre() acrescenta o 0 final: a entrada e so "0\n".
        linhas.append(("max RSS KiB (mediana de 21)",
                       rss_mediano([programa], b""),
                       rss_mediano([piso], b""), 1.2))
    else:
        print(f"  !! falta {GNU_TIME} (Debian: time): sem max RSS")
    for titulo, a, b, limite in linhas:
        razao = a / b
        veredicto = "ok" if razao <= limite else "FALHA"
        print(f"  {titulo:<30} {a:>10} vs {b:>10}  razao {razao:.3f} "
              f"(alvo <= {limite}) {veredicto}")
    if shutil.which("hyperfine"):
        (mp, xp), (mf, xf) = tempo_hyperfine(programa, piso)
        origem = "hyperfine -N, 2000x"
    else:
        print("  (hyperfine nao esta instalado: ciclo em Python, com o custo "
              "de lancar cada processo)")
        (mp, xp), (mf, xf) = tempo_ciclo([programa]), tempo_ciclo([piso])
        origem = "ciclo, 2000x"
    print(f"  {'relogio ms, mediana (media)':<30} {mp * 1e3:>5.3f} ({xp * 1e3:.3f})"
          f" vs {mf * 1e3:.3f} ({xf * 1e3:.3f})  razao {mp / mf:.3f} "
          f"[{origem}; so informativo]")
    arranque_com_resposta(programa, piso_arranque, valgrind)


def arranque_com_resposta(programa, piso, valgrind):
    """O orcamento do arranque por um pipe: as instrucoes da calculadora ate
    ler a resposta "0" e sair, contra as do piso_arranque, que escreve o
    banner e o menu principal e le um int com os fluxos da biblioteca."""
    print("\nArranque contra o piso_arranque (banner e menu principal, uma "
          "resposta lida com std::cin >>\nnum int), a resposta 0 por um "
          "pipe:\n")
    entrada = b"0\n"
    saidas = [subprocess.run([p], input=entrada, capture_output=True,
                             check=False) for p in (programa, piso)]
    if any(r.returncode or r.stderr for r in saidas) or (
            saidas[0].stdout != saidas[1].stdout):
        sys.exit("o piso_arranque nao escreve os mesmos bytes que a "
                 "calculadora para a resposta 0")
    print(f"  mesmos {len(saidas[0].stdout)} bytes escritos pelos dois "
          f"(conferido)")
    if not valgrind:
        return
    a = instrucoes([programa], entrada)
    b = instrucoes([piso], entrada)
    razao = a / b
    veredicto = "ok" if razao <= 1.4 else "FALHA"
    print(f"  {'instrucoes (callgrind Ir)':<30} {a:>10} vs {b:>10}  razao "
          f"{razao:.3f} (alvo <= 1.4) {veredicto}")


# ---- Perfil ----

# Para onde vao as instrucoes: o custo inclusivo de cada parte da leitura e
# da escrita do programa de hoje (nao se sobrepoem).
PARTES = [
    ("ler doubles (std::cin >> double: o sentinela, a gramatica e o "
     "fast_float)", "std::istream& std::istream::_M_extract<double>(double&)"),
    ("ler inteiros (std::cin >> int)", "std::istream::operator>>(int&)"),
    ("escrever doubles (Linha << double)", "Linha::operator<<(double)"),
    ("juntar os textos no buffer (SaidaBuffer::xsputn)",
     "SaidaBuffer::xsputn(char const*, long)"),
    ("esvaziar a saida, uma write por resposta (SaidaBuffer::sync)",
     "SaidaBuffer::sync()"),
]


def perfil(programa, tamanhos):
    """Instrucoes por operacao (callgrind: repetivel, ao contrario do
    relogio) em cada tamanho, e onde vao na sessao maior."""
    print("\nInstrucoes por operacao (callgrind), sessoes feitas do mesmo "
          "bloco:\n")
    if not (tem("valgrind") and tem("callgrind_annotate")):
        return
    bloco, _ = gera_bloco(BLOCO)
    with tempfile.TemporaryDirectory() as d:
        anterior = None
        for n in tamanhos:
            saida = os.path.join(d, f"cg.{n}")
            total = callgrind([programa], bloco * (n // BLOCO) + b"0\n", saida)
            margem = ""
            if anterior:
                # So as operacoes a mais: sem o arranque, que e o mesmo.
                margem = (f"; as {n - anterior[0]} a mais: "
                          f"{(total - anterior[1]) / (n - anterior[0]):,.1f} "
                          f"por operacao")
            print(f"  {n:>9} operacoes: {total:>15,} instrucoes, "
                  f"{total / n:>10,.1f} por operacao{margem}", flush=True)
            anterior = (n, total)
        num_ops = tamanhos[-1]
        print(f"\nOnde vao as instrucoes, na sessao de {num_ops}:\n")
        inclusivo = subprocess.run(
            ["callgrind_annotate", "--inclusive=yes", "--threshold=100",
             saida], capture_output=True, text=True, check=True).stdout
        exclusivo = subprocess.run(
            ["callgrind_annotate", "--inclusive=no", saida],
            capture_output=True, text=True, check=True).stdout

    def custo(linha):
        return int(linha.split()[0].replace(",", ""))

    linhas = inclusivo.splitlines()
    total = custo(next(l for l in linhas if "PROGRAM TOTALS" in l))
    soma = 0
    for titulo, funcao in PARTES:
        achadas = [custo(l) for l in linhas
                   if funcao in l and "=>" not in l and "(" in l.split()[1]]
        c = max(achadas, default=0)
        soma += c
        print(f"  {100 * c / total:5.1f}%  {titulo}")
    print(f"  {100 * (total - soma) / total:5.1f}%  o resto (o modelo, os "
          f"menus, o arranque)")
    print("\n  -- funcoes com mais instrucoes proprias (callgrind_annotate "
          "--inclusive=no) --")
    linhas = exclusivo.splitlines()
    inicio = next(i for i, l in enumerate(linhas) if "file:function" in l)
    for l in linhas[inicio + 2:inicio + 17]:
        print("  " + l[:140])


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(raiz, "build-bench"))
    ap.add_argument("--tamanhos", default="10000,100000,1000000")
    ap.add_argument("--sem-contas", action="store_true",
                    help="sem contar as chamadas write/read")
    ap.add_argument("--sem-arranque", action="store_true")
    ap.add_argument("--perfil", default="", metavar="N,M",
                    help="instrucoes (callgrind) por operacao em sessoes de "
                    "N, M operacoes e o perfil da maior")
    ap.add_argument("--piso", type=int, default=SESSAO_PISO, metavar="N",
                    help="a sessao de N operacoes contra o piso_sessao "
                    f"(0: sem ela; por omissao {SESSAO_PISO})")
    ap.add_argument("--formas", default="misto,menus",
                    help="as formas de sessao comparadas com o piso: misto "
                    "(os tres submenus, polinomios ate grau 99), menus "
                    "(polinomios de grau 0..3, uma operacao por visita a um "
                    "submenu), grau99 (somas de polinomios de grau 99)")
    ap.add_argument("--instrucoes", default="misto,menus,grau99",
                    metavar="FORMAS",
                    help="instrucoes por operacao (callgrind) de cada forma; "
                    "'' para nenhuma")
    ap.add_argument("--repeticoes", type=int, default=5,
                    help="execucoes de cada um na comparacao com o piso")
    ap.add_argument("--programa", metavar="CAMINHO",
                    help="outra calculadora a medir (uma versao anterior, "
                    "por exemplo) com os pisos de --build")
    ap.add_argument("--tambem", metavar="CAMINHO", action="append",
                    default=[],
                    help="mais uma calculadora (uma versao anterior) na "
                    "comparacao com o piso, lado a lado; pode repetir-se")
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
    print(f"Maquina: {os.cpu_count()} nucleos, {cpu_modelo()}")
    print(f"Programa: {programa}\n")
    tamanhos = inteiros(a.tamanhos)
    if tamanhos:
        sessoes(programa, tamanhos, not a.sem_contas)
    if a.piso:
        for forma in a.formas.split(","):
            piso_da_sessao(programa, pisos["piso_sessao"], a.piso,
                           a.repeticoes, a.tambem, forma)
    if a.instrucoes and tem("valgrind"):
        print("\nInstrucoes por operacao (callgrind; o bloco da forma uma e "
              "duas vezes, a diferenca):\n")
        for forma in a.instrucoes.split(","):
            for nome, caminho in [("calculadora", programa)] + [
                    (f"outra{i + 1}", c) for i, c in enumerate(a.tambem)]:
                por_op, por_resposta = instrucoes_por_operacao(caminho, forma)
                alvo = ORCAMENTO_INSTRUCOES.get(forma)
                nota = (f"  (alvo <= {alvo:,}) "
                        f"{'ok' if por_op <= alvo else 'FALHA'}"
                        if alvo and nome == "calculadora" else "")
                print(f"  {forma:<7} {nome:<12} {por_op:>10,.0f} por operacao, "
                      f"{por_resposta:>6,.0f} por resposta{nota}", flush=True)
    if not a.sem_arranque:
        arranque(programa, pisos["piso_banner"], pisos["piso_arranque"])
    if a.perfil:
        perfil(programa, inteiros(a.perfil))


def inteiros(lista):
    valores = [int(t) for t in lista.split(",") if t]
    for n in valores:
        if n <= 0 or n % BLOCO:
            sys.exit(f"tamanho {n}: tem de ser multiplo de {BLOCO}")
    return valores


def cpu_modelo():
    try:
        with open("/proc/cpuinfo") as f:
            for linha in f:
                if linha.startswith("model name"):
                    return linha.split(":", 1)[1].strip()
    except OSError:
        pass
    return "CPU desconhecida"


if __name__ == "__main__":
    main()
