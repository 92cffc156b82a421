#!/usr/bin/env python3
"""Medidas de sessoes inteiras da calculadora, por um pipe, como um script.

Gera sessoes de 10^4, 10^5 e 10^6 operacoes (uma mistura dos tres
submenus, com polinomios de grau 99), passa cada uma pelo programa
construido com a saida para /dev/null e escreve, por tamanho: segundos de
relogio e de CPU, operacoes por segundo, memoria maxima (max RSS) e
chamadas write por resposta lida (strace). Depois mede o arranque (banner,
opcao 0, fim) contra o programa piso_banner, que so escreve o banner:
instrucoes (callgrind), memoria maxima e tempo (hyperfine, ou um ciclo).
Com --perfil, conta sob callgrind as instrucoes por operacao em cada
tamanho (repetivel, ao contrario do relogio) e mostra para onde vao.

Uso: python3 bench/sessao.py [--build DIR] [--tamanhos 10000,100000]
     [--sem-contas] [--sem-arranque] [--perfil 10000,100000]
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

BLOCO = 10_000  # operacoes de um bloco; uma sessao e o bloco repetido
SEMENTE = 20060306


# ---- Geracao das sessoes ----

def numero(rng, lo, hi, casas=3):
    # Um zero de vez em quando: termos nulos omitidos na escrita.
    if rng.random() < 0.05:
        return "0"
    return f"{rng.uniform(lo, hi):.{casas}f}"


def grau_aleatorio(rng):
    return 99 if rng.random() < 0.25 else rng.randint(0, 98)


def polinomio(rng):
    g = grau_aleatorio(rng)
    coefs = " ".join(numero(rng, -100, 100) for _ in range(g + 1))
    return [str(g), coefs]


def monomio(rng):
    return [numero(rng, -50, 50), str(grau_aleatorio(rng))]


def segundo_grau(rng):
    return [numero(rng, -10, 10) for _ in range(3)]


def valor_x(rng):
    return numero(rng, -1.5, 1.5, 4)


def operacoes_geral(rng):
    op = rng.randint(1, 5)
    if op == 1:
        return ["1", numero(rng, -10, 10)]
    if op == 3:
        return ["3", valor_x(rng)]
    if op == 5:
        return ["5"] + polinomio(rng)
    return [str(op)]


def operacoes_monomio(rng):
    op = rng.randint(1, 7)
    if op == 1:
        return ["1", numero(rng, -10, 10)]
    if op == 3:
        return ["3", valor_x(rng)]
    if op in (5, 6):
        return [str(op)] + monomio(rng)
    if op == 7:
        return ["7"] + polinomio(rng)
    return [str(op)]


def operacoes_2grau(rng):
    op = rng.randint(1, 6)
    if op == 1:
        return ["1", numero(rng, -10, 10)]
    if op == 3:
        return ["3", valor_x(rng)]
    if op == 6:
        return ["6"] + segundo_grau(rng)
    return [str(op)]


SUBMENUS = {
    "1": (polinomio, operacoes_geral),
    "2": (monomio, operacoes_monomio),
    "3": (segundo_grau, operacoes_2grau),
}


def gera_bloco(num_ops, semente=SEMENTE):
    """Texto de num_ops operacoes, do menu principal ao menu principal.

    Uma operacao e uma escolha de 1..7 num submenu, com as suas respostas.
    Entrar num submenu (e dar-lhe o polinomio) e voltar com 0 nao contam.
    Devolve (texto, numero de entradas em submenus)."""
    rng = random.Random(semente)
    linhas = []
    feitas = 0
    entradas = 0
    while feitas < num_ops:
        entradas += 1
        escolha = rng.choice("123")
        le, opera = SUBMENUS[escolha]
        linhas.append(escolha)
        linhas.extend(le(rng))
        k = min(rng.randint(1, 12), num_ops - feitas)
        for _ in range(k):
            linhas.extend(opera(rng))
        feitas += k
        linhas.append("0")
    return ("\n".join(linhas) + "\n").encode(), entradas


def conta_respostas(texto):
    return len(texto.split())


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


def verifica_bloco(programa, bloco, entradas):
    """O gerador tem de seguir o dialogo: se uma resposta caisse no sitio de
    outra, a sessao seguia na mesma mas media outra coisa. Cada entrada num
    submenu e cada operacao mostram um banner de resultado; nenhuma resposta
    pode ser recusada; o programa le tudo e sai com 0."""
    r = subprocess.run([programa], input=bloco + b"0\n",
                       capture_output=True, check=False)
    banners = r.stdout.count(BANNER)
    recusas = r.stdout.count(b"Erro....")
    if (r.returncode != 0 or banners != BLOCO + entradas or recusas
            or r.stderr):
        sys.exit(f"o bloco gerado nao segue o dialogo: estado {r.returncode}, "
                 f"{banners} banners para {BLOCO} operacoes + {entradas} "
                 f"entradas, {recusas} respostas recusadas")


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


# ---- Arranque ----

def instrucoes(argumentos, entrada):
    """Total de instrucoes (Ir) de uma execucao, contado pelo callgrind."""
    with tempfile.TemporaryDirectory() as d:
        saida = os.path.join(d, "cg.out")
        r = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={saida}"]
            + argumentos, input=entrada, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, check=True)
        return int(re.search(rb"Collected : (\d+)", r.stderr).group(1))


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


def arranque(programa, piso):
    print("\nArranque: banner, menu, opcao 0, fim; contra o piso_banner, "
          "um programa C++ que so escreve o banner.\n")
    entrada = b"0\n"
    linhas = []
    if tem("valgrind"):
        linhas.append(("instrucoes (callgrind Ir)",
                       instrucoes([programa], entrada),
                       instrucoes([piso], entrada), 1.1))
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


# ---- Perfil ----

# Para onde vai o tempo: custo inclusivo das entradas da biblioteca por onde
# passa cada tipo de leitura e escrita (nao se sobrepoem).
PARTES = [
    ("escrever numeros double (ostream << double)",
     "std::ostream& std::ostream::_M_insert<double>(double)"),
    ("ler numeros double (istream >> double)",
     "std::istream& std::istream::_M_extract<double>(double&)"),
    ("escrever textos (ostream << const char*)",
     "std::__ostream_insert<char, std::char_traits<char> >(std::basic_ostream"),
    ("escrever inteiros (ostream << int)",
     "std::ostream& std::ostream::_M_insert<long>(long)"),
    ("ler inteiros (istream >> int)", "std::istream::operator>>(int&)"),
]


def callgrind(programa, entrada, pasta):
    saida = os.path.join(pasta, f"cg.{len(entrada)}")
    r = subprocess.run(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={saida}",
         programa], input=entrada, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, check=True)
    return int(re.search(rb"Collected : (\d+)", r.stderr).group(1)), saida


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
            total, saida = callgrind(programa, bloco * (n // BLOCO) + b"0\n", d)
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
    a = ap.parse_args()
    programa = os.path.join(a.build, "polinomios")
    piso = os.path.join(a.build, "bench", "piso_banner")
    for p in (programa, piso):
        if not os.access(p, os.X_OK):
            sys.exit(f"falta {p}: construa primeiro (make bench-sessao)")
    print(f"Maquina: {os.cpu_count()} nucleos, {cpu_modelo()}")
    print(f"Programa: {programa}\n")
    tamanhos = inteiros(a.tamanhos)
    if tamanhos:
        sessoes(programa, tamanhos, not a.sem_contas)
    if not a.sem_arranque:
        arranque(programa, piso)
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
