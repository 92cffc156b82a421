// SPDX-License-Identifier: GPL-3.0-or-later
// O programa: o modulo do emscripten (criaPolinomios, do script que vem
// antes deste) corre o main com a consola da pagina. Quando acaba, uma tecla
// recomeca-o do banner, num modulo novo.

export const FIM_DO_PROGRAMA = " O programa terminou. Prima qualquer tecla para recome\u00e7ar. ";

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
  // O primeiro modulo faz-se ja: o wasm compila enquanto a pagina abre.
  constructor() {
    this.acaba_execucao = null;
    this.proximo_modulo = this.novo_modulo();
    // leituras: as respostas pedidas a pessoa nesta execucao.
    this.estado = {execucoes: 0, leituras: 0, a_correr: false, ultimo_estado: null};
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
      print: (texto) => this.ecra.escreve(texto + "\n"),
      printErr: (texto) => console.error(texto),
    });
  }

  // A consola que o modulo usa (consola_web.cpp): o ecra, a entrada das
  // respostas, o anunciador (o que diz a um leitor de ecra) e o grafico.
  // ao_recomecar: o que limpar antes de esperar pela tecla que recomeca.
  liga({ecra, entrada, anunciador, grafico, ao_recomecar}) {
    const estado = this.estado;
    this.ecra = ecra;
    // O programa escreve UTF-8 (consola_web.cpp converte os seus textos);
    // um caracter pode vir partido entre escritas.
    let utf8 = new TextDecoder();
    let pendente = new Uint8Array(0);  // o resto da resposta ja dada ao programa
    let fim_da_entrada = false;
    this.consola = {
      terminal: true,
      escreve(bytes) {
        const texto = utf8.decode(bytes, {stream: true});
        ecra.escreve(texto);
        anunciador.junta(texto);
        return true;
      },
      async le(n) {
        if (pendente.length === 0) {
          if (fim_da_entrada) return new Uint8Array(0);
          estado.leituras++;
          // Com a resposta ja dada (um bloco colado), a pessoa nao espera
          // por este ecra: so o ultimo se diz.
          if (entrada.tem_resposta) {
            anunciador.esquece();
          } else {
            ecra.mostra_pergunta();
            anunciador.diz();
          }
          const linha = await entrada.resposta();
          if (linha === null) {
            fim_da_entrada = true;
            return new Uint8Array(0);
          }
          ecra.escreve(linha + "\n");  // fica no ecra, como num terminal
          pendente = em_bytes(linha + "\n");
        }
        const parte = pendente.slice(0, n);
        pendente = pendente.slice(parte.length);
        return parte;
      },
      limpa() {
        ecra.limpa();
      },
      async espera_tecla() {
        ecra.pausa(true);
        anunciador.diz();
        await entrada.qualquer_tecla();
        ecra.pausa(false);
      },
      grafico,
    };
    this.recomeca = async () => {
      pendente = new Uint8Array(0);
      fim_da_entrada = false;
      utf8 = new TextDecoder();
      ecra.mensagem(FIM_DO_PROGRAMA);
      ecra.pausa(true);
      anunciador.diz(FIM_DO_PROGRAMA);
      entrada.recomeca();  // o que se escreveu antes desta mensagem nao conta
      ao_recomecar();
      await entrada.qualquer_tecla();
      entrada.vem_pausa();
      ecra.limpa();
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
      // O primeiro ecra ja esta na pagina; o programa escreve-o de novo, na
      // mesma tarefa, sem que se veja mudar.
      this.ecra.limpa();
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
