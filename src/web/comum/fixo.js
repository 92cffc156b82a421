// SPDX-License-Identifier: GPL-3.0-or-later
// O resultado de um ecra, para o manter a vista por cima da pergunta
// quando os dois nao cabem juntos (navegador/ecra.js): do banner Resultado
// (desde os asteriscos de cima) ao fim das linhas do resultado, que comecam
// na primeira linha escrita depois dele e acabam na primeira em branco.

// {inicio, fim}: o bloco no texto do ecra (o ultimo, se ha varios), ou null.
export function bloco_do_resultado(texto) {
  const linhas = texto.split("\n");
  let r = -1;
  for (let k = linhas.length - 1; k > 0 && r < 0; k--) if (linhas[k].includes("**  Resultado  **")) r = k;
  if (r < 0) return null;
  let i = r + 2;
  while (i < linhas.length && linhas[i].trim() === "") i++;
  let j = i;
  while (j < linhas.length - 1 && linhas[j].trim() !== "") j++;
  if (j === i) return null;
  const deslocamento = (k) => linhas.slice(0, k).reduce((n, l) => n + l.length + 1, 0);
  return {inicio: deslocamento(r - 1), fim: deslocamento(j) - 1};
}
