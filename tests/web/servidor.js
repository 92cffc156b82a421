// SPDX-License-Identifier: GPL-3.0-or-later
// Um servidor estatico como o de qualquer alojamento, para os testes e o
// benchmark do sitio: so em 127.0.0.1, numa porta livre, com a pasta do
// sitio debaixo de um caminho (/polinomios/), os tipos de cada ficheiro e
// uma cache HTTP de 10 minutos, como num alojamento de paginas de projectos
// (ou outra: com "no-store" so o service worker pode abrir o sitio sem rede).
// Pode parar (sem rede) e voltar na mesma porta, a mesma origem, com a
// mesma pasta ou outra (uma versao nova); um ficheiro pode falhar (404, um
// corpo estragado ou cortado, a ligacao que cai), e as respostas podem
// levar cabecalhos a mais (uma Content-Security-Policy mais estrita).
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const TIPOS = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

class Servidor {
  constructor({caminho = "/polinomios/", cache = "max-age=600", cabecalhos = {}} = {}) {
    this.caminho = caminho;
    this.cache = cache;
    this.cabecalhos = cabecalhos;
    this.avarias = new Map();  // nome -> {estado} | {corpo} | {corta: true}, e {vezes}
    this.porta = 0;
    this.pasta = null;
    this.http = null;
    this.pedidos = [];  // "GET /polinomios/index.html 200", por ordem
    this.retidos = new Map();  // nome -> a promessa que o solta
  }

  // Os pedidos deste ficheiro esperam ate solta() ser chamada: uma rede
  // lenta so para ele.
  retem(nome) {
    let solta;
    this.retidos.set(nome, new Promise((s) => { solta = s; }));
    return () => {
      this.retidos.delete(nome);
      solta();
    };
  }

  // Os pedidos deste ficheiro falham: {estado: 404}, {corpo: bytes} (um
  // ficheiro estragado ou cortado, com o tipo dele) ou {corta: true} (a
  // ligacao cai sem resposta, como sem rede); so os primeiros `vezes`, se
  // o disser (um ficheiro que chegou mal uma vez). Devolve o que o conserta.
  avaria(nome, como) {
    this.avarias.set(nome, {vezes: Infinity, ...como});
    return () => this.avarias.delete(nome);
  }

  get url() {
    return "http://127.0.0.1:" + this.porta + this.caminho;
  }

  responde(pedido, resposta) {
    const caminho = decodeURIComponent(new URL(pedido.url, "http://x").pathname);
    const fim = (estado, cabecalhos = {}, corpo = "") => {
      this.pedidos.push(pedido.method + " " + caminho + " " + estado);
      resposta.writeHead(estado, cabecalhos);
      resposta.end(pedido.method === "HEAD" ? undefined : corpo);
    };
    if (caminho + "/" === this.caminho) return fim(301, {location: this.caminho});
    const nome = caminho === this.caminho ? "index.html" : caminho.slice(this.caminho.length);
    if (!caminho.startsWith(this.caminho) || nome.includes("/") || nome.startsWith("."))
      return fim(404);
    const ficheiro = path.join(this.pasta, nome);
    const avaria = this.avarias.get(nome) || {};
    if (this.avarias.has(nome) && --avaria.vezes <= 0) this.avarias.delete(nome);
    if (avaria.corta) {
      this.pedidos.push(pedido.method + " " + caminho + " cortado");
      return pedido.socket.destroy();
    }
    if (avaria.estado) return fim(avaria.estado);
    if (!fs.existsSync(ficheiro)) return fim(404);
    const retido = this.retidos.get(nome);
    if (retido) return retido.then(() => this.responde(pedido, resposta));
    fim(200, {"content-type": TIPOS[path.extname(nome)] || "application/octet-stream",
              "cache-control": this.cache, ...this.cabecalhos}, avaria.corpo || fs.readFileSync(ficheiro));
  }

  // Serve a pasta; na primeira vez numa porta livre, depois na mesma.
  abre(pasta) {
    this.pasta = pasta;
    this.http = http.createServer((p, r) => this.responde(p, r));
    return new Promise((pronto, falha) => {
      this.http.once("error", falha);
      this.http.listen(this.porta, "127.0.0.1", () => {
        this.porta = this.http.address().port;
        pronto(this);
      });
    });
  }

  // Outra pasta no mesmo endereco, sem parar.
  muda(pasta) {
    this.pasta = pasta;
  }

  // Para e corta as ligacoes abertas: dai em diante nao ha servidor.
  fecha() {
    if (!this.http) return Promise.resolve();
    const h = this.http;
    this.http = null;
    return new Promise((feito) => {
      h.close(() => feito());
      h.closeAllConnections();
    });
  }
}

module.exports = {Servidor};
