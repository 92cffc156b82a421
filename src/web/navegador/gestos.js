// SPDX-License-Identifier: GPL-3.0-or-later
// Arrastar e apertar com os dedos ou o rato, por eventos de ponteiro: um
// ponteiro move (dx, dy em pixeis), dois aproximam ou afastam a volta do
// meio deles (factor < 1 aproxima). `aceita(e)` escolhe os ponteiros que
// contam.

export function segue_gestos(elemento, {aceita = () => true, captura = false, move, aperta}) {
  const ponteiros = new Map();
  const onde = (e) => {
    const r = elemento.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  };
  elemento.addEventListener("pointerdown", (e) => {
    if (!aceita(e)) return;
    ponteiros.set(e.pointerId, onde(e));
    // Com captura, o elemento continua a receber o ponteiro fora dele.
    if (captura) elemento.setPointerCapture(e.pointerId);
  });
  elemento.addEventListener("pointermove", (e) => {
    const antes = ponteiros.get(e.pointerId);
    if (!antes) return;
    const agora = onde(e);
    if (ponteiros.size === 1) {
      ponteiros.set(e.pointerId, agora);
      move(agora[0] - antes[0], agora[1] - antes[1]);
    } else if (ponteiros.size === 2 && aperta) {
      const [outro] = [...ponteiros].filter(([id]) => id !== e.pointerId).map(([, p]) => p);
      const d0 = Math.hypot(antes[0] - outro[0], antes[1] - outro[1]);
      const d1 = Math.hypot(agora[0] - outro[0], agora[1] - outro[1]);
      ponteiros.set(e.pointerId, agora);
      if (d0 > 0 && d1 > 0) aperta(d0 / d1, (agora[0] + outro[0]) / 2, (agora[1] + outro[1]) / 2);
    }
  });
  const larga = (e) => ponteiros.delete(e.pointerId);
  elemento.addEventListener("pointerup", larga);
  elemento.addEventListener("pointercancel", larga);
  return {onde};
}
