// SPDX-License-Identifier: GPL-3.0-or-later
// Os icones do sitio numa paleta: o rsvg-convert da-os em RGB, e o desenho
// tem poucas cores (um pouco mais de 256, as das bordas suavizadas). Com a
// paleta das 256 mais usadas (as outras passam a mais proxima delas) cada
// icone fica com menos de metade dos bytes, e a vista nao da pela
// diferenca. Os mesmos bytes de cada vez: nada depende da ordem de um Map
// alem da de insercao, e o zlib e o do node.
import fs from "node:fs";
import zlib from "node:zlib";
import {crc32} from "../comum/crc32.js";

function pedacos(png) {
  const r = {};
  for (let p = 8; p < png.length;) {
    const n = png.readUInt32BE(p);
    const tipo = png.toString("latin1", p + 4, p + 8);
    (r[tipo] = r[tipo] || []).push(png.subarray(p + 8, p + 8 + n));
    p += 12 + n;
  }
  return r;
}

// Os pixeis [r, g, b, r, g, b...] de um PNG de 8 bits RGB ou RGBA (o alfa
// fica de fora: os icones tem fundo).
function pixeis(png) {
  const p = pedacos(png);
  const ihdr = p.IHDR[0];
  const [largura, altura, bits, cor] = [ihdr.readUInt32BE(0), ihdr.readUInt32BE(4), ihdr[8], ihdr[9]];
  if (bits !== 8 || (cor !== 2 && cor !== 6) || ihdr[12] !== 0) throw new Error("PNG que nao e RGB(A) de 8 bits");
  const bpp = cor === 2 ? 3 : 4;
  const linha = largura * bpp;
  const cru = zlib.inflateSync(Buffer.concat(p.IDAT));
  const px = Buffer.alloc(altura * linha);
  for (let y = 0; y < altura; y++) {
    const filtro = cru[y * (linha + 1)];
    const de = y * (linha + 1) + 1;
    for (let x = 0; x < linha; x++) {
      const a = x >= bpp ? px[y * linha + x - bpp] : 0;
      const b = y > 0 ? px[(y - 1) * linha + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * linha + x - bpp] : 0;
      const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
      const preve = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filtro];
      px[y * linha + x] = (cru[de + x] + preve) & 255;
    }
  }
  const rgb = Buffer.alloc(largura * altura * 3);
  for (let i = 0, j = 0; i < px.length; i += bpp, j += 3) px.copy(rgb, j, i, i + 3);
  return {largura, altura, rgb};
}

function pedaco(tipo, dados) {
  const cabeca = Buffer.alloc(8);
  cabeca.writeUInt32BE(dados.length, 0);
  cabeca.write(tipo, 4, "latin1");
  const fim = Buffer.alloc(4);
  fim.writeUInt32BE(crc32(Buffer.concat([cabeca.subarray(4), dados])), 0);
  return Buffer.concat([cabeca, dados, fim]);
}

// Reescreve o PNG do ficheiro numa paleta de 256 cores.
export function em_paleta(ficheiro) {
  const {largura, altura, rgb} = pixeis(fs.readFileSync(ficheiro));
  const conta = new Map();
  for (let i = 0; i < rgb.length; i += 3) {
    const c = rgb.readUIntBE(i, 3);
    conta.set(c, (conta.get(c) || 0) + 1);
  }
  const paleta = [...conta.keys()].sort((a, b) => conta.get(b) - conta.get(a) || a - b).slice(0, 256);
  const indice = new Map(paleta.map((c, k) => [c, k]));
  const mais_proxima = (c) => {
    let melhor = 0, d_melhor = Infinity;
    paleta.forEach((p, k) => {
      const d = ((p >> 16) - (c >> 16)) ** 2 + (((p >> 8) & 255) - ((c >> 8) & 255)) ** 2 + ((p & 255) - (c & 255)) ** 2;
      if (d < d_melhor) [melhor, d_melhor] = [k, d];
    });
    return melhor;
  };
  const linhas = Buffer.alloc(altura * (largura + 1));  // filtro 0 em cada linha
  for (let y = 0; y < altura; y++) {
    for (let x = 0; x < largura; x++) {
      const c = rgb.readUIntBE((y * largura + x) * 3, 3);
      if (!indice.has(c)) indice.set(c, mais_proxima(c));
      linhas[y * (largura + 1) + 1 + x] = indice.get(c);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(largura, 0);
  ihdr.writeUInt32BE(altura, 4);
  ihdr[8] = 8;
  ihdr[9] = 3;
  const plte = Buffer.alloc(paleta.length * 3);
  paleta.forEach((c, k) => plte.writeUIntBE(c, k * 3, 3));
  fs.writeFileSync(ficheiro, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pedaco("IHDR", ihdr), pedaco("PLTE", plte),
    pedaco("IDAT", zlib.deflateSync(linhas, {level: 9})), pedaco("IEND", Buffer.alloc(0))]));
}
