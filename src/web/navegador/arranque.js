// SPDX-License-Identifier: GPL-3.0-or-later
// O que o programa precisa para arrancar, desde o cedo.js: o wasm compilado
// (do bloco de dados #wasm no ficheiro unico, ou de polinomios.wasm ao lado,
// no sitio, a compilar fora da thread principal enquanto os scripts grandes
// chegam), o script do emscripten (criaPolinomios) e o da pagina. Se algum
// falha (404, um ficheiro estragado ou cortado, sem rede, a politica de
// seguranca) ou para de chegar, a vida da pagina (comum/vida.js) fica a
// saber porque, em palavras simples, e a pagina di-lo com um botao para
// tentar de novo sem sair dela: o que a pessoa ja escreveu fica guardado e
// segue quando o programa arrancar. Num navegador que nao corre o programa
// (sem WebAssembly, ou que o recusa pela politica da pagina) tentar de novo
// nao serve: diz-se em que navegadores corre.
import {corre_wasm} from "../comum/motor.js";

// Um pedido em que nada chega durante tanto tempo (nem a resposta, nem um
// pedaco dela) para: uma rede lenta que ainda entrega nao chega a isto.
const PARADO_S = 15;

// Onde a calculadora corre: o 'wasm-unsafe-eval' da politica (Chrome 97,
// Firefox 102, Safari 16), e nada do resto (o WebAssembly de 2017, o
// JavaScript de 2020, o que a pagina usa dos navegadores) pede mais. O
// Firefox antes do 113 e o Safari antes do 16.4 nao tem DecompressionStream:
// o ficheiro unico traz o seu (inflador.js).
const NAVEGADORES = "A calculadora funciona no Chrome e no Edge 97, no Firefox 102 e no Safari 16 (iOS 16 no " +
  "iPhone e no iPad), ou mais recentes.";

// Porque falhou, em palavras de quem usa a pagina.
const MOTIVOS = {
  rede: "N\u00e3o h\u00e1 liga\u00e7\u00e3o \u00e0 rede, ou o servidor n\u00e3o respondeu.",
  estragado: "O programa da calculadora chegou estragado ou incompleto.",
  politica: "O navegador n\u00e3o deixa correr o programa da calculadora (pela pol\u00edtica de seguran\u00e7a da " +
    "p\u00e1gina). " + NAVEGADORES,
  sem_wasm: "Este navegador n\u00e3o corre WebAssembly (ou tem-no desligado), de que a calculadora precisa. " +
    NAVEGADORES,
  ficheiro: "Um ficheiro da p\u00e1gina n\u00e3o chegou, ou chegou estragado.",
  programa: "O programa da calculadora n\u00e3o arrancou.",
  parado: "A rede ou o servidor deixou de responder: nada chegou em " + PARADO_S + " segundos.",
};
const servidor = (estado) => "O servidor n\u00e3o deu o programa da calculadora (erro " + estado + ").";
const NAO_ABRIU = "N\u00e3o foi poss\u00edvel abrir a calculadora.";
const GUARDADO = "O que j\u00e1 escreveu fica guardado.";
const TENTAR = "Tentar de novo";

class Falha extends Error {
  constructor(motivo) {
    super(motivo);
    this.motivo = motivo;
  }
}

// O motivo de um erro ao ir buscar ou compilar o wasm.
function motivo_de(erro, recusado) {
  if (erro instanceof Falha) return erro.motivo;
  if (recusado || /wasm-unsafe-eval|Content.Security|CSP|refused/i.test(String(erro && erro.message)))
    return MOTIVOS.politica;
  // fetch falha com TypeError sem rede; compilar o que nao e um wasm
  // inteiro da CompileError (ou, no Firefox, as vezes outro erro)
  return erro instanceof TypeError ? MOTIVOS.rede : MOTIVOS.estragado;
}

// Os pedacos (Uint8Array) num so.
function junta(partes) {
  const todo = new Uint8Array(partes.reduce((n, p) => n + p.length, 0));
  partes.reduce((n, p) => (todo.set(p, n), n + p.length), 0);
  return todo;
}

// O base64 do bloco #wasm em bytes, aos pedacos, cada um numa tarefa: o
// primeiro ecra pinta-se primeiro, e um toque ou uma tecla entre pedacos
// nao espera pelo resto (num telefone lento, o todo de uma vez levava mais
// de 100 ms). PEDACO e multiplo de 4: cada pedaco e base64 inteiro.
const PEDACO = 32768;
function de_base64(texto) {
  return new Promise((feito, erro) => {
    const partes = [];
    let i = 0;
    const passo = () => {
      try {
        const b = atob(texto.slice(i, i + PEDACO));
        const u = new Uint8Array(b.length);
        for (let k = 0; k < b.length; k++) u[k] = b.charCodeAt(k);
        partes.push(u);
      } catch (e) {
        return erro(new WebAssembly.CompileError("o bloco do wasm nao e base64: " + e.message));
      }
      i += PEDACO;
      if (i < texto.length) return setTimeout(passo, 0);
      feito(junta(partes));
    };
    setTimeout(passo, 0);
  });
}

