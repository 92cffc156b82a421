# SPDX-License-Identifier: GPL-3.0-or-later
# Atalhos sobre o CMake (3.16 ou mais novo): `make run` constroi e abre a
# calculadora, `make test` constroi e corre todos os testes. Cada um tem a
# sua pasta de build: a do utilizador nao leva avisos como erros nem testes.
BUILD ?= build
JOBS ?= 2

.PHONY: all build run test clean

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
# tests/sanitizadores.cmake).
BUILD_ASAN ?= build-asan

# Sem GoogleTest, o primeiro cmake para logo e diz que pacotes instalar.
BUILD_TESTE ?= build-teste
OPCOES_TESTE = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_EXIGIR_TESTES=ON -DPOLINOMIOS_AVISOS_ERROS=ON

test:
	cmake -S . -B $(BUILD_TESTE) $(OPCOES_TESTE)
	cmake --build $(BUILD_TESTE) -j $(JOBS)
	cd $(BUILD_TESTE) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD_ASAN) $(OPCOES_TESTE) -DPOLINOMIOS_SANITIZADORES=ON -DPOLINOMIOS_BENCH=OFF
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

# `make fuzz SEGUNDOS=1800`: uma campanha do AFL++ sobre a entrada padrao,
# com o programa construido pelo afl-clang-fast++ e com os sanitizadores.
BUILD_FUZZ ?= build-fuzz
SEGUNDOS ?= 600
.PHONY: fuzz
fuzz:
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DPOLINOMIOS_FUZZ=ON -DPOLINOMIOS_SANITIZADORES=ON -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF -DFUZZ_SEGUNDOS=$(SEGUNDOS)
	cmake --build $(BUILD_FUZZ) --target fuzz

# `make deb`: o pacote Debian em $(BUILD_DEB)/, construido sem testes nem
# benchmarks, que nao vao no pacote, e com as opcoes de compilacao e de
# ligacao do Debian (dpkg-buildflags), com todo o endurecimento.
BUILD_DEB ?= build-deb
CMAKE ?= cmake
CPACK ?= cpack
DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
FLAGS_DEB = DEB_BUILD_MAINT_OPTIONS='$(DEB_BUILD_MAINT_OPTIONS)' dpkg-buildflags --get
.PHONY: deb
deb:
	@command -v dpkg-buildflags >/dev/null || \
	  { echo "make deb: falta o dpkg-buildflags; em Debian instale o pacote dpkg-dev" >&2; exit 1; }
	$(CMAKE) -S . -B $(BUILD_DEB) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(FLAGS_DEB) CPPFLAGS) $$($(FLAGS_DEB) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(FLAGS_DEB) LDFLAGS)"
	$(CMAKE) --build $(BUILD_DEB) -j $(JOBS)
	cd $(BUILD_DEB) && $(CPACK) -G DEB

# Benchmarks (nunca no `make test` nem na CI), numa construcao propria.
# `make bench-modelo`: as operacoes do modelo (Google Benchmark).
# `make bench-sessao`: sessoes de 10^4, 10^5 e 10^6 operacoes por um pipe,
# a sessao de 200000 contra o seu piso, o arranque contra os pisos e o
# perfil de uma sessao (bench/sessao.py).
# `make bench-piso`: so as comparacoes com os pisos (as sessoes das formas
# misto e menus, e o arranque) e as instrucoes por operacao das formas
# misto, menus e grau99.
BUILD_BENCH ?= build-bench
PERFIL ?= 10000,100000
.PHONY: bench-build bench-modelo bench-sessao bench-piso
bench-build:
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_TESTES=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target polinomios piso_banner piso_arranque piso_sessao

# bench_modelo so existe com o Google Benchmark (Debian: libbenchmark-dev).
bench-modelo: bench-build
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target bench_modelo
	./$(BUILD_BENCH)/bench/bench_modelo

bench-sessao: bench-build
	python3 -B bench/sessao.py --build $(BUILD_BENCH) --perfil $(PERFIL)

bench-piso: bench-build
	python3 -B bench/sessao.py --build $(BUILD_BENCH) --tamanhos ''

# `make windows`: polinomios.exe para Windows de 64 bits, compilado com o
# MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix), e o zip para distribuir,
# em $(BUILD_WINDOWS)/.
BUILD_WINDOWS ?= build-windows
TOOLCHAIN_WINDOWS = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
.PHONY: windows
windows:
	cmake -S . -B $(BUILD_WINDOWS) $(TOOLCHAIN_WINDOWS) -DCMAKE_BUILD_TYPE=Release -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF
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
	cmake --build $(BUILD_TESTE) -j $(JOBS) --target polinomios testes_consola_wine
	cmake -S . -B $(BUILD_WINDOWS_TESTE) $(TOOLCHAIN_WINDOWS) $(OPCOES_TESTE) -DPOLINOMIOS_BENCH=OFF \
	  -DPOLINOMIOS_CONSTRUCAO_LINUX=$(CURDIR)/$(BUILD_TESTE)
	sh cmake/wine-emulador.sh --servidor $(CURDIR)/$(BUILD_WINDOWS_TESTE)/wine sh -c '\
	  cmake --build $(BUILD_WINDOWS_TESTE) -j $(JOBS) && \
	  cd $(BUILD_WINDOWS_TESTE) && ctest --output-on-failure -j $(JOBS) --timeout 300'

clean:
	rm -rf $(BUILD) $(BUILD_TESTE) $(BUILD_ASAN) $(BUILD_DEB) $(BUILD_BENCH) $(BUILD_FUZZ) \
	  $(BUILD_WINDOWS) $(BUILD_WINDOWS_TESTE)
