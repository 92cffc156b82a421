// SPDX-License-Identifier: GPL-3.0-or-later
// O piso do arranque: um programa C++ minimo que so escreve o banner de
// arranque da calculadora (os mesmos bytes) e termina. O arranque da
// calculadora mede-se contra este.
#include <iostream>

int main() {
  std::cout << "\n\n"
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
  return 0;
}
