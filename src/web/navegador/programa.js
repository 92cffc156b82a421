// SPDX-License-Identifier: GPL-3.0-or-later
// O programa: o modulo do emscripten (criaPolinomios, do script que vem
// antes deste) corre o main com a consola da pagina. Quando acaba, uma tecla
// recomeca-o do banner, num modulo novo.

const FIM_DO_PROGRAMA =
    "\x1b[7m O programa terminou. Prima qualquer tecla para recome\u00e7ar. \x1b[0m";

// Os textos do programa sao ISO-8859-1: o que o utilizador escreve volta a
// um byte, e um caracter que nao existe la passa a '?', que nunca e parte
// de um numero.
function em_bytes(texto) {
  const bytes = [];
  for (const c of texto) {
    const n = c.codePointAt(0);
    bytes.push(n <= 0xff ? n : 0x3f);
  }
  return Uint8Array.from(bytes);
}

const e_saida = (e) => e && e.name === "ExitStatus";

export class Programa {
  // O primeiro modulo faz-se ja, antes do terminal: o wasm compila fora da
  // thread principal enquanto o xterm.js abre.
  constructor() {
    this.saida = null;  // para onde vai o que o programa escreve pelo stdout
    this.acaba_execucao = null;
    this.proximo_modulo = this.novo_modulo();
    // leituras: as linhas pedidas ao utilizador nesta execucao.
    this.estado = {execucoes: 0, leituras: 0, a_correr: false, ultimo_estado: null, colunas: 0};
    window.addEventListener("error", (e) => { if (e_saida(e.error)) e.preventDefault(); });
    window.addEventListener("unhandledrejection", (e) => { if (e_saida(e.reason)) e.preventDefault(); });
  }

  novo_modulo() {
    return criaPolinomios({
      // exit() acaba aqui (no fim da entrada): guarda o estado e desfaz a
      // pilha do programa com o ExitStatus, que nao e um erro da pagina.
      quit: (estado, excepcao) => {
        this.acaba_execucao(estado);
        throw excepcao;
      },
      print: (texto) => this.saida(texto + "\r\n"),
      printErr: (texto) => console.error(texto),
    });
  }

  // A consola que o modulo usa (consola_web.cpp): o terminal, o editor das
  // respostas, a fila das teclas e o grafico. ao_recomecar: o que limpar
  // antes de esperar pela tecla que recomeca.
  // anunciador: o que diz a um leitor de ecra (anunciador.js).
  liga({terminal, fila, edita_linha, grafico, anunciador, ao_recomecar}) {
    const {term, escreve} = terminal;
    const estado = this.estado;
    this.saida = (texto) => term.write(texto);
    let pendente = new Uint8Array(0);  // o resto da linha ja dada ao programa
    let fim_da_entrada = false;
    this.consola = {
      terminal: true,
      escreve(bytes) {
        term.write(bytes);
        anunciador.junta(bytes);
        return true;
      },
      async le(n) {
        if (pendente.length === 0) {
          if (fim_da_entrada) return new Uint8Array(0);
          // O convite tem de estar no ecra antes de o editor ver o cursor.
          await escreve("");
          // Com a resposta ja na fila (colada), a pessoa nao espera por este
          // ecra: so o ultimo se diz.
          if (!fila.teclas.some((t) => t === "\r" || t === "\n")) anunciador.diz();
          else anunciador.esquece();
          estado.leituras++;
          const linha = await edita_linha();
          if (linha === null) {
            fim_da_entrada = true;
            return new Uint8Array(0);
          }
          pendente = em_bytes(linha + "\n");
        }
        const parte = pendente.slice(0, n);
        pendente = pendente.slice(parte.length);
        return parte;
      },
      limpa() {
        // cursor ao canto, limpa o ecra e o que ja saiu dele
        term.write("\x1b[H\x1b[2J\x1b[3J");
      },
      espera_tecla() {
        anunciador.diz();
        return fila.qualquer_tecla();
      },
      grafico,
    };
    this.recomeca = async () => {
      pendente = new Uint8Array(0);
      fim_da_entrada = false;
      await escreve("");  // o que o programa escreveu ja esta no ecra
      await escreve((term.buffer.active.cursorX > 0 ? "\r\n" : "") + FIM_DO_PROGRAMA);
      anunciador.diz(FIM_DO_PROGRAMA);
      fila.esvazia();  // o que se escreveu antes desta mensagem nao conta
      ao_recomecar();
      await fila.qualquer_tecla();
      term.reset();
    };
    this.grafico = grafico;
  }

  // Corre o programa, e de novo de cada vez que acaba.
  async executa() {
    for (;;) {
      const estado = this.estado;
      estado.execucoes++;
      estado.leituras = 0;
      estado.a_correr = true;
      this.grafico.apaga();
      let acabou;
      const fim = new Promise((a) => { acabou = a; });
      const modulo = await this.proximo_modulo;
      modulo.consola = this.consola;
      this.acaba_execucao = acabou;
      // O ExitStatus de um exit() numa leitura rejeita esta promessa: apanha-se
      // aqui, porque o Firefox o mostra na consola mesmo com o preventDefault.
      modulo.ccall("main", "number", ["number", "number"], [0, 0], {async: true})
        .then(acabou, (e) => { if (!e_saida(e)) throw e; });
      estado.ultimo_estado = await fim;
      estado.a_correr = false;
      await this.recomeca();
      this.proximo_modulo = this.novo_modulo();
    }
  }
}
