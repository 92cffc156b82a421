# SPDX-License-Identifier: GPL-3.0-or-later
# Atalhos sobre o CMake (3.16 ou mais novo): `make run` constroi e abre a
# calculadora, `make test` constroi e corre os testes de Linux, `make
# test-all` todos os da CI (em baixo). Cada um tem a sua pasta de build: a
# do utilizador nao leva avisos como erros nem testes.
BUILD ?= build
JOBS ?= 2

.PHONY: all build run test test-all clean

all: build

# So a calculadora e o manual: nem testes nem benchmarks, mesmo que o
# GoogleTest exista.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target polinomios manual

run: build
	./$(BUILD)/polinomios

# O mesmo conjunto de testes corre depois sobre uma segunda construcao, com
# AddressSanitizer + UndefinedBehaviorSanitizer: o primeiro relatorio acaba o
# processo com estado diferente de 0 (as opcoes deles pu-las o ctest, de
# tests/sanitizadores.cmake). Essa le os numeros com std::from_chars, como
# as construcoes sem o fast_float; a primeira, com ele.
BUILD_ASAN ?= build-asan

# Sem GoogleTest, o primeiro cmake para logo e diz que pacotes instalar.
BUILD_TESTE ?= build-teste
OPCOES_TESTE = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_EXIGIR_TESTES=ON -DPOLINOMIOS_AVISOS_ERROS=ON

test:
	cmake -S . -B $(BUILD_TESTE) $(OPCOES_TESTE)
	cmake --build $(BUILD_TESTE) -j $(JOBS)
	cd $(BUILD_TESTE) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD_ASAN) $(OPCOES_TESTE) -DPOLINOMIOS_SANITIZADORES=ON -DPOLINOMIOS_BENCH=OFF -DPOLINOMIOS_LEITURA=std
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

# `make test-all`: todos os testes que a CI corre (.ci/run), por esta ordem.
# Num Debian, como root, instala primeiro os pacotes que faltam
# (tests/pacotes.sh, a lista deles); sem root diz que linha do apt-get
# correr e para. Os pacotes do npm instalam-se pelo package-lock.json.
# Cada etapa diz no fim quanto levou: onde vai o tempo da CI.
etapa = @inicio=$$(date +%s); $(MAKE) $(1) && echo "make test-all: $(1) em $$(( $$(date +%s) - inicio )) s"
test-all:
	bash tests/pacotes.sh
	$(MAKE) node-modules
	$(call etapa,test)
	$(call etapa,test-windows)
	$(call etapa,test-web)
	$(call etapa,test-release)

# `make fuzz ALVO=dialogo SEGUNDOS=1800`: uma campanha de fuzzing com os
# sanitizadores (fuzz/CMakeLists.txt). ALVO: dialogo (uma sessao inteira
# dentro do processo), numeros (os leitores e o escritor dos numeros, um
# contra o outro) ou programa (o executavel pela entrada padrao, so com o
# AFL++). MOTOR: afl (afl-clang-fast++, Debian: afl++) ou libfuzzer (o
# clang++ do Debian); cada um na sua pasta de build.
ALVO ?= dialogo
MOTOR ?= afl
SEGUNDOS ?= 600
ifeq ($(MOTOR),libfuzzer)
BUILD_FUZZ ?= build-libfuzzer
COMPILADOR_FUZZ = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
else
BUILD_FUZZ ?= build-fuzz
COMPILADOR_FUZZ = -DCMAKE_CXX_COMPILER=afl-clang-fast++
endif
.PHONY: fuzz
fuzz:
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILADOR_FUZZ) -DPOLINOMIOS_FUZZ=ON \
	  -DPOLINOMIOS_SANITIZADORES=ON -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF \
	  -DFUZZ_SEGUNDOS=$(SEGUNDOS) -DPOLINOMIOS_FUZZ_ALVO=$(ALVO)
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz

