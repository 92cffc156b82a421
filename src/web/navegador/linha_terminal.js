// SPDX-License-Identifier: GPL-3.0-or-later
// Editar uma resposta no terminal: as teclas da fila vao para o editor
// (comum/editor.js) e a linha volta a ser desenhada enquanto muda.

import {Linha, guarda} from "../comum/editor.js";

// segue(caracteres, cursor): a linha do teclado do sistema segue o que o
// editor mudou por outro caminho.
export function editor_no_terminal({term, escreve, fila, segue}) {
  // As linhas ja dadas nesta pagina, para as setas acima e abaixo.
  const historico = [];

  // A linha a ser editada, ou null: o editor, onde ela comeca no ecra, e
  // quem espera pelo fim dela. Muda logo que uma tecla chega (e a linha da
  // pagina com ela), para que nenhuma tecla seguinte a encontre antiga; o
  // ecra segue-a.
  let edicao = null;

  // Poe a linha no ecra, de novo, enquanto ela mudar.
  async function pinta(e) {
    if (e.a_pintar) {
      e.pintar_de_novo = true;
      return e.a_pintar;
    }
    const posicao = (n) => {
      const col = e.inicio_x + n;
      const y = e.inicio_y + Math.floor(col / term.cols) - term.buffer.active.baseY;
      return "\x1b[" + (y + 1) + ";" + (col % term.cols + 1) + "H";
    };
    e.a_pintar = (async () => {
      do {
        e.pintar_de_novo = false;
        await escreve(posicao(0) + e.editor.texto + "\x1b[J");
        await escreve(posicao(e.editor.cursor));
      } while (e.pintar_de_novo);
      e.a_pintar = null;
    })();
    return e.a_pintar;
  }

  // Uma tecla, ou o estado da linha do teclado do sistema, na linha que se
  // edita.
  function aplica(t) {
    const e = edicao;
    if (typeof t === "object") {
      e.editor.poe(t.texto, t.cursor);
      pinta(e);
      return;
    }
    const r = e.editor.aplica(t);
    if (r === "igual") return;
    if (typeof r === "object") {
      edicao = null;
      fila.imediato = null;
      segue([], 0);
      e.acaba(r.fim);
      return;
    }
    segue(e.editor.linha, e.editor.cursor);
    pinta(e);
  }

  // Edita uma linha a partir do sitio onde o cursor esta (o convite ja esta
  // no ecra). Devolve o texto, ou null com Ctrl-D numa linha vazia.
  return async function edita_linha() {
    const buf = term.buffer.active;
    let e;
    const fim = new Promise((acaba) => {
      e = {editor: new Linha(historico), a_pintar: null, pintar_de_novo: false, acaba,
           inicio_x: buf.cursorX, inicio_y: buf.baseY + buf.cursorY};  // linha absoluta: nao muda ao deslocar
    });
    edicao = e;
    fila.imediato = aplica;
    while (edicao === e && fila.teclas.length > 0) aplica(fila.teclas.shift());
    const texto = await fim;
    if (texto === null) {
      if (e.a_pintar) await e.a_pintar;
      return null;
    }
    await pinta(e);
    await escreve("\r\n");
    guarda(historico, texto);
    return texto;
  };
}
