// SPDX-License-Identifier: GPL-3.0-or-later
// A vida da pagina, no node: cada comando a partir de cada fase, numa
// tabela (a fase, o comando -> a fase, o aviso, o que se guarda e com que
// nome), e as execucoes do programa que uma sessao nova, desfeita ou
// aberta acaba e recomeca.
import assert from "node:assert/strict";
import {test} from "node:test";

import {LIMITES} from "../../../src/web/comum/limites.js";
import {NOTAS, Vida} from "../../../src/web/comum/vida.js";

const nomes = () => {
  let n = 0;
  return () => "s" + ++n;
};

// Uma vida com um programa de faz de conta, que se conduz passo a passo:
// cada passo e [comando, ...argumentos]. O programa: "comeca", "pausa" e
// "le" (pedem o evento seguinte; se nao ha, ficam a espera dele), "acaba"
// (o fim do programa). ecra: o que o programa tem no ecra quando pede.
function vida_com(passos, {programa = "P1"} = {}) {
  const v = new Vida({programa, novo_nome: nomes(), nome: "s0"});
  const lidos = [];
  let ecra = "";
  const pede = (pausa) => {
    const e = v.pede(() => ecra, pausa);
    if (e === undefined) v.espera().then((e2) => lidos.push(e2));
    else lidos.push(e);
  };
  const FAZ = {
    tecla: () => v.tecla(),
    responde: (t) => v.responde(t),
    ctrl_d: () => v.acaba_entrada(),
    nova: (o) => v.nova_sessao(o),
    abre_lista: (o) => v.abre_lista(o),
    fecha_lista: () => v.fecha_lista(),
    desfaz: () => v.desfaz(),
    abre: (a) => v.abre(a),
    falhou: (t, remedio) => v.falhou(t, remedio),
    de_novo: () => v.tenta_de_novo(),
    guardou: (ok) => v.guardou(ok),
    renomeia: (n) => v.renomeia(n),
    ecra: (t) => { ecra = t; },
    comeca: () => v.comeca(),
    pausa: () => pede(true),
    le: () => pede(false),
    acaba: () => v.acabou(0, () => ecra),
  };
  for (const [c, ...args] of passos) FAZ[c](...args);
  return {v, lidos};
}

// Uma sessao guardada (como a memoria a da ao abrir).
const GUARDADA = {nome: "g", eventos: [true, "3", "1"], ecra: "ECRA-3-1", no_ecra: 3, programa: "P1"};
// O programa a repor a guardada ate ao ecra dela.
const REPOE = [["comeca"], ["pausa"], ["le"], ["ecra", "ECRA-3-1"], ["le"], ["le"]];
const A_CORRER = [["comeca"], ["pausa"], ["tecla"], ["ecra", "MENU"], ["le"]];

