// SPDX-License-Identifier: GPL-3.0-or-later
// Se este navegador corre WebAssembly com a politica de seguranca da
// pagina: um modulo vazio (8 bytes, compilado ali mesmo) compila-se e
// instancia-se. Um motor que nao conhece 'wasm-unsafe-eval' recusa-o pela
// politica, o Chrome antes do 97 ao compilar, o Safari antes do 16 so ao
// instanciar; quem desliga o WebAssembly (ou nunca o teve) nao tem o
// objecto. Da "sem_wasm", "recusado", ou null se corre.
const VAZIO = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0];

export function corre_wasm(wasm) {
  if (!wasm || typeof wasm.Module !== "function" || typeof wasm.Instance !== "function") return "sem_wasm";
  try {
    new wasm.Instance(new wasm.Module(new Uint8Array(VAZIO)));
  } catch {
    return "recusado";
  }
  return null;
}
