// SPDX-License-Identifier: GPL-3.0-or-later
// O ecra de um terminal (ou da consola do Windows) desde a ultima limpeza,
// linha a linha como ele o mostra, para a vista: enquanto o programa espera
// por uma resposta, o que o menu segue (um resultado, um aviso) volta a
// ver-se no alto da janela, com a pergunta em baixo, tambem quando o ecra
// inteiro nao cabe nela. So as consolas o usam.
//
// A vista faz-se sem regiao de deslocamento (DECSTBM): as linhas que saem
// de uma regiao que nao comeca no alto perdem-se, nao vao para o
// historico do terminal. Para abrir lugar no alto o ecra inteiro desce
// linhas com mudancas de linha na ultima linha (o que qualquer terminal
// guarda no historico, pela ordem), e as linhas em branco que ficam em
// baixo passam para o alto com uma insercao de linhas; ai se escreve de
// novo o principio do bloco. Tirar a vista e apagar essas linhas do alto:
// o ecra e o historico ficam com o texto do dialogo uma vez, pela ordem,
// como se ela nunca la tivesse estado, so mais acima.
#ifndef CONSOLA_ECRA_H
#define CONSOLA_ECRA_H

#include <cstddef>
#include <string>
#include <vector>

// As sequencias do terminal de que a vista precisa. Linhas e colunas
// contam de 0.
struct Sequencias {
  std::string guarda;  // a posicao do cursor (DECSC)
  std::string repoe;   // a posicao guardada (DECRC)
  std::string (*vai_para)(int linha, int coluna);
  std::string (*insere_linhas)(int n);  // na linha do cursor; as de baixo descem
  std::string (*apaga_linhas)(int n);   // na linha do cursor; as de baixo sobem
  std::string (*sobe)(int n);           // o cursor, na mesma coluna
};

struct Janela {
  int linhas = 0;
  int colunas = 0;
  bool margem_automatica = true;  // um caracter na ultima coluna passa a linha
  bool quebra_adiada = true;      // ... so quando vem o seguinte (o xterm)
};

class Ecra {
 public:
  // O ecra acabou de ser limpo, nesta janela: o cursor no canto, nada a ver.
  void limpo(const Janela& janela);
  // O que foi para o terminal (UTF-8): os textos do programa e as
  // respostas que o terminal mostrou.
  void escrito(const char* dados, std::size_t n);
  // O menu comeca aqui: o que se escreveu desde a limpeza e o bloco que a
  // vista mostra.
  void menu();

  // Antes de esperar por uma resposta, com o cursor no fim do texto: os
  // bytes que poem a vista quando a primeira linha do bloco ja saiu da
  // janela, e "" quando ele se ve (ou nao ha bloco, ou a janela nao tem
  // linhas para o bloco, a pergunta e uma linha livre por baixo dela).
  std::string poe_vista(const Sequencias& s);
  // Os bytes que tiram a vista, com o cursor onde estiver abaixo dela; ""
  // sem vista. Nao mudam o estado: tirada_a_vista() diz que foram escritos.
  std::string tira_vista(const Sequencias& s) const;
  void tirada_a_vista() { vista_ = 0; }
  bool com_vista() const { return vista_ > 0; }
  bool tem_bloco() const { return fim_do_bloco_ != SEM_BLOCO; }

  // A coluna em que o texto acaba: onde o cursor esta depois dele.
  int coluna_final() const { return coluna_; }
  const Janela& janela() const { return janela_; }

  // Para desenhar tudo de novo noutra janela, depois de limpar o ecra: o
  // texto a escrever (vazio se era longo demais para o guardar).
  const std::string& redesenho(const Janela& janela);

  // O texto que se guarda de um ecra; passado isto a vista desiste ate a
  // limpeza seguinte (so uma sessao que nunca limpa o ecra la chega).
  static constexpr std::size_t LIMITE = 1 << 20;

 private:
  static constexpr std::size_t SEM_BLOCO = static_cast<std::size_t>(-1);

  void dispoe(std::size_t desde);
  void nova_linha(std::size_t inicio);
  std::string linha(std::size_t n, int& largura) const;

  Janela janela_;
  std::string texto_;
  bool longo_demais_ = false;
  std::size_t fim_do_bloco_ = SEM_BLOCO;
  // Onde comeca cada linha do ecra no texto, e onde esta o cursor.
  std::vector<std::size_t> inicios_{0};
  int coluna_ = 0;
  bool pendente_ = false;  // na ultima coluna, a espera de quebrar a linha
  // As linhas do texto que ja subiram para o historico do terminal.
  int acima_ = 0;
  int vista_ = 0;  // as linhas da vista no alto da janela
};

#endif
