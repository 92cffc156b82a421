// SPDX-License-Identifier: GPL-3.0-or-later
// O som do grafico: a cada passo do ponto, uma nota tanto mais aguda quanto
// mais alto f(x) esta na vista (duas oitavas, de 220 a 880 Hz). Desligado ate
// se pedir.

export class Som {
  constructor() {
    this.ligado = false;
    this.contexto = null;
  }

  alterna() {
    this.ligado = !this.ligado;
    // So depois de um gesto da pessoa o navegador deixa tocar.
    if (this.ligado && !this.contexto && window.AudioContext) this.contexto = new AudioContext();
    return this.ligado;
  }

  // altura: de 0 (fundo da vista) a 1 (topo); fora disso, nos limites.
  toca(altura) {
    const ctx = this.contexto;
    if (!this.ligado || !ctx || !Number.isFinite(altura)) return;
    const agora = ctx.currentTime;
    const nota = ctx.createOscillator();
    const volume = ctx.createGain();
    nota.frequency.value = 220 * 4 ** Math.min(Math.max(altura, 0), 1);
    volume.gain.setValueAtTime(0.15, agora);
    volume.gain.exponentialRampToValueAtTime(0.001, agora + 0.15);
    nota.connect(volume).connect(ctx.destination);
    nota.start(agora);
    nota.stop(agora + 0.16);
  }
}
