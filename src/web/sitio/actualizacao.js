// SPDX-License-Identifier: GPL-3.0-or-later
// O service worker do sitio (trabalhador.js) e as versoes novas. A primeira
// visita regista-o: dai em diante a pagina abre da cache, sem rede. Quando o
// sitio muda, o navegador instala a versao nova ao lado da que corre; a
// pagina oferece-a (Actualizar agora recarrega ja com ela) e, se ninguem a
// pedir, ela fica para o proximo arranque, quando nenhuma pagina usar a
// anterior.

import {botao} from "../navegador/botoes.js";

export function vigia_versoes(corpo) {
  const sw = navigator.serviceWorker;
  if (!sw) return;  // sem service workers (ou fora de https): so a pagina

  // Recarrega so quando a versao nova foi pedida: a primeira instalacao
  // tambem muda o controlador (clients.claim) e nao deve recomecar nada.
  let pedida = false;
  sw.addEventListener("controllerchange", () => {
    if (pedida) location.reload();
  });

  let aviso = null;
  function oferece(nova) {
    if (aviso) aviso.remove();
    aviso = document.createElement("div");
    aviso.id = "nova-versao";
    aviso.setAttribute("role", "status");
    const texto = document.createElement("span");
    texto.textContent = "H\u00e1 uma vers\u00e3o nova da calculadora.";
    const agora = botao({texto: "Actualizar agora", accao: () => {
      pedida = true;
      agora.disabled = true;
      nova.postMessage("actualiza");
    }});
    const depois = botao({texto: "Na pr\u00f3xima vez", accao: () => {
      aviso.remove();
      aviso = null;
    }});
    aviso.append(texto, agora, depois);
    corpo.append(aviso);
  }

  // Regista-se depois de a pagina carregar: na primeira visita o service
  // worker vai buscar o sitio todo, e isso nao deve atrasar o arranque.
  if (document.readyState === "complete") regista();
  else window.addEventListener("load", regista);

  function regista() {
    sw.register("trabalhador.js").then(vigia, (e) => console.warn("o service worker nao ficou registado: " + e.message));
  }

  function vigia(registo) {
    const ha_nova = () => {
      if (registo.waiting && sw.controller && !aviso) oferece(registo.waiting);
    };
    // A versao nova pode ja estar a instalar-se (o navegador procura-a ao
    // abrir a pagina, antes de isto correr).
    const segue = (nova) => {
      if (nova) nova.addEventListener("statechange", () => { if (nova.state === "installed") ha_nova(); });
    };
    ha_nova();
    segue(registo.installing);
    registo.addEventListener("updatefound", () => segue(registo.installing));
    // Uma aplicacao instalada fica dias aberta em segundo plano: ao voltar,
    // ve-se se o sitio mudou (sem rede nao ha nada a ver).
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState !== "visible") return;
      ha_nova();
      registo.update().catch(() => {});
    });
  }
}
