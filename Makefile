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
