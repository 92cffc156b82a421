// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao fora da pagina: no armazenamento do navegador para a origem
// desta pagina (volta depois de um recarregar, ou de o telefone a fechar),
// e numa ligacao, no fragmento do endereco. Nada sai do aparelho.
//
// Duas janelas da pagina guardam cada uma a sua sessao inteira, por cima
// da outra: fica a da ultima resposta dada, nunca uma mistura. Sem
// armazenamento (uma janela privada que o recusa, a quota cheia) a pagina
// funciona como sem ele, e nao o diz.

import {da_ligacao, do_guardado, para_guardar} from "../comum/sessao.js";

const CHAVE = "polinomios.sessao";

function armazenamento() {
  try {
    return window.localStorage || null;  // recusado: SecurityError
  } catch {
    return null;
  }
}

// Guarda a sessao e o ecra a que chegou (vazia: esquece-a). Sem lugar para
// ela, esquece a que la estava, que ja nao e esta.
export function guarda_sessao(eventos, ecra) {
  const a = armazenamento();
  if (!a) return;
  try {
    if (eventos.length === 0) a.removeItem(CHAVE);
    else a.setItem(CHAVE, para_guardar(eventos, ecra));
  } catch {
    try {
      a.removeItem(CHAVE);
    } catch {
      // nada a fazer
    }
  }
}

// A sessao com que a pagina abre: a de uma ligacao ({eventos, ligacao:
// true}; uma que nao e uma sessao da {erro: true}), senao a guardada
// ({eventos, ecra}), ou null. O fragmento sai do endereco: recarregar depois
// volta a sessao guardada, com o que se respondeu entretanto.
export function sessao_ao_abrir() {
  const ligacao = da_ligacao(location.hash);
  if (ligacao) {
    try {
      history.replaceState(history.state, "", location.href.replace(/#.*$/s, ""));
    } catch {
      // fica o fragmento; a sessao guardada e a mesma
    }
    if (ligacao.erro) guarda_sessao([]);
    return ligacao.erro ? ligacao : {eventos: ligacao.eventos, ligacao: true};
  }
  const a = armazenamento();
  let guardado = null;
  try {
    guardado = a && a.getItem(CHAVE);
  } catch {
    // recusado
  }
  const g = do_guardado(guardado);
  return g && g.eventos.length > 0 ? g : null;
}
