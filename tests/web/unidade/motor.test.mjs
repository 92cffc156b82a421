// SPDX-License-Identifier: GPL-3.0-or-later
// O navegador corre WebAssembly com a politica da pagina? O modulo vazio
// compila e instancia no WebAssembly do node; cada maneira de um motor o
// recusar (ao compilar, so ao instanciar) e a falta dele dizem-se.
import assert from "node:assert/strict";
import {test} from "node:test";

import {corre_wasm} from "../../../src/web/comum/motor.js";

// Um WebAssembly em que um dos construtores recusa como um motor o faz.
const recusa = (qual, erro) => ({
  ...WebAssembly,
  Module: qual === "Module" ? function () { throw erro; } : WebAssembly.Module,
  Instance: qual === "Instance" ? function () { throw erro; } : WebAssembly.Instance,
});

test("corre_wasm: corre, recusado pela politica, ou sem WebAssembly", () => {
  const CASOS = [
    ["o WebAssembly do node: o modulo vazio compila e instancia", WebAssembly, null],
    ["o Chrome antes do 97: recusa ao compilar",
     recusa("Module", new WebAssembly.CompileError("Wasm code generation disallowed by embedder")), "recusado"],
    ["o Safari antes do 16: compila, mas recusa ao instanciar",
     recusa("Instance", new EvalError("Refused to create a WebAssembly object")), "recusado"],
    ["sem WebAssembly", undefined, "sem_wasm"],
    ["um WebAssembly sem construtores", {}, "sem_wasm"],
  ];
  for (const [nome, wasm, esperado] of CASOS) assert.equal(corre_wasm(wasm), esperado, nome);
});
