// SPDX-License-Identifier: GPL-3.0-or-later
// Alvo de fuzzing dos numeros, diferencial: cada entrada e um texto, lido
// como o dialogo le uma resposta, e qualquer diferenca acaba em abort.
//  - O fluxo do programa (locale_dos_numeros) contra o da biblioteca, que
//    le com o strtod: um double e um int, com os mesmos bits, estado e
//    caracteres tirados.
//  - Os dois leitores do programa, fast_float e std::from_chars, sobre o
//    mesmo texto (o que a gramatica juntou): os mesmos caracteres tirados
//    e, quando ambos leem, o mesmo valor; depois de converte, o mesmo
//    valor e o mesmo erro que o fluxo. Um leitor que esta construcao nao
//    tem fica de fora, com uma mensagem.
//  - A escrita do valor lido: formata_geral da os bytes do printf("%.*g")
//    em cada precisao ate 17, e com 17 algarismos le-se de novo o mesmo
//    double. O programa escreve com 6, que nao volta ao mesmo valor; so
//    precisa dos bytes do printf, que as outras construcoes (o snprintf
//    da web) tambem dao.
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "fluxos.h"
#include "leitura_double.h"

#if ALVO_COM_FROM_CHARS
#include <charconv>
#endif
#if ALVO_COM_FAST_FLOAT
#include <fast_float.h>
#endif

namespace {

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::string_view texto_lido;

[[noreturn]] void diferenca(const char* o_que, std::uint64_t a, std::uint64_t b) {
  std::fprintf(stderr, "%s: %#" PRIx64 " != %#" PRIx64 " no texto \"", o_que, a, b);
  for (char c : texto_lido) {
    if (c >= 0x20 && c < 0x7F) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", static_cast<unsigned char>(c));
    }
  }
  std::fprintf(stderr, "\"\n");
  std::abort();
}

void iguais(const char* o_que, std::uint64_t a, std::uint64_t b) {
  if (a != b) diferenca(o_que, a, b);
}

// O que `fluxo >> v` deixa: o valor, o estado e quantos caracteres tirou.
struct Leitura {
  std::uint64_t valor;
  std::ios_base::iostate estado;
  std::size_t tirados;
};

template <class T>
Leitura le_do_fluxo(const std::string& texto, const std::locale& locale) {
  std::istringstream fluxo(texto);
  fluxo.imbue(locale);
  T v{};
  fluxo >> v;
  const auto posicao = fluxo.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  std::uint64_t valor = 0;
  if constexpr (sizeof(T) == sizeof valor) {
    std::memcpy(&valor, &v, sizeof valor);
  } else {
    valor = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
  }
  return {valor, fluxo.rdstate(), static_cast<std::size_t>(posicao)};
}

template <class T>
Leitura compara_fluxos(const std::string& texto, const std::locale& programa, const char* tipo) {
  const Leitura nossa = le_do_fluxo<T>(texto, programa);
  const Leitura biblioteca = le_do_fluxo<T>(texto, std::locale::classic());
  std::string o_que = std::string(tipo) + " lido pelo programa e pela biblioteca";
  iguais((o_que + ", valor").c_str(), nossa.valor, biblioteca.valor);
  iguais((o_que + ", estado").c_str(), nossa.estado, biblioteca.estado);
  iguais((o_que + ", tirados").c_str(), nossa.tirados, biblioteca.tirados);
  return nossa;
}

// Um leitor: o from_chars dele e o que converte faz com o texto.
struct PorLeitor {
  bool existe = false;
  const char* fim_lido = nullptr;
  std::errc ec{};
  double lido = 0;
  double valor = 0;
  std::ios_base::iostate erro = std::ios_base::goodbit;
};

template <class Leitor>
PorLeitor le_com(const leitura_double::TextoDoNumero& texto, Leitor le) {
  PorLeitor r;
  r.existe = true;
  const char* numero = texto.inicio() != texto.fim() && *texto.inicio() == '+' ? texto.inicio() + 1
                                                                                 : texto.inicio();
  const auto cru = le(numero, texto.fim(), r.lido);
  r.fim_lido = cru.ptr;
  r.ec = cru.ec;
  leitura_double::converte(texto, r.valor, r.erro, le);
  return r;
}

PorLeitor pelo_fast_float(const leitura_double::TextoDoNumero& texto) {
#if ALVO_COM_FAST_FLOAT
  return le_com(texto, [](const char* a, const char* b, double& v) { return fast_float::from_chars(a, b, v); });
#else
  (void)texto;
  return {};
#endif
}

