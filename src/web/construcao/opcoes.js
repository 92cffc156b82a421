// SPDX-License-Identifier: GPL-3.0-or-later
// As opcoes --nome valor da linha de comandos dos construtores; sem uma
// das obrigatorias, diz o uso e sai.
export function opcoes_da_linha(obrigatorias, uso) {
  const opcoes = {};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) opcoes[args[i].replace(/^--/, "")] = args[i + 1];
  if (obrigatorias.some((o) => !opcoes[o])) {
    console.error("uso: " + uso);
    process.exit(2);
  }
  return opcoes;
}
