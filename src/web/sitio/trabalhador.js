// SPDX-License-Identifier: GPL-3.0-or-later
// O service worker do sitio. construcao/versao.js poe no lugar do /* global */ VERSAO (um
// hash do conteudo de todos os ficheiros) e FICHEIROS (os ficheiros do
// sitio, sem este): qualquer mudanca num deles muda este script, e o
// navegador instala-o como uma versao nova, ao lado da que esta a correr.
/* global VERSAO, FICHEIROS */

// Uma cache por versao e por sitio: dois sitios na mesma origem (em
// caminhos diferentes) nao apagam as caches um do outro.
const PREFIXO = "polinomios " + self.registration.scope + " ";
const CACHE = PREFIXO + VERSAO;

// Os ficheiros vem do servidor, nao da cache HTTP do navegador: uma versao
// nunca fica com um ficheiro da anterior.
self.addEventListener("install", (e) => {
  e.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FICHEIROS.map((f) => new Request(f, {cache: "reload"})))));
});

// A versao nova so passa a activa quando a pagina a pede (o botao
// Actualizar) ou quando nenhuma pagina usa a anterior (o proximo arranque).
self.addEventListener("message", (e) => {
  if (e.data === "actualiza") self.skipWaiting();
});

// Activa, apaga as caches das versoes anteriores e fica com as paginas
// abertas (a primeira visita tambem passa a abrir sem rede).
self.addEventListener("activate", (e) => {
  e.waitUntil((async () => {
    for (const nome of await caches.keys())
      if (nome.startsWith(PREFIXO) && nome !== CACHE) await caches.delete(nome);
    await self.clients.claim();
  })());
});

// Tudo do sitio sai da cache desta versao; a raiz do sitio e o index.html.
// O resto (nada que a pagina peca) vai a rede.
self.addEventListener("fetch", (e) => {
  if (e.request.method !== "GET") return;
  const url = new URL(e.request.url);
  url.search = "";
  url.hash = "";
  const pedido = url.href === self.registration.scope ? url.href + "index.html" : url.href;
  e.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(pedido))
    .then((resposta) => resposta || fetch(e.request)));
});