PorLeitor pelo_std(const leitura_double::TextoDoNumero& texto) {
#if ALVO_COM_FROM_CHARS
  return le_com(texto, [](const char* a, const char* b, double& v) { return std::from_chars(a, b, v); });
#else
  (void)texto;
  return {};
#endif
}

void avisa_leitores_em_falta() {
  static const bool avisado = [] {
    if (!ALVO_COM_FAST_FLOAT)
      std::fprintf(stderr, "alvo dos numeros: sem o fast_float, std::from_chars so se compara com o strtod\n");
    if (!ALVO_COM_FROM_CHARS)
      std::fprintf(stderr, "alvo dos numeros: sem std::from_chars, o fast_float so se compara com o strtod\n");
    return true;
  }();
  (void)avisado;
}

// Cada leitor sobre o texto que a gramatica juntou depois dos espacos,
// contra o outro e contra o que o fluxo do programa leu.
void compara_leitores(std::string_view entrada, const Leitura& fluxo) {
  const auto& ctype = std::use_facet<std::ctype<char>>(std::locale::classic());
  std::size_t inicio = 0;
  while (inicio < entrada.size() && ctype.is(std::ctype_base::space, entrada[inicio])) inicio++;
  leitura_double::TextoDoNumero texto;
  const char* parou = leitura_double::junta(entrada.data() + inicio, entrada.data() + entrada.size(), texto);
  iguais("caracteres tirados pela gramatica e pelo fluxo", static_cast<std::size_t>(parou - entrada.data()),
         fluxo.tirados);
  const PorLeitor leitores[] = {pelo_fast_float(texto), pelo_std(texto)};
  const PorLeitor* anterior = nullptr;
  for (const PorLeitor& l : leitores) {
    if (!l.existe) continue;
    iguais("valor depois de converte e o do fluxo", bits(l.valor), fluxo.valor);
    iguais("erro de converte e o do fluxo", l.erro, fluxo.estado & std::ios_base::failbit);
    if (anterior != nullptr) {
      iguais("caracteres tirados pelo fast_float e pelo std::from_chars",
             static_cast<std::size_t>(anterior->fim_lido - texto.inicio()),
             static_cast<std::size_t>(l.fim_lido - texto.inicio()));
      // Fora do alcance um leitor da infinito ou 0 e o outro um erro:
      // converte decide, e ja se comparou acima.
      if (anterior->ec == std::errc() && l.ec == std::errc())
        iguais("valor do fast_float e do std::from_chars", bits(anterior->lido), bits(l.lido));
    }
    anterior = &l;
  }
}

// formata_geral contra o printf em cada precisao; com 17 algarismos o
// texto le-se de novo, pelo fluxo do programa, com os mesmos bits.
void compara_escrita(double v, const std::locale& programa) {
  char nosso[64];
  char printf_[64];
  for (int precisao = 0; precisao <= 17; precisao++) {
    char* fim = formata_geral(nosso, sizeof nosso, v, precisao);
    const int n = std::snprintf(printf_, sizeof printf_, "%.*g", precisao, v);
    const std::string_view a(nosso, fim == nullptr ? 0 : static_cast<std::size_t>(fim - nosso));
    const std::string_view b(printf_, static_cast<std::size_t>(n));
    if (fim == nullptr || a != b) {
      std::fprintf(stderr, "formata_geral(%.17g, %d) escreve \"%.*s\", o printf \"%s\"\n", v, precisao,
                   static_cast<int>(a.size()), a.data(), printf_);
      std::abort();
    }
    if (precisao == 17 && std::isfinite(v)) {
      const Leitura de_novo = le_do_fluxo<double>(std::string(a), programa);
      iguais("valor escrito com 17 algarismos e lido de novo", de_novo.valor, bits(v));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
  avisa_leitores_em_falta();
  static const std::locale programa = locale_dos_numeros();
  const std::string texto(reinterpret_cast<const char*>(dados), n);
  texto_lido = texto;
  compara_fluxos<int>(texto, programa, "int");
  const Leitura lida = compara_fluxos<double>(texto, programa, "double");
  compara_leitores(texto, lida);
  double v;
  std::memcpy(&v, &lida.valor, sizeof v);
  // O valor lido e os que as contas do programa fazem dele: o quadrado
  // pode dar infinito e, dai, a diferenca um NaN.
  const double quadrado = v * v;
  for (double w : {v, quadrado, quadrado - quadrado}) compara_escrita(w, programa);
  return 0;
}
