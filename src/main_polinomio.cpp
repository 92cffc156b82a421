// SPDX-License-Identifier: GPL-3.0-or-later
// O dialogo da calculadora: o banner de arranque, o menu principal e os
// submenus dos tres tipos de polinomio; antes deles, as opcoes --help e
// --version.
#include <iostream>
#include <string>

#include "Polinomios.h"
#include "consola.h"
#include "fluxos.h"
#include "resposta.h"

// O banner escrito antes de cada resultado mostrado.
void res() { std::cout << BANNER_RESULTADO; }

namespace {

// Linhas vazias das caixas dos menus.
constexpr const char* E = "\t##                                    ##\n";
constexpr const char* B = "\t##                             ##\n";
constexpr const char* D = "\t##                                       ##\n";

template <std::size_t N>
void escreve_linhas(const char* const (&linhas)[N]) {
  for (const char* linha : linhas) std::cout << linha;
}

const char* const BANNER_ARRANQUE[] = {
    "\n\n",
    "\n\n\t****************************************\n",
    "\t* PROGRAMA :  VARENTISCOLUMBRAQUETONIR *\n",
    "\t****************************************\n",
    "\t########################################\n",
    E,
    "\t##        Projecto: Quesbardifant     ##\n",
    E,
    "\t##            Programadores:          ##\n",
    E,
    "\t##        Equipa Quesbardifant        ##\n",
    E,
    E,
    "\t##     Contribuidores do projecto     ##\n",
    E,
    "\t##       Sem pagina na Internet       ##\n",
    E,
    "\t##           Linguagem: C++           ##\n",
    E,
    "\t##               06/03/06             ##\n",
    E,
    "\t########################################\n",
};

const char* const MENU_PRINCIPAL[] = {
    "\n\n\n\t        MENU PRINCIPAL \n\n",
    "\t#################################\n",
    B,
    "\t##   Qual a opccao desejada:   ##\n",
    B,
    B,
    "\t##  1 - Polinomios  (n<100)    ##\n",
    B,
    "\t##  2 - Monomios               ##\n",
    B,
    "\t##  3 - Polinomios de 2o grau  ##\n",
    B,
    "\t##  0 - Sair                   ##\n",
    B,
    B,
    "\t#################################\n",
    "\n\tOpccao-> ",
};

const char* const MENU_POLINOMIOS[] = {
    "\n\n\t  MENU SECUNDARIO - POLINOMIOS \n\n",
    "\n\t#################################\n",
    B,
    "\t##   Qual a opccao desejada:   ##\n",
    B,
    "\t##  1 - Primitiva              ##\n",
    B,
    "\t##  2 - Derivada               ##\n",
    B,
    "\t##  3 - Calcular f(x)          ##\n",
    B,
    "\t##  4 - Obter o grau           ##\n",
    B,
    "\t##  5 - Somar 2 polinomios     ##\n",
    B,
    "\t##  0 - Sair                   ##\n",
    B,
    "\t#################################\n\t\t",
    "\n\tOpccao-> ",
};

const char* const MENU_MONOMIOS[] = {
    "\n\n\t   MENU SECUNDARIO - MONOMIOS \n\n",
    "\n\t#################################\n",
    B,
    "\t##   Qual a opccao desejada:   ##\n",
    B,
    B,
    "\t##  1 - Primitiva              ##\n",
    B,
    "\t##  2 - Derivada               ##\n",
    B,
    "\t##  3 - Calcular f(x)          ##\n",
    B,
    "\t##  4 - Obter o grau           ##\n",
    B,
    "\t##  5 - Somar 2 monomios       ##\n",
    B,
    "\t##  6 - Multiplicac\xE3o de dois  ##\n",
    "\t##      Monomios               ##\n",
    B,
    "\t##  7 - Multiplicac\xE3o de um    ##\n",
    "\t##      polinomio por um       ##\n",
    "\t##      monomio                ##\n",
    B,
    "\t##  0 - Sair                   ##\n",
    B,
    B,
    "\t#################################\n\t\t",
    "\n\tOpccao-> ",
};

const char* const MENU_POLI_2[] = {
    "\n\n  MENU SECUNDARIO - POLINOMIOS DE 2o GRAU \n\n",
    "\n\t###########################################\n",
    D,
    "\t##   Qual a opccao desejada:             ##\n",
    D,
    D,
    "\t##  1 - Primitiva                        ##\n",
    D,
    "\t##  2 - Derivada                         ##\n",
    D,
    "\t##  3 - Calcular f(x)                    ##\n",
    D,
    "\t##  4 - Calcular as raizes               ##\n",
    D,
    "\t##  5 - Obter o grau                     ##\n",
    D,
    "\t##  6 - Somar 2 polinomios de 2o grau    ##\n",
    D,
    "\t##  0 - Sair                             ##\n",
    D,
    D,
    "\t###########################################\n\t\t",
    "\n\tOpccao-> ",
};

// Os textos de cada uso do dialogo de entrada de um polinomio geral.
struct TextosEntrada {
  const char* introducao;
  const char* pede_grau;
  const char* pede_coeficiente;
  const char* sufixo;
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

constexpr const char* OPCAO_INVALIDA = "\n\tA opccao escolhida nao e valida...";

// O grau e pedido ate estar em 0..99; os coeficientes vem do grau 0 para
// cima e os acima do grau ficam 0.
Polinomio introduz_polinomio(const TextosEntrada& textos) {
  double c[NUM_COEF];
  std::cout << textos.introducao;
  const int n = le_grau(textos.pede_grau);
  for (int i = 0; i <= n; i++) {
    std::cout << textos.pede_coeficiente << i << textos.sufixo;
    le_resposta(c[i]);
  }
  for (int i = n + 1; i < NUM_COEF; i++) c[i] = 0.0;
  std::cout << "\n\tTerminou, ja leu os coeficientes...\n";
  return Polinomio(c);
}

void limpa_ecra() {
  limpa_consola();
  std::cout << "\n";
}

// A linha de erro de uma operacao recusada foi escrita antes de limpar o
// ecra; repete-se sob o banner para que o resultado nulo nao passe por
// resultado verdadeiro.
void mostra_resultado(const Polinomio& resultado, bool recusada = false) {
  limpa_ecra();
  res();
  if (recusada) std::cout << ERRO_GRAU_LIMITE;
  resultado.escrevepoli();
}

// Antes de uma operacao com dois operandos, ambos sao escritos de novo para
// o utilizador os recordar.
struct TextosRecapitulacao {
  const char* cabecalho;
  const char* primeiro;
  const char* segundo;
  const char* fecho;
};

void recapitula(const TextosRecapitulacao& textos, const Polinomio& a, const Polinomio& b) {
  std::cout << textos.cabecalho << textos.primeiro;
  a.escrevepoli();
  std::cout << textos.segundo;
  b.escrevepoli();
  std::cout << textos.fecho;
}

// As quatro opcoes comuns aos tres sub-menus; de um para outro so muda o
// convite, e as operacoes sao as do tipo de p.
void mostra_primitiva(const Polinomio& p, const char* pede_constante) {
  Polinomio prim;
  double C;
  std::cout << pede_constante;
  le_resposta(C);
  prim = p.primitiva(C);
  mostra_resultado(prim, primitiva_recusada(p));
}

void mostra_derivada(const Polinomio& p) {
  Polinomio der;
  der = p.derivada();
  mostra_resultado(der);
}

void mostra_valor(const Polinomio& p, const char* pede_x) {
  double x;
  std::cout << pede_x;
  le_resposta(x);
  const double y = p.valor_fx(x);
  limpa_ecra();
  res();
  std::cout << "\n\tO valor de f(" << x << ")=" << y << "\n";
}

void mostra_grau(const Polinomio& p) {
  limpa_ecra();
  res();
  p.printGrau();
}

}  // namespace

void sub_menu_polinomio() {
  const Polinomio g = introduz_polinomio(ENTRADA_PRIMEIRO);
  mostra_resultado(g);
  int r = 0;
  do {
    escreve_linhas(MENU_POLINOMIOS);
    le_resposta(r);
    limpa_ecra();
    switch (r) {
      case 0:
        break;
      case 1:
        mostra_primitiva(g, "\n\tIntroduza o valor constante C: \n\t");
        break;
      case 2:
        mostra_derivada(g);
        break;
      case 3:
        mostra_valor(g, "\n\tEscreva o valor de x: \n\t");
        break;
      case 4:
        mostra_grau(g);
        break;
      case 5: {
        Polinomio soma;
        std::cout << "\n\tPara poder somar 2 polinomios"
                  << "\n\tter\xE1 que introduzir um polinomio...\n";
        const Polinomio q = introduz_polinomio(ENTRADA_SEGUNDO);
        recapitula({"\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n",
                    "\tO primeiro polinomio introduzido\n", "\tO segundo polinomio introduzido\n",
                    "\n\tFinalmente vamos efecutar o que pretendia\n"
                    "\tSoma dos polinomios anteriores, que resulta num outro polinomio: "},
                   g, q);
        soma = g.soma_poli(q);
        mostra_resultado(soma);
        break;
      }
      default:
        limpa_ecra();
        std::cout << OPCAO_INVALIDA;
    }
  } while (r != 0);
}

void sub_menu_monomio() {
  Monomio p;
  std::cout << "\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n";
  p.read();
  mostra_resultado(p);
  int t = 0;
  do {
    escreve_linhas(MENU_MONOMIOS);
    le_resposta(t);
    limpa_ecra();
    switch (t) {
      case 0:
        break;
      case 1:
        mostra_primitiva(p, "\n\tIntroduza o valor constante C:\n");
        break;
      case 2:
        mostra_derivada(p);
        break;
      case 3:
        mostra_valor(p, "\n\tEscreva o valor de x:\n\t");
        break;
      case 4:
        mostra_grau(p);
        break;
      case 5: {
        Monomio br;
        Polinomio soma;
        std::cout << "\n\tPara poder somar 2 polinomios ter\xE1 que introduzir um segundo polinomio...\n";
        br.read();
        recapitula({"\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los.\n",
                    "\tO primeiro monomio introduzido:\n", "\tO segundo monomio introduzido:\n",
                    "\n\tFinalmente vamos efecutar o que pretendia...\n"
                    "\tSoma dos polinomios anteriores, que resulta num outro polinomio: \n"},
                   p, br);
        soma = p.soma_poli(br);
        mostra_resultado(soma);
        break;
      }
      case 6: {
        Monomio o;
        Monomio multip;
        std::cout << "\n\tPara poder multiplicar 2 monomios ter\xE1 que introduzir um segundo monomio...\n";
        o.read();
        recapitula({"\tPara o ajudar a recordar os monomios que introduziu, vamos escreve-los.\n",
                    "\tO primeiro monomio introduzido:\n", "\tO segundo monomio introduzido:\n",
                    "\n\tFinalmente vamos efecutar o que pretendia...\n"
                    "\tMutiplicacao do monomios anteriores, que resulta num outro monomio: \n"},
                   p, o);
        multip = p.multiplica(o);
        mostra_resultado(multip, produto_recusado(p, o));
        break;
      }
      case 7: {
        Polinomio multip;
        std::cout << "\n\tPara poder multiplicar um monomio por um polinomio."
                  << "\n\tE ter\xE1 que introduzir um polinomio...\n";
        const Polinomio s = introduz_polinomio(ENTRADA_PARA_MONOMIO);
        recapitula({"\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n",
                    "\tO primeiro polinomio ( monomio ) introduzido:\n", "\tO segundo polinomio introduzido:\n",
                    "\n\tFinalmente vamos efecutar o que pretendia\n"
                    "\tMultiplicacao do polinomio por um monomio anterior, que resulta num outro polinomio: \n\t"},
                   p, s);
        multip = p.mult_mono(s);
        mostra_resultado(multip, produto_recusado(p, s));
        break;
      }
      default:
        limpa_ecra();
        std::cout << OPCAO_INVALIDA << "\n";
    }
  } while (t != 0);
}

void sub_menu_poli_2() {
  Poli2grau p;
  p.read();
  mostra_resultado(p);
  int r = 0;
  do {
    escreve_linhas(MENU_POLI_2);
    le_resposta(r);
    limpa_ecra();
    switch (r) {
      case 0:
        break;
      case 1:
        mostra_primitiva(p, "\n\tIntroduza o valor constante C:\n");
        break;
      case 2:
        mostra_derivada(p);
        break;
      case 3:
        mostra_valor(p, "\n\tEscreva o valor de x: \n\t");
        break;
      case 4: {
        double r1;
        double r2;
        limpa_ecra();
        p.raizes(&r1, &r2);
        break;
      }
      case 5:
        mostra_grau(p);
        break;
      case 6: {
        Poli2grau q;
        Polinomio soma;
        std::cout << "\n\tPara poder somar 2 polinomios tera que introduzir um segundo polinomio...\n";
        q.read();
        recapitula({"\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los.\n",
                    "\tO primeiro polinomio introduzido:\n", "\tO segundo polinomio introduzido:\n",
                    "\n\tFinalmente vamos efecutar o que pretendia\n"
                    "\tSoma dos polinomios anteriores, que resulta num outro polinomio: \n\t"},
                   p, q);
        soma = p.soma_poli(q);
        mostra_resultado(soma);
        break;
      }
      default:
        std::cout << OPCAO_INVALIDA << "\n";
    }
  } while (r != 0);
}

int menu() {
  int t = 0;
  do {
    escreve_linhas(MENU_PRINCIPAL);
    le_resposta(t);
    limpa_ecra();
    switch (t) {
      case 0:
        break;
      case 1:
        sub_menu_polinomio();
        break;
      case 2:
        sub_menu_monomio();
        break;
      case 3:
        sub_menu_poli_2();
        break;
      default:
        limpa_ecra();
        std::cout << OPCAO_INVALIDA << "\n\n";
    }
  } while (t != 0);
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
  escreve_linhas(BANNER_ARRANQUE);
  pausa_consola();
  limpa_ecra();
  menu();
  // A saida perdida (disco cheio, saida fechada) nao e sucesso.
  return estado_de_saida();
}
