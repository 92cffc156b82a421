// SPDX-License-Identifier: GPL-3.0-or-later
// O inflador do ficheiro unico, para os navegadores sem DecompressionStream
// (o Firefox antes do 113, o Safari antes do 16.4): o gunzip do fflate
// (npm, pinned), so ele. A construcao poe-no num bloco de texto que o
// navegador/arranque.js so corre nesses navegadores.
import {gunzipSync} from "fflate";

window.polinomios_inflador = gunzipSync;
