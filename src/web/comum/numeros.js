// SPDX-License-Identifier: GPL-3.0-or-later
// Os numeros como o programa os escreve: printf("%.6g").

const bits = new DataView(new ArrayBuffer(8));

// printf("%.6g", v) (ou com outra precisao): do valor exacto do double,
// arredondado ao par mais proximo nos empates, como a glibc.
export function formata(v, precisao = 6) {
  bits.setFloat64(0, v);
  const negativo = (bits.getUint8(0) & 0x80) !== 0;
  const sinal = negativo ? "-" : "";
  if (Number.isNaN(v)) return sinal + "nan";
  if (!Number.isFinite(v)) return sinal + "inf";
  if (v === 0) return sinal + "0";
  // v = m * 2^e com m inteiro: os algarismos exactos, e o expoente decimal
  // do primeiro.
  const alto = bits.getUint32(0) & 0x7fffffff;
  const baixo = bits.getUint32(4);
  const campo = alto >>> 20;
  let m = (BigInt(alto & 0xfffff) << 32n) | BigInt(baixo);
  let e = -1074;
  if (campo > 0) {
    m |= 1n << 52n;
    e = campo - 1075;
  }
  let digitos = e >= 0 ? (m << BigInt(e)).toString() : (m * 5n ** BigInt(-e)).toString();
  let x = digitos.length - 1 + Math.min(e, 0);
  if (digitos.length > precisao) {
    const resto = digitos.slice(precisao);
    let fica = digitos.slice(0, precisao);
    const sobe = resto[0] > "5" || (resto[0] === "5" && (/[1-9]/.test(resto.slice(1)) ||
                                                        Number(fica[precisao - 1]) % 2 === 1));
    if (sobe) {
      fica = (BigInt(fica) + 1n).toString();
      if (fica.length > precisao) {
        fica = fica.slice(0, precisao);
        x++;
      }
    }
    digitos = fica;
  }
  digitos = digitos.replace(/0+$/, "");
  if (x < -4 || x >= precisao) {
    const mantissa = digitos[0] + (digitos.length > 1 ? "." + digitos.slice(1) : "");
    return sinal + mantissa + "e" + (x < 0 ? "-" : "+") + String(Math.abs(x)).padStart(2, "0");
  }
  if (x < 0) return sinal + "0." + "0".repeat(-x - 1) + digitos;
  const inteira = digitos.slice(0, x + 1).padEnd(x + 1, "0");
  const fraccao = digitos.slice(x + 1);
  return sinal + inteira + (fraccao ? "." + fraccao : "");
}

export const ponto_escrito = (x, y) => "(" + formata(x) + ", " + formata(y) + ")";
