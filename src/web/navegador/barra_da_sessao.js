// SPDX-License-Identifier: GPL-3.0-or-later
// A barra da sessao: Copiar ligacao (o endereco desta pagina com a sessao
// no fragmento) e Guardar (a sessao em texto, o grafico em SVG e em PNG),
// com Nova sessao e Sessoes; num ecra estreito, todos no menu Sessao (por
// cima da barra, que assim tem uma linha so).
// O que cada um fez e um aviso da vida da pagina, que a barra mostra e um
// leitor de ecra ouve; o foco fica no botao. Nova sessao e Desfazer sao do
// cedo.js (navegador/vistas.js), desde o primeiro instante.

// ligacao(): {ligacao} a desta sessao, ou {aviso} porque nao a ha;
// descarrega(nome, blob): o ficheiro para o navegador guardar.
export function barra_da_sessao({programa, vida, grafico, ligacao, descarrega}) {
  const el = (id) => document.getElementById(id);

  // O menu Sessao: abre e fecha no botao, fecha com Escape (o foco volta
  // ao botao), com um toque fora dele e depois de escolher.
  // Com as teclas da pagina, o botao do menu e uma tecla (botao_da_tecla).
  const menu = el("menu-da-sessao");
  const abre_menu = el("abre-menu-da-sessao");
  const botoes_do_menu = [abre_menu];
  const menu_aberto = (sim) => {
    menu.classList.toggle("aberto", sim);
    for (const b of botoes_do_menu) b.setAttribute("aria-expanded", String(sim));
  };
  const alterna_menu = () => {
    menu_aberto(!menu.classList.contains("aberto"));
    if (menu.classList.contains("aberto")) menu.querySelector("button").focus();
  };
  abre_menu.addEventListener("click", alterna_menu);
  menu.addEventListener("click", (e) => {
    if (e.target.closest("button") && e.target.closest("button").id !== "guarda") menu_aberto(false);
  });
  menu.addEventListener("keydown", (e) => {
    if (e.key !== "Escape" || !menu.classList.contains("aberto") || !el("guarda-opcoes").hidden) return;
    menu_aberto(false);
    abre_menu.focus();
  });
  document.addEventListener("pointerdown", (e) => {
    if (!e.target.closest("#menu-da-sessao") && !botoes_do_menu.some((b) => b.contains(e.target))) menu_aberto(false);
  });

  el("copia-ligacao").addEventListener("click", async () => {
    const {ligacao: l, aviso} = ligacao();
    if (aviso) return vida.avisa(aviso);
    try {
      await navigator.clipboard.writeText(l);
      vida.avisa("Liga\u00e7\u00e3o copiada.");
    } catch {
      // Sem acesso a area de transferencia: a ligacao a vista, seleccionada.
      vida.avisa("Copie a liga\u00e7\u00e3o: ", {ligacao: l, dita: null});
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
      vida.avisa("Guardado em " + nome + ".");
    } catch (erro) {
      console.error(erro);
      vida.avisa("N\u00e3o foi poss\u00edvel guardar.");
    }
  });

  return {
    alterna_menu,
    botao_da_tecla: (b) => botoes_do_menu.push(b),
  };
}
