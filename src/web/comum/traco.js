// SPDX-License-Identifier: GPL-3.0-or-later
// O ponto que o teclado move ao longo de uma curva do grafico, e o que se
// diz dele: "x = ...; f(x) = ..." com os numeros como o programa os escreve.

import {entre, meia, prende} from "./eixos.js";
import {formata} from "./numeros.js";

// Os pontos marcados de uma curva, por ordem de x: as raizes (as do
// programa, ou as achadas), o ponto de f(x) e os pontos de viragem.
export function pontos_da_curva(cena, k) {
  const lista = cena.marcas().filter((m) => m.papel === k.papel)
    .map((m) => ({x: m.x, y: m.y, tipo: m.raiz ? "raiz" : "ponto calculado"}));
  if (k.desenhavel) {
    for (const x of k.criticos) {
      const y = k.f(x);
      if (Number.isFinite(y)) lista.push({x, y, tipo: "ponto de viragem"});
    }
  }
  return lista.sort((a, b) => a.x - b.x);
}

export function texto_do_ponto(x, y, tipo) {
  return (tipo ? tipo + ": " : "") + "x = " + formata(x) + "; f(x) = " + formata(y);
}

// O ponto marcado seguinte (sentido 1) ou anterior (-1) a x, dando a volta.
export function marcado_seguinte(pontos, x, sentido) {
  if (pontos.length === 0) return null;
  if (x === null) return sentido > 0 ? pontos[0] : pontos[pontos.length - 1];
  const depois = sentido > 0 ? pontos.find((p) => p.x > x) : [...pontos].reverse().find((p) => p.x < x);
  return depois || (sentido > 0 ? pontos[0] : pontos[pontos.length - 1]);
}

// As teclas do grafico, numa so tabela: as teclas (o key do KeyboardEvent),
// o comando que fazem (um metodo do Grafico) e a ajuda que o diz. O
// navegador nao faz o que faria com nenhuma delas.
export const TECLAS_DO_GRAFICO = [
  {teclas: ["ArrowLeft", "ArrowRight"], comando: "move", ajuda: "Setas esquerda e direita: move o ponto ao longo da curva"},
  {teclas: ["PageUp", "PageDown"], comando: "move", ajuda: "Page Up e Page Down: dez passos"},
  {teclas: ["Home", "End"], comando: "move", ajuda: "Home e End: as pontas da vista"},
  {teclas: ["ArrowUp", "ArrowDown"], comando: "outra_curva", ajuda: "setas acima e abaixo: a curva seguinte"},
  {teclas: ["m", "M"], comando: "marcado", ajuda: "M e Shift+M: o ponto marcado seguinte e o anterior " +
                                                  "(ra\u00edzes, f(x), pontos de viragem)"},
  {teclas: ["+", "=", "-"], comando: "amplia", ajuda: "+ e -: aproximar e afastar"},
  {teclas: ["a", "A"], comando: "vista_automatica", ajuda: "A: vista autom\u00e1tica"},
  {teclas: ["s", "S"], comando: "som", ajuda: "S: som"},
];

const POR_TECLA = new Map(TECLAS_DO_GRAFICO.flatMap((l) => l.teclas.map((t) => [t, l.comando])));

// O comando de uma tecla do grafico (sem Ctrl, Alt nem Meta), ou null.
export const comando_do_grafico = (e) =>
  (e.altKey || e.ctrlKey || e.metaKey ? null : POR_TECLA.get(e.key) || null);

// A ajuda das teclas, numa frase, para quem chega ao grafico.
export const ajuda_do_grafico = () => TECLAS_DO_GRAFICO.map((l) => l.ajuda).join("; ") + ".";

// O x novo do ponto para uma tecla de mover e uma vista v. Um passo e um
// centesimo da largura; Page Up e Page Down dez passos.
export function x_da_tecla(tecla, x, v) {
  const passo = meia(v.x0, v.x1) / 50;
  const de = x === null ? entre(v.x0, v.x1, 0.5) : x;
  switch (tecla) {
    case "ArrowRight": return prende(de + passo);
    case "ArrowLeft": return prende(de - passo);
    case "PageUp": return prende(de + 10 * passo);
    case "PageDown": return prende(de - 10 * passo);
    case "Home": return v.x0;
    case "End": return v.x1;
    default: return null;
  }
}
