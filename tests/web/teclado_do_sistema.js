// SPDX-License-Identifier: GPL-3.0-or-later
// O teclado do sistema de um telemovel, pelo protocolo do DevTools do
// Chromium (page.cdp, uma sessao dele): uma tecla com keyCode 229 e depois
// o texto, como os do Android, ou com o comando de apagar (o Backspace
// deles); o Enter; e uma tecla 229 de que so fica a submissao do
// formulario (o "Ir" de alguns teclados).
"use strict";

const TECLA_229 = {key: "Unidentified", windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229};

const tecla_229 = async (page, c) => {
  await page.cdp.send("Input.dispatchKeyEvent", {type: "rawKeyDown", ...TECLA_229});
  await page.cdp.send("Input.insertText", {text: c});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", ...TECLA_229});
};
const apaga_do_sistema = async (page) => {
  await page.cdp.send("Input.dispatchKeyEvent", {type: "rawKeyDown", ...TECLA_229, commands: ["deleteBackward"]});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", ...TECLA_229});
};
const enter_do_sistema = async (page) => {
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyDown", key: "Enter", code: "Enter",
                                                  windowsVirtualKeyCode: 13, text: "\r"});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Enter", code: "Enter",
                                                  windowsVirtualKeyCode: 13});
};
const submissao_do_sistema = async (page) => {
  await page.cdp.send("Input.dispatchKeyEvent", {type: "rawKeyDown", key: "Enter", code: "Enter",
                                                  windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "char", key: "Enter", text: "\r", unmodifiedText: "\r",
                                                  windowsVirtualKeyCode: 13});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Enter", code: "Enter",
                                                  windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229});
};

module.exports = {tecla_229, apaga_do_sistema, enter_do_sistema, submissao_do_sistema};
