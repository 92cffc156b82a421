// SPDX-License-Identifier: GPL-3.0-or-later
// A barra da sessao: Nova sessao, Copiar ligacao (o endereco desta pagina
// com a sessao no fragmento, navegador/memoria.js) e Guardar (a sessao em
// texto, o grafico em SVG e em PNG). O que cada um fez ve-se no aviso da
// barra e diz-se a um leitor de ecra; o foco volta ao campo da resposta
// depois de uma sessao nova, e fica no botao depois dos outros.

import {MAXIMO_DA_LIGACAO, para_ligacao} from "../comum/sessao.js";

// Um ficheiro descarregado: uma ligacao temporaria com download.
function descarrega(nome, blob) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = nome;
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // O Firefox le o blob depois do clique: o endereco fica um pouco mais.
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

export function barra_da_sessao({programa, entrada, grafico, anunciador, foca}) {
  const el = (id) => document.getElementById(id);
  const nota = el("nota");
  const avisa = (texto) => {
    nota.textContent = texto;
    anunciador.avisa(texto);
  };
  // O aviso de uma sessao retomada fica ate a resposta seguinte.
  entrada.ao_registar.push(() => { if (entrada.sessao.length > 0) nota.textContent = ""; });

  el("nova-sessao").addEventListener("click", () => {
    programa.nova_sessao();
    nota.textContent = "Sess\u00e3o nova.";
    foca();
  });

  el("copia-ligacao").addEventListener("click", async () => {
    const fragmento = para_ligacao(entrada.sessao);
    if (fragmento === null) {
      avisa("A sess\u00e3o \u00e9 longa demais para uma liga\u00e7\u00e3o (mais de " + MAXIMO_DA_LIGACAO +
            " caracteres): guarde-a em texto.");
      return;
    }
    const ligacao = location.href.replace(/#.*$/s, "") + (entrada.sessao.length > 0 ? "#" + fragmento : "");
    try {
      await navigator.clipboard.writeText(ligacao);
      avisa("Liga\u00e7\u00e3o copiada.");
    } catch {
      // Sem acesso a area de transferencia: a ligacao a vista, seleccionada.
      nota.textContent = "Copie a liga\u00e7\u00e3o: ";
      const campo = document.createElement("input");
      campo.readOnly = true;
      campo.value = ligacao;
      campo.setAttribute("aria-label", "Liga\u00e7\u00e3o para esta sess\u00e3o");
      nota.removeAttribute("aria-hidden");
      nota.appendChild(campo);
      campo.focus();
      campo.select();
      campo.addEventListener("blur", () => {
        nota.textContent = "";
        nota.setAttribute("aria-hidden", "true");
      }, {once: true});
    }
  });

  const guarda = el("guarda");
  const opcoes = el("guarda-opcoes");
  const abre = (sim) => {
    opcoes.hidden = !sim;
    guarda.setAttribute("aria-expanded", String(sim));
  };
  guarda.addEventListener("click", () => {
    abre(opcoes.hidden);
    if (!opcoes.hidden) opcoes.querySelector("button").focus();
  });
  opcoes.addEventListener("keydown", (e) => {
    if (e.key !== "Escape") return;
    abre(false);
    guarda.focus();
  });
  const FORMATOS = {
    texto: async () => ["polinomios-sessao.txt",
                        new Blob([programa.texto_da_sessao()], {type: "text/plain;charset=utf-8"})],
    svg: async () => ["polinomios-grafico.svg", new Blob([grafico.em_svg()], {type: "image/svg+xml"})],
    png: async () => ["polinomios-grafico.png", await grafico.em_png()],
  };
  opcoes.addEventListener("click", async (e) => {
    const b = e.target.closest("button[data-formato]");
    if (!b) return;
    abre(false);
    guarda.focus();
    try {
      const [nome, blob] = await FORMATOS[b.dataset.formato]();
      descarrega(nome, blob);
      avisa("Guardado em " + nome + ".");
    } catch (erro) {
      console.error(erro);
      avisa("N\u00e3o foi poss\u00edvel guardar.");
    }
  });
}
