// SPDX-License-Identifier: GPL-3.0-or-later
// O CRC-32 de cada pedaco de um PNG (o do zlib), bit a bit: o titulo do
// grafico guardado (navegador/grafico_em_ficheiro.js) e os icones do sitio
// (construcao/png.js).
export function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}
