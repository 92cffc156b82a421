// SPDX-License-Identifier: GPL-3.0-or-later
// O dialogo da calculadora: o banner de arranque, o menu principal e os
// submenus dos tres tipos de polinomio; antes deles, as opcoes --help e
// --version.
#include <cstddef>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

#include "Polinomios.h"
#include "consola.h"
#include "fluxos.h"
#include "resposta.h"

// Os pontos de entrada do dialogo: o menu principal e os tres sub-menus.
int menu();
void sub_menu_polinomio();
void sub_menu_monomio();
void sub_menu_poli_2();

namespace {

// Dois textos fixos juntos num so pelo compilador, para sairem numa so
// insercao sem que nenhum deles seja escrito duas vezes no codigo.
template <std::size_t N>
struct TextoJunto {
  char dados[N];
  std::size_t tamanho;
  constexpr std::string_view vista() const { return {dados, tamanho}; }
};

template <std::size_t A, std::size_t B>
constexpr TextoJunto<A + B> junta(const char (&a)[A], const char (&b)[B]) {
  TextoJunto<A + B> t{};
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < A; i++) t.dados[n++] = a[i];
  for (std::size_t i = 0; i + 1 < B; i++) t.dados[n++] = b[i];
  t.tamanho = n;
  return t;
}

// Cada ecra fixo e um so texto, escrito numa so insercao no fluxo: uma
// linha do codigo por linha do ecra.
constexpr std::string_view BANNER_ARRANQUE =
    "\n\n"
    "\n\n\t****************************************\n"
    "\t* PROGRAMA :  VARENTISCOLUMBRAQUETONIR *\n"
    "\t****************************************\n"
    "\t########################################\n"
    "\t##                                    ##\n"
    "\t##        Projecto: Quesbardifant     ##\n"
    "\t##                                    ##\n"
    "\t##            Programadores:          ##\n"
    "\t##                                    ##\n"
    "\t##        Equipa Quesbardifant        ##\n"
    "\t##                                    ##\n"
    "\t##                                    ##\n"
    "\t##     Contribuidores do projecto     ##\n"
    "\t##                                    ##\n"
    "\t##       Sem pagina na Internet       ##\n"
    "\t##                                    ##\n"
    "\t##           Linguagem: C++           ##\n"
    "\t##                                    ##\n"
    "\t##               06/03/06             ##\n"
    "\t##                                    ##\n"
    "\t########################################\n";

constexpr std::string_view TEXTO_MENU_PRINCIPAL =
    "\n\n\n\t        MENU PRINCIPAL \n\n"
    "\t#################################\n"
    "\t##                             ##\n"
    "\t##   Qual a opccao desejada:   ##\n"
    "\t##                             ##\n"
    "\t##                             ##\n"
    "\t##  1 - Polinomios  (n<100)    ##\n"
    "\t##                             ##\n"
    "\t##  2 - Monomios               ##\n"
    "\t##                             ##\n"
    "\t##  3 - Polinomios de 2o grau  ##\n"
    "\t##                             ##\n"
    "\t##  0 - Sair                   ##\n"
    "\t##                             ##\n"
    "\t##                             ##\n"
    "\t#################################\n"
    "\n\tOpccao-> ";

constexpr std::string_view TEXTO_MENU_POLINOMIOS =
    "\n\n\t  MENU SECUNDARIO - POLINOMIOS \n\n"
    "\n\t#################################\n"
    "\t##                             ##\n"
    "\t##   Qual a opccao desejada:   ##\n"
    "\t##                             ##\n"
    "\t##  1 - Primitiva              ##\n"
    "\t##                             ##\n"
    "\t##  2 - Derivada               ##\n"
    "\t##                             ##\n"
    "\t##  3 - Calcular f(x)          ##\n"
    "\t##                             ##\n"
    "\t##  4 - Obter o grau           ##\n"
    "\t##                             ##\n"
    "\t##  5 - Somar 2 polinomios     ##\n"
    "\t##                             ##\n"
    "\t##  0 - Sair                   ##\n"
    "\t##                             ##\n"
    "\t#################################\n\t\t"
    "\n\tOpccao-> ";