test("cada comando, de cada fase: a fase, o aviso e o que se guarda", () => {
  // nome, passos, {fase, nota, accao, guarda (os eventos, ou null: nada), nome}
  const CASOS = [
    ["a pausa do banner: a tecla passa-a; so a pausa nao se guarda",
     [["tecla"]], {fase: "sessao", nota: "", guarda: null, ecra: "menu"}],
    ["antes de o programa arrancar, as respostas guardam-se ja (e vem depois da pausa)",
     [["tecla"], ["responde", "3"], ["responde", "1"]], {fase: "sessao", guarda: [true, "3", "1"]}],
    ["o programa espera pela pessoa: o que ela da guarda-se com o ecra em que ele espera",
     [...A_CORRER, ["responde", "3"], ["ecra", "COEF"], ["le"]],
     {fase: "sessao", guarda: [true, "3"], ecra_guardado: "COEF", ecra: "programa"}],
    ["uma sessao guardada: a retomar ate o programa chegar ao fim dela",
     [["abre", GUARDADA]], {fase: "a_repor", nota: NOTAS.a_repor, guarda: [true, "3", "1"], ecra: "guardado",
                            historico: ["3", "1"]}],
    ["reposta ate ao ecra guardado, o mesmo: retomada, e guarda-se com o mesmo nome",
     [["abre", GUARDADA], ...REPOE], {fase: "sessao", nota: NOTAS.retomada, guarda: [true, "3", "1"], nome: "g"}],
    ["o programa chega a outro ecra: diz-se, a guardada fica como estava, esta janela segue com outro nome",
     [["abre", GUARDADA], ["comeca"], ["pausa"], ["le"], ["ecra", "OUTRO"], ["le"], ["le"]],
     {fase: "sessao", nota: NOTAS.nao_voltou, accao: "antiga", guarda: null, nome: "s1", origem: "g"}],
    ["de outra versao do programa: o aviso di-lo",
     [["abre", {...GUARDADA, programa: "P0"}], ["comeca"], ["pausa"], ["le"], ["ecra", "OUTRO"], ["le"], ["le"]],
     {nota: NOTAS.outra_versao, accao: "antiga", guarda: null}],
    ["a sessao tem uma pausa onde o programa le: o resto nao serve, e a guardada fica",
     [["abre", {...GUARDADA, eventos: [true, "3", true, "4"], no_ecra: 4}], ["comeca"], ["pausa"], ["le"], ["le"]],
     {fase: "sessao", nota: NOTAS.nao_voltou, guarda: null, nome: "s1", origem: "g"}],
    ["depois de nao voltar igual, a primeira resposta faz dela uma sessao desta janela",
     [["abre", GUARDADA], ["comeca"], ["pausa"], ["le"], ["ecra", "OUTRO"], ["le"], ["le"], ["le"], ["responde", "9"]],
     {nota: "", guarda: [true, "3", "1", "9"], nome: "s1", origem: null}],
    ["uma copia de outra (uma janela nova) nao se guarda ate a pessoa lhe dar mais",
     [["abre", {...GUARDADA, nome: "s9", origem: "g"}], ...REPOE], {nota: NOTAS.retomada, guarda: null, nome: "s9"}],
    ["... e depois guarda-se com o seu nome, inteira",
     [["abre", {...GUARDADA, nome: "s9", origem: "g"}], ...REPOE, ["responde", "5"]],
     {guarda: [true, "3", "1", "5"], nome: "s9", origem: null}],
    ["respostas dadas a repor vem depois da sessao, e as setas ja as tem",
     [["abre", GUARDADA], ["responde", "7"]], {fase: "a_repor", guarda: [true, "3", "1", "7"],
                                              historico: ["3", "1", "7"]}],
    ["sessao nova: a anterior fica como estava, com Desfazer; a nova tem outro nome",
     [...A_CORRER, ["responde", "3"], ["nova"]],
     {fase: "pausa", nota: NOTAS.nova, accao: "desfazer", guarda: null, nome: "s1", ecra: "banner", historico: []}],
    ["Desfazer: volta a anterior, com o nome dela",
     [...A_CORRER, ["responde", "3"], ["nova"], ["desfaz"]],
     {fase: "a_repor", nota: NOTAS.a_repor, guarda: [true, "3"], nome: "s0"}],
    ["Desfazer fica com a pausa passada, e vai-se com a resposta seguinte",
     [...A_CORRER, ["responde", "3"], ["nova"], ["tecla"], ["responde", "2"]],
     {fase: "sessao", nota: "", accao: null, guarda: [true, "2"], nome: "s1"}],
    ["sessao nova sem nada que desfazer (so a pausa): sem Desfazer",
     [["tecla"], ["nova"]], {fase: "pausa", nota: NOTAS.nova, accao: null}],
    ["Ctrl-D: o fim da entrada; o programa acaba, e o fim guarda-se",
     [...A_CORRER, ["ctrl_d"], ["ecra", "ULTIMO"], ["acaba"]],
     {fase: "fim", guarda: [true, null], ecra_guardado: "ULTIMO"}],
    ["o que se escreveu depois do fim nao conta",
     [...A_CORRER, ["responde", "0"], ["responde", "5"], ["acaba"]], {fase: "fim", guarda: [true, "0"],
                                                                     historico: ["0"]}],
    ["no fim, a tecla comeca uma sessao nova; a que acabou fica, com Desfazer",
     [...A_CORRER, ["responde", "0"], ["acaba"], ["tecla"]],
     {fase: "pausa", nota: NOTAS.nova, accao: "desfazer", guarda: null, nome: "s1"}],
    ["uma ligacao que nao e uma sessao: a pausa, o aviso, nada para guardar",
     [["abre", {nome: "s5", eventos: [], nota: "ligacao_invalida"}]],
     {fase: "pausa", nota: NOTAS.ligacao_invalida, guarda: null, nome: "s5"}],
    ["uma resposta comprida demais nao se da, e diz-se",
     [...A_CORRER, ["responde", "1".repeat(LIMITES.resposta + 1)]],
     {fase: "sessao", nota: NOTAS.resposta, guarda: null}],
    ["uma resposta no limite da-se",
     [...A_CORRER, ["responde", "1".repeat(LIMITES.resposta)]], {nota: "", guarda: [true, "1".repeat(LIMITES.resposta)]}],
    ["o arranque falha: diz-se, e o que a pessoa deu guarda-se",
     [["tecla"], ["responde", "3"], ["falhou", "nao arrancou"]],
     {arranque: {fase: "falhou", texto: "nao arrancou", remedio: "de_novo"}, guarda: [true, "3"]}],
    ["um arranque que nada remedeia (um navegador que nao corre o programa): diz-se sem tentar de novo",
     [["falhou", "sem WebAssembly", "nenhum"], ["falhou", "outra"]],
     {arranque: {fase: "falhou", texto: "sem WebAssembly", remedio: "nenhum"}}],
    ["tentar de novo", [["falhou", "x"], ["de_novo"]], {arranque: {fase: "a_carregar"}}],
    ["o armazenamento cheio diz-se, com a lista das sessoes para escolher o que apagar",
     [["guardou", "cheio"]], {nota: NOTAS.sem_espaco, accao: "lista"}],
    ["as sessoes que se guardam todas ja guardadas: o mesmo", [["guardou", "muitas"]], {nota: NOTAS.muitas, accao: "lista"}],
    ["... e quando volta a caber o aviso vai-se", [["guardou", "cheio"], ["guardou", "ok"]], {nota: ""}],
    ["guardar bem nao apaga outro aviso", [...A_CORRER, ["responde", "3"], ["nova"], ["guardou", "ok"]],
     {nota: NOTAS.nova, accao: "desfazer"}],
    ["a lista aberta a pedido, e com as mais antigas marcadas quando nao ha espaco",
     [["abre_lista"], ["fecha_lista"], ["abre_lista", {antigas: true}]], {lista: {antigas: true}}],
    ["apagadas todas: uma sessao nova, sem nada que desfazer", [...A_CORRER, ["responde", "3"], ["nova", {desfazer: false}]],
     {fase: "pausa", accao: null, guarda: null, nome: "s1"}],
    ["outra janela tem o nome desta: esta continua com outro", [...A_CORRER, ["responde", "1"], ["renomeia", "z"]],
     {nome: "z", guarda: [true, "1"]}],
  ];
  for (const [nome, passos, esperado] of CASOS) {
    const {v} = vida_com(passos);
    const e = v.estado;
    const g = v.guardavel();
    const visto = {fase: e.fase, nota: e.nota.texto, accao: e.nota.accao, guarda: g && g.eventos, nome: g ? g.nome : e.nome,
                   origem: e.origem, ecra: e.ecra, ecra_guardado: g && g.ecra, historico: e.historico,
                   arranque: e.arranque, lista: e.lista};
    const so = Object.fromEntries(Object.keys(esperado).map((k) => [k, visto[k]]));
    assert.deepEqual(so, esperado, nome);
  }
});

