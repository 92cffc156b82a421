// SPDX-License-Identifier: GPL-3.0-or-later
// O axe-core (npm, pinned) numa pagina de um motor (navegadores.js): as
// violacoes das regras WCAG A e AA, uma linha cada.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const AXE = fs.readFileSync(path.join(process.env.POLINOMIOS_AXE || "axe-core", "axe.min.js"), "utf8");
const REGRAS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"];

// As violacoes na pagina tal como esta.
async function violacoes(page) {
  if (!(await page.avalia(() => typeof window.axe === "object"))) await page.avalia(AXE);
  return page.avalia((regras) => axe.run(document, {runOnly: {type: "tag", values: regras}})
    .then((r) => r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "))), REGRAS);
}

module.exports = {violacoes};