constexpr std::string_view TEXTO_MENU_MONOMIOS =
    "\n\n\t   MENU SECUNDARIO - MONOMIOS \n\n"
    "\n\t#################################\n"
    "\t##                             ##\n"
    "\t##   Qual a opccao desejada:   ##\n"
    "\t##                             ##\n"
    "\t##                             ##\n"
    "\t##  1 - Primitiva              ##\n"
    "\t##                             ##\n"
    "\t##  2 - Derivada               ##\n"
    "\t##                             ##\n"
    "\t##  3 - Calcular f(x)          ##\n"
    "\t##                             ##\n"
    "\t##  4 - Obter o grau           ##\n"
    "\t##                             ##\n"
    "\t##  5 - Somar 2 monomios       ##\n"
    "\t##                             ##\n"
    "\t##  6 - Multiplicac\xE3o de dois  ##\n"
    "\t##      Monomios               ##\n"
    "\t##                             ##\n"
    "\t##  7 - Multiplicac\xE3o de um    ##\n"
    "\t##      polinomio por um       ##\n"
    "\t##      monomio                ##\n"
    "\t##                             ##\n"
    "\t##  0 - Sair                   ##\n"
    "\t##                             ##\n"
    "\t##                             ##\n"
    "\t#################################\n\t\t"
    "\n\tOpccao-> ";

constexpr std::string_view TEXTO_MENU_POLI_2 =
    "\n\n  MENU SECUNDARIO - POLINOMIOS DE 2o GRAU \n\n"
    "\n\t###########################################\n"
    "\t##                                       ##\n"
    "\t##   Qual a opccao desejada:             ##\n"
    "\t##                                       ##\n"
    "\t##                                       ##\n"
    "\t##  1 - Primitiva                        ##\n"
    "\t##                                       ##\n"
    "\t##  2 - Derivada                         ##\n"
    "\t##                                       ##\n"
    "\t##  3 - Calcular f(x)                    ##\n"
    "\t##                                       ##\n"
    "\t##  4 - Calcular as raizes               ##\n"
    "\t##                                       ##\n"
    "\t##  5 - Obter o grau                     ##\n"
    "\t##                                       ##\n"
    "\t##  6 - Somar 2 polinomios de 2o grau    ##\n"
    "\t##                                       ##\n"
    "\t##  0 - Sair                             ##\n"
    "\t##                                       ##\n"
    "\t##                                       ##\n"
    "\t###########################################\n\t\t"
    "\n\tOpccao-> ";

// Depois de limpar o ecra muda-se de linha; por um pipe e tudo o que fica
// da limpeza.
constexpr char DEPOIS_DE_LIMPAR[] = "\n";

void limpa_ecra() {
  limpa_consola();
  escreve(DEPOIS_DE_LIMPAR);
}

// O ecra limpo e o banner de um resultado, numa so insercao.
constexpr auto LIMPO_E_RESULTADO = junta(DEPOIS_DE_LIMPAR, BANNER_RESULTADO);

void limpa_para_resultado() {
  limpa_consola();
  escreve(LIMPO_E_RESULTADO.vista());
}

// Os textos de cada uso do dialogo de entrada de um polinomio geral.
struct TextosEntrada {
  std::string_view introducao;
  const char* pede_grau;
  std::string_view pede_coeficiente;
  std::string_view sufixo;
};

constexpr TextosEntrada ENTRADA_PRIMEIRO = {
    "\n\n\tVamos efectuar operacoes com polinomios de grau <100.\n",
    "\n\tIntroduza o grau do polinomio ( 0<= Grau <100 ):  \n\t",
    "\n\tIntroduza o coeficiente de grau ", ":\n\t"};
constexpr TextosEntrada ENTRADA_SEGUNDO = {
    "\n\tVamos efectuar operacoes com polinomios de grau <100, que ira introduzir...\n",
    "\n\tIntroduza o grau do polinomio ( 0<= Grau <100 )  \n",
    "\n\tIntroduza o coeficiente de grau ", ":\n\t"};
