// SPDX-License-Identifier: GPL-3.0-or-later
// Uma sessao e o que o programa recebeu, por ordem: a tecla que passou a
// pausa (true), cada resposta (o texto) e o fim da entrada (null, so no
// fim). O programa e determinista: dar-lhe o mesmo outra vez refaz cada
// ecra, o grafico e o historico. Aqui so se escreve e se le uma sessao,
// para o armazenamento do navegador (JSON) e para uma ligacao (o
// fragmento do endereco, que nunca vai a um servidor), com os limites de
// comum/limites.js nos dois sentidos. O que se le e so dados: nada disto
// chega ao DOM senao como texto.

import {LIMITES, cabe} from "./limites.js";

// Numa resposta de uma sessao lida de uma ligacao, so texto de uma linha:
// nem controlos (um ficheiro binario), nem < e > (marcacao).
const RECUSADO = /[\0-\x08\n-\x1f\x7f-\x9f<>]/;
const PARTE = /^(?:[A-Za-z0-9.+-]|%[0-9A-Fa-f]{2})*$/;

// A sessao, se e uma, ou null. de_fora: de uma ligacao, que qualquer um
// pode ter feito.
export function valida(eventos, {de_fora = false} = {}) {
  if (!Array.isArray(eventos) || !cabe(eventos)) return null;
  if (eventos.length > 0 && eventos[0] !== true) return null;  // comeca pela pausa do banner
  for (let i = 0; i < eventos.length; i++) {
    const e = eventos[i];
    if (e === true) continue;
    if (e === null ? i !== eventos.length - 1 : typeof e !== "string" || de_fora && RECUSADO.test(e))
      return null;
  }
  return eventos;
}

// Guarda-se tambem o ecra a que a sessao chegou (no_ecra: depois de
// quantos eventos; os que vem depois foram dados e o programa ainda nao os
// leu), o programa que a fez (um resumo do wasm) e quando: a pagina mostra
// o ecra ja ao abrir, e confere que o programa, ao repo-la, chega ao mesmo.
export function para_guardar(eventos, {ecra = "", no_ecra = eventos.length, programa = "", quando = 0} = {}) {
  return JSON.stringify({sessao: eventos, ecra, no_ecra, programa, quando});
}

// O que estava guardado ({eventos, ecra, no_ecra, programa, quando}), ou
// null (nada, estragado, ou fora dos limites).
export function do_guardado(texto) {
  if (typeof texto !== "string") return null;
  try {
    const o = JSON.parse(texto);
    const eventos = o && typeof o === "object" ? valida(o.sessao) : null;
    if (!eventos) return null;
    const no_ecra = Number.isInteger(o.no_ecra) && o.no_ecra >= 0 && o.no_ecra <= eventos.length ? o.no_ecra
      : eventos.length;
    return {eventos, ecra: typeof o.ecra === "string" ? o.ecra : "", no_ecra,
            programa: typeof o.programa === "string" ? o.programa : "",
            quando: typeof o.quando === "number" ? o.quando : 0};
  } catch {
    return null;
  }
}

// Uma sessao em texto, para a pessoa a guardar: as respostas, uma por
// linha, e o ultimo ecra.
export function em_texto({eventos, ecra}) {
  const respostas = eventos.filter((e) => typeof e === "string");
  return "Respostas:\n" + respostas.map((r) => r + "\n").join("") + "\n\u00daltimo ecr\u00e3:\n" + ecra +
         (ecra.endsWith("\n") ? "" : "\n");
}

// Cada caracter que nao e letra, algarismo, ".", "+" ou "-" vai em %XX
// (UTF-8): "~" (a pausa), "!" (o fim) e "," (entre eventos) ficam livres.
// Um caracter que a leitura recusaria vai como "?": para o programa e o
// mesmo, um caracter que nao e parte de um numero.
function parte(resposta) {
  return encodeURIComponent(resposta.replace(new RegExp(RECUSADO.source, "g"), "?"))
      .replace(/[!'()*~_]/g, (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase());
}

export const na_ligacao = (e) => e === true ? "~" : e === null ? "!" : parte(e);

// O comprimento do fragmento de uma ligacao para estes eventos: "s=" e
// cada evento, com as virgulas entre eles.
export const comprimento_da_ligacao = (eventos) =>
  eventos.reduce((n, e, k) => n + na_ligacao(e).length + (k > 0 ? 1 : 0), 2);

// O fragmento (sem o #) de uma ligacao para a sessao, ou null se passa do
// limite.
export function para_ligacao(eventos) {
  const f = "s=" + eventos.map(na_ligacao).join(",");
  return f.length <= LIMITES.ligacao ? f : null;
}

// O fragmento de um endereco (com ou sem o #): {eventos}, {erro: true} se
// nao e uma sessao, ou null se nao ha fragmento.
export function da_ligacao(fragmento) {
  const f = String(fragmento).replace(/^#/, "");
  if (f === "") return null;
  if (f.length > LIMITES.ligacao || !f.startsWith("s=")) return {erro: true};
  const partes = f.length > 2 ? f.slice(2).split(",") : [];
  const eventos = [];
  for (const p of partes) {
    if (p === "~") eventos.push(true);
    else if (p === "!") eventos.push(null);
    else if (!PARTE.test(p)) return {erro: true};
    else {
      try {
        eventos.push(decodeURIComponent(p));
      } catch {
        return {erro: true};  // %XX que nao e UTF-8
      }
    }
  }
  return valida(eventos, {de_fora: true}) ? {eventos} : {erro: true};
}
