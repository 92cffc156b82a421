// SPDX-License-Identifier: GPL-3.0-or-later
// Corre na pagina antes de tudo o resto, logo depois do primeiro ecra: o que
// a pessoa faz antes de o script da pagina estar pronto (uma tecla, um
// toque, texto de um teclado do sistema, um bloco colado) guarda-se, pela
// ordem, e o script repete-o (navegador/resposta.js). Num ecra de toque o
// campo da resposta nao chama o teclado do sistema: as teclas da pagina
// estao la. E o wasm do programa comeca ja a compilar, fora da thread
// principal, enquanto os scripts grandes chegam e correm
// (navegador/wasm.js usa-o).
(function () {
  var eventos = [];
  var campo = document.getElementById("resposta");
  var SO_FOCO = {Tab: 1, Shift: 1, Control: 1, Alt: 1, AltGraph: 1, Meta: 1, CapsLock: 1};
  function tecla(e) {
    // os atalhos (copiar, colar, recarregar) ficam do navegador
    if (e.isComposing || e.keyCode === 229 || SO_FOCO[e.key] || e.ctrlKey || e.metaKey || e.altKey) return;
    eventos.push({key: e.key, ctrlKey: e.ctrlKey, altKey: e.altKey, metaKey: e.metaKey, shiftKey: e.shiftKey});
    e.preventDefault();
  }
  function toque(e) {
    if (e.target.closest && e.target.closest("#ecra")) eventos.push({toque: true});
  }
  function texto(e) {
    if (e.target !== campo) return;
    if (e.data) eventos.push({texto: e.data});
    e.preventDefault();
  }
  function colado(e) {
    var t = e.clipboardData && e.clipboardData.getData("text/plain");
    if (t) eventos.push({colado: t});
    e.preventDefault();
  }
  function submete(e) {
    e.preventDefault();
    eventos.push({key: "Enter", ctrlKey: false, altKey: false, metaKey: false, shiftKey: false});
  }
  var ouvintes = [["keydown", tecla], ["pointerdown", toque], ["beforeinput", texto], ["paste", colado],
                  ["submit", submete]];
  ouvintes.forEach(function (o) { addEventListener(o[0], o[1], true); });
  if (window.matchMedia && matchMedia("(pointer: coarse)").matches) campo.inputMode = "none";
  campo.focus({preventScroll: true});
  // No ficheiro unico o wasm vem num bloco de dados (#wasm), em base64, logo
  // antes deste script; no sitio, em polinomios.wasm, ao lado. Um servidor
  // que nao de o tipo application/wasm nao deixa compilar por streaming:
  // compila-se entao do ficheiro inteiro.
  var bloco = document.getElementById("wasm");
  window.polinomios_wasm = bloco ? new Promise(function (feito) {
    setTimeout(function () {  // o primeiro ecra pinta-se primeiro
      var b = atob(bloco.textContent);
      var bytes = new Uint8Array(b.length);
      for (var i = 0; i < b.length; i++) bytes[i] = b.charCodeAt(i);
      feito(WebAssembly.compile(bytes));
    }, 0);
  }) : WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch("polinomios.wasm"))["catch"](function (e) {
    console.warn("o polinomios.wasm compila sem streaming: " + e.message);
    return inteiro();
  }) : inteiro();
  function inteiro() {
    return fetch("polinomios.wasm").then(function (r) { return r.arrayBuffer(); })
      .then(function (b) { return WebAssembly.compile(b); });
  }
  // O script da pagina chama-a uma vez, quando ja ouve ele mesmo.
  window.polinomios_cedo = function () {
    ouvintes.forEach(function (o) { removeEventListener(o[0], o[1], true); });
    return eventos;
  };
})();
