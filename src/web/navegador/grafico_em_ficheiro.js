// SPDX-License-Identifier: GPL-3.0-or-later
// O grafico guardado num ficheiro: um SVG que vale por si (fundo branco,
// cores para ele, os estilos dentro, a legenda por baixo do desenho), e o
// mesmo em PNG, ao dobro do tamanho, com o polinomio no titulo do ficheiro.
// O desenho e o do ecra (desenho_grafico.js), com os mesmos numeros e
// posicoes para o mesmo tamanho e a mesma vista.

import {Cena} from "../comum/cena.js";
import {crc32} from "../comum/crc32.js";
import {parte_em_linhas} from "../comum/linhas.js";
import {CARACTER, CORES_CLARAS, desenha, elemento} from "./desenho_grafico.js";

// Os estilos do ecra estao no CSS da pagina, que nao vai com o ficheiro; estes
// sao os de um fundo branco, os mesmos da impressao (grafico.css).
const ESTILO = "text{font-family:'DejaVu Sans Mono','Liberation Mono',monospace;font-size:11px;fill:#333}" +
  ".rotulo-ponto,.legenda{fill:#000}.grelha{stroke:#e4e4e4}.eixo{stroke:#666}.moldura{fill:none;stroke:#999}" +
  ".curva{fill:none;stroke-width:2;stroke-linejoin:round}.fundo-rotulo{fill:#fff;opacity:.85}.guia-rotulo{stroke:#666}";
const LINHA = 15;    // a altura de uma linha da legenda
const RECUO = 30;    // onde comeca o texto da legenda, depois da cor

// O titulo do ficheiro: o polinomio do sub-menu como a legenda o escreve.
export function titulo_de(cena) {
  const k = cena.curvas()[0];
  return k ? k.forma : "Gr\u00e1fico vazio";
}

// O documento SVG do grafico de L por A pixeis na vista v, com a legenda por
// baixo; escala multiplica so a largura e a altura que ele diz ter (o PNG
// desenha-o ao dobro). Sem polinomio, os eixos vazios.
// Devolve {texto, largura, altura}, estas ja com a escala.
export function svg_do_grafico({cena, v, L, A, escala = 1}) {
  const svg = elemento("svg", {});
  elemento("title", {}, svg).textContent = titulo_de(cena);
  const lista = cena.marcas();
  elemento("desc", {}, svg).textContent = cena.descricao(lista);
  elemento("style", {}, svg).textContent = ESTILO;
  const fundo = elemento("rect", {width: L, fill: "#fff"}, svg);
  const {curvas} = desenha(svg, {curvas: cena.desenhaveis(), lista, v, L, A, cores: CORES_CLARAS});
  const n = Math.max(20, Math.floor((L - RECUO - 6) / CARACTER));
  const fora = (k) => curvas.some((c) => c.papel === k.papel && c.fora);
  let y = A + 4;
  for (const k of cena.curvas()) {
    elemento("rect", {x: 10, y: y + 5, width: 14, height: 4, fill: CORES_CLARAS[k.papel], "data-papel": k.papel}, svg);
    const texto = elemento("text", {class: "legenda", "data-papel": k.papel}, svg);
    for (const l of parte_em_linhas(Cena.nome_na_legenda(k, fora(k)) + k.forma, n)) {
      elemento("tspan", {x: RECUO, y: y + 11}, texto).textContent = l;
      y += LINHA;
    }
  }
  const H = y > A + 4 ? y : A;
  for (const [a, valor] of [["width", L * escala], ["height", H * escala], ["viewBox", "0 0 " + L + " " + H]])
    svg.setAttribute(a, valor);
  fundo.setAttribute("height", H);
  const texto = '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg);
  return {texto, largura: L * escala, altura: H * escala};
}

// O PNG com um pedaco tEXt "Title" (em Latin-1; o que nao cabe nele fica
// "?") logo depois do IHDR, que o canvas nao sabe escrever.
export function com_titulo(png, titulo) {
  const dados = Uint8Array.from("tEXtTitle\0" + titulo, (c) => (c.charCodeAt(0) < 256 ? c.charCodeAt(0) : 63));
  const pedaco = new Uint8Array(dados.length + 8);
  const v = new DataView(pedaco.buffer);
  v.setUint32(0, dados.length - 4);
  pedaco.set(dados, 4);
  v.setUint32(dados.length + 4, crc32(dados));
  // A assinatura (8 bytes) e o IHDR (4 + 4 + 13 + 4), que e sempre o primeiro.
  return new Blob([png.slice(0, 33), pedaco, png.slice(33)], {type: "image/png"});
}

// O PNG do grafico ao dobro do tamanho: o SVG numa imagem (de um URL blob:,
// que a politica da pagina deixa so para imagens), a imagem num canvas.
export async function png_do_grafico(desenho) {
  const {texto, largura, altura} = svg_do_grafico({...desenho, escala: 2});
  const url = URL.createObjectURL(new Blob([texto], {type: "image/svg+xml"}));
  try {
    const imagem = new Image();
    await new Promise((pronta, falha) => {
      imagem.onload = pronta;
      imagem.onerror = () => falha(new Error("o SVG do gr\u00e1fico n\u00e3o se abriu como imagem"));
      imagem.src = url;
    });
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(largura);
    canvas.height = Math.round(altura);
    canvas.getContext("2d").drawImage(imagem, 0, 0, canvas.width, canvas.height);
    const png = await new Promise((pronto, falha) => canvas.toBlob(
        (b) => (b ? pronto(b) : falha(new Error("o canvas n\u00e3o deu o PNG"))), "image/png"));
    return com_titulo(png, titulo_de(desenho.cena));
  } finally {
    URL.revokeObjectURL(url);
  }
}