constexpr TextosEntrada ENTRADA_PARA_MONOMIO = {
    "\tVamos efectuar operacoes com polinomios de grau <100, que ira introduzir...\n",
    "\tIntroduza o grau do polinomio ( 0<= Grau <100 ):  \n\t",
    "\tIntroduza o coeficiente de grau ", ":\n"};

// A pergunta de um coeficiente numa so insercao.
void pede_coeficiente(const TextosEntrada& textos, int grau) {
  Linha pergunta;
  pergunta << textos.pede_coeficiente << grau << textos.sufixo;
  pergunta.escreve();
}

// O grau e pedido ate estar em 0..99; os coeficientes vem do grau 0 para
// cima e os acima do grau ficam 0.
Polinomio introduz_polinomio(const TextosEntrada& textos) {
  double c[NUM_COEF];
  escreve(textos.introducao);
  const int n = le_grau(textos.pede_grau);
  for (int i = 0; i <= n; i++) {
    pede_coeficiente(textos, i);
    le_resposta(c[i]);
  }
  for (int i = n + 1; i < NUM_COEF; i++) c[i] = 0.0;
  escreve("\n\tTerminou, ja leu os coeficientes...\n");
  return Polinomio(c);
}

// A linha de um polinomio; a consola fica a saber antes o que ele e, para o
// poder desenhar.
void escreve_polinomio(const Polinomio& p, Papel papel) {
  desenha_polinomio(papel, p.coeficientes(), NUM_COEF);
  p.escrevepoli();
}

// A linha de erro de uma operacao recusada foi escrita antes de limpar o
// ecra; repete-se sob o banner para que o resultado nulo nao passe por
// resultado verdadeiro.
void mostra_polinomio(const Polinomio& p, Papel papel) {
  limpa_para_resultado();
  if (papel == Papel::recusado) escreve(ERRO_GRAU_LIMITE);
  escreve_polinomio(p, papel);
}

void mostra_resultado(const Polinomio& resultado, bool recusada = false) {
  mostra_polinomio(resultado, recusada ? Papel::recusado : Papel::resultado);
}

// Antes de uma operacao com dois operandos, ambos sao escritos de novo para
// o utilizador os recordar.
struct TextosRecapitulacao {
  std::string_view cabecalho_e_primeiro;
  std::string_view segundo;
  std::string_view fecho;
};

void recapitula(const TextosRecapitulacao& textos, const Polinomio& a, const Polinomio& b) {
  escreve(textos.cabecalho_e_primeiro);
  escreve_polinomio(a, Papel::principal);
  escreve(textos.segundo);
  escreve_polinomio(b, Papel::operando);
  escreve(textos.fecho);
}

// As quatro opcoes comuns aos tres sub-menus; de um para outro so muda o
// convite, e as operacoes sao as do tipo de p.
void mostra_primitiva(const Polinomio& p, std::string_view pede_constante) {
  double C;
  escreve(pede_constante);
  le_resposta(C);
  const Polinomio prim = p.primitiva(C);
  mostra_resultado(prim, primitiva_recusada(p));
}

void mostra_derivada(const Polinomio& p) { mostra_resultado(p.derivada()); }

void mostra_valor(const Polinomio& p, std::string_view pede_x) {
  double x;
  escreve(pede_x);
  le_resposta(x);
  const double y = p.valor_fx(x);
  limpa_para_resultado();
  desenha_valor(x, y);
  Linha valor;
  valor << "\n\tO valor de f(" << x << ")=" << y << "\n";
  valor.escreve();
}

void mostra_grau(const Polinomio& p) {
  limpa_para_resultado();
  p.printGrau();
}

// ---- O motor dos menus ----

// O que um menu faz a uma opcao que nao tem: limpar o ecra outra vez (ou
// nao) e escrever o aviso, com o fim de linha de cada menu.
struct ReaccaoInvalida {
  bool limpa;
  std::string_view aviso;
};

#define OPCAO_INVALIDA "\n\tA opccao escolhida nao e valida..."

// Um menu: o ecra, a accao de cada opcao de 1 a N (0 sai) e a reaccao as
// outras. O estado e aquilo sobre que as accoes trabalham.
template <class Estado>
using Accao = void (*)(const Estado&);