// O wasm do bloco vem comprimido (gzip): o navegador descomprime-o (onde
// nao sabe, o ficheiro unico traz o seu DecompressionStream: inflador.js).
// Um bloco estragado e um wasm estragado, nao uma falha da rede. O erro
// chega tambem a escrita, que o apanha (o Firefox diria uma excepcao por
// apanhar).
async function descomprime(bytes) {
  const d = new DecompressionStream("gzip");
  const escrita = d.writable.getWriter();
  escrita.write(bytes).catch(() => {});
  escrita.close().catch(() => {});
  const leitura = d.readable.getReader();
  const partes = [];
  try {
    for (let p; !(p = await leitura.read()).done;) partes.push(p.value);
  } catch (e) {
    throw new WebAssembly.CompileError("o bloco do wasm nao e gzip: " + e.message);
  }
  return junta(partes);
}

// Um fetch que desiste se nada chega durante PARADO_S: nem a resposta, nem
// um pedaco do corpo enquanto se espera por ele. Da uma Response com o
// mesmo tipo (o wasm compila-se dela por streaming).
async function vai_buscar(url, opcoes = {}) {
  const aborta = new AbortController();
  let relogio = null;
  let parou = false;
  const arma = () => {
    relogio = setTimeout(() => {
      parou = true;
      aborta.abort();
    }, PARADO_S * 1000);
  };
  const porque = (e) => parou ? new Falha(MOTIVOS.parado) : e;
  arma();
  let r;
  try {
    r = await fetch(url, {...opcoes, signal: aborta.signal});
  } catch (e) {
    throw porque(e);
  } finally {
    clearTimeout(relogio);
  }
  if (!r.ok) {
    aborta.abort();
    throw new Falha(servidor(r.status));
  }
  if (!r.body || typeof ReadableStream === "undefined") return r;
  const leitor = r.body.getReader();
  return new Response(new ReadableStream({
    async pull(c) {
      arma();
      try {
        const {done, value} = await leitor.read();
        if (done) c.close();
        else c.enqueue(value);
      } catch (e) {
        c.error(porque(e));
      } finally {
        clearTimeout(relogio);
      }
    },
    cancel: () => aborta.abort(),
  }), {status: r.status, headers: r.headers});
}

export class Arranque {
  // vida: a quem se diz que o arranque falhou (comum/vida.js).
  constructor({vida}) {
    this.vida = vida;
    this.recusado = false;     // a politica recusou o wasm
    this.por_refazer = [];     // o que tentar de novo faz
    this.tomado = false;       // o script da pagina ja corre
    this.quem_espera = null;   // pronto(), a espera de tudo
    this.modulo = null;
    // Depois de o primeiro ecra se pintar: ir buscar e compilar o wasm custa
    // dezenas de ms a um telefone lento, que o banner nao tem de esperar.
    requestAnimationFrame(() => setTimeout(() => this.compila(), 0));

    addEventListener("securitypolicyviolation", (e) => {
      if (/^(script-src|default-src)/.test(e.effectiveDirective || e.violatedDirective || "")) this.recusado = true;
    });
    // No sitio os scripts vem em ficheiros, que a cabeca da pagina ja pede
    // (preload): correm depois de o primeiro ecra se pintar, pela ordem. No
    // ficheiro unico vem dentro dela, e ja correram quando o documento acaba
    // de se ler.
    const scripts = Array.from(document.querySelectorAll('link[rel="preload"][data-script]'), (l) => l.href);
    if (scripts.length > 0) {
      requestAnimationFrame(() => setTimeout(() => this.carrega(scripts), 0));
    } else {
      const confere = () => setTimeout(() => this.confere_tomado(), 0);
      if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", confere);
      else confere();
    }
  }

