// SPDX-License-Identifier: GPL-3.0-or-later
// As sessoes aleatorias pelo modulo (polinomios.js) dentro de um so node,
// contra o programa para Linux: a saida, a saida de erros e o estado de
// saida iguais byte a byte. Cada sessao tem uma instancia nova do modulo,
// com uma consola que le a entrada da memoria e guarda a saida; o wasm
// compila-se uma vez. O que so `node polinomios.js` faz (os pipes, o
// estado do processo) prova-o compara_sessoes.sh, com um node por sessao.
//
//   node sessoes_no_modulo.js POLINOMIOS_JS PROGRAMA_LINUX GERADOR PRIMEIRA N PASTA LIMITE_S
//
// As sessoes que diferem ficam em PASTA (a entrada e as saidas dos dois),
// como as de compara_sessoes.sh; as outras apagam-se.
"use strict";
const fs = require("fs");
const path = require("path");
const {spawnSync} = require("child_process");

const [modulo, linux, gerador, primeira, n, pasta, limite] = process.argv.slice(2);
if (limite === undefined) {
  console.error("uso: node sessoes_no_modulo.js POLINOMIOS_JS PROGRAMA_LINUX GERADOR PRIMEIRA N PASTA LIMITE_S");
  process.exit(2);
}

const criaPolinomios = require(path.resolve(modulo));
// O wasm vai dentro do .js, em base64: compila-se aqui uma vez e cada
// instancia usa-o (instantiateWasm), em vez de o descodificar e compilar.
const base64 = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(fs.readFileSync(modulo, "latin1"));
if (!base64) throw new Error(modulo + ": sem o wasm dentro");
const compilado = new WebAssembly.Module(Buffer.from(base64[1], "base64"));

// Um programa que chama exit() acaba com uma excepcao ExitStatus, lancada
// de dentro de uma promessa; o modulo poe ouvintes no processo que a
// calam, um par por instancia. Aqui ha um par so, o deste ficheiro.
const fim_do_programa = (e) => e && e.name === "ExitStatus";
let falha_solta = null;
const ouvintes = () => ({u: process.listeners("uncaughtException"), r: process.listeners("unhandledRejection")});
process.on("uncaughtException", (e) => { if (!fim_do_programa(e)) falha_solta = e; });
process.on("unhandledRejection", (e) => { if (!fim_do_programa(e)) falha_solta = e; });

// Uma sessao: a entrada toda de uma vez, como de um ficheiro; o que o node
// faria com print e printErr (console.log e console.warn: o texto e uma
// mudanca de linha), guardado.
function sessao(entrada) {
  return new Promise((resolve, reject) => {
    const saida = [];
    const erros = [];
    let lido = 0;
    let acabou = false;
    const acaba = (estado) => {
      if (acabou) return;
      acabou = true;
      resolve({estado, saida: Buffer.concat(saida), erros: Buffer.concat(erros)});
    };
    const consola = {
      terminal: false,
      escreve(bytes) {
        saida.push(Buffer.from(bytes));
        return true;
      },
      le(n) {
        const bytes = entrada.subarray(lido, lido + Math.min(n, 65536));
        lido += bytes.length;
        return new Uint8Array(bytes);
      },
      limpa() {},
      espera_tecla() {},
    };
    const antes = ouvintes();
    criaPolinomios({
      consola,
      onExit: acaba,
      quit(estado, excepcao) {
        acaba(estado);
        throw excepcao;
      },
      print: (texto) => saida.push(Buffer.from(texto + "\n", "utf8")),
      printErr: (texto) => erros.push(Buffer.from(texto + "\n", "utf8")),
      instantiateWasm(importacoes, recebe) {
        const instancia = new WebAssembly.Instance(compilado, importacoes);
        recebe(instancia, compilado);
        return instancia.exports;
      },
    }).then((m) => {
      const depois = ouvintes();
      for (const f of depois.u) if (!antes.u.includes(f)) process.off("uncaughtException", f);
      for (const f of depois.r) if (!antes.r.includes(f)) process.off("unhandledRejection", f);
      // argv como o do programa para Linux sem argumentos: o nome so.
      const nome = m._malloc(16);
      m.stringToUTF8("polinomios", nome, 16);
      const argv = m._malloc(8);
      m.HEAPU32[argv >> 2] = nome;
      m.HEAPU32[(argv >> 2) + 1] = 0;
      return m.ccall("main", "number", ["number", "number"], [1, argv], {async: true});
    }).then(acaba, (e) => (fim_do_programa(e) ? acaba(e.status) : reject(e)));
  });
}

async function principal() {
  fs.rmSync(pasta, {recursive: true, force: true});
  fs.mkdirSync(pasta, {recursive: true});
  const g = spawnSync(gerador, [primeira, n, pasta], {stdio: "inherit"});
  if (g.status !== 0) {
    console.error("o gerador de sessoes falhou");
    return 1;
  }
  let diferentes = 0;
  for (let semente = Number(primeira); semente < Number(primeira) + Number(n); semente++) {
    const base = path.join(pasta, String(semente));
    const entrada = fs.readFileSync(base + ".entrada");
    const l = spawnSync(linux, [], {input: entrada, timeout: 1000 * Number(limite), maxBuffer: 1 << 30});
    const estado_linux = l.status === null ? "sinal " + l.signal : l.status;
    const m = await sessao(entrada);
    // O que o modulo ainda lance depois de acabar chega antes da sessao seguinte.
    await new Promise((r) => setImmediate(r));
    if (falha_solta) throw falha_solta;
    if (estado_linux === m.estado && l.stdout.equals(m.saida) && l.stderr.equals(m.erros)) {
      fs.rmSync(base + ".entrada");
      continue;
    }
    diferentes++;
    fs.writeFileSync(base + ".linux", l.stdout);
    fs.writeFileSync(base + ".linux-erros", l.stderr);
    fs.writeFileSync(base + ".modulo", m.saida);
    fs.writeFileSync(base + ".modulo-erros", m.erros);
    console.log(`semente ${semente}: estado ${estado_linux} no Linux, ${m.estado} no modulo` +
                (l.stdout.equals(m.saida) ? "" : "; a saida difere") +
                (l.stderr.equals(m.erros) ? "" : "; a saida de erros difere"));
  }
  console.log(`${n} sessoes (sementes ${primeira} a ${Number(primeira) + Number(n) - 1}), ${diferentes} diferentes`);
  if (diferentes > 0) console.log("as que diferem estao em " + pasta);
  return diferentes === 0 ? 0 : 1;
}

principal().then((estado) => { process.exitCode = estado; }, (e) => {
  console.error(e);
  process.exitCode = 1;
});
