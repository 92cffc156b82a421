// SPDX-License-Identifier: GPL-3.0-or-later
// O que so existe em Windows: a entrada do dispositivo NUL, ficheiros em
// disco como entrada e saida (sem o modo de texto do runtime de C), saidas
// onde a escrita falha e um pipe de saida que fica sem leitor.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "executa.h"
#include "textos_dialogo.h"

namespace {

using std::string;

SECURITY_ATTRIBUTES herdavel{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// Um ficheiro temporario, apagado no fim.
class Temporario {
 public:
  explicit Temporario(const string& conteudo = "") {
    char pasta[MAX_PATH], nome[MAX_PATH];
    GetTempPathA(MAX_PATH, pasta);
    GetTempFileNameA(pasta, "pol", 0, nome);
    nome_ = nome;
    HANDLE h = abre(GENERIC_WRITE, CREATE_ALWAYS);
    DWORD n = 0;
    WriteFile(h, conteudo.data(), static_cast<DWORD>(conteudo.size()), &n, nullptr);
    CloseHandle(h);
  }
  ~Temporario() { DeleteFileA(nome_.c_str()); }

  // Um handle herdavel, para dar ao programa.
  HANDLE abre(DWORD acesso, DWORD criacao = OPEN_EXISTING) const {
    return CreateFileA(nome_.c_str(), acesso, FILE_SHARE_READ | FILE_SHARE_WRITE, &herdavel, criacao,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  string conteudo() const {
    HANDLE h = abre(GENERIC_READ);
    string s;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) s.append(buf, n);
    CloseHandle(h);
    return s;
  }

 private:
  string nome_;
};

// O estado de saida do programa com estes handles padrao, ou -1 se passou
// o limite (e foi morto).
long corre(HANDLE entrada, HANDLE saida, HANDLE erros) {
  const Execucao r = executa_com(entrada, saida, erros);
  return r.a_tempo ? r.estado : -1;
}

// NUL e um dispositivo de caracteres mas nao uma consola: o programa nao
// espera na pausa, le logo o fim da entrada e escreve o mesmo que com um
// pipe vazio.
TEST(Windows, EntradaNulComoUmPipeVazio) {
  HANDLE nul = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &herdavel,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  const Temporario saida;
  HANDLE h = saida.abre(GENERIC_WRITE);
  EXPECT_EQ(corre(nul, h, h), 0);
  CloseHandle(h);
  CloseHandle(nul);
  const string escrito = saida.conteudo();
  EXPECT_EQ(escrito.find(PAUSA), string::npos) << visivel(escrito);
  EXPECT_EQ(escrito, executa("").saida) << visivel(escrito);
}

// Entrada e saida em ficheiros: os bytes como estao, tambem o 0x1A (que o
// modo de texto tomaria pelo fim do ficheiro) e o \r\n; o mesmo transcrito
// que por pipes.
TEST(Windows, FicheirosComoPipes) {
  const string respostas = "\x1A\r\n2 1 1\r\n4\r\n0\r\n0\r\n";
  const Temporario entrada(respostas);
  const Temporario saida;
  HANDLE in = entrada.abre(GENERIC_READ);
  HANDLE out = saida.abre(GENERIC_WRITE);
  EXPECT_EQ(corre(in, out, out), 0);
  CloseHandle(in);
  CloseHandle(out);
  const string escrito = saida.conteudo();
  EXPECT_NE(escrito.find(ERRO_NUMERO), string::npos) << "0x1A nao foi lido como resposta";
  EXPECT_NE(escrito.find("\tO grau do Monomio  e' 1\n"), string::npos) << visivel(escrito);
  EXPECT_EQ(escrito.find('\r'), string::npos) << "\\r na saida";
  EXPECT_EQ(escrito, executa(respostas).saida) << visivel(escrito);
}

// A linha de uma escrita falhada, com a razao que o runtime de C da ao
// errno; sai pelo modo de texto dele, como os erros dos argumentos.
string erro_de_escrita(int erro) {
  return string("polinomios: erro de escrita: ") + std::strerror(erro) + "\r\n";
}

// Onde a escrita falha: a linha do erro e o estado 1 logo na primeira
// escrita (o banner e o menu), sem ler nada da sessao que espera.
TEST(Windows, SaidaQueFalhaDizARazaoEAcabaSemLer) {
  const Temporario entrada("1 2 1 0 3 2 0 0\n2 3 4 2 0 0\n");
  const Temporario so_leitura;
  const struct {
    const char* nome;
    HANDLE saida;
    int erro;
  } casos[] = {
      {"so de leitura", so_leitura.abre(GENERIC_READ), EACCES},
      {"sem handle", nullptr, EBADF},
      // O Wine abre o /dev/full do Linux como um ficheiro: a escrita da
      // ERROR_DISK_FULL, a do disco cheio em Windows.
      {"disco cheio", CreateFileA("Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &herdavel, OPEN_EXISTING, 0, nullptr),
       ENOSPC},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.saida == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "sem handle para a saida: erro " << GetLastError();
      continue;
    }
    const Temporario erros;
    HANDLE in = entrada.abre(GENERIC_READ);
    HANDLE err = erros.abre(GENERIC_WRITE);
    EXPECT_EQ(corre(in, c.saida, err), 1);
    // O handle herdado partilha a posicao: onde o programa parou de ler.
    EXPECT_EQ(SetFilePointer(in, 0, nullptr, FILE_CURRENT), 0u);
    CloseHandle(in);
    CloseHandle(err);
    if (c.saida != nullptr) CloseHandle(c.saida);
    EXPECT_EQ(erros.conteudo(), erro_de_escrita(c.erro));
  }
}

// Um pipe de saida que fica sem leitor, com respostas sem fim na entrada:
// o programa acaba logo, com a linha do erro e o estado 1, como com o EPIPE
// no Linux com o SIGPIPE ignorado (senao nunca acabaria).
TEST(Windows, SaidaSemLeitorAcabaLogo) {
  HANDLE in_ler, in_escrever, out_ler, out_escrever;
  ASSERT_TRUE(CreatePipe(&in_ler, &in_escrever, &herdavel, 0));
  ASSERT_TRUE(CreatePipe(&out_ler, &out_escrever, &herdavel, 0));
  SetHandleInformation(in_escrever, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(out_ler, HANDLE_FLAG_INHERIT, 0);
  std::thread alimentador([in_escrever] {
    string bloco;
    for (int i = 0; i < 2048; i++) bloco += "9\n";  // opcao invalida: o menu outra vez
    DWORD n = 0;
    while (WriteFile(in_escrever, bloco.data(), static_cast<DWORD>(bloco.size()), &n, nullptr)) {
    }
    CloseHandle(in_escrever);
  });
  // Os primeiros 100 bytes, e o leitor vai-se embora.
  std::thread leitor([out_ler] {
    char buf[100];
    DWORD lidos = 0, n = 0;
    while (lidos < sizeof buf && ReadFile(out_ler, buf + lidos, sizeof buf - lidos, &n, nullptr) && n > 0)
      lidos += n;
    CloseHandle(out_ler);
  });
  const Temporario erros;
  HANDLE err = erros.abre(GENERIC_WRITE);
  const long estado = corre(in_ler, out_escrever, err);
  CloseHandle(in_ler);
  CloseHandle(out_escrever);
  CloseHandle(err);
  leitor.join();
  alimentador.join();
  EXPECT_EQ(estado, 1) << "-1: ainda a correr no fim do limite, depois de a saida ficar sem leitor";
  EXPECT_EQ(erros.conteudo(), erro_de_escrita(EPIPE));
}

}  // namespace
