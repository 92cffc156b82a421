# Atalhos sobre o CMake: `make run` constroi e abre a calculadora,
# `make test` constroi e corre todos os testes.
BUILD ?= build
JOBS ?= 2

.PHONY: all build run test clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/polinomios

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# `make deb`: o pacote Debian em $(BUILD_DEB)/, construido sem testes nem
# benchmarks, que nao vao no pacote.
BUILD_DEB ?= build-deb
.PHONY: deb
deb:
	cmake -S . -B $(BUILD_DEB) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLINOMIOS_TESTES=OFF -DPOLINOMIOS_BENCH=OFF
	cmake --build $(BUILD_DEB) -j $(JOBS)
	cd $(BUILD_DEB) && cpack -G DEB
