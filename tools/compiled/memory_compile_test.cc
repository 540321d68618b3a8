/*
 * Checks that compiling while comparing against expected bytes agrees with compiling and keeping
 * the files. Reference files come from one compile with a line file. Each case alters a copy of
 * them before comparing.
 */
#include "tools/compiled/memory_compile.h"

#include <gtest/gtest.h>

#include <string>

#include "base/testing/text_lines.h"
#include "scripts/builtin_scripts.h"

namespace scenario {
namespace {

// Comparing while writing must agree with comparing the kept files: any
// byte changed, added or missing, in any of the three files, is told.
TEST(CompilaEConfronta, TellsEveryDifferenceWithoutKeepingTheFiles) {
  const std::string linea = testo_crlf(kScriptLinea), treno = testo_crlf(kScriptTreno);
  const BytesScenario file =
      compila_in_memoria(kNomePercorso, kNumeroTreno, linea, treno, true).file;
  struct Caso {
    const char* nome;
    void (*modifica)(BytesScenario&);
    bool identici;
  };
  const Caso casi[] = {
      {"the same files", [](BytesScenario&) {}, true},
      {"a line file byte changed", [](BytesScenario& f) { f.linea[1000000] ^= 1; }, false},
      {"a longer parameter file", [](BytesScenario& f) { f.parametri += '\0'; }, false},
      {"a shorter cell file", [](BytesScenario& f) { f.celle.pop_back(); }, false},
      {"without a line file, compiled without one", [](BytesScenario& f) { f.con_linea = false; },
       true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BytesScenario attesi = file;
    caso.modifica(attesi);
    // Starting from the opposite answer makes the check fail if compila_e_confronta never sets the
    // flag.
    bool identici = !caso.identici;
    const CompilazioneInMemoria c =
        compila_e_confronta(kNomePercorso, kNumeroTreno, linea, treno, attesi, &identici);
    EXPECT_EQ(identici, caso.identici);
    // Every case must compile without diagnostics, even when the bytes differ.
    EXPECT_TRUE(c.pulita());
    // The compared files are not kept in the result.
    EXPECT_TRUE(c.file.linea.empty() && c.file.celle.empty());
  }
}

}  // namespace
}  // namespace scenario
