// SPDX-License-Identifier: GPL-3.0-or-later
// O que a pagina refaz quando algo muda: uma vez por animacao, e quando um
// elemento muda de tamanho.

// Uma funcao que pede f para a animacao seguinte; os pedidos ate la juntam-se
// num so.
export function por_animacao(f) {
  let pedido = false;
  return () => {
    if (pedido) return;
    pedido = true;
    requestAnimationFrame(() => {
      pedido = false;
      f();
    });
  };
}

// Chama f com o tamanho novo (o contentRect) sempre que o elemento muda de
// tamanho: o grafico, as teclas e o teclado do sistema mudam-no.
export function segue_tamanho(elemento, f) {
  new ResizeObserver((mudancas) => f(mudancas[mudancas.length - 1].contentRect)).observe(elemento);
}
