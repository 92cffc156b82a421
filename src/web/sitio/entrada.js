// SPDX-License-Identifier: GPL-3.0-or-later
// A pagina do sitio: a mesma pagina, com o wasm compilado uma so vez, e o
// service worker que a guarda para abrir sem rede e oferece as versoes novas.
import "./um_wasm.js";  // antes da pagina
import "../pagina.js";
import "./aviso.css";
import {vigia_versoes} from "./actualizacao.js";

vigia_versoes(document.body);