test("o programa le a sessao reposta, depois o que a pessoa deu entretanto, e depois espera", () => {
  const {v, lidos} = vida_com([["abre", GUARDADA], ["responde", "9"], ...REPOE, ["le"]]);
  assert.deepEqual(lidos, [true, "3", "1", "9"]);
  assert.equal(v.estado.esperando, true);
});

test("o que ja se guardou muda a cada vez que ha o que guardar, e nao a cada leitura de uma reposicao", () => {
  const vezes = (passos) => vida_com(passos).v.estado.a_guardar;
  const inicio = vezes([["abre", GUARDADA]]);
  // A reposicao le tres eventos sem esperar, e guarda-se uma vez no fim.
  assert.equal(vezes([["abre", GUARDADA], ...REPOE]) - inicio, 2, "no fim da reposicao e quando o programa espera");
  assert.equal(vezes([...A_CORRER, ["responde", "1"], ["le"]]) - vezes(A_CORRER), 1);
});

test("a ligacao: o aviso vem na resposta que a faz passar do limite, e so nessa", () => {
  // Respostas de 100 algarismos: "s=~" e 3, cada uma mais 101.
  const uma = "1".repeat(100);
  const cabem = Math.floor((LIMITES.ligacao - 3) / 101);
  const passos = [...A_CORRER, ...Array(cabem).fill(["responde", uma])];
  const {v} = vida_com(passos);
  assert.equal(v.estado.ligacao, 3 + 101 * cabem);
  assert.equal(v.estado.nota.texto, "");
  v.responde(uma);
  assert.equal(v.estado.nota.texto, NOTAS.ligacao);
  v.responde(uma);
  assert.equal(v.estado.nota.texto, NOTAS.ligacao, "o aviso fica");
  assert.equal(v.estado.respostas, cabem + 2, "as respostas continuam a dar-se");
});

