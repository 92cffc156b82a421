// SPDX-License-Identifier: GPL-3.0-or-later
// O arranque num telefone mediano (Chromium sem ecra, 390x844 de toque, o
// processador abrandado 4 vezes), para uma ou mais construcoes lado a lado:
// a pagina num so ficheiro, o sitio na primeira visita (um perfil sem nada
// guardado) e o sitio numa visita seguinte (do service worker). Para cada
// uma, o tempo do inicio da navegacao ate o banner estar no ecra (e quanto
// depois do da mesma pagina sem scripts), ate o menu principal estar no
// ecra depois de um toque no banner (e quanto depois do toque), e (na
// pagina) de cada tecla ao seu eco; e, com uma sessao de 2000 respostas
// guardada (so ela, ou com outras 19 ao lado), quanto depois do banner o
// ultimo ecra dela esta de volta e quanto depois o programa a repos (na
// pagina, e no sitio numa visita seguinte). As variantes alternam, uma
// pagina de cada por volta, para que uma maquina ocupada pese o mesmo em
// todas. Medianas; nao e um teste.
//
//   node bench/telemovel.js build-web [outra/build-web ...] [--vezes 15]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const {pathToFileURL} = require("node:url");
const {abre_cromio} = require("../tests/web/cromio.js");
const {Servidor} = require("../tests/web/servidor.js");
const {TELEMOVEL, mediana, fmt, ate_ao_banner, toque_ate_ao_menu} = require("./arranque.js");

const args = process.argv.slice(2);
const i_vezes = args.indexOf("--vezes");
const vezes = i_vezes >= 0 ? Number(args.splice(i_vezes, 2)[1]) : 15;
const construcoes = args.length > 0 ? args : ["build-web"];
const TAXA = 4;
// Os objectivos: [banner, menu], em ms desde a navegacao; e o menu no ecra
// ate MENU_DEPOIS_DO_TOQUE ms depois do toque (no ficheiro unico e no
// sitio), e o banner ate SEM_SCRIPTS
// ms depois do da mesma pagina sem scripts nenhuns (so o HTML e o CSS).
const OBJECTIVOS = {"pagina": [1000, 1200], "sitio, primeira visita": [1000, 1200],
                    "sitio, visita seguinte": [500, 800]};
const MENU_DEPOIS_DO_TOQUE = {pagina: 100, sitio: 150};
const SEM_SCRIPTS = 30;
const BYTES = {pagina: 330000, sitio: 320000};
const ECO = 50;
const REPOSTA_DEPOIS_DO_BANNER = 300;
const REPOSTA_PELO_PROGRAMA = 1500;

// Uma sessao de 2000 respostas: a sessao inteira dos testes, sem sair, vez
// apos vez (menus, polinomios, valores, produtos, raizes), a pausa antes.
const {SESSAO_INTEIRA} = require("../tests/web/sessao.js");
const N_RESPOSTAS = 2000;
const RESPOSTAS = Array.from({length: N_RESPOSTAS}, (_, k) => SESSAO_INTEIRA[k % (SESSAO_INTEIRA.length - 1)]);

// Com a sessao guardada na origem de url (e outras, `outras`, mais
// antigas, ao lado): {banner, ecra, reposta}: o ecra guardado, no ecra
// (antes do banner, que ja nao se ve), e o programa com a sessao reposta
// (o mesmo ecra, escrito por ele, e o grafico). A pagina medida e uma
// janela nova: abre uma copia da mais recente.
async function reposta(onde, url, outras, uma_so) {
  // A pagina repoe as respostas e guarda-as ela mesma, com o seu ultimo ecra.
  const prepara = await onde.newPage();
  await prepara.goto(url);
  if (uma_so) {
    // As construcoes de antes guardavam uma sessao so, nesta chave.
    await prepara.evaluate((r) => localStorage.setItem("polinomios.sessao", JSON.stringify({sessao: [true, ...r]})),
                           RESPOSTAS);
    await prepara.reload();
    await prepara.waitForFunction(() => /"ecra":"[^"]/.test(localStorage.getItem("polinomios.sessao")),
                                  {polling: 10, timeout: 60000});
  }
  // A sessao desta janela, com o nome dela, e outras mais antigas.
  const nome = uma_so ? null : await prepara.evaluate((respostas, outras) => {
    const guarda = (nome, quando) => {
      localStorage.setItem("polinomios.sessoes." + nome, JSON.stringify({sessao: [true, ...respostas], quando}));
      localStorage.setItem("polinomios.resumos." + nome, JSON.stringify({quando}));
    };
    for (let k = 0; k < outras; k++) guarda("outra" + k, k);
    const nome = JSON.parse(sessionStorage.getItem("polinomios.janela")).nome;
    guarda(nome, Date.now());
    return nome;
  }, RESPOSTAS, outras);
  if (!uma_so) {
    await prepara.reload();
    await prepara.waitForFunction((n) => /"ecra":"[^"]/.test(localStorage.getItem("polinomios.sessoes." + n)),
                                  {polling: 10, timeout: 60000}, nome);
  }
  await prepara.close();
  const {page, banner, ida} = await ate_ao_banner(onde, url, TAXA, TELEMOVEL);
  await ida;
  await page.waitForFunction(() => window.__bench.reposta !== null, {polling: 10, timeout: 60000});
  const {reposta: r, ecra} = await page.evaluate(() => window.__bench);
  await page.evaluate(() => localStorage.clear());  // as outras variantes abrem sem sessao
  await page.close();
  return {banner, reposta: r, ecra};
}

