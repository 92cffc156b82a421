// SPDX-License-Identifier: GPL-3.0-or-later
// Os limites de uma sessao, os mesmos para a guardar, repor, fazer a sua
// ligacao e ler uma: o que a pagina deixa escrever guarda-se e liga-se
// inteiro, e o que passa de um limite diz-se quando se escreve, nunca so
// ao abrir outra vez.

export const LIMITES = {
  // Caracteres (unidades UTF-16, as do campo) de uma linha de resposta:
  // mais do que isto nao se da ao programa.
  resposta: 1000,
  // Respostas de uma sessao (sem contar a pausa e o fim da entrada): a
  // seguinte recusa-se, e a sessao fica como esta.
  respostas: 20000,
  // O fragmento de uma ligacao (sem o #): a sessao continua, guardada no
  // aparelho, mas ja nao cabe numa ligacao.
  ligacao: 8000,
  // Sessoes guardadas lado a lado: uma a mais nao se guarda (diz-se, e a
  // pessoa escolhe o que apagar), nada se apaga sozinho.
  sessoes: 50,
};

// Porque uma linha de resposta nao se da (null se se da): comprida demais,
// ou a sessao ja tem as respostas todas que leva.
export function recusa_resposta(texto, respostas_ja) {
  if (texto.length > LIMITES.resposta) return "resposta";
  if (respostas_ja >= LIMITES.respostas) return "respostas";
  return null;
}

// Os eventos de uma sessao cabem nos limites? (as respostas, pelo numero e
// pelo tamanho de cada uma)
export function cabe(eventos) {
  let respostas = 0;
  for (const e of eventos) {
    if (typeof e !== "string") continue;
    if (e.length > LIMITES.resposta || ++respostas > LIMITES.respostas) return false;
  }
  return true;
}

export const AVISOS_DOS_LIMITES = {
  resposta: "Uma resposta tem no m\u00e1ximo " + LIMITES.resposta + " caracteres.",
  respostas: "Esta sess\u00e3o chegou \u00e0s " + LIMITES.respostas +
             " respostas, o m\u00e1ximo: comece uma sess\u00e3o nova.",
  ligacao: "A sess\u00e3o j\u00e1 n\u00e3o cabe numa liga\u00e7\u00e3o (mais de " + LIMITES.ligacao +
           " caracteres); continua guardada neste aparelho.",
};