# `make deb`: o pacote Debian em $(BUILD_DEB)/, construido sem testes nem
# benchmarks, que nao vao no pacote, e com as opcoes de compilacao e de
# ligacao do Debian (dpkg-buildflags), com todo o endurecimento.
# Reprodutivel: os caminhos desta pasta ficam fora do programa
# (-ffile-prefix-map), as datas sao a das fontes (cmake/DataFonte.cmake) e o
# cpack corre com umask 022, que da as permissoes dos membros do pacote.
BUILD_DEB ?= build-deb
CMAKE ?= cmake
CPACK ?= cpack
DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
FLAGS_DEB = DEB_BUILD_MAINT_OPTIONS='$(DEB_BUILD_MAINT_OPTIONS)' dpkg-buildflags --get
SEM_CAMINHOS = -ffile-prefix-map=$(CURDIR)=.
.PHONY: deb
deb:
	@command -v dpkg-buildflags >/dev/null || \
	  { echo "make deb: falta o dpkg-buildflags; em Debian instale o pacote dpkg-dev" >&2; exit 1; }
	$(CMAKE) -S . -B $(BUILD_DEB) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(FLAGS_DEB) CPPFLAGS) $$($(FLAGS_DEB) CXXFLAGS) $(SEM_CAMINHOS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(FLAGS_DEB) LDFLAGS)"
	$(CMAKE) --build $(BUILD_DEB) -j $(JOBS)
	cd $(BUILD_DEB) && umask 022 && $(CPACK) -G DEB

# Benchmarks (nunca no `make test` nem na CI), numa construcao propria.
# `make bench-modelo`: as operacoes do modelo (Google Benchmark).
# `make bench-piso`: os orcamentos por um pipe, cada um contra o seu piso
# (bench/sessao.py): as sessoes das formas misto e menus contra o
# piso_sessao, as instrucoes por operacao das formas misto, menus e grau99
# e o arranque.
# `make bench-sessao`: o mesmo e o perfil (callgrind) de uma sessao misto
# de $(PERFIL) operacoes: as funcoes pelo custo inclusivo.
BUILD_BENCH ?= build-bench
PERFIL ?= 10000
.PHONY: bench-build bench-modelo bench-sessao bench-piso
bench-build:
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_TESTES=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target polinomios piso_banner piso_arranque piso_sessao gera_medida

# bench_modelo so existe com o Google Benchmark (Debian: libbenchmark-dev).
bench-modelo: bench-build
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target bench_modelo
	./$(BUILD_BENCH)/bench/bench_modelo

bench-piso: bench-build
	python3 -B bench/sessao.py --build $(BUILD_BENCH)

bench-sessao: bench-piso
	./$(BUILD_BENCH)/bench/gera_medida misto $(PERFIL) 1 $(BUILD_BENCH)/sessao-perfil >/dev/null
	valgrind --tool=callgrind --callgrind-out-file=$(BUILD_BENCH)/callgrind.out \
	  ./$(BUILD_BENCH)/polinomios <$(BUILD_BENCH)/sessao-perfil >/dev/null
	callgrind_annotate --inclusive=yes $(BUILD_BENCH)/callgrind.out | head -n 40

# `make windows`: polinomios.exe para Windows de 64 bits, compilado com o
# MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix), e o zip para distribuir
# (Debian: zip), em $(BUILD_WINDOWS)/. Reprodutivel como o `make deb`.
BUILD_WINDOWS ?= build-windows
TOOLCHAIN_WINDOWS = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
.PHONY: windows
windows:
	@command -v zip >/dev/null || \
	  { echo "make windows: falta o zip; em Debian instale o pacote zip" >&2; exit 1; }
	cmake -S . -B $(BUILD_WINDOWS) $(TOOLCHAIN_WINDOWS) -DCMAKE_BUILD_TYPE=Release -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(SEM_CAMINHOS)" -DCMAKE_EXE_LINKER_FLAGS=
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)

# `make test-windows`: os testes da construcao para Windows correm no Wine
# (Debian: wine64), com o GoogleTest compilado das fontes (Debian:
# googletest). Usa tambem o programa para Linux de $(BUILD_TESTE): as
# sessoes aleatorias do .exe tem de dar os mesmos bytes que as dele. O Wine
# tem um servidor so seu enquanto se constroi e testa, parado no fim.
BUILD_WINDOWS_TESTE ?= build-windows-teste
.PHONY: test-windows
test-windows:
	cmake -S . -B $(BUILD_TESTE) $(OPCOES_TESTE)
	cmake --build $(BUILD_TESTE) -j $(JOBS) --target polinomios gera_sessoes testes_consola_wine
	cmake -S . -B $(BUILD_WINDOWS_TESTE) $(TOOLCHAIN_WINDOWS) $(OPCOES_TESTE) -DPOLINOMIOS_BENCH=OFF \
	  -DPOLINOMIOS_CONSTRUCAO_LINUX=$(CURDIR)/$(BUILD_TESTE)
	sh cmake/wine-emulador.sh --servidor $(CURDIR)/$(BUILD_WINDOWS_TESTE)/wine sh -c '\
	  cmake --build $(BUILD_WINDOWS_TESTE) -j $(JOBS) && \
	  cd $(BUILD_WINDOWS_TESTE) && ctest --output-on-failure -j $(JOBS) --timeout 300'