const tamanho = (ficheiros) => ficheiros.reduce((t, f) => {
  const b = fs.readFileSync(f);
  return [t[0] + b.length, t[1] + zlib.gzipSync(b, {level: 9}).length];
}, [0, 0]);

// Uma pagina de uma variante: {banner, menu, toque, ecos}; sem_toque, so o
// banner.
async function uma(onde, url, com_ecos, sem_toque = false) {
  const {page, banner, ida} = await ate_ao_banner(onde, url, TAXA, TELEMOVEL);
  if (sem_toque) {
    await ida;
    await page.close();
    return {banner, menu: NaN, toque: NaN, ecos: []};
  }
  const {menu, toque} = await toque_ate_ao_menu(page);
  await ida;
  let ecos = [];
  if (com_ecos) {
    await page.waitForFunction(() => window.polinomios && window.polinomios.leituras >= 1, {polling: 10});
    await page.evaluate(() => { window.__bench.ecos = []; });
    for (let k = 0; k < 10; k++) {
      await page.keyboard.press(String(k));
      await new Promise((r) => setTimeout(r, 40 * TAXA));
    }
    ecos = await page.evaluate(() => window.__bench.ecos);
  }
  await page.evaluate(() => localStorage.clear()).catch(() => {});  // o toque comecou uma sessao
  await page.close();
  return {banner, menu, toque, ecos};
}

