// SPDX-License-Identifier: GPL-3.0-or-later
// As sessoes guardadas, lado a lado, cada uma com o seu nome, no
// armazenamento da origem (local: o localStorage), e a sessao de cada
// janela, no armazenamento dela (janela: o sessionStorage, que sobrevive a
// recarregar e a um telefone que fecha a pagina para poupar memoria). Nada
// se apaga sem a pessoa o pedir; uma escrita que nao cabe deixa o que la
// estava. Aqui nao ha DOM: local e janela sao qualquer coisa com getItem,
// setItem, removeItem, key e length (ou null: sem armazenamento).
//
// Cada sessao tem duas chaves: a sessao (comum/sessao.js) e, ao lado, um
// resumo pequeno (quando foi usada, e a que chegou: o ultimo polinomio no
// ultimo ecra, ou o menu principal), para escolher a mais recente e fazer
// a lista sem ler as sessoes todas. A janela que tem um nome diz que e dela na chave do
// dono: outra janela com o mesmo nome (um separador duplicado, que copia o
// sessionStorage) ve-o e muda de nome.

import {LIMITES} from "./limites.js";
import {do_guardado, para_guardar} from "./sessao.js";

export const CHAVES = {
  sessao: "polinomios.sessoes.",
  resumo: "polinomios.resumos.",
  dono: "polinomios.dono.",
  janela: "polinomios.janela",
  antiga: "polinomios.sessao",  // a unica sessao das versoes de antes
};

// Uma linha do programa que e um polinomio: na forma geral (os termos,
// cada um Cx^n, e a constante no fim) ou na do monomio (a*x^n).
const NUMERO = String.raw`-?(?:[0-9.]+(?:e[-+]?[0-9]+)?|inf|nan)`;
const GERAL = new RegExp(String.raw`^\t(${NUMERO}(?:x\^\d+)?(?: \+ ${NUMERO}(?:x\^\d+)?)*\.)$`);
const MONOMIO = /^\tO monomio e':(.*)$/;