# `make web`: a calculadora no navegador, com o emscripten do Debian
# (emscripten) e o esbuild do npm (npm ci, pelo package-lock.json):
# $(BUILD_WEB)/polinomios.html, a pagina num so ficheiro, e
# $(BUILD_WEB)/polinomios.js, o mesmo modulo, que `node polinomios.js` corre
# pelos pipes; $(BUILD_WEB)/site/, a pagina para por num servidor, que se
# instala num telefone e abre sem rede, com os icones feitos pelo
# rsvg-convert (Debian: librsvg2-bin), e o zip dela. O emscripten do Debian
# acha o seu acorn em /usr/share/nodejs, tambem com um node que nao e o do
# Debian.
BUILD_WEB ?= build-web
AMBIENTE_WEB = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
.PHONY: web test-web node-modules
node-modules:
	@test -f node_modules/.package-lock.json -a node_modules/.package-lock.json -nt package-lock.json || \
	  npm ci --no-audit --no-fund
web: node-modules
	$(AMBIENTE_WEB) emcmake cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=Release $(OPCOES_WEB)
	$(AMBIENTE_WEB) cmake --build $(BUILD_WEB) -j $(JOBS)

# `make test-web`: o modulo no node contra o programa para Linux de
# $(BUILD_TESTE) em 2000 sessoes aleatorias (uma instancia do modulo cada,
# num node so) e em 500 pelos pipes (um `node polinomios.js` cada), e a
# pagina sem ecra no Chromium e no Firefox, com o puppeteer-core, e no
# WebKit, com o selenium-webdriver (Debian: chromium, firefox-esr,
# webkit2gtk-driver e xvfb).
# Um teste mais do que os processadores: os dos navegadores passam parte do
# tempo a espera deles, e o terceiro usa o que deixam (quanto se ganha:
# DEVELOPERS.md).
JOBS_WEB ?= $(shell echo $$(($(JOBS) + 1)))
test-web:
	cmake -S . -B $(BUILD_TESTE) $(OPCOES_TESTE)
	cmake --build $(BUILD_TESTE) -j $(JOBS) --target polinomios gera_sessoes
	$(MAKE) web OPCOES_WEB="-DPOLINOMIOS_AVISOS_ERROS=ON -DPOLINOMIOS_CONSTRUCAO_LINUX=$(CURDIR)/$(BUILD_TESTE)"
	cd $(BUILD_WEB) && ctest --output-on-failure -j $(JOBS_WEB) --timeout 1200

# `make bench-web`: o tamanho da pagina, o tempo ate ao banner e o da tecla
# ao eco, sem ecra, no Chromium, no Firefox e no WebKit (bench/pagina.js); o
# custo de redesenhar o grafico (bench/grafico.js); o sitio servido em
# 127.0.0.1, na primeira visita e nas seguintes (bench/sitio.js); o
# arranque num telefone ate ao banner e ate ao menu depois de um toque,
# contra os objectivos (bench/telemovel.js), e contra outras construcoes
# (ANTES=outra/build-web), alternadas na mesma corrida; e a lista das sessoes
# guardadas, aberta e uma reaberta (bench/sessoes.js).
ANTES ?=
.PHONY: bench-web
bench-web: web
	for motor in chromium firefox webkit; do \
	  POLINOMIOS_MOTOR=$$motor node bench/pagina.js $(BUILD_WEB)/polinomios.html || exit 1; \
	done
	node bench/grafico.js $(BUILD_WEB)/polinomios.html
	node bench/sitio.js $(BUILD_WEB)/site
	node bench/telemovel.js $(BUILD_WEB) $(ANTES)
	node bench/sessoes.js $(BUILD_WEB)/polinomios.html