template <class Estado, std::size_t N>
struct Menu {
  std::string_view ecra;
  Accao<Estado> accoes[N];
  ReaccaoInvalida invalida;
};

// A linha "N - " de uma opcao no ecra de um menu.
constexpr bool tem_opcao(std::string_view ecra, std::size_t n) {
  const char linha[] = {' ', static_cast<char>('0' + n), ' ', '-', ' '};
  return ecra.find(std::string_view(linha, sizeof linha)) != std::string_view::npos;
}

// N conta-o o compilador na lista das accoes, e o ecra tem de mostrar as
// opcoes 1 a N e nenhuma depois: um ecra e as suas accoes nao podem
// discordar sem o compilador parar.
template <class Estado, std::size_t N>
constexpr Menu<Estado, N> faz_menu(std::string_view ecra, const Accao<Estado> (&accoes)[N],
                                   ReaccaoInvalida invalida) {
  Menu<Estado, N> menu{ecra, {}, invalida};
  for (std::size_t i = 0; i < N; i++) {
    if (!tem_opcao(ecra, i + 1)) throw "o ecra nao mostra uma das opcoes";
    menu.accoes[i] = accoes[i];
  }
  if (N >= 9 || tem_opcao(ecra, N + 1)) throw "o ecra mostra uma opcao sem accao";
  return menu;
}

// Escreve o menu, le uma opcao, limpa o ecra e faz o que ela diz, ate a
// opcao 0.
template <class Estado, std::size_t N>
void corre_menu(const Menu<Estado, N>& menu, const Estado& estado) {
  int opcao = 0;
  do {
    antes_do_menu();
    escreve(menu.ecra);
    le_resposta(opcao);
    limpa_ecra();
    if (opcao >= 1 && static_cast<std::size_t>(opcao) <= N) {
      menu.accoes[opcao - 1](estado);
    } else if (opcao != 0) {
      if (menu.invalida.limpa) limpa_ecra();
      escreve(menu.invalida.aviso);
    }
  } while (opcao != 0);
}

// ---- Os menus ----

// Os menus de cada tipo de polinomio nao mudam o polinomio entrado.
constexpr auto MENU_POLINOMIOS = faz_menu<Polinomio>(
    TEXTO_MENU_POLINOMIOS,
    {
        [](const Polinomio& g) { mostra_primitiva(g, "\n\tIntroduza o valor constante C: \n\t"); },
        [](const Polinomio& g) { mostra_derivada(g); },
        [](const Polinomio& g) { mostra_valor(g, "\n\tEscreva o valor de x: \n\t"); },
        [](const Polinomio& g) { mostra_grau(g); },
        [](const Polinomio& g) {
          escreve("\n\tPara poder somar 2 polinomios"
                  "\n\tter\xE1 que introduzir um polinomio...\n");
          const Polinomio q = introduz_polinomio(ENTRADA_SEGUNDO);
          recapitula({"\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n"
                      "\tO primeiro polinomio introduzido\n",
                      "\tO segundo polinomio introduzido\n",
                      "\n\tFinalmente vamos efecutar o que pretendia\n"
                      "\tSoma dos polinomios anteriores, que resulta num outro polinomio: "},
                     g, q);
          mostra_resultado(g.soma_poli(q));
        },
    },
    {true, OPCAO_INVALIDA});

