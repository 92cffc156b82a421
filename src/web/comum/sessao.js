// SPDX-License-Identifier: GPL-3.0-or-later
// Uma sessao e o que o programa recebeu, por ordem: a tecla que passou a
// pausa (true), cada resposta (o texto) e o fim da entrada (null, so no
// fim). O programa e determinista: dar-lhe o mesmo outra vez refaz cada
// ecra, o grafico e o historico. Aqui so se escreve e se le uma sessao,
// para o armazenamento do navegador (JSON) e para uma ligacao (o
// fragmento do endereco, que nunca vai a um servidor). O que se le de fora
// e so dados: nada disto chega ao DOM senao como texto.

// O fragmento mais comprido que uma ligacao leva (e que se le).
export const MAXIMO_DA_LIGACAO = 8000;
// Mais do que isto nao e uma sessao de uma pessoa.
const MAXIMO_DE_EVENTOS = 20000;
const MAXIMO_DA_RESPOSTA = 1000;

// Numa resposta de uma sessao lida de fora, so texto de uma linha: nem
// controlos (um ficheiro binario), nem < e > (marcacao).
const RECUSADO = /[\0-\x08\n-\x1f\x7f-\x9f<>]/;
const PARTE = /^(?:[A-Za-z0-9.+-]|%[0-9A-Fa-f]{2})*$/;

// A sessao, se e uma, ou null. de_fora: de uma ligacao, que qualquer um
// pode ter feito.
export function valida(eventos, {de_fora = false} = {}) {
  if (!Array.isArray(eventos) || eventos.length > MAXIMO_DE_EVENTOS) return null;
  if (eventos.length > 0 && eventos[0] !== true) return null;  // comeca pela pausa do banner
  for (let i = 0; i < eventos.length; i++) {
    const e = eventos[i];
    if (e === true) continue;
    if (e === null ? i !== eventos.length - 1
                   : typeof e !== "string" || de_fora && (e.length > MAXIMO_DA_RESPOSTA || RECUSADO.test(e)))
      return null;
  }
  return eventos;
}

// Guarda-se tambem o ecra a que a sessao chegou: a pagina mostra-o ja ao
// abrir, enquanto o programa a repoe (e escreve por cima o mesmo ecra).
export const para_guardar = (eventos, ecra = "") => JSON.stringify({sessao: eventos, ecra});

// O que estava guardado ({eventos, ecra}), ou null (nada, ou estragado).
export function do_guardado(texto) {
  if (typeof texto !== "string") return null;
  try {
    const o = JSON.parse(texto);
    const eventos = o && typeof o === "object" ? valida(o.sessao) : null;
    return eventos && {eventos, ecra: typeof o.ecra === "string" ? o.ecra : ""};
  } catch {
    return null;
  }
}

// Cada caracter que nao e letra, algarismo, ".", "+" ou "-" vai em %XX
// (UTF-8): "~" (a pausa), "!" (o fim) e "," (entre eventos) ficam livres.
// Um caracter que a leitura recusaria vai como "?": para o programa e o
// mesmo, um caracter que nao e parte de um numero.
function parte(resposta) {
  return encodeURIComponent(resposta.replace(new RegExp(RECUSADO.source, "g"), "?"))
      .replace(/[!'()*~_]/g, (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase());
}

// O fragmento (sem o #) de uma ligacao para a sessao, ou null se passa do
// maximo.
export function para_ligacao(eventos) {
  const f = "s=" + eventos.map((e) => e === true ? "~" : e === null ? "!" : parte(e)).join(",");
  return f.length <= MAXIMO_DA_LIGACAO ? f : null;
}

// O fragmento de um endereco (com ou sem o #): {eventos}, {erro: true} se
// nao e uma sessao, ou null se nao ha fragmento.
export function da_ligacao(fragmento) {
  const f = String(fragmento).replace(/^#/, "");
  if (f === "") return null;
  if (f.length > MAXIMO_DA_LIGACAO || !f.startsWith("s=")) return {erro: true};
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
