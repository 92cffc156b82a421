// SPDX-License-Identifier: GPL-3.0-or-later
// O wasm do programa compila-se uma vez por pagina, a comecar em cedo.js
// (window.polinomios_wasm: no ficheiro unico do bloco de dados #wasm, no
// sitio de polinomios.wasm, ao lado, por streaming e com o codigo que o
// navegador guardou), e cada execucao (ao recomecar) instancia esse mesmo
// modulo: nunca o vai buscar de novo e, se entretanto outra janela activar
// uma versao nova do sitio, esta pagina nunca junta o seu script ao wasm de
// outra versao. Tem de correr antes de programa.js fazer o primeiro modulo.

const cria = window.criaPolinomios;
window.criaPolinomios = (opcoes) => cria({
  ...opcoes,
  // O emscripten da as importacoes e recebe a instancia; {} diz-lhe que
  // ela vem mais tarde.
  instantiateWasm(importacoes, recebe) {
    window.polinomios_wasm.then((m) => WebAssembly.instantiate(m, importacoes).then((i) => recebe(i, m)));
    return {};
  },
});