constexpr auto MENU_MONOMIOS = faz_menu<Monomio>(
    TEXTO_MENU_MONOMIOS,
    {
        [](const Monomio& p) { mostra_primitiva(p, "\n\tIntroduza o valor constante C:\n"); },
        [](const Monomio& p) { mostra_derivada(p); },
        [](const Monomio& p) { mostra_valor(p, "\n\tEscreva o valor de x:\n\t"); },
        [](const Monomio& p) { mostra_grau(p); },
        [](const Monomio& p) {
          Monomio br;
          escreve("\n\tPara poder somar 2 polinomios ter\xE1 que introduzir um segundo polinomio...\n");
          br.read();
          recapitula({"\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los.\n"
                      "\tO primeiro monomio introduzido:\n",
                      "\tO segundo monomio introduzido:\n",
                      "\n\tFinalmente vamos efecutar o que pretendia...\n"
                      "\tSoma dos polinomios anteriores, que resulta num outro polinomio: \n"},
                     p, br);
          mostra_resultado(p.soma_poli(br));
        },
        [](const Monomio& p) {
          Monomio o;
          escreve("\n\tPara poder multiplicar 2 monomios ter\xE1 que introduzir um segundo monomio...\n");
          o.read();
          recapitula({"\tPara o ajudar a recordar os monomios que introduziu, vamos escreve-los.\n"
                      "\tO primeiro monomio introduzido:\n",
                      "\tO segundo monomio introduzido:\n",
                      "\n\tFinalmente vamos efecutar o que pretendia...\n"
                      "\tMutiplicacao do monomios anteriores, que resulta num outro monomio: \n"},
                     p, o);
          const Monomio produto = p.multiplica(o);
          mostra_resultado(produto, produto_recusado(p, o));
        },
        [](const Monomio& p) {
          escreve("\n\tPara poder multiplicar um monomio por um polinomio."
                  "\n\tE ter\xE1 que introduzir um polinomio...\n");
          const Polinomio s = introduz_polinomio(ENTRADA_PARA_MONOMIO);
          recapitula({"\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n"
                      "\tO primeiro polinomio ( monomio ) introduzido:\n",
                      "\tO segundo polinomio introduzido:\n",
                      "\n\tFinalmente vamos efecutar o que pretendia\n"
                      "\tMultiplicacao do polinomio por um monomio anterior, que resulta num outro polinomio: \n\t"},
                     p, s);
          const Polinomio produto = p.mult_mono(s);
          mostra_resultado(produto, produto_recusado(p, s));
        },
    },
    {true, OPCAO_INVALIDA "\n"});

constexpr auto MENU_POLI_2 = faz_menu<Poli2grau>(
    TEXTO_MENU_POLI_2,
    {
        [](const Poli2grau& p) { mostra_primitiva(p, "\n\tIntroduza o valor constante C:\n"); },
        [](const Poli2grau& p) { mostra_derivada(p); },
        [](const Poli2grau& p) { mostra_valor(p, "\n\tEscreva o valor de x: \n\t"); },
        [](const Poli2grau& p) {
          // raizes so escreve em r1 e r2 quando as calcula.
          double r1 = std::numeric_limits<double>::quiet_NaN();
          double r2 = r1;
          limpa_ecra();
          p.raizes(&r1, &r2);
          desenha_raizes(r1, r2);
        },
        [](const Poli2grau& p) { mostra_grau(p); },
        [](const Poli2grau& p) {
          Poli2grau q;
          escreve("\n\tPara poder somar 2 polinomios tera que introduzir um segundo polinomio...\n");
          q.read();
          recapitula({"\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los.\n"
                      "\tO primeiro polinomio introduzido:\n",
                      "\tO segundo polinomio introduzido:\n",
                      "\n\tFinalmente vamos efecutar o que pretendia\n"
                      "\tSoma dos polinomios anteriores, que resulta num outro polinomio: \n\t"},
                     p, q);
          mostra_resultado(p.soma_poli(q));
        },
    },
    {false, OPCAO_INVALIDA "\n"});

// O menu principal nao trabalha sobre nada.
struct SemEstado {};

constexpr auto MENU_PRINCIPAL = faz_menu<SemEstado>(
    TEXTO_MENU_PRINCIPAL,
    {
        [](const SemEstado&) { sub_menu_polinomio(); },
        [](const SemEstado&) { sub_menu_monomio(); },
        [](const SemEstado&) { sub_menu_poli_2(); },
    },
    {true, OPCAO_INVALIDA "\n\n"});

// Um sub-menu mostra o polinomio que recebeu e trabalha sobre ele ate a
// opcao 0; depois ja nao o tem.
template <class Tipo, std::size_t N>
void corre_sub_menu(const Menu<Tipo, N>& menu, const Tipo& p) {
  mostra_polinomio(p, Papel::principal);
  corre_menu(menu, p);
  apaga_desenho();
}

}  // namespace

