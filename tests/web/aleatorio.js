// SPDX-License-Identifier: GPL-3.0-or-later
// O gerador com semente dos passeios ao acaso dos testes da pagina.
"use strict";

// Um gerador com semente (mulberry32): o mesmo passeio em cada corrida.
function aleatorio(semente) {
  let s = semente >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

module.exports = {aleatorio};
