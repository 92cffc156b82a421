// SPDX-License-Identifier: GPL-3.0-or-later
// Um texto comprido em linhas de uma letra monoespacada, para onde nao ha
// quem o parta (a legenda do grafico num ficheiro SVG).

// As linhas de ate n caracteres de um texto, partidas depois dos espacos
// (uma palavra maior que a linha parte-se onde calhar). Juntas, dao o texto.
export function parte_em_linhas(texto, n) {
  const linhas = [];
  let linha = "";
  const palavras = texto.split(" ");
  palavras.forEach((p, i) => {
    let palavra = i < palavras.length - 1 ? p + " " : p;
    if (linha !== "" && (linha + palavra).trimEnd().length > n) {
      linhas.push(linha);
      linha = "";
    }
    while (palavra.trimEnd().length > n) {
      linhas.push(palavra.slice(0, n));
      palavra = palavra.slice(n);
    }
    linha += palavra;
  });
  if (linha !== "" || linhas.length === 0) linhas.push(linha);
  return linhas;
}