void sub_menu_polinomio() {
  const Polinomio g = introduz_polinomio(ENTRADA_PRIMEIRO);
  corre_sub_menu(MENU_POLINOMIOS, g);
}

void sub_menu_monomio() {
  Monomio p;
  escreve("\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n");
  p.read();
  corre_sub_menu(MENU_MONOMIOS, p);
}

void sub_menu_poli_2() {
  Poli2grau p;
  p.read();
  corre_sub_menu(MENU_POLI_2, p);
}

int menu() {
  corre_menu(MENU_PRINCIPAL, SemEstado{});
  return 0;
}

namespace {

// Os textos das opcoes sao ASCII, como os do dialogo: leem-se bem em
// qualquer terminal, pipe ou ficheiro, sem conversao.
constexpr const char* AJUDA =
    "Uso: polinomios\n"
    "     polinomios --help | -h\n"
    "     polinomios --version | -V\n"
    "\n"
    "Calculadora interactiva de polinomios reais numa variavel, de grau ate 99,\n"
    "em portugues. Escreve menus na saida padrao e le as respostas, sempre\n"
    "numeros, da entrada padrao; tambem pode ser usada por scripts atraves de\n"
    "um pipe. Sem argumentos abre o dialogo; nao aceita outros argumentos alem\n"
    "de uma destas opcoes:\n"
    "\n"
    "  -h, --help     mostra esta ajuda e termina\n"
    "  -V, --version  mostra a versao e a licenca e termina\n"
    "\n"
    "O manual completo: man polinomios\n"
    "\n"
    "Estado de saida:\n"
    "  0  terminou pela opcao 0 do menu principal ou pelo fim da entrada\n"
    "  1  parte da saida nao chegou a ser escrita (disco cheio, saida fechada)\n"
    "  2  argumento invalido\n";

constexpr const char* VERSAO =
    "polinomios " POLINOMIOS_VERSAO "\n"
    "Licenca: GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n"
    "Este programa e software livre: pode altera-lo e redistribui-lo.\n"
    "Nao ha QUALQUER GARANTIA, na medida em que a lei o permitir.\n";

// O argumento entre plicas, numa so linha: os bytes de controlo (uma
// mudanca de linha, um ESC) saem como \xNN.
std::string entre_plicas(const char* argumento) {
  std::string s = "'";
  for (const char* c = argumento; *c != '\0'; c++) {
    const unsigned char b = static_cast<unsigned char>(*c);
    if (b < 0x20 || b == 0x7F) {
      const char* const hex = "0123456789ABCDEF";
      s += "\\x";
      s += hex[b >> 4];
      s += hex[b & 0xF];
    } else {
      s += *c;
    }
  }
  return s + "'";
}

// Os argumentos decidem-se antes de qualquer escrita e antes de preparar a
// consola. Devolve -1 quando nao ha argumentos e o dialogo comeca; senao o
// estado com que o programa termina.
int trata_argumentos(int argc, char* argv[]) {
  if (argc <= 1) return -1;
  const std::string opcao = argv[1];
  const bool ajuda = opcao == "--help" || opcao == "-h";
  const bool versao = opcao == "--version" || opcao == "-V";
  if ((ajuda || versao) && argc == 2) {
    prepara_saida();
    std::cout << (ajuda ? AJUDA : VERSAO);
    return estado_de_saida();
  }
  // Uma so escrita: a linha nao se mistura com outra saida de erros.
  const std::string erro = std::string("polinomios: ") +
                           (ajuda || versao ? "argumento a mais: " + entre_plicas(argv[2])
                                            : "argumento desconhecido: " + entre_plicas(argv[1])) +
                           " (veja polinomios --help)\n";
  std::cerr << erro;
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int estado = trata_argumentos(argc, argv);
  if (estado >= 0) return estado;
  prepara_consola();
  escreve(BANNER_ARRANQUE);
  pausa_consola();
  limpa_ecra();
  menu();
  return estado_de_saida();
}
