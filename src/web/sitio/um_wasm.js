// SPDX-License-Identifier: GPL-3.0-or-later
// No sitio o wasm compila-se uma vez por pagina (por streaming, com o codigo
// que o navegador guardou) e cada execucao do programa, ao recomecar,
// instancia esse mesmo modulo: nao o vai buscar de novo e, se entretanto
// outra janela activar uma versao nova do sitio, esta pagina nunca junta o
// seu script ao wasm da outra versao. Tem de correr antes de pagina.js, que
// faz o primeiro modulo logo ao comecar.

const WASM = "polinomios.wasm";

// Um servidor que nao de o tipo application/wasm nao deixa compilar por
// streaming: compila-se entao do ficheiro inteiro.
function compila() {
  return WebAssembly.compileStreaming(fetch(WASM)).catch((e) => {
    console.warn("o " + WASM + " compila sem streaming: " + e.message);
    return fetch(WASM).then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
  });
}

const cria = window.criaPolinomios;
let modulo = null;
window.criaPolinomios = (opcoes) => cria({
  ...opcoes,
  // O emscripten da as importacoes e recebe a instancia; {} diz-lhe que
  // ela vem mais tarde.
  instantiateWasm(importacoes, recebe) {
    modulo = modulo || compila();
    modulo.then((m) => WebAssembly.instantiate(m, importacoes).then((instancia) => recebe(instancia, m)));
    return {};
  },
});
