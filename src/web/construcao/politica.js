// SPDX-License-Identifier: GPL-3.0-or-later
// A Content-Security-Policy, a mesma para as duas paginas (o ficheiro
// unico e o sitio), e os hashes dos scripts de dentro delas.
import crypto from "node:crypto";

// O hash de um script dentro da pagina, para a Content-Security-Policy.
export const hash = (script) => "'sha256-" + crypto.createHash("sha256").update(script, "utf8").digest("base64") + "'";

// A Content-Security-Policy das duas paginas: nada de fora, scripts so os
// dados (pelos hashes, ou 'self' no sitio) e o wasm. Os estilos podem ir
// nos atributos: as cores das curvas e as areas das teclas vao la. Imagens
// so dos URL blob: que a propria pagina faz: o PNG do grafico desenha num
// canvas o seu SVG, aberto como imagem (navegador/grafico_em_ficheiro.js).
// mais: outras directivas do sitio (o manifesto, o worker); imagens: de
// onde mais vem imagens (os icones do sitio).
export function politica({scripts, mais = [], imagens = []}) {
  return [
    "default-src 'none'",
    "script-src " + scripts.join(" ") + " 'wasm-unsafe-eval'",
    ...mais,
    "img-src " + [...imagens, "blob:"].join(" "),
    "style-src 'unsafe-inline'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
}
