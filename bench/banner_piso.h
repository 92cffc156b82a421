// SPDX-License-Identifier: GPL-3.0-or-later
// O banner de arranque da calculadora, byte a byte, para os pisos com que
// ela se mede: programas que so escrevem o que ela escreve. Uma macro, para
// se juntar a outros literais numa so escrita no fluxo.
#ifndef BANNER_PISO_H
#define BANNER_PISO_H

#define BANNER_DA_CALCULADORA \
    "\n\n" \
    "\n\n\t****************************************\n" \
    "\t* PROGRAMA :  VARENTISCOLUMBRAQUETONIR *\n" \
    "\t****************************************\n" \
    "\t########################################\n" \
    "\t##                                    ##\n" \
    "\t##        Projecto: Quesbardifant     ##\n" \
    "\t##                                    ##\n" \
    "\t##            Programadores:          ##\n" \
    "\t##                                    ##\n" \
    "\t##        Equipa Quesbardifant        ##\n" \
    "\t##                                    ##\n" \
    "\t##                                    ##\n" \
    "\t##     Contribuidores do projecto     ##\n" \
    "\t##                                    ##\n" \
    "\t##       Sem pagina na Internet       ##\n" \
    "\t##                                    ##\n" \
    "\t##           Linguagem: C++           ##\n" \
    "\t##                                    ##\n" \
    "\t##               06/03/06             ##\n" \
    "\t##                                    ##\n" \
    "\t########################################\n"

#endif
