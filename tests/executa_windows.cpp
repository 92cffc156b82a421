// SPDX-License-Identifier: GPL-3.0-or-later
// Lancar o programa em Windows: CreateProcess com os handles padrao dados,
// ou com tres pipes anonimos. Os pipes anonimos nao tem esperas
// sobrepostas: uma thread escreve a entrada e uma por cada saida le ate ao
// fim, enquanto esta espera pelo processo.
#include "executa.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

[[noreturn]] void falhou(const char* funcao) {
  std::fprintf(stderr, "%s: erro %lu\n", funcao, GetLastError());
  std::abort();
}

struct Pipe {
  HANDLE ler = nullptr;
  HANDLE escrever = nullptr;
};

// So a ponta do filho se herda.
Pipe cria_pipe(bool filho_le) {
  SECURITY_ATTRIBUTES herdavel{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Pipe p;
  if (!CreatePipe(&p.ler, &p.escrever, &herdavel, 0)) falhou("CreatePipe");
  SetHandleInformation(filho_le ? p.escrever : p.ler, HANDLE_FLAG_INHERIT, 0);
  return p;
}

// Um argumento como o runtime de C do filho o volta a separar: entre aspas,
// e as barras antes de umas aspas (ou do fim) dobradas.
std::string cita(const std::string& argumento) {
  if (!argumento.empty() && argumento.find_first_of(" \t\n\v\"") == std::string::npos)
    return argumento;
  std::string s = "\"";
  for (std::size_t i = 0;; i++) {
    std::size_t barras = 0;
    while (i < argumento.size() && argumento[i] == '\\') {
      barras++;
      i++;
    }
    if (i == argumento.size()) {
      s.append(barras * 2, '\\');
      break;
    }
    if (argumento[i] == '"') {
      s.append(barras * 2 + 1, '\\');
    } else {
      s.append(barras, '\\');
    }
    s += argumento[i];
  }
  return s + "\"";
}

void escreve_tudo(HANDLE h, const std::string* dados) {
  std::size_t enviado = 0;
  while (enviado < dados->size()) {
    const std::size_t falta = dados->size() - enviado;
    DWORD n = 0;
    if (!WriteFile(h, dados->data() + enviado, falta > 65536 ? 65536 : static_cast<DWORD>(falta), &n,
                   nullptr))
      break;  // o programa ja nao le
    enviado += n;
  }
  CloseHandle(h);
}

void le_tudo(HANDLE h, std::string* destino) {
  char buf[65536];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) destino->append(buf, n);
  CloseHandle(h);
}

// Lanca o programa com estes handles padrao (herdaveis); nullptr se falhou.
HANDLE cria_processo(const std::vector<std::string>& argumentos, HANDLE entrada, HANDLE saida,
                     HANDLE erros) {
  STARTUPINFOA inicio{};
  inicio.cb = sizeof inicio;
  inicio.dwFlags = STARTF_USESTDHANDLES;
  inicio.hStdInput = entrada;
  inicio.hStdOutput = saida;
  inicio.hStdError = erros;
  std::string linha = cita(caminho_programa());
  for (const std::string& a : argumentos) linha += " " + cita(a);
  PROCESS_INFORMATION processo{};
  // Herdam-se todos os handles herdaveis: os testes lancam um programa de
  // cada vez, e os unicos sao as tres pontas do filho. Com a maquina
  // carregada o Wine falha as vezes a criar o processo (ERROR_INTERNAL_ERROR,
  // antes de o programa correr uma instrucao): tenta-se de novo, e diz-se.
  for (int tentativa = 1;; tentativa++) {
    if (CreateProcessA(caminho_programa(), &linha[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &inicio, &processo))
      break;
    if (GetLastError() != ERROR_INTERNAL_ERROR || tentativa == 3) falhou("CreateProcess");
    std::fprintf(stderr, "CreateProcess: erro interno do sistema (tentativa %d), de novo\n", tentativa);
  }
  CloseHandle(processo.hThread);
  return processo.hProcess;
}

// Espera o fim ate ao limite; passado ele, mata-o.
void espera(HANDLE processo, int limite_ms, Execucao& r) {
  if (WaitForSingleObject(processo, static_cast<DWORD>(limite_ms)) != WAIT_OBJECT_0) {
    r.a_tempo = false;
    TerminateProcess(processo, 1);
    WaitForSingleObject(processo, INFINITE);
  }
}

void conclui(HANDLE processo, Execucao& r) {
  DWORD codigo = 0;
  GetExitCodeProcess(processo, &codigo);
  r.estado = static_cast<int>(codigo);
  CloseHandle(processo);
}

}  // namespace

Execucao executa(const std::string& entrada, const std::vector<std::string>& argumentos,
                 int limite_ms) {
  const Pipe in = cria_pipe(true);
  const Pipe out = cria_pipe(false);
  const Pipe err = cria_pipe(false);
  const HANDLE processo = cria_processo(argumentos, in.ler, out.escrever, err.escrever);
  CloseHandle(in.ler);
  CloseHandle(out.escrever);
  CloseHandle(err.escrever);

  Execucao r;
  std::thread escritor(escreve_tudo, in.escrever, &entrada);
  std::thread leitor_saida(le_tudo, out.ler, &r.saida);
  std::thread leitor_erros(le_tudo, err.ler, &r.erros);
  espera(processo, limite_ms, r);
  escritor.join();
  leitor_saida.join();
  leitor_erros.join();
  conclui(processo, r);
  return r;
}

Execucao executa_com(HANDLE entrada, HANDLE saida, HANDLE erros, int limite_ms) {
  Execucao r;
  const HANDLE processo = cria_processo({}, entrada, saida, erros);
  espera(processo, limite_ms, r);
  conclui(processo, r);
  return r;
}
