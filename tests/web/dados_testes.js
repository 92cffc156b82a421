// SPDX-License-Identifier: GPL-3.0-or-later
// O que os testes da pagina partilham com os testes em C++, lido dos mesmos
// ficheiros: os textos do dialogo (tests/textos_dialogo.h) e as teclas de
// edicao (tests/dados/teclas_edicao.txt).
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const TESTES = path.join(__dirname, "..");

// Um literal de C++ com os escapes que o cabecalho usa, como texto em que
// cada caracter e um byte (latin1).
function literal_c(texto) {
  return texto.replace(/\\(x[0-9a-fA-F]+|.)/g, (_, e) => {
    if (e[0] === "x") return String.fromCharCode(parseInt(e.slice(1), 16));
    const simples = {n: "\n", t: "\t", r: "\r", "\\": "\\", '"': '"'};
    if (!(e in simples)) throw new Error("escape que nao se le: \\" + e);
    return simples[e];
  });
}

// Os textos do dialogo, pelo nome do cabecalho (PAUSA, PEDE_OPCAO, ...).
const TEXTOS = {};
const cabecalho = fs.readFileSync(path.join(TESTES, "textos_dialogo.h"), "latin1");
for (const m of cabecalho.matchAll(/^inline constexpr char (\w+)\[\] = "((?:[^"\\]|\\.)*)";$/gm))
  TEXTOS[m[1]] = literal_c(m[2]);
// Uma linha que o padrao acima nao le faria faltar um texto sem aviso.
if (Object.keys(TEXTOS).length !== (cabecalho.match(/^inline constexpr char /gm) || []).length)
  throw new Error("textos_dialogo.h tem textos que nao se leem: um literal por linha");

// O texto sem os brancos das pontas, como se ve num ecra redesenhado.
const aparado = (texto) => texto.replace(/^[ \t\r\n]+|[ \t\r\n]+$/g, "");

// As edicoes: [nome, passos], cada passo um texto escrito tecla a tecla, ou
// {tecla: "ArrowLeft"} (o nome do puppeteer), ou {ctrl: "a"}.
const EDICOES = [];
const teclas = fs.readFileSync(path.join(TESTES, "dados", "teclas_edicao.txt"), "utf8");
for (const linha of teclas.split("\n")) {
  if (linha === "" || linha.startsWith("#")) continue;
  const [nome, sequencia] = linha.split("\t");
  const passos = [];
  for (const [, texto, tecla] of sequencia.matchAll(/([^{]+)|\{([^}]+)\}/g)) {
    if (texto !== undefined) passos.push(texto);
    else if (tecla.startsWith("Ctrl-")) passos.push({ctrl: tecla.slice(5)});
    else passos.push({tecla});
  }
  EDICOES.push([nome, passos]);
}

module.exports = {TEXTOS, aparado, EDICOES};
