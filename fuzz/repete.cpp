// SPDX-License-Identifier: GPL-3.0-or-later
// Um main para os alvos de fuzzing sem motor (o g++ do make test): corre
// uma vez pelo alvo cada ficheiro dado e cada ficheiro das pastas dadas.
// Um alvo que falha acaba o processo (abort, sanitizadores); uma pasta sem
// ficheiros tambem falha, para um corpus mudado de sitio nao passar
// calado.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n);

namespace fs = std::filesystem;

namespace {

bool repete(const fs::path& ficheiro) {
  std::ifstream f(ficheiro, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "repete: nao abre %s\n", ficheiro.c_str());
    return false;
  }
  const std::vector<char> dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Um ficheiro que falhe fica nomeado antes da falha.
  std::fprintf(stderr, "%s\n", ficheiro.c_str());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s FICHEIRO_OU_PASTA...\n", argv[0]);
    return 2;
  }
  std::size_t total = 0;
  for (int i = 1; i < argc; i++) {
    const fs::path caminho = argv[i];
    std::vector<fs::path> ficheiros;
    std::error_code erro;
    if (fs::is_directory(caminho, erro)) {
      for (const auto& e : fs::directory_iterator(caminho, erro))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') ficheiros.push_back(e.path());
      std::sort(ficheiros.begin(), ficheiros.end());
    } else {
      ficheiros.push_back(caminho);
    }
    if (ficheiros.empty()) {
      std::fprintf(stderr, "repete: nenhum ficheiro em %s\n", caminho.c_str());
      return 1;
    }
    for (const fs::path& f : ficheiros)
      if (!repete(f)) return 1;
    total += ficheiros.size();
  }
  std::printf("repete: %zu entradas, nenhuma falhou\n", total);
  return 0;
}
