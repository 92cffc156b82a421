// SPDX-License-Identifier: GPL-3.0-or-later
// A lista das sessoes guardadas, como a pessoa a le: cada linha diz quando
// a sessao foi usada, em palavras ("hoje, 14:05", "ontem", "12 de março"),
// e a que chegou (comum/guardadas.js, alcance_de). A da janela di-lo; sem
// espaco, as mais antigas vem marcadas.

const MESES = ["janeiro", "fevereiro", "mar\u00e7o", "abril", "maio", "junho", "julho", "agosto", "setembro",
               "outubro", "novembro", "dezembro"];
const dois = (n) => String(n).padStart(2, "0");
const dia = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();

// Quando, a partir de agora (ms; a hora local de quem le).
export function quando_em_palavras(quando, agora) {
  const q = new Date(quando);
  const a = new Date(agora);
  const dias = Math.round((dia(a) - dia(q)) / 86400000);
  if (dias <= 0) return "hoje, " + dois(q.getHours()) + ":" + dois(q.getMinutes());
  if (dias === 1) return "ontem";
  return q.getDate() + " de " + MESES[q.getMonth()] + (q.getFullYear() === a.getFullYear() ? "" : " de " + q.getFullYear());
}

// Quantas das mais antigas se marcam quando nao ha espaco.
const MARCADAS = 3;

// As linhas da lista, a mais recente primeiro: {nome, quando (em palavras),
// alcance, desta, antiga}. desta: os nomes da sessao desta janela (a sua, e
// a que ela repete); antigas: marcar as mais antigas das outras.
export function linhas_da_lista(sessoes, {agora, desta = [], antigas = false}) {
  const linhas = [...sessoes].sort((a, b) => b.quando - a.quando).map((s) => ({
    nome: s.nome, quando: quando_em_palavras(s.quando, agora), alcance: s.alcance || "menu principal",
    desta: desta.includes(s.nome), antiga: false,
  }));
  if (antigas) linhas.filter((l) => !l.desta).slice(-MARCADAS).forEach((l) => { l.antiga = true; });
  return linhas;
}

// O que um leitor de ecra diz de uma linha (e o que ela mostra).
export const texto_da_linha = (l) =>
  l.quando + ": " + l.alcance + (l.desta ? " (esta janela)" : "") + (l.antiga ? " (das mais antigas)" : "");
