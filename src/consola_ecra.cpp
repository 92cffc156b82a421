// SPDX-License-Identifier: GPL-3.0-or-later
#include "consola_ecra.h"

#include <algorithm>

namespace {

// Os brancos que nao se veem: as linhas so deles, antes e depois do bloco,
// ficam de fora.
bool branco(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Os bytes de um caracter UTF-8, pelo primeiro.
std::size_t bytes_do_caracter(unsigned char b) {
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

void Ecra::limpo(const Janela& janela) {
  janela_ = janela;
  texto_.clear();
  longo_demais_ = false;
  fim_do_bloco_ = SEM_BLOCO;
  inicios_.assign(1, 0);
  coluna_ = 0;
  pendente_ = false;
  acima_ = 0;
  vista_ = 0;
}

void Ecra::escrito(const char* dados, std::size_t n) {
  if (longo_demais_) return;
  if (texto_.size() + n > LIMITE) {
    longo_demais_ = true;
    texto_.clear();
    fim_do_bloco_ = SEM_BLOCO;
    return;
  }
  const std::size_t desde = texto_.size();
  texto_.append(dados, n);
  dispoe(desde);
}

void Ecra::menu() {
  if (!longo_demais_) fim_do_bloco_ = texto_.size();
}

void Ecra::nova_linha(std::size_t inicio) {
  inicios_.push_back(inicio);
  coluna_ = 0;
  pendente_ = false;
}

// As linhas do ecra do texto desde `desde`, como um terminal as quebra:
// tabulacoes de 8 em 8 (nunca para la da ultima coluna), um caracter por
// coluna. O que sobe para o historico e o que ja nao cabe na janela.
void Ecra::dispoe(std::size_t desde) {
  const int colunas = std::max(janela_.colunas, 1);
  for (std::size_t i = desde; i < texto_.size();) {
    const unsigned char b = static_cast<unsigned char>(texto_[i]);
    const std::size_t tamanho = bytes_do_caracter(b);
    if (b == '\n') {
      nova_linha(i + 1);
    } else if (b == '\r') {
      coluna_ = 0;
      pendente_ = false;
    } else if (b == '\t') {
      if (!pendente_) coluna_ = std::min((coluna_ / 8 + 1) * 8, colunas - 1);
    } else if (b >= 0x20 && b != 0x7F && (b & 0xC0) != 0x80) {
      if (pendente_) nova_linha(i);
      if (!janela_.margem_automatica) {
        coluna_ = std::min(coluna_ + 1, colunas - 1);
      } else if (++coluna_ == colunas) {
        if (janela_.quebra_adiada) {
          pendente_ = true;
        } else {
          nova_linha(i + tamanho);
        }
      }
    }
    i += tamanho;
  }
  const int linhas = static_cast<int>(inicios_.size());
  acima_ = std::max(acima_, linhas - janela_.linhas);
}

// A linha n do ecra, sem a mudanca de linha e com as tabulacoes feitas em
// espacos, nas colunas em que o texto as pos; largura: as colunas que
// ocupa.
std::string Ecra::linha(std::size_t n, int& largura) const {
  const std::size_t inicio = inicios_[n];
  std::size_t fim = n + 1 < inicios_.size() ? inicios_[n + 1] : texto_.size();
  if (fim > inicio && texto_[fim - 1] == '\n') fim--;
  const int colunas = std::max(janela_.colunas, 1);
  std::string s;
  int coluna = 0;
  for (std::size_t i = inicio; i < fim; i++) {
    const unsigned char b = static_cast<unsigned char>(texto_[i]);
    if (b == '\t') {
      const int paragem = std::min((coluna / 8 + 1) * 8, colunas - 1);
      if (paragem > coluna) s.append(static_cast<std::size_t>(paragem - coluna), ' ');
      coluna = std::max(coluna, paragem);
      continue;
    }
    s += static_cast<char>(b);
    if (b >= 0x20 && (b & 0xC0) != 0x80) coluna++;
  }
  largura = coluna;
  return s;
}

std::string Ecra::poe_vista(const Sequencias& s) {
  const int linhas = janela_.linhas;
  if (vista_ > 0 || longo_demais_ || fim_do_bloco_ == SEM_BLOCO || linhas < 3 || pendente_) return "";
  // O bloco sem as linhas em branco de antes e de depois.
  std::size_t primeiro = 0;
  while (primeiro < fim_do_bloco_ && branco(texto_[primeiro])) primeiro++;
  if (primeiro == fim_do_bloco_) return "";
  std::size_t ultimo = fim_do_bloco_ - 1;
  while (branco(texto_[ultimo])) ultimo--;
  const auto linha_de = [this](std::size_t byte) {
    return static_cast<int>(std::upper_bound(inicios_.begin(), inicios_.end(), byte) - inicios_.begin()) - 1;
  };
  const int bloco = linha_de(primeiro);
  if (bloco >= acima_) return "";  // ve-se
  const int total = static_cast<int>(inicios_.size());
  const int pergunta = total - 1 - acima_;  // a linha da janela onde o cursor esta
  if (pergunta < 0 || pergunta >= linhas) return "";
  // A vista, a pergunta e uma linha livre debaixo dela: o Enter muda de
  // linha sem fazer subir a vista para o historico.
  const int vista = std::min(linha_de(ultimo) + 1 - bloco, linhas - 2);
  const int livres = linhas - 1 - pergunta;
  const int sobem = std::max(0, vista + 1 - livres);
  std::string bytes;
  if (sobem > 0) bytes += s.vai_para(linhas - 1, 0) + std::string(static_cast<std::size_t>(sobem), '\n');
  bytes += s.vai_para(0, 0) + s.insere_linhas(vista);
  // De uma linha para a seguinte com \r\n, que nunca desce para la da
  // vista; numa linha cheia, sem quebra adiada, o terminal ja mudou de
  // linha.
  bytes += s.vai_para(0, 0);
  for (int i = 0; i < vista; i++) {
    int largura = 0;
    bytes += linha(static_cast<std::size_t>(bloco + i), largura);
    const bool ja_mudou = largura >= janela_.colunas && janela_.margem_automatica && !janela_.quebra_adiada;
    if (i + 1 < vista && !ja_mudou) bytes += "\r\n";
  }
  bytes += s.vai_para(pergunta - sobem + vista, coluna_);
  acima_ += sobem;
  vista_ = vista;
  return bytes;
}

std::string Ecra::tira_vista(const Sequencias& s) const {
  if (vista_ == 0) return "";
  return s.guarda + s.vai_para(0, 0) + s.apaga_linhas(vista_) + s.repoe + s.sobe(vista_);
}

const std::string& Ecra::redesenho(const Janela& janela) {
  std::string texto;
  texto.swap(texto_);
  const bool longo = longo_demais_;
  const std::size_t bloco = fim_do_bloco_;
  limpo(janela);
  longo_demais_ = longo;
  if (!longo) {
    texto_.swap(texto);
    fim_do_bloco_ = bloco;
    dispoe(0);
  }
  return texto_;
}
