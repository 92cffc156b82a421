// SPDX-License-Identifier: GPL-3.0-or-later
// O modelo da pagina (pagina.html.in), cheio.

// Um texto como HTML, dentro de um elemento.
const em_html = (texto) => texto.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

// Um "</script" dentro de um script acabaria o elemento antes do tempo.
export const dentro_de_script = (s) => s.replace(/<\/(script)/gi, "<\\/$1");

// O modelo da pagina com a versao, a Content-Security-Policy, o CSS, o
// primeiro ecra e os scripts (o HTML dos elementos). Um "</style" no CSS
// acabaria o elemento antes do tempo.
export function enche_modelo(modelo, {versao, csp, css, ecra, scripts}) {
  return modelo
    .replace("@VERSAO@", () => versao || "")
    .replace("@CSP@", () => csp)
    .replace("@CSS@", () => css.replace(/<\/(style)/gi, "<\\/$1"))
    .replace("@PRIMEIRO_ECRA@", () => em_html(ecra))
    .replace("@SCRIPTS@", () => scripts);
}
