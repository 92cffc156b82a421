// SPDX-License-Identifier: GPL-3.0-or-later
// `node polinomios.js`: a calculadora pelos pipes, como o programa para
// Linux: os bytes da entrada e da saida padrao tal como estao, sem limpar o
// ecra nem pausa, e o mesmo estado de saida.
if (typeof process === "object" && typeof require === "function" &&
    typeof module === "object" && require.main === module) {
  (function () {
    const fs = require("fs");
    const espera = new Int32Array(new SharedArrayBuffer(4));

    // Um pipe em modo nao bloqueante da EAGAIN: espera-se um pouco e tenta-se
    // de novo, sem girar o processador.
    function repete(chamada) {
      for (;;) {
        try {
          return chamada();
        } catch (e) {
          if (e.code !== "EAGAIN") throw e;
          Atomics.wait(espera, 0, 0, 2);
        }
      }
    }

    // A razao com as palavras do strerror da biblioteca de C, as do
    // programa para Linux; as outras como o node as da, com maiuscula.
    const RAZOES = {
      ENOSPC: "No space left on device",
      EBADF: "Bad file descriptor",
      EPIPE: "Broken pipe",
      EIO: "Input/output error",
      EFBIG: "File too large",
      EDQUOT: "Disk quota exceeded",
      EACCES: "Permission denied",
      EPERM: "Operation not permitted",
      EINVAL: "Invalid argument",
      ENXIO: "No such device or address",
    };
    function razao(e) {
      if (RAZOES[e.code]) return RAZOES[e.code];
      const texto = String(e.message).replace(/^[A-Z0-9_]+: /, "").replace(/, [a-z]+$/, "");
      return texto.charAt(0).toUpperCase() + texto.slice(1);
    }

    // A primeira escrita que falha acaba o programa como o de Linux: uma
    // linha na saida de erros e o estado 1, sem ler mais nada. O node ignora
    // o SIGPIPE: uma saida sem leitor e o EPIPE, como no programa para Linux
    // lancado com o SIGPIPE ignorado.
    function falha(e) {
      try {
        fs.writeSync(2, "polinomios: erro de escrita: " + razao(e) + "\n");
      } catch (_) {
        // sem saida de erros nao ha onde o dizer
      }
      process.exit(1);
    }

    const consola = {
      terminal: false,
      escreve(bytes) {
        try {
          for (let feito = 0; feito < bytes.length;)
            feito += repete(() => fs.writeSync(1, bytes, feito, bytes.length - feito));
        } catch (e) {
          falha(e);
        }
        return true;
      },
      le(n) {
        const bytes = new Uint8Array(Math.min(n, 65536));
        try {
          return bytes.subarray(0, repete(() => fs.readSync(0, bytes, 0, bytes.length, null)));
        } catch (e) {
          return new Uint8Array(0);  // EOF, EBADF, EISDIR...: nada mais se le
        }
      },
      limpa() {},
      espera_tecla() {},
    };

    let terminou = false;
    const acaba = (estado) => {
      if (terminou) return;
      terminou = true;
      process.exit(estado);
    };
    criaPolinomios({consola, onExit: acaba}).then((m) => {
      // argv como o do programa para Linux: o nome e os argumentos.
      const argumentos = ["polinomios"].concat(process.argv.slice(2));
      const argv = m._malloc(4 * (argumentos.length + 1));
      argumentos.forEach((a, i) => {
        const tamanho = Buffer.byteLength(a) + 1;
        const texto = m._malloc(tamanho);
        m.stringToUTF8(a, texto, tamanho);
        m.HEAPU32[(argv >> 2) + i] = texto;
      });
      m.HEAPU32[(argv >> 2) + argumentos.length] = 0;
      return m.ccall("main", "number", ["number", "number"], [argumentos.length, argv],
                     {async: true});
    }).then(acaba);
  })();
}
