// SPDX-License-Identifier: GPL-3.0-or-later
// O programa: a ponte entre o modulo do emscripten (cria, do script
// polinomios.js) e a vida da pagina (comum/vida.js). Cada execucao corre o
// main com a consola da pagina, numa instancia nova do wasm que o arranque
// compilou (navegador/arranque.js): nunca o vai buscar de novo e, se
// entretanto outra janela activar uma versao nova do sitio, esta pagina
// nunca junta o seu script ao wasm de outra versao. O que o programa
// escreve vai para o ecra e para o anunciador; o que ele le e a pausa pede-os
// a vida, e ela diz quando comeca a execucao seguinte.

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
  // (consola_web.cpp) e feita do ecra, da vida, do anunciador (o que diz a
  // um leitor de ecra) e do grafico.
  constructor({vida, arranque, ecra, anunciador, grafico}) {
    this.vida = vida;
    this.arranque = arranque;
    this.ecra = ecra;
    this.anunciador = anunciador;
    this.grafico = grafico;
    this.acaba_execucao = null;
    this.ecras = [];         // os ecras desta execucao que ja se limparam
    this.ultimo_ecra = "";   // o ultimo, quando a execucao acaba
    this.pendente = new Uint8Array(0);
    this.fim_da_entrada = false;
    this.utf8 = new TextDecoder();
    this.consola = this.faz_consola();
    window.addEventListener("error", (e) => { if (e_saida(e.error)) e.preventDefault(); });
    window.addEventListener("unhandledrejection", (e) => { if (e_saida(e.reason)) e.preventDefault(); });
  }

  // Para quem quiser saber (os testes): as execucoes, as respostas pedidas
  // nesta, se corre, e o estado de saida da ultima.
  get estado() {
    const {vida} = this;
    return {
      get execucoes() { return vida.estado.execucoes; },
      get leituras() { return vida.estado.leituras; },
      get a_correr() { return vida.correndo; },
      get ultimo_estado() { return vida.estado.saida; },
    };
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
    const {ecra, vida, anunciador, grafico} = this;
    const programa = this;
    const agora = () => ecra.conteudo;
    // O evento seguinte, ja dado ou quando vier.
    const pede = (pausa) => {
      const e = vida.pede(agora, pausa);
      return e === undefined ? vida.espera() : e;
    };
    return {
      terminal: true,
      // O programa escreve UTF-8 (consola_web.cpp converte os seus textos);
      // um caracter pode vir partido entre escritas.
      escreve(bytes) {
        const texto = programa.utf8.decode(bytes, {stream: true});
        ecra.escreve(texto);
        anunciador.junta(texto);
        return true;
      },
      async le(n) {
        if (programa.pendente.length === 0) {
          if (programa.fim_da_entrada) return new Uint8Array(0);
          programa.confere_o_previsto();
          const linha = await pede(false);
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
      async espera_tecla() {
        await pede(true);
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
    const ecras = [...this.ecras, this.vida.correndo ? this.ecra.conteudo : this.ultimo_ecra];
    return ecras.map((e, k) => "======== ecr\u00e3 " + (k + 1) + " ========\n" + e + (e.endsWith("\n") ? "" : "\n"))
      .join("");
  }

  // Corre o programa, e de novo de cada vez que a vida o diz; a instancia da
  // execucao seguinte faz-se enquanto se espera por ela.
  async executa() {
    const {vida, ecra} = this;
    let pronto = null;
    let proximo = this.arranque.pronto().then((p) => this.novo_modulo(pronto = p));
    for (;;) {
      await vida.proxima();
      // Uma sessao a repor: o ecra dela pinta-se antes de o programa a
      // repor, que leva o seu tempo (uma sessao reaberta, desfeita).
      if (vida.estado.fase === "a_repor") await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const modulo = await proximo;
      modulo.consola = this.consola;
      // O que a consola guarda de uma execucao: o resto da resposta ja dada
      // ao programa, se ele ja leu o fim da entrada, e um caracter partido.
      this.pendente = new Uint8Array(0);
      this.fim_da_entrada = false;
      this.utf8 = new TextDecoder();
      this.ecras = [];
      this.grafico.apaga();
      let acabou;
      const fim = new Promise((a) => { acabou = a; });
      this.acaba_execucao = acabou;
      // O ecra da construcao (o banner, o menu, o de uma sessao guardada) ja
      // esta na pagina; o programa escreve-o de novo, na mesma tarefa, sem
      // que se veja mudar.
      this.previsto = vida.estado.ecra === "menu" ? ecra.conteudo : null;
      vida.comeca();
      ecra.limpa();
      // O ExitStatus de um exit() numa leitura rejeita esta promessa: apanha-se
      // aqui, porque o Firefox o mostra na consola mesmo com o preventDefault.
      modulo.ccall("main", "number", ["number", "number"], [0, 0], {async: true})
        .then(acabou, (e) => {
          if (e_saida(e)) return;
          this.arranque.falha_do_programa(e);
          throw e;
        });
      const estado = await fim;
      this.ultimo_ecra = ecra.conteudo;
      vida.acabou(estado, () => ecra.conteudo);
      proximo = this.novo_modulo(pronto);
    }
  }
}
