// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina: um terminal xterm.js para o modulo da calculadora. As teclas
// entram, os bytes saem; as respostas editam-se na linha antes do Enter,
// como com o readline num terminal. Quando o programa acaba, uma tecla
// recomeca-o do banner, num modulo novo.
(function () {
  "use strict";

  const FIM_DO_PROGRAMA =
      "\x1b[7m O programa terminou. Prima qualquer tecla para recome\u00e7ar. \x1b[0m";

  const term = new Terminal({
    convertEol: true,  // o programa muda de linha so com \n
    screenReaderMode: true,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: 15,
  });
  const ajuste = new FitAddon.FitAddon();
  term.loadAddon(ajuste);
  term.open(document.getElementById("terminal"));
  ajuste.fit();
  window.addEventListener("resize", () => ajuste.fit());
  term.focus();

  // Escreve e espera que o xterm.js o tenha posto no ecra.
  const escreve = (texto) => new Promise((feito) => term.write(texto, feito));

  // ---- As teclas ----

  // O que o utilizador escreveu e ainda ninguem leu, uma tecla por elemento:
  // uma sequencia de escape inteira ou um caracter. Um bloco colado fica
  // aqui e vai sendo lido linha a linha, uma resposta de cada vez.
  const teclas = [];
  let acorda = null;

  function parte(dados) {
    const resultado = [];
    for (let i = 0; i < dados.length;) {
      let fim = i + 1;
      if (dados[i] === "\x1b" && fim < dados.length) {
        if (dados[fim] === "[") {
          fim++;
          while (fim < dados.length && !(dados.charCodeAt(fim) >= 0x40 && dados.charCodeAt(fim) <= 0x7e)) fim++;
          fim++;
        } else if (dados[fim] === "O") {
          fim += 2;
        } else {
          fim++;
        }
      } else if (dados.codePointAt(i) > 0xffff) {
        fim++;
      }
      resultado.push(dados.slice(i, Math.min(fim, dados.length)));
      i = fim;
    }
    return resultado;
  }

  term.onData((dados) => {
    teclas.push(...parte(dados));
    if (acorda) {
      const a = acorda;
      acorda = null;
      a();
    }
  });

  async function proxima_tecla() {
    while (teclas.length === 0) await new Promise((a) => { acorda = a; });
    return teclas.shift();
  }

  // ---- O editor da linha de uma resposta ----

  // As linhas ja dadas nesta pagina, para as setas acima e abaixo.
  const historico = [];

  const e_escrevivel = (t) => t.length >= 1 && t[0] !== "\x1b" && t.codePointAt(0) >= 0x20 &&
                              t.codePointAt(0) !== 0x7f;

  // Edita uma linha a partir do sitio onde o cursor esta (o convite ja esta
  // no ecra). Devolve o texto, ou null com Ctrl-D numa linha vazia.
  async function edita_linha() {
    const buf = term.buffer.active;
    const inicio_x = buf.cursorX;
    const inicio_y = buf.baseY + buf.cursorY;  // linha absoluta: nao muda ao deslocar
    let linha = [];  // caracteres
    let cursor = 0;
    let indice = historico.length;
    let rascunho = [];

    const posicao = (n) => {
      const col = inicio_x + n;
      const y = inicio_y + Math.floor(col / term.cols) - term.buffer.active.baseY;
      return "\x1b[" + (y + 1) + ";" + (col % term.cols + 1) + "H";
    };
    const redesenha = async () => {
      await escreve(posicao(0) + linha.join("") + "\x1b[J");
      await escreve(posicao(cursor));
    };

    for (;;) {
      const t = await proxima_tecla();
      let muda = true;
      if (t === "\r" || t === "\n") {
        cursor = linha.length;
        await redesenha();
        await escreve("\r\n");
        const texto = linha.join("");
        if (texto !== "" && historico[historico.length - 1] !== texto) historico.push(texto);
        return texto;
      } else if (t === "\x04") {  // Ctrl-D
        if (linha.length === 0) return null;  // o programa muda ele de linha
        linha.splice(cursor, 1);
      } else if (t === "\t") {  // separa respostas como um espaco
        linha.splice(cursor++, 0, " ");
      } else if (e_escrevivel(t)) {
        linha.splice(cursor++, 0, t);
      } else if (t === "\x7f" || t === "\b") {  // Backspace
        if (cursor > 0) linha.splice(--cursor, 1);
      } else if (t === "\x1b[3~") {  // Delete
        linha.splice(cursor, 1);
      } else if (t === "\x1b[D" || t === "\x1bOD" || t === "\x02") {
        cursor = Math.max(0, cursor - 1);
      } else if (t === "\x1b[C" || t === "\x1bOC" || t === "\x06") {
        cursor = Math.min(linha.length, cursor + 1);
      } else if (t === "\x1b[H" || t === "\x1bOH" || t === "\x1b[1~" || t === "\x01") {
        cursor = 0;
      } else if (t === "\x1b[F" || t === "\x1bOF" || t === "\x1b[4~" || t === "\x05") {
        cursor = linha.length;
      } else if (t === "\x0b") {  // Ctrl-K: ate ao fim
        linha.splice(cursor);
      } else if (t === "\x15") {  // Ctrl-U: ate ao inicio
        linha.splice(0, cursor);
        cursor = 0;
      } else if (t === "\x17") {  // Ctrl-W: a palavra antes do cursor
        let i = cursor;
        while (i > 0 && linha[i - 1] === " ") i--;
        while (i > 0 && linha[i - 1] !== " ") i--;
        linha.splice(i, cursor - i);
        cursor = i;
      } else if ((t === "\x1b[A" || t === "\x1bOA") && indice > 0) {
        if (indice === historico.length) rascunho = linha;
        linha = Array.from(historico[--indice]);
        cursor = linha.length;
      } else if ((t === "\x1b[B" || t === "\x1bOB") && indice < historico.length) {
        indice++;
        linha = indice === historico.length ? rascunho : Array.from(historico[indice]);
        cursor = linha.length;
      } else {
        muda = false;  // outras teclas nao fazem nada
      }
      if (muda) await redesenha();
    }
  }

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

  // O grafico do que o sub-menu tem; num ecra estreito grafico.alterna()
  // mostra-o ou esconde-o.
  const grafico = Grafico.cria(document.getElementById("grafico"));
  window.grafico = grafico;

  // ---- Uma execucao do programa ----

  // leituras: as linhas pedidas ao utilizador nesta execucao.
  const estado = {execucoes: 0, leituras: 0, a_correr: false, ultimo_estado: null};
  window.polinomios = estado;  // para quem quiser saber (os testes)

  let pendente = new Uint8Array(0);  // o resto da linha ja dada ao programa
  let fim_da_entrada = false;

  const consola = {
    terminal: true,
    escreve(bytes) {
      term.write(bytes);
      return true;
    },
    async le(n) {
      if (pendente.length === 0) {
        if (fim_da_entrada) return new Uint8Array(0);
        // O convite tem de estar no ecra antes de o editor ver o cursor.
        await escreve("");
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
    async espera_tecla() {
      await proxima_tecla();
    },
    grafico,
  };

  const e_saida = (e) => e && e.name === "ExitStatus";
  window.addEventListener("error", (e) => { if (e_saida(e.error)) e.preventDefault(); });
  window.addEventListener("unhandledrejection", (e) => { if (e_saida(e.reason)) e.preventDefault(); });

  async function executa() {
    estado.execucoes++;
    estado.leituras = 0;
    estado.a_correr = true;
    pendente = new Uint8Array(0);
    fim_da_entrada = false;
    grafico.apaga();
    let acabou;
    const fim = new Promise((a) => { acabou = a; });
    const modulo = await criaPolinomios({
      consola,
      // exit() acaba aqui (no fim da entrada): guarda o estado e desfaz a
      // pilha do programa com o ExitStatus, que nao e um erro da pagina.
      quit: (estado, excepcao) => {
        acabou(estado);
        throw excepcao;
      },
      print: (texto) => term.write(texto + "\r\n"),
      printErr: (texto) => console.error(texto),
    });
    modulo.ccall("main", "number", ["number", "number"], [0, 0], {async: true}).then(acabou);
    estado.ultimo_estado = await fim;
    estado.a_correr = false;
    await escreve("");  // o que o programa escreveu ja esta no ecra
    await escreve((term.buffer.active.cursorX > 0 ? "\r\n" : "") + FIM_DO_PROGRAMA);
    teclas.length = 0;  // o que se escreveu antes desta mensagem nao conta
    await proxima_tecla();
    term.reset();
    executa();
  }

  executa();
})();
