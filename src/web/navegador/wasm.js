// SPDX-License-Identifier: GPL-3.0-or-later
// O wasm do programa compila-se uma vez por pagina (fora da thread
// principal: o primeiro ecra, que ja esta no HTML, pinta-se entretanto), e
// cada execucao (ao recomecar) instancia esse mesmo modulo. No ficheiro
// unico o wasm vem na pagina em base64, num bloco de dados (#wasm) que o
// navegador nunca le como script nem compila; no sitio vem ao lado,
// em polinomios.wasm (compilado por streaming, com o codigo que o navegador
// guardou), e assim uma pagina nunca junta o seu script ao wasm de outra
// versao do sitio. Tem de correr antes de programa.js fazer o primeiro
// modulo.

const WASM = "polinomios.wasm";

function de_base64(texto) {
  const b = atob(texto.replace(/\s+/g, ""));
  const bytes = new Uint8Array(b.length);
  for (let i = 0; i < b.length; i++) bytes[i] = b.charCodeAt(i);
  return bytes;
}

// Um servidor que nao de o tipo application/wasm nao deixa compilar por
// streaming: compila-se entao do ficheiro inteiro.
function compila() {
  const bloco = document.getElementById("wasm");
  if (bloco) return WebAssembly.compile(de_base64(bloco.textContent));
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
