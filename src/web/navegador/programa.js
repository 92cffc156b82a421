// SPDX-License-Identifier: GPL-3.0-or-later
// O programa: o modulo do emscripten (cria, do script polinomios.js) corre
// o main com a consola da pagina, instanciando o wasm que o arranque
// compilou (navegador/arranque.js): nunca o vai buscar de novo e, se
// entretanto outra janela activar uma versao nova do sitio, esta pagina
// nunca junta o seu script ao wasm de outra versao. Quando o programa
// acaba, uma tecla recomeca-o do banner, num modulo novo.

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
  // arranque: o wasm e o emscripten (pronto()); a consola que o modulo usa
  // (consola_web.cpp) e feita do ecra, da entrada das respostas, do
  // anunciador (o que diz a um leitor de ecra) e do grafico. ao_recomecar:
  // o que limpar antes de esperar pela tecla que recomeca. ao_esperar: o
  // programa espera pela pessoa (a sessao e o ecra guardam-se).
  constructor({arranque, ecra, entrada, anunciador, grafico, ao_recomecar, ao_esperar}) {
    this.arranque = arranque;
    this.ecra = ecra;
    this.entrada = entrada;
    this.anunciador = anunciador;
    this.grafico = grafico;
    this.ao_recomecar = ao_recomecar;
    this.ao_esperar = ao_esperar;
    this.acaba_execucao = null;
    this.ecras = [];         // os ecras desta execucao que ja se limparam
    this.ultimo_ecra = "";   // o ultimo, quando a execucao acaba
    this.nova = false;       // a execucao acaba por uma sessao nova
    this.no_fim = false;     // a espera da tecla que recomeca
    // leituras: as respostas pedidas a pessoa nesta execucao.
    this.estado = {execucoes: 0, leituras: 0, a_correr: false, ultimo_estado: null};
    this.consola = this.faz_consola();
    window.addEventListener("error", (e) => { if (e_saida(e.error)) e.preventDefault(); });
    window.addEventListener("unhandledrejection", (e) => { if (e_saida(e.reason)) e.preventDefault(); });
  }

  // Uma instancia nova do modulo, com o wasm ja compilado.
  novo_modulo({cria, modulo}) {
    return cria({
      // exit() acaba aqui (no fim da entrada): guarda o estado e desfaz a
      // pilha do programa com o ExitStatus, que nao e um erro da pagina.
      quit: (estado, excepcao) => {
        this.acaba_execucao(estado);
        throw excepcao;
      },
      print: (texto) => this.ecra.escreve(texto + "\n"),
      printErr: (texto) => console.error(texto),
      // O emscripten da as importacoes e recebe a instancia; {} diz-lhe
      // que ela vem mais tarde.
      instantiateWasm: (importacoes, recebe) => {
        WebAssembly.instantiate(modulo, importacoes).then((i) => recebe(i, modulo),
                                                          (e) => this.arranque.falha_do_programa(e));
        return {};
      },
    });
  }

  faz_consola() {
    const {ecra, entrada, anunciador, grafico, estado} = this;
    // O programa escreve UTF-8 (consola_web.cpp converte os seus textos);
    // um caracter pode vir partido entre escritas.
    this.utf8 = new TextDecoder();
    this.pendente = new Uint8Array(0);  // o resto da resposta ja dada ao programa
    this.fim_da_entrada = false;
    const programa = this;
    return {
      terminal: true,
      escreve(bytes) {
        const texto = programa.utf8.decode(bytes, {stream: true});
        ecra.escreve(texto);
        anunciador.junta(texto);
        return true;
      },
      async le(n) {
        if (programa.pendente.length === 0) {
          if (programa.fim_da_entrada) return new Uint8Array(0);
          if (estado.leituras++ === 0) programa.confere_o_previsto();
          // Com a resposta ja dada (um bloco colado), a pessoa nao espera
          // por este ecra: so o ultimo se diz.
          if (entrada.tem_resposta) {
            anunciador.esquece();
          } else {
            ecra.mostra_pergunta();
            anunciador.diz();
            programa.ao_esperar();
          }
          const linha = await entrada.resposta();
          if (linha === null) {
            programa.fim_da_entrada = true;
            return new Uint8Array(0);
          }
          ecra.escreve(linha + "\n");  // fica no ecra, como num terminal
          programa.pendente = em_bytes(linha + "\n");
        }
        const parte = programa.pendente.slice(0, n);
        programa.pendente = programa.pendente.slice(parte.length);
        return parte;
      },
      limpa() {
        programa.ecras.push(ecra.conteudo);
        ecra.limpa();
      },
      // A pausa ja passada (uma tecla antes de o programa la chegar): o
      // banner ja nao se diz.
      async espera_tecla() {
        if (entrada.na_pausa) {
          ecra.mostra_pergunta();
          anunciador.diz();
        } else {
          anunciador.esquece();
        }
        await entrada.qualquer_tecla();
      },
      grafico,
    };
  }

  // O menu principal que a construcao fez e que ja estava no ecra tem de
  // ser o que o programa escreveu por cima; se nao for, fica o do programa,
  // e o erro faz falhar os testes da pagina.
  confere_o_previsto() {
    const previsto = this.previsto;
    this.previsto = null;
    if (previsto != null && previsto !== this.ecra.conteudo)
      console.error("o menu feito na construcao nao e o que o programa escreve");
  }

  // Cada ecra desta execucao, como um terminal o mostrou, com as respostas
  // onde ele as mostra, e uma marca entre eles: a sessao num ficheiro de
  // texto.
  texto_da_sessao() {
    const ecras = [...this.ecras, this.estado.a_correr ? this.ecra.conteudo : this.ultimo_ecra];
    return ecras.map((e, k) => "======== ecr\u00e3 " + (k + 1) + " ========\n" + e + (e.endsWith("\n") ? "" : "\n"))
      .join("");
  }

  // Uma sessao nova: a execucao que corre acaba, sem a mensagem do fim, e
  // o programa recomeca do banner; as respostas dadas esquecem-se.
  nova_sessao() {
    const {entrada} = this;
    if (this.no_fim) {
      this.nova = true;
      entrada.tecla();  // a pausa do fim
    } else if (entrada.sessao.length > 0) {
      this.nova = true;
      entrada.fecha();
    } else {
      entrada.desiste();  // ainda no banner
      this.ao_recomecar();
    }
  }

  async recomeca() {
    const {ecra, entrada, anunciador} = this;
    this.pendente = new Uint8Array(0);
    this.fim_da_entrada = false;
    this.utf8 = new TextDecoder();
    this.ultimo_ecra = ecra.conteudo;
    if (!this.nova) {
      this.ao_esperar();
      ecra.mensagem(FIM_DO_PROGRAMA);
      anunciador.diz(FIM_DO_PROGRAMA);
    }
    entrada.recomeca();  // o que se escreveu antes desta mensagem nao conta
    this.ao_recomecar();
    if (!this.nova) {
      this.no_fim = true;
      await entrada.qualquer_tecla();
      this.no_fim = false;
    }
    this.nova = false;
    anunciador.esquece();
    entrada.esquece_sessao();  // a tecla que recomeca comeca outra
    this.ao_recomecar();
    entrada.vem_pausa();
    ecra.limpa();
  }

  // Corre o programa, e de novo de cada vez que acaba; a instancia da
  // execucao seguinte faz-se enquanto se espera pela tecla que recomeca.
  async executa() {
    let pronto = null;
    let proximo = this.arranque.pronto().then((p) => this.novo_modulo(pronto = p));
    for (;;) {
      const estado = this.estado;
      estado.execucoes++;
      estado.leituras = 0;
      estado.a_correr = true;
      this.ecras = [];
      this.grafico.apaga();
      let acabou;
      const fim = new Promise((a) => { acabou = a; });
      const modulo = await proximo;
      modulo.consola = this.consola;
      this.acaba_execucao = acabou;
      // O ecra da construcao (o banner, ou o menu) ja esta na pagina; o
      // programa escreve-o de novo, na mesma tarefa, sem que se veja mudar.
      this.previsto = this.ecra.previsto();
      this.ecra.limpa();
      // O ExitStatus de um exit() numa leitura rejeita esta promessa: apanha-se
      // aqui, porque o Firefox o mostra na consola mesmo com o preventDefault.
      modulo.ccall("main", "number", ["number", "number"], [0, 0], {async: true})
        .then(acabou, (e) => {
          if (e_saida(e)) return;
          this.arranque.falha_do_programa(e);
          throw e;
        });
      estado.ultimo_estado = await fim;
      estado.a_correr = false;
      proximo = this.novo_modulo(pronto);
      await this.recomeca();
    }
  }
}