# `make release`: os artefactos de uma versao em $(DIST)/, com o SHA256SUMS:
# as fontes do commit (git archive), o pacote Debian, o zip para Windows e a
# pagina web, e o sitio num zip. Cada um sai com os mesmos bytes de qualquer clone do mesmo
# commit, em qualquer pasta, a qualquer hora, com qualquer umask, fuso ou
# locale: a unica data e a do commit (cmake/DataFonte.cmake). Numa arvore
# do git o pacote, o zip e a pagina constroem-se a partir do tarball, numa
# pasta so deles; fora do git (o tarball aberto) a partir da arvore que ha,
# e entao nao se refaz o tarball. Os dois casos constroem em
# build-release/ dentro da arvore das fontes, um caminho fixo: o caminho
# relativo das pastas de build fica nas informacoes de depuracao, e com
# elas no build-id do programa.
DIST ?= dist
VERSAO = $(shell sed -n 's/^project(polinomios VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
NOME_RELEASE = polinomios-$(VERSAO)
# Variaveis do ambiente que mudariam as opcoes de compilacao ou as do gzip.
AMBIENTE_RELEASE = env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS -u DEB_BUILD_OPTIONS \
  -u DEB_BUILD_MAINT_OPTIONS -u GZIP -u ZIPOPT
.PHONY: release release-artefactos release-web test-release
release:
	@test -n "$(VERSAO)" || { echo "make release: sem versao no project() do CMakeLists.txt" >&2; exit 1; }
	rm -rf $(DIST) build-release
	mkdir -p $(DIST) build-release
ifneq ($(wildcard .git),)
	@git diff --quiet HEAD -- || echo "make release: AVISO: ha alteracoes por registar; o release e o do commit $$(git rev-parse --short HEAD)" >&2
	git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar --prefix=$(NOME_RELEASE)/ \
	  -o build-release/$(NOME_RELEASE).tar HEAD
	$(AMBIENTE_RELEASE) gzip -9 -n -c build-release/$(NOME_RELEASE).tar >$(DIST)/$(NOME_RELEASE).tar.gz
	tar -C build-release -xf build-release/$(NOME_RELEASE).tar
	$(AMBIENTE_RELEASE) $(MAKE) -C build-release/$(NOME_RELEASE) release-artefactos DIST=$(abspath $(DIST))
else
	@echo "make release: fora de uma arvore do git: o tarball das fontes nao se refaz"
	$(AMBIENTE_RELEASE) $(MAKE) release-artefactos
endif
	cd $(DIST) && rm -f SHA256SUMS && LC_ALL=C sha256sum $$(LC_ALL=C ls) >SHA256SUMS.novo && mv SHA256SUMS.novo SHA256SUMS
	@echo "make release: em $(DIST)/:" && cat $(DIST)/SHA256SUMS

release-artefactos:
	$(MAKE) deb BUILD_DEB=build-release/deb
	cp build-release/deb/polinomios_$(VERSAO)_$$(dpkg --print-architecture).deb $(DIST)/
	$(MAKE) windows BUILD_WINDOWS=build-release/windows
	cp build-release/windows/$(NOME_RELEASE)-windows.zip $(DIST)/
	$(MAKE) release-web

# A pagina web e o zip do sitio, numa pasta de build so deles.
release-web:
	$(MAKE) web BUILD_WEB=build-release/web
	cp build-release/web/polinomios.html $(DIST)/$(NOME_RELEASE).html
	cp build-release/web/$(NOME_RELEASE)-site.zip $(DIST)/

# `make test-release`: o release feito duas vezes, em dois clones noutras
# pastas, com outra hora, umask, fuso e locale, tem de dar os mesmos bytes.
# Demora o que demoram dois `make release`: nao faz parte do `make test`.
test-release:
	sh tests/release_igual.sh $(CURDIR)

clean:
	rm -rf $(BUILD) $(BUILD_TESTE) $(BUILD_ASAN) $(BUILD_DEB) $(BUILD_BENCH) build-fuzz build-libfuzzer \
	  $(BUILD_WINDOWS) $(BUILD_WINDOWS_TESTE) $(BUILD_WEB) build-release $(DIST)
