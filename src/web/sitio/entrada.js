// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina do sitio: a mesma pagina, e o service worker que a guarda para
// abrir sem rede e oferece as versoes novas.
import "../pagina.js";
import "./aviso.css";
import {vigia_versoes} from "./actualizacao.js";

vigia_versoes(document.body);
