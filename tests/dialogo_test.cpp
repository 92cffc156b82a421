// SPDX-License-Identifier: GPL-3.0-or-later
// O dialogo completo pelo programa construido, como um script o usa: as
// respostas entram por um pipe e a saida tem de ser exactamente estes bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "executa.h"
#include "textos_dialogo.h"

namespace {

using std::string;

// ---- Os textos do programa, escritos aqui de novo ----

const string E = "\t##                                    ##\n";
// Strings at namespace scope in one file are built in the order they are written, and the menus
// copy this row while they are being built. It therefore has to stay above MENU, MENU_POLI and
// MENU_MONO, the ones that use it.
const string B = "\t##                             ##\n";
// Wider blank row for MENU_2 alone, whose frame is broader than that of the other menus. B and D
// are not interchangeable, since the comparison is byte for byte.
const string D = "\t##                                       ##\n";

// Neighbouring literals are glued together by the compiler before any `+` runs, and each `+` here
// has a std::string on at least one side. Two literals joined by `+` would not compile, so keep an
// E, or another string, between the runs.
const string BANNER =
    "\n\n"
    "\n\n\t****************************************\n"
    "\t* PROGRAMA :  VARENTISCOLUMBRAQUETONIR *\n"
    "\t****************************************\n"
    "\t########################################\n" +
    E + "\t##        Projecto: Quesbardifant     ##\n" + E +
    "\t##            Programadores:          ##\n" + E +
    "\t##        Equipa Quesbardifant        ##\n" + E + E +
    "\t##     Contribuidores do projecto     ##\n" + E +
    "\t##       Sem pagina na Internet       ##\n" + E +
    "\t##           Linguagem: C++           ##\n" + E +
    "\t##               06/03/06             ##\n" + E +
    "\t########################################\n";

// Por um pipe, limpar o ecra nao escreve nada: fica a mudanca de linha.
const string LIMPA = "\n";
// Only the frame: the clear-screen newline before it comes from resultado(). The text shown under
// it starts straight after the last newline, with its own tab.
const string RES =
    "\n\n\n\t *****************\n\t **  Resultado  **\n\t *****************\n";

// Ends at the prompt with no newline. Answers sent through a pipe are not echoed, so the next
// expected byte is whatever the program writes after reading: for "0" that is just LIMPA.
const string MENU = "\n\n\n\t        MENU PRINCIPAL \n\n\t#################################\n" + B +
                    "\t##   Qual a opccao desejada:   ##\n" + B + B +
                    "\t##  1 - Polinomios  (n<100)    ##\n" + B +
                    "\t##  2 - Monomios               ##\n" + B +
                    "\t##  3 - Polinomios de 2o grau  ##\n" + B +
                    "\t##  0 - Sair                   ##\n" + B + B +
                    "\t#################################\n\n\tOpccao-> ";

// The sub-menu is shown again before each choice, so every block in POLI_OPCOES starts with it and
// leaving costs one more copy followed by LIMPA.
const string MENU_POLI = "\n\n\t  MENU SECUNDARIO - POLINOMIOS \n\n\n\t#################################\n" + B +
                         "\t##   Qual a opccao desejada:   ##\n" + B +
                         "\t##  1 - Primitiva              ##\n" + B +
                         "\t##  2 - Derivada               ##\n" + B +
                         "\t##  3 - Calcular f(x)          ##\n" + B +
                         "\t##  4 - Obter o grau           ##\n" + B +
                         "\t##  5 - Somar 2 polinomios     ##\n" + B +
                         "\t##  0 - Sair                   ##\n" + B +
                         "\t#################################\n\t\t\n\tOpccao-> ";

// `\xE3` is one raw byte, not a two-byte UTF-8 letter. A hex escape swallows every hex digit that
// follows it, and it ends here only because `o` is not one; a following letter from a to f would
// need the literal split in two.
const string MENU_MONO = "\n\n\t   MENU SECUNDARIO - MONOMIOS \n\n\n\t#################################\n" + B +
                         "\t##   Qual a opccao desejada:   ##\n" + B + B +
                         "\t##  1 - Primitiva              ##\n" + B +
                         "\t##  2 - Derivada               ##\n" + B +
                         "\t##  3 - Calcular f(x)          ##\n" + B +
                         "\t##  4 - Obter o grau           ##\n" + B +
                         "\t##  5 - Somar 2 monomios       ##\n" + B +
                         "\t##  6 - Multiplicac\xE3o de dois  ##\n"
                         "\t##      Monomios               ##\n" + B +
                         "\t##  7 - Multiplicac\xE3o de um    ##\n"
                         "\t##      polinomio por um       ##\n"
                         "\t##      monomio                ##\n" + B +
                         "\t##  0 - Sair                   ##\n" + B + B +
                         "\t#################################\n\t\t\n\tOpccao-> ";

// Unlike the other two sub-menus, the title is indented with spaces instead of a tab. Those bytes
// are compared too, so do not even them out.
const string MENU_2 = "\n\n  MENU SECUNDARIO - POLINOMIOS DE 2o GRAU \n\n\n\t###########################################\n" + D +
                      "\t##   Qual a opccao desejada:             ##\n" + D + D +
                      "\t##  1 - Primitiva                        ##\n" + D +
                      "\t##  2 - Derivada                         ##\n" + D +
                      "\t##  3 - Calcular f(x)                    ##\n" + D +
                      "\t##  4 - Calcular as raizes               ##\n" + D +
                      "\t##  5 - Obter o grau                     ##\n" + D +
                      "\t##  6 - Somar 2 polinomios de 2o grau    ##\n" + D +
                      "\t##  0 - Sair                             ##\n" + D + D +
                      "\t###########################################\n\t\t\n\tOpccao-> ";

// Start of each session in the table, even the one with empty input: the banner and the first
// clear come out before any answer is read.
const string INICIO = BANNER + LIMPA;
// Follows a refused degree, after which the degree prompt is written again. The monomial exponent
// uses the same text, so 100 and -3 each add one ERRO_GRAU and one more GRAU_MONOMIO.
const string ERRO_GRAU = "\n\tErro.... O grau do polinomio tem que estar entre 0 e 99...\n";
// Expected twice when a result would pass degree 99: once before the screen is cleared and once
// under the result banner, followed by a zero result. The primitive of x^99 would need degree 100,
// so it gives both copies and then "0.".
const string ERRO_LIMITE = "\tErro de polinomio: grau maior ou igual a 100\n";
// Written when input runs out while an answer is still awaited. It has the same bytes as LIMPA but
// another cause: "0" without a newline is a complete answer and ends in LIMPA, while empty input
// ends in this.
const string FIM_DA_ENTRADA = "\n";

// As tres variantes do dialogo de entrada de um polinomio geral.
struct Entrada {
  // `introducao` appears once, `grau` once per attempt at the degree, and `coeficiente` and
  // `sufixo` enclose the number of each term. The fields are separate so that a session cut short
  // can join just the pieces that were reached.
  string introducao, grau, coeficiente, sufixo;
  // Os textos ate aos coeficientes de um polinomio de grau n, com os graus
  // recusados antes dele.
  string ate(int n, std::vector<int> recusados = {}) const {
    string s = introducao;
    // Only the number of refused degrees matters; their values just make the call readable. {100,
    // -1} adds the prompt and the error twice, before the accepted prompt below.
    for (std::size_t k = 0; k < recusados.size(); k++) s += grau + ERRO_GRAU;
    s += grau;
    // Runs from 0 to n inclusive, so n + 1 coefficients are requested, lowest degree first. With n
    // = 2 the prompts are 0, 1 and 2, which is why the answers 1 0 3 mean 3x^2 + 1.
    for (int i = 0; i <= n; i++) s += coeficiente + std::to_string(i) + sufixo;
    return s + "\n\tTerminou, ja leu os coeficientes...\n";
  }
};
// Used when a general polynomial is chosen from the main menu. Its three strings are close to
// those of the next two variants but differ in tabs, newlines and colons, so they cannot be
// merged.
const Entrada PRIMEIRO = {"\n\n\tVamos efectuar operacoes com polinomios de grau <100.\n",
                          "\n\tIntroduza o grau do polinomio ( 0<= Grau <100 ):  \n\t",
                          "\n\tIntroduza o coeficiente de grau ", ":\n\t"};
// For the second operand of a polynomial sum. The degree prompt has no colon and ends in a plain
// newline, with no tab after it.
const Entrada SEGUNDO = {
    "\n\tVamos efectuar operacoes com polinomios de grau <100, que ira introduzir...\n",
    "\n\tIntroduza o grau do polinomio ( 0<= Grau <100 )  \n",
    "\n\tIntroduza o coeficiente de grau ", ":\n\t"};
// For the polynomial multiplied by a monomial. The texts start without a newline and the suffix
// ends without a tab.
const Entrada PARA_MONOMIO = {
    "\tVamos efectuar operacoes com polinomios de grau <100, que ira introduzir...\n",
    "\tIntroduza o grau do polinomio ( 0<= Grau <100 ):  \n\t",
    "\tIntroduza o coeficiente de grau ", ":\n"};

// Kept apart from GRAU_MONOMIO because the dialogue can stop or repeat between the two: "2 1e"
// ends here without reaching the exponent, and a refused exponent repeats only the second prompt.
const string LE_MONOMIO = "\n\tIntroduza o monomio da forma a*x^n.\n Coeficiente a de a*x^n-> ";
const string GRAU_MONOMIO = "\n\tGrau n do polinomio-> ";
// The whole exchange when all three numbers are accepted at once, highest degree first, the
// reverse of the general polynomial: 1 -3 2 is x^2 - 3x + 2. Sessions with a refused number or an
// early end write the prompts out, because other text falls in between.
const string LE_2GRAU =
    "\n\tPretende manipular polinomios de 2 grau: a*x^2+b*x+x \n Introduza os respectivos valores:"
    "\n\tValor do coeficiente de maior grau ->"
    "\n\tValor do coeficiente do termo em x ->"
    "\n\tValor do coeficiente independente  ->"
    "\n\tPode continuar a efectuar outras operacoes com este polinomio\n";

// Resultado mostrado: ecra limpo, banner do resultado e o texto.
string resultado(const string& texto) { return LIMPA + RES + texto; }

// ---- Sub-menus, opcao a opcao ----

// 3x^2 + 1 entrado como grau 2 com 1, 0, 3.
const string POLI_ENTRADO = PRIMEIRO.ate(2) + resultado("\t3x^2 + 1.\n");

// The blocks follow the answers "1 5", "2", "3 2", "4", "5 3 0 0.5 0 -1", "9", "0", so a change
// here needs the same change in both sessions that use it. No option alters the stored polynomial:
// f(2) = 3*4 + 1 = 13 still holds after the primitive and the derivative. Zero terms are left out,
// except the constant, which is written even as 0.
const string POLI_OPCOES =
    // 1: primitiva com C = 5
    MENU_POLI + LIMPA + "\n\tIntroduza o valor constante C: \n\t" + resultado("\t1x^3 + 1x^1 + 5.\n") +
    // 2: derivada
    MENU_POLI + LIMPA + resultado("\t6x^1 + 0.\n") +
    // 3: f(2)
    MENU_POLI + LIMPA + "\n\tEscreva o valor de x: \n\t" + resultado("\n\tO valor de f(2)=13\n") +
    // 4: grau
    MENU_POLI + LIMPA + resultado("\tO grau do  Polinomio  e' 2\n") +
    // 5: soma com -1x^3 + 0.5x^1 (grau 3 entrado com 0, 0.5, 0, -1)
    MENU_POLI + LIMPA + "\n\tPara poder somar 2 polinomios\n\tter\xE1 que introduzir um polinomio...\n" +
    SEGUNDO.ate(3) +
    "\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n"
    "\tO primeiro polinomio introduzido\n\t3x^2 + 1.\n"
    "\tO segundo polinomio introduzido\n\t-1x^3 + 0.5x^1 + 0.\n"
    "\n\tFinalmente vamos efecutar o que pretendia\n"
    "\tSoma dos polinomios anteriores, que resulta num outro polinomio: " +
    resultado("\t-1x^3 + 3x^2 + 0.5x^1 + 1.\n") +
    // 9: invalida, sem mudanca de linha no fim
    MENU_POLI + LIMPA + LIMPA + OPCAO_INVALIDA +
    // 0
    MENU_POLI + LIMPA;

// Result of the answers 3 and 2: coefficient, then exponent. The options that follow all start
// from 3x^2.
const string MONO_ENTRADO =
    "\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n" + LE_MONOMIO + GRAU_MONOMIO +
    resultado("\tO monomio e':3*x^2.\n");

// Stops after the second heading so that options 5 and 6 can each add their own monomial. The
// first one is fixed at 3*x^2, so the x^50 session writes these lines itself.
const string RECORDA_MONOMIOS = "\tO primeiro monomio introduzido:\n\tO monomio e':3*x^2.\n"
                                "\tO segundo monomio introduzido:\n";

// Matches the answers "1 1", "2", "3 -2", "4", "5 4 5", "6 2 3", "7 1 1 1", "8", "0". For example,
// f(-2) = 3*4 = 12, 3x^2 * 2x^3 = 6x^5, and in option 7 the answers 1 1 1 are degree 1 with both
// coefficients 1, so 3x^2 * (x + 1) = 3x^3 + 3x^2.
const string MONO_OPCOES =
    // 1: primitiva com C = 1
    MENU_MONO + LIMPA + "\n\tIntroduza o valor constante C:\n" + resultado("\t1x^3 + 1.\n") +
    // 2: derivada
    MENU_MONO + LIMPA + resultado("\t6x^1 + 0.\n") +
    // 3: f(-2)
    MENU_MONO + LIMPA + "\n\tEscreva o valor de x:\n\t" + resultado("\n\tO valor de f(-2)=12\n") +
    // 4: grau
    MENU_MONO + LIMPA + resultado("\tO grau do Monomio  e' 2\n") +
    // 5: soma com 4x^5
    MENU_MONO + LIMPA +
    "\n\tPara poder somar 2 polinomios ter\xE1 que introduzir um segundo polinomio...\n" + LE_MONOMIO +
    GRAU_MONOMIO +
    "\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los.\n" + RECORDA_MONOMIOS +
    "\tO monomio e':4*x^5.\n"
    "\n\tFinalmente vamos efecutar o que pretendia...\n"
    "\tSoma dos polinomios anteriores, que resulta num outro polinomio: \n" +
    resultado("\t4x^5 + 3x^2 + 0.\n") +
    // 6: produto com 2x^3
    MENU_MONO + LIMPA +
    "\n\tPara poder multiplicar 2 monomios ter\xE1 que introduzir um segundo monomio...\n" + LE_MONOMIO +
    GRAU_MONOMIO +
    "\tPara o ajudar a recordar os monomios que introduziu, vamos escreve-los.\n" + RECORDA_MONOMIOS +
    "\tO monomio e':2*x^3.\n"
    "\n\tFinalmente vamos efecutar o que pretendia...\n"
    "\tMutiplicacao do monomios anteriores, que resulta num outro monomio: \n" +
    resultado("\tO monomio e':6*x^5.\n") +
    // 7: produto com x + 1
    MENU_MONO + LIMPA +
    "\n\tPara poder multiplicar um monomio por um polinomio.\n\tE ter\xE1 que introduzir um polinomio...\n" +
    PARA_MONOMIO.ate(1) +
    "\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n"
    "\tO primeiro polinomio ( monomio ) introduzido:\n\tO monomio e':3*x^2.\n"
    "\tO segundo polinomio introduzido:\n\t1x^1 + 1.\n"
    "\n\tFinalmente vamos efecutar o que pretendia\n"
    "\tMultiplicacao do polinomio por um monomio anterior, que resulta num outro polinomio: \n\t" +
    resultado("\t3x^3 + 3x^2 + 0.\n") +
    // 8: invalida, com mudanca de linha
    MENU_MONO + LIMPA + LIMPA + OPCAO_INVALIDA + "\n" +
    // 0
    MENU_MONO + LIMPA;

// All blocks start from x^2 - 3x + 2. The primitive shows 1/3 as 0.333333, f(0.5) = 0.25 - 1.5 + 2
// = 0.75, and the larger root comes first. In the sum with -x^2 + 1 the squares cancel, so the
// result has no x^2 term: -3x + 3.
const string SEGUNDO_GRAU_OPCOES =
    // 1: primitiva com C = 0
    MENU_2 + LIMPA + "\n\tIntroduza o valor constante C:\n" +
    resultado("\t0.333333x^3 + -1.5x^2 + 2x^1 + 0.\n") +
    // 2: derivada
    MENU_2 + LIMPA + resultado("\t2x^1 + -3.\n") +
    // 3: f(0.5)
    MENU_2 + LIMPA + "\n\tEscreva o valor de x: \n\t" + resultado("\n\tO valor de f(0.5)=0.75\n") +
    // 4: raizes, com o banner escrito por elas
    MENU_2 + LIMPA + resultado("\n\tAs raizes sao: 2 e 1\n") +
    // 5: grau
    MENU_2 + LIMPA + resultado("\tO grau do Polinomio de 2o grau e' 2\n") +
    // 6: soma com -x^2 + 1
    MENU_2 + LIMPA +
    "\n\tPara poder somar 2 polinomios tera que introduzir um segundo polinomio...\n" + LE_2GRAU +
    "\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los.\n"
    "\tO primeiro polinomio introduzido:\n\t1x^2 + -3x^1 + 2.\n"
    "\tO segundo polinomio introduzido:\n\t-1x^2 + 1.\n"
    "\n\tFinalmente vamos efecutar o que pretendia\n"
    "\tSoma dos polinomios anteriores, que resulta num outro polinomio: \n\t" +
    resultado("\t-3x^1 + 3.\n") +
    // 7: invalida, sem segundo ecra limpo
    MENU_2 + LIMPA + OPCAO_INVALIDA + "\n" +
    // 0
    MENU_2 + LIMPA;

// Um polinomio de grau 99 entrado com todos os coeficientes a 1, menos os dados.
string grau99(const string& ultimo = "1") {
  // Builds the degree, 99 zeros for degrees 0 to 98, and `ultimo` as the coefficient of degree 99.
  // The default gives x^99; "0" gives a polynomial entered with degree 99 whose true degree is 0,
  // which the product with x^50 must accept.
  string s = "99";
  for (int i = 0; i < 99; i++) s += " 0";
  return s + " " + ultimo + "\n";
}

// Opcao 7 dos monomios ate ao calculo do produto de x^50 pelo polinomio
// escrito `escrito`, entrado com grau n.
string produto_x50(int n, const string& escrito) {
  // Stops just before the outcome, so the caller adds either resultado(...) or ERRO_LIMITE and the
  // zero result. It begins with the sub-menu, so consecutive calls chain without adding MENU_MONO.
  // `n` must agree with the degree sent in the input, since it sets how many prompts are expected.
  return MENU_MONO + LIMPA +
         "\n\tPara poder multiplicar um monomio por um polinomio.\n\tE ter\xE1 que introduzir um polinomio...\n" +
         PARA_MONOMIO.ate(n) +
         "\n\tPara o ajudar a recordar os polinomios que introduziu, vamos escreve-los\n"
         "\tO primeiro polinomio ( monomio ) introduzido:\n\tO monomio e':1*x^50.\n"
         "\tO segundo polinomio introduzido:\n" +
         escrito +
         "\n\tFinalmente vamos efecutar o que pretendia\n"
         "\tMultiplicacao do polinomio por um monomio anterior, que resulta num outro polinomio: \n\t";
}

// Gives x^50: fifty zeros for degrees 0 to 49, then a 1. Multiplied by the monomial x^50 it
// reaches degree 100, the first one refused, while 49x in the same session reaches 51 and fits.
string grau50() {
  string s = "50";
  for (int i = 0; i < 50; i++) s += " 0";
  return s + " 1\n";
}

// One complete run of the program. `entrada` is sent as it stands and then the input is closed;
// `saida` is everything expected on standard output, from the banner to the last byte.
struct Sessao {
  // Also becomes part of the test name, with everything but letters and digits turned into
  // underscores. Two names that differ only in punctuation would therefore collide, and GoogleTest
  // refuses duplicates.
  const char* nome;
  string entrada;
  string saida;
};

// Answers can be split by spaces or newlines. In "1 3 4 0 2 0 4 0 0" the 1 picks polynomials, 3 is
// the degree, 4 0 2 0 are the coefficients, 4 asks for the degree (2, as the top one is zero) and
// the zeros leave. A refused number drops the rest of its line and is asked for again without
// repeating the menu. In the -100000000 case the roots multiply to 1, so 1e+08 must pair with
// 1e-08; subtracting nearly equal numbers would lose that small root.
const Sessao SESSOES[] = {
    {"zero sai logo", "0\n", INICIO + MENU + LIMPA},
    {"ultima resposta sem mudanca de linha", "0", INICIO + MENU + LIMPA},
    {"entrada vazia", "", INICIO + MENU + FIM_DA_ENTRADA},
    {"opcao invalida limpa duas vezes", "7\n-1\n0\n",
     INICIO + MENU + LIMPA + LIMPA + OPCAO_INVALIDA + "\n\n" + MENU + LIMPA + LIMPA + OPCAO_INVALIDA + "\n\n" + MENU +
         LIMPA},
    {"resposta que nao e numero", "abc\n0\n", INICIO + MENU + ERRO_NUMERO + LIMPA},
    {"resto da linha descartado", "x 1 1 1\n0\n", INICIO + MENU + ERRO_NUMERO + LIMPA},
    {"inteiro grande demais", "99999999999\n0\n", INICIO + MENU + ERRO_NUMERO + LIMPA},
    {"numero com lixo colado", "0x\n", INICIO + MENU + LIMPA},
    // O byte 0x1A (Ctrl-Z) nao e o fim da entrada por um pipe, tambem em Windows.
    {"byte 0x1A e uma resposta recusada", "\x1A\n0\n", INICIO + MENU + ERRO_NUMERO + LIMPA},
    {"polinomio: todas as opcoes",
     "1\n2\n1\n0\n3\n1\n5\n2\n3\n2\n4\n5\n3\n0\n0.5\n0\n-1\n9\n0\n0\n",
     INICIO + MENU + LIMPA + POLI_ENTRADO + POLI_OPCOES + MENU + LIMPA},
    {"polinomio: varias respostas por linha", "1 2 1 0 3 1 5 2 3 2 4 5 3 0 0.5 0 -1 9 0 0\n",
     INICIO + MENU + LIMPA + POLI_ENTRADO + POLI_OPCOES + MENU + LIMPA},
    {"polinomio: grau fora de 0..99 pedido de novo", "1\n100\n-1\n2\n1 0 3\n0 0\n",
     INICIO + MENU + LIMPA + PRIMEIRO.ate(2, {100, -1}) + resultado("\t3x^2 + 1.\n") + MENU_POLI +
         LIMPA + MENU + LIMPA},
    {"polinomio: coeficiente de topo nulo baixa o grau", "1 3 4 0 2 0 4 0 0",
     INICIO + MENU + LIMPA + PRIMEIRO.ate(3) + resultado("\t2x^2 + 4.\n") + MENU_POLI + LIMPA +
         resultado("\tO grau do  Polinomio  e' 2\n") + MENU_POLI + LIMPA + MENU + LIMPA},
    {"polinomio: primitiva de grau 99 recusada e dita sob o banner", "1 " + grau99() + "1 7 0 0\n",
     INICIO + MENU + LIMPA + PRIMEIRO.ate(99) +
         resultado("\t1x^99 + 0.\n") + MENU_POLI + LIMPA + "\n\tIntroduza o valor constante C: \n\t" +
         ERRO_LIMITE + resultado(ERRO_LIMITE + "\t0.\n") + MENU_POLI + LIMPA + MENU + LIMPA},
    {"polinomio: valor que transborda", "1 1 1e308 1e308 3 10 0 0\n",
     INICIO + MENU + LIMPA + PRIMEIRO.ate(1) + resultado("\t1e+308x^1 + 1e+308.\n") + MENU_POLI + LIMPA +
         "\n\tEscreva o valor de x: \n\t" + resultado("\n\tO valor de f(10)=inf\n") + MENU_POLI + LIMPA +
         MENU + LIMPA},
    {"monomio: todas as opcoes", "2\n3 2\n1 1\n2\n3 -2\n4\n5 4 5\n6 2 3\n7 1 1 1\n8\n0\n0\n",
     INICIO + MENU + LIMPA + MONO_ENTRADO + MONO_OPCOES + MENU + LIMPA},
    {"monomio: expoente fora de 0..99 pedido de novo", "2 -1.5 100 -3 0 4 0 0\n",
     INICIO + MENU + LIMPA + "\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n" + LE_MONOMIO +
         GRAU_MONOMIO + ERRO_GRAU + GRAU_MONOMIO + ERRO_GRAU + GRAU_MONOMIO +
         resultado("\tO monomio e':-1.5*x^0.\n") + MENU_MONO + LIMPA +
         resultado("\tO grau do Monomio  e' 0\n") + MENU_MONO + LIMPA + MENU + LIMPA},
    {"monomio: produtos acima do grau 99 recusados e ditos sob o banner",
     "2 1 50 6 1 50 7 " + grau99("0") + "7 1 0 49\n7 " + grau50() + "0 0\n",
     INICIO + MENU + LIMPA + "\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n" + LE_MONOMIO +
         GRAU_MONOMIO + resultado("\tO monomio e':1*x^50.\n") +
         // x^50 * x^50
         MENU_MONO + LIMPA +
         "\n\tPara poder multiplicar 2 monomios ter\xE1 que introduzir um segundo monomio...\n" + LE_MONOMIO +
         GRAU_MONOMIO +
         "\tPara o ajudar a recordar os monomios que introduziu, vamos escreve-los.\n"
         "\tO primeiro monomio introduzido:\n\tO monomio e':1*x^50.\n"
         "\tO segundo monomio introduzido:\n\tO monomio e':1*x^50.\n"
         "\n\tFinalmente vamos efecutar o que pretendia...\n"
         "\tMutiplicacao do monomios anteriores, que resulta num outro monomio: \n" +
         ERRO_LIMITE + LIMPA + RES + ERRO_LIMITE + "\tO monomio e':0*x^0.\n" +
         // x^50 por um polinomio entrado com grau 99 mas de grau verdadeiro 0: cabe
         produto_x50(99, "\t0.\n") + resultado("\t0.\n") +
         // x^50 * 49x cabe
         produto_x50(1, "\t49x^1 + 0.\n") + resultado("\t49x^51 + 0.\n") +
         // x^50 * x^50 nao cabe
         produto_x50(50, "\t1x^50 + 0.\n") + ERRO_LIMITE + resultado(ERRO_LIMITE + "\t0.\n") +
         MENU_MONO + LIMPA + MENU + LIMPA},
    {"segundo grau: todas as opcoes", "3\n1\n-3\n2\n1 0\n2\n3 0.5\n4\n5\n6 -1 0 1\n7\n0\n0\n",
     INICIO + MENU + LIMPA + LE_2GRAU + resultado("\t1x^2 + -3x^1 + 2.\n") + SEGUNDO_GRAU_OPCOES + MENU +
         LIMPA},
    {"segundo grau: raizes complexas, a = 0 e x^2", "3 1 0 1 4 0 3 0 2 1 4 5 0 3 1 0 0 4 0 0\n",
     INICIO + MENU + LIMPA + LE_2GRAU + resultado("\t1x^2 + 1.\n") + MENU_2 + LIMPA +
         resultado("\tPolinomio tem raiz complexa, nao e possivel resolver em R^2\n") + MENU_2 + LIMPA + MENU +
         LIMPA + LE_2GRAU + resultado("\t2x^1 + 1.\n") + MENU_2 + LIMPA +
         resultado("\tFoi detectado um erro... nao e possivel efectuar a divisao...\n ") + MENU_2 + LIMPA +
         resultado("\tO grau do Polinomio de 2o grau e' 1\n") + MENU_2 + LIMPA + MENU + LIMPA + LE_2GRAU +
         resultado("\t1x^2 + 0.\n") + MENU_2 + LIMPA + resultado("\n\tAs raizes sao: 0 e -0\n") + MENU_2 +
         LIMPA + MENU + LIMPA},
    {"segundo grau: a raiz pequena nao se perde", "3 1 -100000000 1 4 0 0\n",
     INICIO + MENU + LIMPA + LE_2GRAU + resultado("\t1x^2 + -1e+08x^1 + 1.\n") + MENU_2 + LIMPA +
         resultado("\n\tAs raizes sao: 1e+08 e 1e-08\n") + MENU_2 + LIMPA + MENU + LIMPA},
    {"fim da entrada a meio dos coeficientes", "1 2 1 0",
     INICIO + MENU + LIMPA + PRIMEIRO.introducao + PRIMEIRO.grau + PRIMEIRO.coeficiente + "0" +
         PRIMEIRO.sufixo + PRIMEIRO.coeficiente + "1" + PRIMEIRO.sufixo + PRIMEIRO.coeficiente + "2" +
         PRIMEIRO.sufixo + FIM_DA_ENTRADA},
    {"fim da entrada dentro de um numero", "2 1e",
     INICIO + MENU + LIMPA + "\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n" + LE_MONOMIO +
         FIM_DA_ENTRADA},
    {"fim da entrada depois de uma resposta recusada", "3 1 2 x",
     INICIO + MENU + LIMPA +
         "\n\tPretende manipular polinomios de 2 grau: a*x^2+b*x+x \n Introduza os respectivos valores:"
         "\n\tValor do coeficiente de maior grau ->"
         "\n\tValor do coeficiente do termo em x ->"
         "\n\tValor do coeficiente independente  ->" +
         ERRO_NUMERO + FIM_DA_ENTRADA},
    {"fim da entrada num sub-menu", "2 1 1\n",
     INICIO + MENU + LIMPA + "\n\tVamos efectuar operacoes com o monomio que ira introduzir...\n" + LE_MONOMIO +
         GRAU_MONOMIO + resultado("\tO monomio e':1*x^1.\n") + MENU_MONO + FIM_DA_ENTRADA},
    {"valor fora do alcance de double", "3 1e999\n2 1 4 0 0",
     INICIO + MENU + LIMPA +
         "\n\tPretende manipular polinomios de 2 grau: a*x^2+b*x+x \n Introduza os respectivos valores:"
         "\n\tValor do coeficiente de maior grau ->" +
         ERRO_NUMERO +
         "\n\tValor do coeficiente do termo em x ->"
         "\n\tValor do coeficiente independente  ->"
         "\n\tPode continuar a efectuar outras operacoes com este polinomio\n" +
         resultado("\t2x^2 + 1x^1 + 4.\n") + MENU_2 + LIMPA + MENU + LIMPA},
};

// GoogleTest finds this by argument type when it prints a parameter. Without it, a failure or a
// test listing would show the raw bytes of the struct.
void PrintTo(const Sessao& s, std::ostream* os) { *os << s.nome; }

// Holds no state: each case launches its own program, so cases can run alone or in any order.
class Dialogo : public ::testing::TestWithParam<Sessao> {};

TEST_P(Dialogo, SaidaExacta) {
  const Sessao& s = GetParam();
  const Execucao r = executa(s.entrada);
  // Stops the case here, because a program killed at the time limit leaves partial output and the
  // checks below would only add misleading failures.
  ASSERT_TRUE(r.a_tempo);
  // A run ended by a signal also keeps `estado` at -1, so a crash fails this check and the next
  // one, and the message shows which signal it was.
  EXPECT_EQ(r.sinal, 0);
  // Zero is expected even when input ends in the middle of an answer: running out of input counts
  // as a normal exit.
  EXPECT_EQ(r.estado, 0);
  // Refused numbers and degrees are reported on standard output as part of the dialogue, so the
  // error stream must stay empty in each session.
  EXPECT_EQ(r.erros, "");
  // The comparison uses the raw bytes; visivel() only shapes the failure message, where a tab
  // shows as \t and the byte 0xE3 as \xE3.
  EXPECT_EQ(r.saida, s.saida) << "obtido:\n" << visivel(r.saida);
}

// GoogleTest accepts only letters, digits and underscores here. "polinomio: todas as opcoes"
// becomes polinomio__todas_as_opcoes, with two underscores for the colon and the space.
string nome_do_caso(const ::testing::TestParamInfo<Sessao>& info) {
  string nome;
  // The cast is needed because std::isalnum is undefined for negative values, which bytes above
  // 0x7F have where char is signed.
  for (char c : string(info.param.nome)) nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return nome;
}

// Registers one separate test per session, so a single one can be picked with a filter by its
// generated name.
INSTANTIATE_TEST_SUITE_P(Sessoes, Dialogo, ::testing::ValuesIn(SESSOES), nome_do_caso);

// Binary mode keeps newlines and the byte 0x1A untouched on Windows too. A file that cannot be
// opened gives an empty string instead of an error, so callers have to check for that.
string le_ficheiro(const string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Uma sessao longa por todos os menus, guardada byte a byte.
TEST(SessaoCompleta, IgualAoTranscritoGuardado) {
  const string dir = TESTES_DADOS;
  const string entrada = le_ficheiro(dir + "/sessao_completa.entrada");
  const string esperada = le_ficheiro(dir + "/sessao_completa.saida");
  // Catches a missing or unreadable file, which le_ficheiro() returns as empty. Otherwise the
  // program would run with no input and the failure would look like a wrong dialogue.
  ASSERT_FALSE(entrada.empty());
  ASSERT_FALSE(esperada.empty());
  const Execucao r = executa(entrada);
  // Also fails for a run ended by a signal, since `estado` is then still -1.
  EXPECT_EQ(r.estado, 0);
  EXPECT_EQ(r.erros, "");
  // Comparing inside EXPECT_TRUE keeps a failure to one short line; EXPECT_EQ would print both
  // long transcripts.
  EXPECT_TRUE(r.saida == esperada) << "a saida difere do transcrito guardado";
}

}  // namespace