test("as respostas de uma sessao: a ultima que cabe da-se, a seguinte recusa-se e diz-se", () => {
  const {v} = vida_com(A_CORRER);
  for (let k = 0; k < LIMITES.respostas; k++) assert.equal(v.responde("1"), null);
  assert.equal(v.estado.nota.texto, NOTAS.ligacao, "passou da ligacao, nao das respostas");
  assert.equal(v.responde("2"), "respostas");
  assert.equal(v.estado.nota.texto, NOTAS.respostas);
  assert.equal(v.estado.respostas, LIMITES.respostas);
  assert.equal(v.guardavel().eventos.length, LIMITES.respostas + 1);
});

// ---- As execucoes ----

// Um programa que le pela vida como o da pagina (navegador/programa.js):
// cada execucao a pausa, e depois respostas ate ao fim da entrada.
async function corre(v, execucoes, ecra = () => "") {
  const lido = [];
  for (let k = 0; k < execucoes; k++) {
    await v.proxima();
    v.comeca();
    const desta = [];
    const pede = async (pausa) => {
      const e = v.pede(ecra, pausa);
      return e === undefined ? v.espera() : e;
    };
    desta.push(await pede(true));
    for (let r; (r = await pede(false)) !== null;) desta.push(r);
    lido.push(desta);
    v.acabou(0, ecra);
  }
  return lido;
}

const depois = () => new Promise((r) => setTimeout(r, 0));

test("uma sessao nova a meio: a execucao le o fim da entrada, e a seguinte e da sessao nova", async () => {
  const v = new Vida({novo_nome: nomes()});
  const lido = corre(v, 2);
  v.tecla();
  v.responde("3");
  await depois();
  v.nova_sessao();
  // A tecla e a resposta dadas logo a seguir sao da sessao nova.
  v.tecla();
  v.responde("2");
  v.acaba_entrada();
  assert.deepEqual(await lido, [[true, "3"], [true, "2"]]);
  assert.equal(v.estado.fase, "fim");
  assert.deepEqual(v.guardavel().eventos, [true, "2", null]);
});

test("desfazer: a execucao da sessao nova acaba, e a seguinte repoe a anterior", async () => {
  const v = new Vida({novo_nome: nomes()});
  const lido = corre(v, 3);
  v.tecla();
  v.responde("3");
  v.responde("1");
  await depois();
  v.nova_sessao();
  await depois();
  v.desfaz();
  await depois();
  assert.equal(v.estado.nota.texto, NOTAS.retomada);
  v.acaba_entrada();
  // A do meio e a da sessao nova, que so chegou a pausa: passou-a a
  // execucao que se fechou.
  assert.deepEqual(await lido, [[true, "3", "1"], [null], [true, "3", "1"]]);
  assert.equal(v.estado.nome, "s1");
});

test("no fim, a tecla que recomeca comeca a execucao seguinte numa sessao nova", async () => {
  const v = new Vida({novo_nome: nomes()});
  const lido = corre(v, 2);
  v.tecla();
  v.responde("0");
  v.acaba_entrada();
  await depois();
  assert.equal(v.estado.fase, "fim");
  assert.equal(v.tecla(), true);
  v.tecla();
  v.acaba_entrada();
  assert.deepEqual(await lido, [[true, "0"], [true]]);
  assert.equal(v.estado.nome, "s2");
});