// A que chegou uma sessao, do seu ultimo ecra: o ultimo polinomio nele, o
// resultado que nao e um (as raizes, o grau, um valor), o menu principal,
// ou a sua ultima linha (a pergunta).
export function alcance_de(ecra) {
  const linhas = ecra.split("\n");
  for (let k = linhas.length - 1; k >= 0; k--) {
    const m = linhas[k].match(GERAL) || linhas[k].match(MONOMIO);
    if (m) return m[1];
  }
  const r = linhas.findIndex((l) => l.includes("**  Resultado  **"));
  const resultado = r >= 0 && linhas.slice(r + 2).find((l) => l.trim() !== "");
  if (resultado) return resultado.trim();
  if (ecra.includes("MENU PRINCIPAL")) return "menu principal";
  const ultima = linhas.map((l) => l.replace(/[#*]/g, "").trim()).filter(Boolean).pop();
  return ultima || "o banner";
}

// Um getItem/setItem/removeItem que nao lanca: sem armazenamento (recusado,
// uma janela privada) e como se nao houvesse nada.
function tenta(f, senao = null) {
  try {
    return f();
  } catch {
    return senao;
  }
}

export class Guardadas {
  constructor({local, janela, agora = () => Date.now()}) {
    this.local = local;
    this.janela_ = janela;
    this.agora = agora;
  }

  // A sessao guardada com este nome ({eventos, ecra, no_ecra, programa,
  // quando}), ou null.
  le(nome) {
    return this.local ? do_guardado(tenta(() => this.local.getItem(CHAVES.sessao + nome))) : null;
  }

  // As sessoes guardadas, a mais recente primeiro: [{nome, quando,
  // alcance}], so dos resumos.
  lista() {
    const l = [];
    const n = this.local ? tenta(() => this.local.length, 0) : 0;
    for (let i = 0; i < n; i++) {
      const chave = tenta(() => this.local.key(i));
      if (!chave || !chave.startsWith(CHAVES.resumo)) continue;
      const r = tenta(() => JSON.parse(this.local.getItem(chave))) || {};
      l.push({nome: chave.slice(CHAVES.resumo.length), quando: typeof r.quando === "number" ? r.quando : 0,
              alcance: typeof r.alcance === "string" ? r.alcance : ""});
    }
    return l.sort((a, b) => b.quando - a.quando);
  }

  // Guarda a sessao com o seu nome. "ok", "cheio" (nao coube: o que la
  // estava fica), "muitas" (uma sessao nova, e ja ha as que se guardam) ou
  // "sem" (nao ha armazenamento).
  escreve({nome, eventos, ecra, no_ecra, programa}) {
    if (!this.local) return "sem";
    const chaves = [CHAVES.sessao + nome, CHAVES.resumo + nome];
    const antigos = chaves.map((c) => tenta(() => this.local.getItem(c)));
    if (antigos[1] === null && this.lista().length >= LIMITES.sessoes) return "muitas";
    const quando = this.agora();
    const novos = [para_guardar(eventos, {ecra, no_ecra, programa, quando}),
                   JSON.stringify({quando, alcance: alcance_de(ecra)})];
    try {
      chaves.forEach((c, k) => this.local.setItem(c, novos[k]));
      return "ok";
    } catch (e) {
      // O que ja se escreveu volta ao que era (cabe: era o que la estava).
      chaves.forEach((c, k) => tenta(() => antigos[k] === null ? this.local.removeItem(c)
                                                                : this.local.setItem(c, antigos[k])));
      return e && e.name === "SecurityError" ? "sem" : "cheio";
    }
  }

  // Apaga a sessao; devolve o que a traz de volta (desfazer), tal como
  // estava.
  apaga(nome) {
    const chaves = [CHAVES.sessao, CHAVES.resumo].map((c) => c + nome);
    const antes = chaves.map((c) => this.local ? tenta(() => this.local.getItem(c)) : null);
    for (const c of [...chaves, CHAVES.dono + nome]) if (this.local) tenta(() => this.local.removeItem(c));
    return () => chaves.forEach((c, k) => {
      if (antes[k] !== null) tenta(() => this.local.setItem(c, antes[k]));
    });
  }

  // A sessao das versoes de antes (uma so, sem nome) passa a ser uma das
  // guardadas, com um nome novo; so depois de guardada se apaga a antiga.
  traz_a_antiga(nome) {
    const g = this.local && do_guardado(tenta(() => this.local.getItem(CHAVES.antiga)));
    if (!g || this.escreve({nome, ...g}) !== "ok") return null;
    tenta(() => this.local.removeItem(CHAVES.antiga));
    return nome;
  }

  // ---- A janela ----

  // A sessao desta janela: {nome, origem, instancia, viva}, ou null (uma
  // janela nova).
  da_janela() {
    const j = this.janela_ && tenta(() => JSON.parse(this.janela_.getItem(CHAVES.janela)));
    return j && typeof j.nome === "string" ? j : null;
  }

  poe_na_janela(j) {
    if (this.janela_) tenta(() => this.janela_.setItem(CHAVES.janela, JSON.stringify(j)));
  }

  // Esta pagina (instancia) fica com o nome; quem o tinha noutra janela ve
  // e muda o seu.
  reclama(nome, instancia) {
    if (this.local) tenta(() => this.local.setItem(CHAVES.dono + nome, instancia));
  }

  dono(nome) {
    return this.local ? tenta(() => this.local.getItem(CHAVES.dono + nome)) : null;
  }
}

// Com que sessao abre uma janela, e com que nome. janela: o que o
// sessionStorage dela diz (null: uma janela nova); duplicada: ela e a
// copia de outra que esta aberta; ligacao: o que o fragmento do endereco
// tinha (comum/sessao.js: {eventos}, {erro}, ou null). Devolve o que dar a
// Vida.abre, e se esta janela fica com o nome que ja tinha (reclama).
//
//   - uma ligacao: uma sessao nova, guardada logo (a que havia fica);
//   - a mesma janela de novo (recarregar): a sua, ou a que ela repetia;
//   - uma janela nova, ou a copia de outra: uma copia da mais recente (ou
//     da outra), com nome proprio, que so se guarda quando a pessoa lhe der
//     mais.
export function ao_abrir(guardadas, {janela, duplicada, ligacao, novo_nome}) {
  if (ligacao && ligacao.erro) return {nome: novo_nome(), eventos: [], nota: "ligacao_invalida"};
  if (ligacao) {
    return ligacao.eventos.length > 0 ? {nome: novo_nome(), eventos: ligacao.eventos}
      : {nome: novo_nome(), eventos: [], nota: "ligacao_vazia"};
  }
  if (janela && !duplicada) {
    const origem = janela.origem || null;
    const g = guardadas.le(origem || janela.nome);
    return {nome: janela.nome, origem, ...(g || {eventos: []}), reclama: true};
  }
  const nomes = janela ? [janela.origem || janela.nome] : guardadas.lista().map((s) => s.nome);
  for (const origem of nomes) {
    const g = guardadas.le(origem);
    if (g) return {nome: novo_nome(), origem, ...g};
  }
  return {nome: novo_nome(), eventos: []};
}
