// SPDX-License-Identifier: GPL-3.0-or-later
// A lista das sessoes guardadas (Sessoes, na barra): a mais recente
// primeiro, cada uma com quando foi usada e a que chegou (comum/lista.js).
// Abrir uma passa esta janela para ela; apagar uma tira-a, com Desfazer ate
// a lista fechar; Apagar todas pergunta primeiro. Pelo teclado: as setas
// pelas linhas, Enter abre, Delete apaga, Escape fecha e volta ao campo. A
// lista abre e fecha pela vida da pagina (comum/vida.js, lista): tambem
// quando nao ha espaco para guardar, com as mais antigas marcadas. O que
// esta guardado vem do cedo.js (sessoes: navegador/memoria.js).

import {linhas_da_lista, texto_da_linha} from "../comum/lista.js";

function elemento(tag, {texto, ...atributos} = {}, ...filhos) {
  const e = document.createElement(tag);
  if (texto !== undefined) e.textContent = texto;
  for (const [k, v] of Object.entries(atributos)) e.setAttribute(k, v);
  e.append(...filhos);
  return e;
}
const botao = (texto, atributos = {}) => elemento("button", {type: "button", texto, ...atributos});

// painel: o #sessoes; abre: o botao Sessoes da barra; foca(): o foco no
// campo da resposta.
export function lista_das_sessoes({vida, sessoes, painel, abre, foca}) {
  let desfazer = [];  // [{texto, desfaz}], a ultima apagada no fim
  let antigas = false;

  const titulo = elemento("h2", {id: "sessoes-titulo", texto: "Sess\u00f5es guardadas"});
  const conta = elemento("p", {class: "conta"});
  const ul = elemento("ul", {"aria-labelledby": "sessoes-titulo"});
  const estado = elemento("p", {class: "estado", role: "status"});
  const botoes = elemento("div", {class: "botoes"});
  painel.append(titulo, conta, ul, estado, botoes);
  painel.setAttribute("role", "dialog");
  painel.setAttribute("aria-modal", "true");
  painel.setAttribute("aria-labelledby", "sessoes-titulo");

  const linhas = () => Array.from(ul.querySelectorAll("button.abre"));
  function desenha(foco) {
    const desta = [vida.estado.nome, vida.estado.origem].filter(Boolean);
    const l = linhas_da_lista(sessoes.lista(), {agora: Date.now(), desta, antigas});
    ul.textContent = "";
    for (const s of l) {
      const texto = texto_da_linha(s);
      const li = elemento("li", {class: [s.desta && "desta", s.antiga && "antiga"].filter(Boolean).join(" ")},
                          botao(texto, {class: "abre", "data-nome": s.nome, tabindex: "-1"}));
      // A desta janela nao se apaga sozinha: e a que esta a ser usada.
      if (!s.desta) li.append(botao("Apagar", {class: "apaga", "aria-label": "Apagar: " + texto, "data-nome": s.nome}));
      ul.append(li);
    }
    conta.textContent = l.length === 0 ? "Nenhuma sess\u00e3o guardada."
      : l.length + (l.length === 1 ? " sess\u00e3o guardada" : " sess\u00f5es guardadas") +
        " (guardam-se at\u00e9 " + sessoes.maximo + ")" + (antigas ? ": apague alguma para guardar esta." : ".");
    botoes.replaceChildren(...(l.length > 0 ? [botao("Apagar todas", {class: "todas"})] : []),
                           botao("Fechar", {class: "fecha"}));
    const b = linhas();
    // Sem espaco, a primeira das mais antigas.
    if (foco === null) foco = Math.max(0, l.findIndex((s) => s.antiga));
    const alvo = b[Math.max(0, Math.min(foco, b.length - 1))];
    if (alvo) alvo.tabIndex = 0;
    return alvo;
  }

  // Enquanto esta aberta, o resto da pagina fica por tras dela, fora do Tab
  // e de um leitor de ecra.
  const por_tras = () => Array.from(painel.parentElement.children).filter((x) => x !== painel);
  function abre_lista(e) {
    antigas = e.antigas;
    for (const x of por_tras()) x.inert = true;
    painel.hidden = false;
    abre.setAttribute("aria-expanded", "true");
    const alvo = desenha(null);
    (alvo || botoes.querySelector(".fecha")).focus();
  }

  function fecha_lista() {
    for (const x of por_tras()) x.inert = false;
    painel.hidden = true;
    abre.setAttribute("aria-expanded", "false");
    desfazer = [];
    estado.replaceChildren();
    foca();
  }

  const apaga = (b) => {
    const k = linhas().findIndex((x) => x.dataset.nome === b.dataset.nome);
    const texto = b.getAttribute("aria-label").replace(/^Apagar: /, "");
    desfazer.push({texto, desfaz: sessoes.apaga(b.dataset.nome)});
    estado.replaceChildren("Apagada: " + texto + ". ", botao("Desfazer", {class: "desfaz"}));
    const alvo = desenha(k);
    (alvo || botoes.querySelector(".fecha")).focus();
  };

  abre.addEventListener("click", () => (vida.estado.lista ? vida.fecha_lista() : vida.abre_lista()));
  painel.addEventListener("click", (ev) => {
    const b = ev.target.closest("button");
    if (!b) return;
    if (b.classList.contains("abre")) {
      if (!b.closest("li").classList.contains("desta")) sessoes.abre(b.dataset.nome);
      vida.fecha_lista();
    } else if (b.classList.contains("apaga")) {
      apaga(b);
    } else if (b.classList.contains("desfaz")) {
      const d = desfazer.pop();
      d.desfaz();
      estado.replaceChildren("De volta: " + d.texto + ".");
      const alvo = desenha(0);
      if (alvo) alvo.focus();
    } else if (b.classList.contains("todas")) {
      botoes.replaceChildren(
        elemento("p", {texto: "Apagar as " + linhas().length + " sess\u00f5es guardadas, tamb\u00e9m a desta janela? " +
                              "N\u00e3o se pode desfazer."}),
        botao("Apagar todas", {class: "confirma"}), botao("Cancelar", {class: "cancela"}));
      botoes.querySelector(".cancela").focus();
    } else if (b.classList.contains("confirma")) {
      sessoes.apaga_todas();
      vida.fecha_lista();
    } else if (b.classList.contains("cancela")) {
      desenha(0);
      botoes.querySelector(".todas").focus();
    } else if (b.classList.contains("fecha")) {
      vida.fecha_lista();
    }
  });
  painel.addEventListener("keydown", (ev) => {
    if (ev.key === "Escape") {
      ev.preventDefault();
      return vida.fecha_lista();
    }
    const b = linhas();
    const k = b.indexOf(document.activeElement);
    if (k < 0) return;
    const para = {ArrowDown: k + 1, ArrowUp: k - 1, Home: 0, End: b.length - 1}[ev.key];
    if (para !== undefined) {
      ev.preventDefault();
      const alvo = b[Math.max(0, Math.min(para, b.length - 1))];
      for (const x of b) x.tabIndex = x === alvo ? 0 : -1;
      alvo.focus();
    } else if (ev.key === "Delete") {
      const apagar = b[k].parentElement.querySelector(".apaga");
      if (apagar) {
        ev.preventDefault();
        apaga(apagar);
      }
    }
  });

  vida.ouve((e, a) => {
    if (e.lista && !a.lista) abre_lista(e.lista);
    else if (!e.lista && a.lista) fecha_lista();
  });
  // Pedida antes de este script chegar.
  if (vida.estado.lista) abre_lista(vida.estado.lista);
}
