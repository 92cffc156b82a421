// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina: um terminal xterm.js para o modulo da calculadora. As teclas
// entram, os bytes saem; as respostas editam-se na linha antes do Enter,
// como com o readline num terminal. Quando o programa acaba, uma tecla
// recomeca-o do banner, num modulo novo. Num ecra de toque ha teclas da
// calculadora por baixo do terminal, e o teclado do sistema escreve numa
// linha da propria pagina, que o editor segue.
(function () {
  "use strict";

  const FIM_DO_PROGRAMA =
      "\x1b[7m O programa terminou. Prima qualquer tecla para recome\u00e7ar. \x1b[0m";

  // Os menus e o banner tem ate 51 colunas (com as tabulacoes de 8): a letra
  // encolhe ate caberem, mas nao abaixo de LETRA_MINIMA.
  const COLUNAS = 51;
  const LETRA = 15;
  const LETRA_MINIMA = 9;

  // O primeiro modulo faz-se ja, antes do terminal: o wasm compila fora da
  // thread principal enquanto o xterm.js abre. A consola da-se-lhe depois,
  // antes do main.
  let acaba_execucao = null;
  const novo_modulo = () => criaPolinomios({
    // exit() acaba aqui (no fim da entrada): guarda o estado e desfaz a
    // pilha do programa com o ExitStatus, que nao e um erro da pagina.
    quit: (estado, excepcao) => {
      acaba_execucao(estado);
      throw excepcao;
    },
    print: (texto) => term.write(texto + "\r\n"),
    printErr: (texto) => console.error(texto),
  });
  let proximo_modulo = novo_modulo();

  const term = new Terminal({
    convertEol: true,  // o programa muda de linha so com \n
    screenReaderMode: true,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Roboto Mono", "Droid Sans Mono", "Courier New", monospace',
    fontSize: LETRA,
  });
  const ajuste = new FitAddon();
  term.loadAddon(ajuste);
  const pagina = document.getElementById("pagina");
  const area_terminal = document.getElementById("terminal");
  term.open(area_terminal);

  // ---- O tamanho: a janela visivel e as colunas ----

  // A janela visivel encolhe quando o teclado do sistema aparece; com a
  // pagina aproximada (escala diferente de 1) fica a janela toda.
  function ocupa_o_visivel() {
    const vv = window.visualViewport;
    if (vv && Math.abs(vv.scale - 1) < 0.01) {
      pagina.style.top = vv.offsetTop + "px";
      pagina.style.height = vv.height + "px";
    } else {
      pagina.style.top = "0";
      pagina.style.height = window.innerHeight + "px";
    }
  }

  // A maior letra ate LETRA com que o terminal tem COLUNAS colunas.
  function escolhe_letra() {
    let letra = LETRA;
    term.options.fontSize = letra;
    for (;;) {
      const d = ajuste.proposeDimensions();
      if (!d || d.cols >= COLUNAS || letra <= LETRA_MINIMA) break;
      const estimada = Math.floor(letra * d.cols / COLUNAS * 2) / 2;
      letra = Math.max(LETRA_MINIMA, Math.min(letra - 0.5, estimada));
      term.options.fontSize = letra;
    }
  }

  function ajusta() {
    ocupa_o_visivel();
    const no_fim = term.buffer.active.viewportY === term.buffer.active.baseY;
    escolhe_letra();
    ajuste.fit();
    if (no_fim) term.scrollToBottom();
    estado.colunas = term.cols;
  }
  let ajuste_pedido = false;
  function pede_ajuste() {
    if (ajuste_pedido) return;
    ajuste_pedido = true;
    requestAnimationFrame(() => {
      ajuste_pedido = false;
      ajusta();
    });
  }
  window.addEventListener("resize", pede_ajuste);
  // O grafico, as teclas da pagina e o teclado do sistema mudam-lhe o tamanho.
  new ResizeObserver(pede_ajuste).observe(area_terminal);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", pede_ajuste);
    window.visualViewport.addEventListener("scroll", pede_ajuste);
  }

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

  // Cada tecla chega aqui: do teclado pelo xterm.js, das teclas da pagina,
  // de um bloco colado. Um objecto {texto, cursor} e o estado da linha que o
  // teclado do sistema edita na pagina. Com uma linha a ser editada e nada a
  // espera, a tecla muda-a logo; senao espera a sua vez.
  function poe_tecla(...novas) {
    term.scrollToBottom();  // quem escreve ve a pergunta
    for (const t of novas) {
      if (edicao && teclas.length === 0) aplica(t);
      else teclas.push(t);
    }
    if (acorda && teclas.length > 0) {
      const a = acorda;
      acorda = null;
      a();
    }
  }
  term.onData((dados) => poe_tecla(...parte(dados)));

  async function proxima_tecla() {
    while (teclas.length === 0) await new Promise((a) => { acorda = a; });
    return teclas.shift();
  }

  // A pausa e o fim de uma execucao esperam qualquer tecla: ai um toque no
  // terminal tambem conta.
  const TOQUE = "\0toque";
  let espera_qualquer = false;
  const toque = () => { if (espera_qualquer) poe_tecla(TOQUE); };
  async function qualquer_tecla() {
    espera_qualquer = true;
    try {
      await proxima_tecla();
    } finally {
      espera_qualquer = false;
    }
  }

  // ---- O editor da linha de uma resposta ----

  // As linhas ja dadas nesta pagina, para as setas acima e abaixo.
  const historico = [];

  const e_escrevivel = (t) => t.length >= 1 && t[0] !== "\x1b" && t.codePointAt(0) >= 0x20 &&
                              t.codePointAt(0) !== 0x7f;

  // A linha a ser editada, ou null: o texto (em caracteres), o cursor, o
  // sitio do historico, onde comeca no ecra, e quem espera pelo fim dela.
  // Muda logo que uma tecla chega (e a linha da pagina com ela), para que
  // nenhuma tecla seguinte a encontre antiga; o ecra segue-a.
  let edicao = null;

  // Poe a linha no ecra, de novo, enquanto ela mudar.
  async function pinta(e) {
    if (e.a_pintar) {
      e.pintar_de_novo = true;
      return e.a_pintar;
    }
    const posicao = (n) => {
      const col = e.inicio_x + n;
      const y = e.inicio_y + Math.floor(col / term.cols) - term.buffer.active.baseY;
      return "\x1b[" + (y + 1) + ";" + (col % term.cols + 1) + "H";
    };
    e.a_pintar = (async () => {
      do {
        e.pintar_de_novo = false;
        await escreve(posicao(0) + e.linha.join("") + "\x1b[J");
        await escreve(posicao(e.cursor));
      } while (e.pintar_de_novo);
      e.a_pintar = null;
    })();
    return e.a_pintar;
  }

  // Uma tecla na linha que se edita. Enter acaba-a com o texto; Ctrl-D numa
  // linha vazia acaba-a com null.
  function aplica(t) {
    const e = edicao;
    let muda = true;
    if (typeof t === "object") {  // o que a linha da pagina tem agora
      e.linha = Array.from(t.texto);
      e.cursor = Array.from(t.texto.slice(0, t.cursor)).length;
      pinta(e);
      return;
    } else if (t === "\r" || t === "\n") {
      e.cursor = e.linha.length;
      return acaba(e, e.linha.join(""));
    } else if (t === "\x04") {  // Ctrl-D
      if (e.linha.length === 0) return acaba(e, null);  // o programa muda ele de linha
      e.linha.splice(e.cursor, 1);
    } else if (t === "\t") {  // separa respostas como um espaco
      e.linha.splice(e.cursor++, 0, " ");
    } else if (e_escrevivel(t)) {
      e.linha.splice(e.cursor++, 0, t);
    } else if (t === "\x7f" || t === "\b") {  // Backspace
      if (e.cursor > 0) e.linha.splice(--e.cursor, 1);
    } else if (t === "\x1b[3~") {  // Delete
      e.linha.splice(e.cursor, 1);
    } else if (t === "\x1b[D" || t === "\x1bOD" || t === "\x02") {
      e.cursor = Math.max(0, e.cursor - 1);
    } else if (t === "\x1b[C" || t === "\x1bOC" || t === "\x06") {
      e.cursor = Math.min(e.linha.length, e.cursor + 1);
    } else if (t === "\x1b[H" || t === "\x1bOH" || t === "\x1b[1~" || t === "\x01") {
      e.cursor = 0;
    } else if (t === "\x1b[F" || t === "\x1bOF" || t === "\x1b[4~" || t === "\x05") {
      e.cursor = e.linha.length;
    } else if (t === "\x0b") {  // Ctrl-K: ate ao fim
      e.linha.splice(e.cursor);
    } else if (t === "\x15") {  // Ctrl-U: ate ao inicio
      e.linha.splice(0, e.cursor);
      e.cursor = 0;
    } else if (t === "\x17") {  // Ctrl-W: a palavra antes do cursor
      let i = e.cursor;
      while (i > 0 && e.linha[i - 1] === " ") i--;
      while (i > 0 && e.linha[i - 1] !== " ") i--;
      e.linha.splice(i, e.cursor - i);
      e.cursor = i;
    } else if ((t === "\x1b[A" || t === "\x1bOA") && e.indice > 0) {
      if (e.indice === historico.length) e.rascunho = e.linha;
      e.linha = Array.from(historico[--e.indice]);
      e.cursor = e.linha.length;
    } else if ((t === "\x1b[B" || t === "\x1bOB") && e.indice < historico.length) {
      e.indice++;
      e.linha = e.indice === historico.length ? e.rascunho : Array.from(historico[e.indice]);
      e.cursor = e.linha.length;
    } else {
      muda = false;  // outras teclas nao fazem nada
    }
    if (muda) {
      entrada_segue(e.linha, e.cursor);
      pinta(e);
    }
  }

  function acaba(e, texto) {
    edicao = null;
    entrada_segue([], 0);
    e.acaba(texto);
  }

  // Edita uma linha a partir do sitio onde o cursor esta (o convite ja esta
  // no ecra). Devolve o texto, ou null com Ctrl-D numa linha vazia.
  async function edita_linha() {
    const buf = term.buffer.active;
    let e;
    const fim = new Promise((acaba_) => {
      e = {linha: [], cursor: 0, indice: historico.length, rascunho: [],
           inicio_x: buf.cursorX, inicio_y: buf.baseY + buf.cursorY,  // linha absoluta: nao muda ao deslocar
           a_pintar: null, pintar_de_novo: false, acaba: acaba_};
    });
    edicao = e;
    while (edicao === e && teclas.length > 0) aplica(teclas.shift());
    const texto = await fim;
    if (texto === null) {
      if (e.a_pintar) await e.a_pintar;
      return null;
    }
    await pinta(e);
    await escreve("\r\n");
    if (texto !== "" && historico[historico.length - 1] !== texto) historico.push(texto);
    return texto;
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
      await qualquer_tecla();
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
    const modulo = await proximo_modulo;
    modulo.consola = consola;
    acaba_execucao = acabou;
    // O ExitStatus de um exit() numa leitura rejeita esta promessa: apanha-se
    // aqui, porque o Firefox o mostra na consola mesmo com o preventDefault.
    modulo.ccall("main", "number", ["number", "number"], [0, 0], {async: true})
      .then(acabou, (e) => { if (!e_saida(e)) throw e; });
    estado.ultimo_estado = await fim;
    estado.a_correr = false;
    await escreve("");  // o que o programa escreveu ja esta no ecra
    await escreve((term.buffer.active.cursorX > 0 ? "\r\n" : "") + FIM_DO_PROGRAMA);
    teclas.length = 0;  // o que se escreveu antes desta mensagem nao conta
    entrada.value = "";
    ultimo = {texto: "", cursor: 0};
    await qualquer_tecla();
    term.reset();
    proximo_modulo = novo_modulo();
    executa();
  }

  // ---- O ecra de toque: as teclas da calculadora e o teclado do sistema ----

  const grosso = window.matchMedia("(pointer: coarse)");
  const painel = document.getElementById("teclas");
  const mostra_teclas = document.getElementById("mostra-teclas");
  const entrada = document.getElementById("entrada");
  const formulario = document.getElementById("formulario");

  // O que cada tecla da pagina faz, numa so tabela: o que escreve, ou a
  // sequencia da tecla do teclado que faz o mesmo, ou uma accao. O nome e o
  // que um leitor de ecra diz.
  const TECLAS_DA_PAGINA = [
    ..."0123456789".split("").map((d) => ({area: "k" + d, rotulo: d, envia: d})),
    {area: "ponto", rotulo: ".", envia: "."},
    {area: "menos", rotulo: "-", envia: "-"},
    {area: "e", rotulo: "e", envia: "e"},
    {area: "apagar", rotulo: "\u232b", nome: "Apagar", envia: "\x7f"},
    {area: "esquerda", rotulo: "\u2190", nome: "Esquerda", envia: "\x1b[D", da_linha: true},
    {area: "direita", rotulo: "\u2192", nome: "Direita", envia: "\x1b[C", da_linha: true},
    {area: "anterior", rotulo: "\u2191", nome: "Anterior", envia: "\x1b[A", da_linha: true},
    {area: "seguinte", rotulo: "\u2193", nome: "Seguinte", envia: "\x1b[B", da_linha: true},
    {area: "enter", rotulo: "\u23ce", nome: "Enter", envia: "\r"},
    {area: "teclado", rotulo: "\u2328", nome: "Teclado", faz: alterna_teclado_do_sistema, da_linha: true},
    {area: "grafico", rotulo: "f(x)", nome: "Gr\u00e1fico", faz: alterna_grafico, da_linha: true},
    {area: "esconder", rotulo: "\u25be", nome: "Esconder teclas", faz: () => mostra_painel(false),
     da_linha: true},
  ];

  // Num ecra estreito o grafico e um painel em cima do terminal, que esta
  // tecla mostra e esconde; num largo esta sempre ao lado.
  function alterna_grafico(botao) {
    botao.setAttribute("aria-pressed", String(grafico.alterna()));
  }

  // O teclado do sistema so aparece quando pedido: ate la a linha da pagina
  // tem o foco com inputmode "none", para um teclado fisico (num tablet)
  // escrever nela, sem que o do sistema tape o ecra.
  function alterna_teclado_do_sistema(botao) {
    const ligar = entrada.inputMode === "none";
    entrada.inputMode = ligar ? "text" : "none";
    botao.setAttribute("aria-pressed", String(ligar));
    pagina.classList.toggle("com-sistema", ligar);
    entrada.blur();
    entrada.focus({preventScroll: true});
  }

  function mostra_painel(sim) {
    painel.hidden = !sim;
    mostra_teclas.hidden = sim;
    pagina.classList.toggle("com-teclas", sim);
  }

  for (const tecla of TECLAS_DA_PAGINA) {
    const botao = document.createElement("button");
    botao.type = "button";
    botao.textContent = tecla.rotulo;
    botao.dataset.tecla = tecla.area;
    botao.style.gridArea = tecla.area;
    if (tecla.nome) {
      botao.setAttribute("aria-label", tecla.nome);
      botao.title = tecla.nome;
      botao.classList.add("accao");
    }
    if (tecla.da_linha) botao.classList.add("da-linha");
    if (tecla.faz === alterna_teclado_do_sistema || tecla.faz === alterna_grafico) {
      botao.setAttribute("aria-pressed", "false");
    }
    // Premir nao tira o foco a linha da pagina: o teclado do sistema fica.
    botao.addEventListener("mousedown", (e) => e.preventDefault());
    botao.addEventListener("pointerdown", () => {
      botao.classList.add("premida");
      setTimeout(() => botao.classList.remove("premida"), 150);
    });
    botao.addEventListener("click", () => {
      if (tecla.envia) {
        tecla_alem_da_linha(tecla.envia);
      } else {
        toque();
        tecla.faz(botao);
      }
    });
    painel.appendChild(botao);
  }
  mostra_teclas.addEventListener("mousedown", (e) => e.preventDefault());
  mostra_teclas.addEventListener("click", () => {
    toque();
    mostra_painel(true);
  });

  // Um toque no terminal passa a pausa e o fim de uma execucao. Num ecra de
  // toque nao da o foco ao xterm.js, que abriria o teclado do sistema.
  area_terminal.addEventListener("mousedown", (e) => {
    if (!grosso.matches) return;
    e.preventDefault();
    e.stopPropagation();
  }, true);
  area_terminal.addEventListener("click", () => {
    toque();
    if (grosso.matches) entrada.focus({preventScroll: true});
  });
  // Arrastar o dedo no terminal desloca-o pelas linhas que ja sairam do
  // ecra (o xterm.js so o faz com a roda do rato).
  let dedo = null;  // a altura onde o dedo estava, e o que falta de uma linha
  area_terminal.addEventListener("touchstart", (e) => {
    dedo = e.touches.length === 1 ? {y: e.touches[0].clientY, resto: 0} : null;
  }, {passive: true});
  area_terminal.addEventListener("touchmove", (e) => {
    if (!dedo || e.touches.length !== 1) return;
    const y = e.touches[0].clientY;
    const altura_linha = area_terminal.querySelector(".xterm-rows").getBoundingClientRect().height / term.rows;
    dedo.resto += dedo.y - y;
    dedo.y = y;
    const linhas = Math.trunc(dedo.resto / altura_linha);
    if (linhas !== 0) {
      term.scrollLines(linhas);
      dedo.resto -= linhas * altura_linha;
    }
    e.preventDefault();
  }, {passive: false});
  area_terminal.addEventListener("touchend", () => { dedo = null; });

  term.textarea.addEventListener("focus", () => {
    if (grosso.matches) entrada.focus({preventScroll: true});
  });

  // ---- A linha da pagina, onde escreve o teclado do sistema ----

  // O editor segue o valor da linha, que o navegador mantem ele mesmo com
  // tudo o que um teclado do sistema faz (teclas 229, composicoes, palavras
  // sugeridas). So o Enter e as teclas que a linha nao tem (historico,
  // Ctrl-...) passam como teclas.
  let ultimo = {texto: "", cursor: 0};  // o ultimo estado enviado ao editor
  function envia_estado_da_entrada() {
    const agora = {texto: entrada.value, cursor: entrada.selectionStart ?? entrada.value.length};
    if (agora.texto === ultimo.texto && agora.cursor === ultimo.cursor) return;
    ultimo = agora;
    poe_tecla(agora);
  }

  // O editor mudou a linha por outro caminho: a linha da pagina fica igual,
  // a menos que o utilizador tenha escrito nela entretanto.
  let compondo = false;  // a meio de uma composicao a linha e do teclado
  function entrada_segue(caracteres, cursor) {
    if (compondo || entrada.value !== ultimo.texto) return;
    const texto = caracteres.join("");
    const unidades = caracteres.slice(0, cursor).join("").length;
    if (entrada.value !== texto) entrada.value = texto;
    if (document.activeElement === entrada) entrada.setSelectionRange(unidades, unidades);
    ultimo = {texto, cursor: unidades};
  }

  // Enter: a linha segue como esta, e o que se escrever depois ja e da
  // resposta seguinte, mesmo que o programa ainda nao a tenha pedido.
  function enter_da_entrada() {
    envia_estado_da_entrada();
    poe_tecla("\r");
    entrada.value = "";
    ultimo = {texto: "", cursor: 0};
  }

  // Uma tecla que a linha da pagina nao faz ela mesma (as da calculadora,
  // o historico, Ctrl-...): o editor ve primeiro o que a linha tem agora.
  function tecla_alem_da_linha(t) {
    if (t === "\r") {
      enter_da_entrada();
    } else {
      envia_estado_da_entrada();
      poe_tecla(t);
    }
  }

  const CTRL = {a: "\x01", b: "\x02", d: "\x04", e: "\x05", f: "\x06", k: "\x0b", u: "\x15", w: "\x17"};
  const TECLAS_DA_LINHA = {ArrowUp: "\x1b[A", ArrowDown: "\x1b[B", Tab: "\t"};
  entrada.addEventListener("keydown", (e) => {
    if (e.isComposing || e.keyCode === 229) return;
    let envia = null;
    if (e.key === "Enter") envia = "\r";
    else if (e.ctrlKey && !e.altKey && !e.metaKey && CTRL[e.key.toLowerCase()]) envia = CTRL[e.key.toLowerCase()];
    else if (!e.ctrlKey && !e.altKey && !e.metaKey && TECLAS_DA_LINHA[e.key]) envia = TECLAS_DA_LINHA[e.key];
    if (envia === null) return;
    e.preventDefault();
    tecla_alem_da_linha(envia);
  });
  // Um Enter que chegue so como submissao do formulario.
  formulario.addEventListener("submit", (e) => {
    e.preventDefault();
    enter_da_entrada();
  });
  entrada.addEventListener("input", envia_estado_da_entrada);
  entrada.addEventListener("compositionstart", () => { compondo = true; });
  entrada.addEventListener("compositionend", () => {
    compondo = false;
    envia_estado_da_entrada();
  });
  document.addEventListener("selectionchange", () => {
    if (document.activeElement === entrada) envia_estado_da_entrada();
  });
  // Um bloco colado passa como no terminal: cada linha responde a uma
  // pergunta (a linha da pagina perderia as mudancas de linha).
  entrada.addEventListener("paste", (e) => {
    const texto = e.clipboardData && e.clipboardData.getData("text/plain");
    if (!texto) return;
    e.preventDefault();
    envia_estado_da_entrada();
    poe_tecla(...parte(texto.replace(/\r\n?/g, "\n")));
  });
  // Uma tecla qualquer na linha da pagina tambem passa a pausa, e (como no
  // terminal) nao fica escrita.
  entrada.addEventListener("beforeinput", (e) => {
    if (!espera_qualquer) return;
    if (e.cancelable) e.preventDefault();
    poe_tecla(TOQUE);
  });

  function segue_o_ponteiro() {
    mostra_painel(grosso.matches);
    if (grosso.matches) {
      term.textarea.setAttribute("inputmode", "none");
      entrada.focus({preventScroll: true});
    } else {
      term.textarea.removeAttribute("inputmode");
      mostra_teclas.hidden = true;
      term.focus();
    }
  }
  grosso.addEventListener("change", segue_o_ponteiro);
  segue_o_ponteiro();
  ajusta();

  executa();
})();
