// SPDX-License-Identifier: GPL-3.0-or-later
// Os botoes da pagina (as teclas da calculadora, os do grafico): um <button>
// com o texto que mostra e o nome que um leitor de ecra diz, que nao tira o
// foco a quem o tem (o campo da resposta, ou a linha do teclado do sistema).

// premido: aria-pressed (um interruptor); aberto: aria-expanded (abre
// outra coisa).
export function botao({texto, nome, classe, premido, aberto, accao}) {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = texto;
  if (nome) {
    b.setAttribute("aria-label", nome);
    b.title = nome;
  }
  if (classe) b.className = classe;
  if (premido !== undefined) b.setAttribute("aria-pressed", String(premido));
  if (aberto !== undefined) b.setAttribute("aria-expanded", String(aberto));
  b.addEventListener("mousedown", (e) => e.preventDefault());
  b.addEventListener("click", () => accao(b));
  return b;
}
