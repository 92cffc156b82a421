// SPDX-License-Identifier: GPL-3.0-or-later
// O modelo da pagina (pagina.html.in), cheio.
import crypto from "node:crypto";

// Um texto como HTML, dentro de um elemento ou de um atributo entre aspas.
const em_html = (texto) =>
  texto.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

// Um "</script" dentro de um script acabaria o elemento antes do tempo.
export const dentro_de_script = (s) => s.replace(/<\/(script)/gi, "<\\/$1");

// O resumo do programa (o wasm): cada sessao guardada leva-o, e a pagina
// sabe se foi feita por outro.
export const resumo_do_programa = (wasm) => "sha256-" + crypto.createHash("sha256").update(wasm).digest("base64");

// O modelo da pagina com a versao, a Content-Security-Policy, o resumo do
// programa, o CSS, os
// primeiros ecras com o que deles se diz (primeiro_ecra.js) e os scripts (o
// HTML dos elementos). Um "</style" no CSS acabaria o elemento antes do
// tempo.
export function enche_modelo(modelo, {versao, csp, programa, css, ecras, scripts}) {
  const trocas = {
    VERSAO: versao || "",
    CSP: csp,
    PROGRAMA: programa,
    CSS: css.replace(/<\/(style)/gi, "<\\/$1"),
    PRIMEIRO_ECRA: em_html(ecras.banner),
    ANUNCIO_PRIMEIRO: em_html(ecras.anuncio_banner),
    MENU: em_html(ecras.menu),
    ANUNCIO_MENU: em_html(ecras.anuncio_menu),
    SCRIPTS: scripts,
  };
  return modelo.replace(/@([A-Z_]+)@/g, (marca, nome) => {
    if (!(nome in trocas)) throw new Error("o modelo tem uma marca que ninguem enche: " + marca);
    return trocas[nome];
  });
}