  // Os scripts, um depois do outro, vindos pelo fetch (para se saber se
  // param de chegar) e postos na pagina com o seu texto, que a politica
  // deixa correr pelo hash. Um que nao chegue diz-se, e tentar de novo
  // pede-o (e os seguintes) outra vez, com outro endereco: o WebKit guarda a
  // falha do primeiro pedido e da-a de novo ao mesmo endereco. O servidor e
  // o service worker nao olham para a pergunta (?...).
  async carrega(scripts, tentativa = 0) {
    for (let i = 0; i < scripts.length; i++) {
      let texto;
      try {
        const url = scripts[i] + (tentativa > 0 ? "?tentativa=" + tentativa : "");
        texto = await (await vai_buscar(url, tentativa > 0 ? {cache: "reload"} : {})).text();
      } catch (e) {
        this.por_refazer.push(() => this.carrega(scripts.slice(i), tentativa + 1));
        return this.falha(e instanceof Falha && e.motivo === MOTIVOS.parado ? MOTIVOS.parado : MOTIVOS.ficheiro);
      }
      const s = document.createElement("script");
      s.textContent = texto;
      document.body.appendChild(s);
    }
    this.confere_tomado();
    this.talvez_pronto();
  }

  // Com os scripts todos corridos, o da pagina ja tomou conta dela; se nao
  // (um script estragado), tentar de novo abre a pagina outra vez.
  confere_tomado() {
    if (!this.tomado) this.falha(MOTIVOS.ficheiro, "recarrega");
  }

  // De novo, o ficheiro vem do servidor, nao de uma copia estragada na
  // cache do navegador. Antes de tudo, se o navegador corre WebAssembly:
  // a falha diz-se depois de as vistas ouvirem a vida (na promessa).
  compila(de_novo = false) {
    const falta = corre_wasm(window.WebAssembly);
    if (falta === "recusado") this.recusado = true;
    const bloco = document.getElementById("wasm");
    const pede = () => vai_buscar("polinomios.wasm", de_novo ? {cache: "reload"} : {});
    const inteiro = () => pede().then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
    // Um servidor que nao de o tipo application/wasm nao deixa compilar por
    // streaming (TypeError, como sem rede): compila-se entao do ficheiro
    // inteiro, pedido de novo.
    const compilado = falta ? Promise.reject(new Falha(falta === "recusado" ? MOTIVOS.politica : MOTIVOS.sem_wasm))
      : bloco ? de_base64(bloco.textContent).then(descomprime).then((b) => WebAssembly.compile(b))
      : WebAssembly.compileStreaming ? WebAssembly.compileStreaming(pede()).catch((e) => {
      if (!(e instanceof TypeError) || this.recusado) throw e;
      return inteiro();
    }) : inteiro();
    compilado.then((m) => {
      this.modulo = m;
      this.talvez_pronto();
    }, (e) => {
      // A politica da pagina e o navegador nao mudam por se tentar de novo.
      const motivo = motivo_de(e, this.recusado);
      const remedio = motivo === MOTIVOS.politica || motivo === MOTIVOS.sem_wasm ? "nenhum" : "de_novo";
      if (remedio === "de_novo") this.por_refazer.push(() => this.compila(true));
      this.falha(motivo, remedio);
    });
  }

  // O script da pagina corre: daqui em diante e ele que pede o programa.
  toma() {
    this.tomado = true;
  }

  // O modulo compilado e a funcao do emscripten que o instancia, quando
  // houver os dois; ate la, cada falha diz-se e espera que se tente de novo.
  pronto() {
    return new Promise((feito) => {
      this.quem_espera = feito;
      this.talvez_pronto();
    });
  }

  talvez_pronto() {
    if (this.modulo && window.criaPolinomios && this.quem_espera) {
      const feito = this.quem_espera;
      this.quem_espera = null;
      feito({cria: window.criaPolinomios, modulo: this.modulo});
    }
  }

  // A falha diz-se (a primeira, ate se tentar de novo). remedio: o que
  // tentar de novo faz (comum/vida.js, falhou): "recarrega" abre a pagina
  // outra vez; com "nenhum" nao se oferece.
  falha(motivo, remedio = "de_novo") {
    if (remedio === "recarrega") this.por_refazer.push(() => location.reload());
    this.vida.falhou(NAO_ABRIU + " " + motivo + (remedio === "de_novo" ? " " + GUARDADO : ""), remedio);
  }

  // O modulo nao instanciou (o WebKit so recusa o wasm pela politica
  // aqui), ou o programa parou com um erro. Tentar de novo abre a pagina
  // outra vez.
  falha_do_programa(erro) {
    const motivo = motivo_de(erro, this.recusado);
    if (motivo === MOTIVOS.politica) this.falha(motivo, "nenhum");
    else this.falha(MOTIVOS.programa, "recarrega");
  }

  // Tentar de novo: o que falhou volta a pedir-se.
  de_novo() {
    this.vida.tenta_de_novo();
    for (const f of this.por_refazer.splice(0)) f();
  }
}
