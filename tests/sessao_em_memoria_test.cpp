// SPDX-License-Identifier: GPL-3.0-or-later
// A sessao dentro do processo do alvo de fuzzing do dialogo
// (fuzz/sessao_em_memoria.cpp) tem de dar os bytes que o programa da por um
// pipe, sessao apos sessao no mesmo processo: o que fica de uma (o resto da
// entrada depois da opcao 0, o estado dos fluxos, uma resposta a meio) nao
// pode passar para a seguinte, senao o fuzzing procura noutro programa.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "executa.h"
#include "sessao_em_memoria.h"

namespace {

struct Caso {
  std::string nome;
  std::string entrada;
};

std::vector<Caso> casos() {
  std::vector<Caso> lista = {
      {"vazia", ""},
      {"sai_pela_opcao_0_com_resto", "0\n3\n1\n2\n3\n4\n"},
      {"numero_a_meio_no_fim", "1\n2\n1\n2\n3\n1.5e"},
      {"resposta_recusada_no_fim", "2\nabc"},
      {"sub_menu_e_volta", "3\n1\n-3\n2\n4\n0\n0\n"},
  };
  for (const char* pasta : {FUZZ_CORPUS_DIALOGO, TESTES_REGRESSAO}) {
    std::vector<std::filesystem::path> ficheiros;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) ficheiros.push_back(e.path());
    std::sort(ficheiros.begin(), ficheiros.end());
    for (const auto& f : ficheiros) {
      std::ifstream in(f, std::ios::binary);
      lista.push_back({f.filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
  }
  return lista;
}

// Onde duas saidas comecam a diferir, com um pouco a volta: uma sessao
// inteira nao cabe numa mensagem legivel.
std::string primeira_diferenca(const std::string& a, const std::string& b) {
  const std::size_t p = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin())
          .first -
      a.begin());
  if (p == a.size() && p == b.size()) return "";
  const std::size_t de = p < 80 ? 0 : p - 80;
  return "byte " + std::to_string(p) + ": dentro do processo \"" + a.substr(de, 160) + "\", pelo pipe \"" +
         b.substr(de, 160) + "\"";
}

TEST(SessaoEmMemoria, MesmosBytesQueOProgramaPorUmPipeEmQualquerOrdem) {
  std::vector<Caso> lista = casos();
  std::vector<std::string> esperada;
  for (const Caso& c : lista) {
    const Execucao r = executa(c.entrada);
    ASSERT_EQ(r.estado, 0) << c.nome;
    esperada.push_back(r.saida);
  }
  // Duas voltas, a segunda ao contrario: cada sessao segue-se a outra.
  for (int volta = 0; volta < 2; volta++) {
    for (std::size_t k = 0; k < lista.size(); k++) {
      const std::size_t i = volta == 0 ? k : lista.size() - 1 - k;
      SCOPED_TRACE(lista[i].nome);
      EXPECT_EQ(primeira_diferenca(corre_sessao(lista[i].entrada.data(), lista[i].entrada.size()), esperada[i]),
                "");
    }
  }
}

}  // namespace