(async () => {
  const browser = await abre_cromio();
  // Uma medida num perfil sem nada guardado, fechado no fim.
  const num_perfil_novo = async (mede) => {
    const contexto = await browser.createBrowserContext();
    try {
      return await mede(contexto);
    } finally {
      await contexto.close();
    }
  };
  const servidores = [];
  const variantes = [];
  try {
    for (const c of construcoes) {
      const sitio = path.resolve(c, "site");
      const pagina = path.resolve(c, "polinomios.html");
      const [pb, pg] = tamanho([pagina]);
      const [sb, sg] = tamanho(fs.readdirSync(sitio).map((f) => path.join(sitio, f)));
      console.log(c + ": pagina " + pb + " bytes (" + pg + " com gzip -9; objectivo " + BYTES.pagina + "), sitio " +
                  sb + " bytes (" + sg + " com gzip -9, cada ficheiro; objectivo " + BYTES.sitio + ")");
      const servidor = await new Servidor().abre(sitio);
      servidores.push(servidor);
      // As visitas seguintes num perfil que ja visitou duas vezes: a
      // primeira instala o service worker, a segunda deixa o navegador
      // guardar o codigo compilado.
      const visitado = await browser.createBrowserContext();
      for (let k = 0; k < 2; k++) {
        const {page, ida} = await ate_ao_banner(visitado, servidor.url, 1, TELEMOVEL);
        await ida;
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 60000});
        await page.close();
      }
      await new Promise((r) => setTimeout(r, 2000));
      // A mesma pagina e o mesmo sitio sem scripts: o banner que so depende
      // do HTML e do CSS.
      const sem_scripts = (html) => html.replace(/<script\b[^>]*>[^]*?<\/script>/g, "");
      const pagina_sem = path.join(os.tmpdir(), "polinomios-sem-scripts-" + variantes.length + ".html");
      fs.writeFileSync(pagina_sem, sem_scripts(fs.readFileSync(pagina, "utf8")));
      const sitio_sem = fs.mkdtempSync(path.join(os.tmpdir(), "polinomios-sitio-sem-scripts-"));
      fs.writeFileSync(path.join(sitio_sem, "index.html"),
                       sem_scripts(fs.readFileSync(path.join(sitio, "index.html"), "utf8")));
      const servidor_sem = await new Servidor().abre(sitio_sem);
      servidores.push(servidor_sem);
      variantes.push(
        {c, nome: "pagina sem scripts", mede: () => uma(browser, pathToFileURL(pagina_sem).href, false, true)},
        // como a primeira visita: num perfil novo (um processo novo)
        {c, nome: "sitio sem scripts", mede: () => num_perfil_novo((p) => uma(p, servidor_sem.url, false, true))},
        {c, nome: "pagina", mede: () => uma(browser, pathToFileURL(pagina).href, true)},
        {c, nome: "sitio, primeira visita", mede: () => num_perfil_novo((p) => uma(p, servidor.url, false))},
        {c, nome: "sitio, visita seguinte", mede: () => uma(visitado, servidor.url, false)});
      // So numa construcao que guarda a sessao: as de antes, uma so; as de
      // agora, lado a lado (e entao tambem com outras 19).
      const html = fs.readFileSync(pagina, "utf8");
      const uma_so = !html.includes("accao-da-nota");
      if (html.includes("nova-sessao")) {
        for (const outras of uma_so ? [0] : [0, 19]) {
          const mais = outras > 0 ? ", com outras " + outras : "";
          variantes.push(
            {c, nome: "pagina, sessao guardada" + mais,
             mede: () => reposta(browser, pathToFileURL(pagina).href, outras, uma_so)},
            {c, nome: "sitio, visita seguinte, sessao guardada" + mais,
             mede: () => reposta(visitado, servidor.url, outras, uma_so)});
        }
      }
    }
    for (const v of variantes) v.medidas = [];
    for (let k = 0; k < vezes; k++) {
      for (const v of variantes) {
        try {
          v.medidas.push(await v.mede());
        } catch (e) {
          throw new Error(v.c + ", " + v.nome + ", vez " + (k + 1) + ": " + e.message);
        }
      }
    }
    console.log("chromium, 390x844 de toque, processador abrandado " + TAXA + " vezes, medianas de " + vezes +
                " (ms desde o inicio da navegacao):");
    const ok = (x, o) => (x <= o ? "ok" : "FALHA") + " (objectivo " + o + ")";
    const base = {};  // o banner da pagina e do sitio sem scripts, desta construcao
    const banners = {};
    for (const v of variantes) {
      const b = mediana(v.medidas.map((m) => m.banner));
      banners[v.c + v.nome] = b;
      if (v.nome.includes(" sessao guardada")) {
        // Depois do banner da mesma pagina sem sessao.
        const ref = banners[v.c + v.nome.replace(/, sessao guardada.*/, "")];
        const e = mediana(v.medidas.map((m) => m.ecra)) - ref;
        const r = mediana(v.medidas.map((m) => m.reposta)) - ref;
        console.log("  " + v.c + ", " + v.nome + " (" + N_RESPOSTAS + " respostas), depois do banner: o ultimo ecra " +
                    fmt(e) + " " + ok(e, REPOSTA_DEPOIS_DO_BANNER) + ", reposta pelo programa " + fmt(r) + " " +
                    ok(r, REPOSTA_PELO_PROGRAMA));
        continue;
      }
      if (v.nome.endsWith(" sem scripts")) {
        base[v.nome] = b;
        console.log("  " + v.c + ", " + v.nome + ": banner " + fmt(b));
        continue;
      }
      const [ob, om] = OBJECTIVOS[v.nome];
      const m = mediana(v.medidas.map((x) => x.menu));
      const d = mediana(v.medidas.map((x) => x.menu - x.toque));
      const sem = base[(v.nome === "pagina" ? "pagina" : "sitio") + " sem scripts"];
      let linha = "  " + v.c + ", " + v.nome + ": banner " + fmt(b) + " " + ok(b, ob) + ", " +
                  fmt(b - sem) + " depois do sem scripts " + ok(b - sem, SEM_SCRIPTS) + "; menu " + fmt(m) + " " +
                  ok(m, om) + ", " + fmt(d) + " depois do toque " + ok(d, MENU_DEPOIS_DO_TOQUE[v.nome === "pagina" ? "pagina" : "sitio"]);
      const ecos = v.medidas.flatMap((x) => x.ecos);
      if (ecos.length > 0) linha += "; tecla ao eco " + fmt(mediana(ecos)) + " " + ok(mediana(ecos), ECO);
      console.log(linha);
    }
  } finally {
    await browser.close();
    for (const s of servidores) await s.fecha();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
