/*
 * Tests scenario_tool compile end to end, mostly by running the tool on scripts in temporary
 * folders and reading its exit status, standard error, JSON report and the files it leaves. Each
 * parameterised CompileErrore case runs twice, with and without --partial. Together they show that
 * an error leaves the output folder as it was unless --partial is given, and that the author's
 * scripts are never changed. The file-system tests wrap the real file system in FaultyFileSystem
 * to fail or throw at one step, then count scratch folders made against folders removed. Further
 * tests cover byte equality with genera_scenario, usage errors, name-length limits and waiting on
 * the output folder's lock.
 */
#include "tools/compile_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/folder_lock.h"
#include "base/program_guard.h"
#include "base/testing/faulty_file_system.h"
#include "compiler/compile_fixture.h"
#include "scripts/builtin_scripts.h"
#include "tools/report/json_output.h"
#include "tools/tool_test_support.h"

namespace scenario {
namespace {

/// Checks that `out` is one line of JSON holding the same as `atteso`,
/// keys in the same order.
void stessa_json(const std::string& out, const std::string& atteso) {
  // The first newline must be the last byte, so the report is exactly one line plus its newline;
  // after that the two sides are compared as parsed values.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_EQ(Json::parse(out), Json::parse(atteso)) << out;
}

/// The three binary files of a scenario, by name.
std::vector<std::string> file_binari(const std::string& percorso, const std::string& treno) {
  // Line file, parameter file and cell file; the line file's name depends only on the route.
  return {nome_file_linea(percorso), nome_file_parametri(percorso, treno),
          nome_file_celle(percorso, treno)};
}

TEST(CompileBuiltin, SameBytesAsGeneraScenarioAndScriptsUntouched) {
  CartellaTemporanea autore, uscita, generatore;
  // The scripts command writes the built-in scripts into autore; their text is kept to show that
  // compile leaves them alone.
  const Esecuzione scripts =
      programma(SCENARIO_TOOL_PATH, {"scripts", autore.percorso()}, autore.percorso());
  ASSERT_EQ(scripts.stato, 0) << scripts.err;
  const std::string linea = autore.leggi(nome_script_linea(kNomePercorso));
  const std::string treno = autore.leggi(nome_script_treno(kNomePercorso, kNumeroTreno));
  ASSERT_FALSE(linea.empty());
  ASSERT_FALSE(treno.empty());

  const Esecuzione compile = programma(
      SCENARIO_TOOL_PATH,
      {"compile", "--out", uscita.percorso(), autore.percorso(), kNomePercorso, kNumeroTreno},
      autore.percorso());
  ASSERT_EQ(compile.stato, 0) << compile.err;
  // This summary is printed only when the files were written and no code was recorded, so finding
  // it also proves a clean compile.
  EXPECT_NE(compile.err.find("route 103000 m, 2201 cells, 10 stations, 12 signals, 1 slowdown, "
                             "56 sign boards, 10 speed board pairs"),
            std::string::npos)
      << compile.err;

  // The built-in program writes next to itself: run a copy of it.
  const std::string copia = generatore.file("genera_scenario");
  std::filesystem::copy_file(GENERA_SCENARIO_PATH, copia);
  const Esecuzione genera = programma(copia, {}, generatore.percorso());
  ASSERT_EQ(genera.stato, 0) << genera.err;

  for (const std::string& nome : file_binari(kNomePercorso, kNumeroTreno)) {
    const std::string atteso = generatore.leggi(nome);
    ASSERT_FALSE(atteso.empty()) << nome;
    // Compared with == inside EXPECT_TRUE, so a mismatch prints the file name instead of the
    // binary contents.
    EXPECT_TRUE(uscita.leggi(nome) == atteso) << nome << " differs";
    EXPECT_FALSE(autore.esiste(nome)) << nome << " written beside the scripts";
  }
  // The reader deletes what it reads, so compile works on scratch copies; the originals must come
  // back byte for byte.
  EXPECT_EQ(autore.leggi(nome_script_linea(kNomePercorso)), linea);
  EXPECT_EQ(autore.leggi(nome_script_treno(kNomePercorso, kNumeroTreno)), treno);
}

TEST(CompileExample, HandWrittenScenarioCompilesClean) {
  CartellaTemporanea uscita;
  const std::string cartella = cartella_esempio();
  const std::string linea = contenuto(cartella + "/Val_Piccola_linea.txt");
  ASSERT_FALSE(linea.empty());
  const Esecuzione e = strumento(
      {"compile", "--json", "--out", uscita.percorso(), cartella, kPercorsoEsempio, kTrenoEsempio});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_NE(e.err.find("route 12000 m, 381 cells, 2 stations, 1 signal, 1 slowdown, 2 sign "
                       "boards, 1 speed board pair"),
            std::string::npos)
      << e.err;
  // With no recorded code, file, line and fatal are null, and written lists the three files sorted
  // by name.
  stessa_json(e.out,
              "{\"codice_errore\": 0, \"posizione_errore\": 0, \"written\": "
              "[\"Val_Piccola_2231.dat\", \"Val_Piccola_2231.sim\", \"Val_Piccola_linea.dat\"], "
              "\"fatal\": null, \"file\": null, \"line\": null, \"diagnostics\": []}\n");
  for (const std::string& nome : file_binari(kPercorsoEsempio, kTrenoEsempio)) {
    EXPECT_TRUE(uscita.esiste(nome)) << nome;
  }
  EXPECT_EQ(contenuto(cartella + "/Val_Piccola_linea.txt"), linea);
}

TEST(CompileExample, NoLineWritesNoLineFile) {
  CartellaTemporanea uscita;
  const Esecuzione e = strumento({"compile", "--no-line", "--out", uscita.percorso(),
                                  cartella_esempio(), kPercorsoEsempio, kTrenoEsempio});
  EXPECT_EQ(e.stato, 0) << e.err;
  // --no-line drops only the line file; the cell file is still written.
  EXPECT_FALSE(uscita.esiste(nome_file_linea(kPercorsoEsempio)));
  EXPECT_TRUE(uscita.esiste(nome_file_celle(kPercorsoEsempio, kTrenoEsempio)));
}

/// One faulty scenario and what the compile must say about it.
struct CasoErrore {
  // Becomes the suffix of the instantiated test's name, so it may hold only letters, digits and
  // underscores.
  const char* nome;
  const char* linea;
  const char* treno;
  const char* diagnosi;  ///< expected line of standard error, "DIR" for the folder
  const char* json;      ///< expected JSON report with --partial, without "diagnostics"
  bool file_scritti;     ///< files written with --partial
};

class CompileErrore : public testing::TestWithParam<CasoErrore> {};

/// `testo` with every "DIR" replaced by `cartella`.
std::string con_cartella(std::string testo, const std::string& cartella) {
  // The search resumes after the inserted folder, so a folder whose path itself contains "DIR" is
  // not replaced again. For example, "DIR/x" with "/tmp/a" gives "/tmp/a/x".
  for (std::size_t p = testo.find("DIR"); p != std::string::npos; p = testo.find("DIR", p)) {
    testo.replace(p, 3, cartella);
    p += cartella.size();
  }
  return testo;
}

TEST_P(CompileErrore, ReportsCodeFileLineAndPosition) {
  const CasoErrore& caso = GetParam();
  // Each pass uses a fresh folder. The status is 1 both times; --partial only decides whether
  // files are written.
  for (const bool parziale : {false, true}) {
    SCOPED_TRACE(parziale ? "--partial" : "without --partial");
    CartellaTemporanea autore;
    const std::string nome_linea = nome_script_linea(kPercorsoProva);
    const std::string nome_treno = nome_script_treno(kPercorsoProva, kTrenoProva);
    autore.scrivi(nome_linea, caso.linea);
    autore.scrivi(nome_treno, caso.treno);

    std::vector<std::string> argomenti = {"compile", "--json", autore.percorso(), kPercorsoProva,
                                          kTrenoProva};
    if (parziale) argomenti.push_back("--partial");
    const Esecuzione e = strumento(argomenti);
    EXPECT_EQ(e.stato, 1) << e.err;
    // The expected line, including its newline, may appear anywhere in err, which also holds the
    // check's summary and the compile's closing message.
    EXPECT_NE(e.err.find(con_cartella(caso.diagnosi, autore.percorso()) + "\n"), std::string::npos)
        << e.err;
    // Today's keys, and the check's diagnostics beside them.
    Json rapporto = Json::parse(e.out);
    // The check's diagnostics must be present, but their content is left to other tests; only the
    // compile's own keys are compared.
    ASSERT_FALSE(rapporto["diagnostics"].empty()) << e.out;
    rapporto.erase("diagnostics");
    Json atteso = Json::parse(con_cartella(caso.json, autore.percorso()));
    // Without --partial nothing is written, so the expected written list is emptied whatever the
    // case says.
    if (!parziale) atteso["written"] = Json::array();
    EXPECT_EQ(rapporto, atteso) << e.out;
    // Without --partial an error leaves the output folder as it was.
    for (const std::string& nome : file_binari(kPercorsoProva, kTrenoProva)) {
      // With no --out, output goes beside the scripts; files appear only with --partial, and only
      // in cases whose compile reached the writing step.
      EXPECT_EQ(autore.esiste(nome), parziale && caso.file_scritti) << nome;
    }
    // The author's scripts are left as they were.
    EXPECT_EQ(autore.leggi(nome_linea), caso.linea);
    EXPECT_EQ(autore.leggi(nome_treno), caso.treno);
  }
}

// A train script with only its two section markers, adding nothing to the route.
constexpr const char* kTrenoVuoto = "[generale]\n[fine]\n";

// The first case's two boards at 350 m share cell 350 / 50 + 1 = 8, and the error is reported on
// the second, at column 22 after "cartello_indicatore, ". The station case fails because 66620 is
// not a multiple of 50. In the post-pass case the code span before the slowdown at 1000 m is 650
// to 750 m, exactly where the signals are, and file and line are null. The cell-one case stops
// with fatal 1250 and writes nothing, even with --partial.
INSTANTIATE_TEST_SUITE_P(
    Famiglie, CompileErrore,
    testing::Values(
        CasoErrore{"BoardOnOccupiedCell",
                   "[generale]\nlunghezza percorso, 5000\n[curve]\n"
                   "cartello_indicatore, 350, (uno)\ncartello_indicatore, 350, (due)\n[fine]\n",
                   kTrenoVuoto,
                   "DIR/Prova_linea.txt:5:22: error: indicator board at 350 m falls in cell 8, "
                   "which already holds an indicator board [6]",
                   "{\"codice_errore\": 6, \"posizione_errore\": 350, \"written\": "
                   "[\"Prova_1.dat\", \"Prova_1.sim\", \"Prova_linea.dat\"], \"fatal\": null, "
                   "\"file\": \"DIR/Prova_linea.txt\", \"line\": 5}",
                   true},
        CasoErrore{"StationOffTheGrid", "[generale]\nlunghezza percorso, 70000\n[curve]\n[fine]\n",
                   "[generale]\nstazione, 66620, 4, 500, 1, 0, 0, 4,1,0, 2,1,1, 1, 14,25, 0, "
                   "NOVARA\n[fine]\n",
                   "DIR/Prova_1-.txt:2:11: error: station position 66620 m is not a multiple of "
                   "50 m [8]",
                   "{\"codice_errore\": 8, \"posizione_errore\": 66620, \"written\": "
                   "[\"Prova_1.dat\", \"Prova_1.sim\", \"Prova_linea.dat\"], \"fatal\": null, "
                   "\"file\": \"DIR/Prova_1-.txt\", \"line\": 2}",
                   true},
        // Signals in cells 14 to 16 leave no room for the nearest code group
        // before the slowdown starting in cell 21.
        CasoErrore{"PostPassNoRoomBeforeSlowdown",
                   "[generale]\nlunghezza percorso, 5000\n[curve]\n[fine]\n",
                   "[generale]\nsegnale, 650, 1, 5, 1, 0, 0, 0, 0,0,0, 0\n"
                   "segnale, 700, 1, 5, 1, 0, 0, 0, 0,0,0, 0\n"
                   "segnale, 750, 1, 5, 1, 0, 0, 0, 0,0,0, 0\n"
                   "rallentamento, 1000, 50, 200, 0, 0, 0\n[fine]\n",
                   "DIR/Prova_1-.txt:5:16: error: no free cell for the code 250 to 350 m before "
                   "the start of this slowdown [12]",
                   "{\"codice_errore\": 12, \"posizione_errore\": 1050, \"written\": "
                   "[\"Prova_1.dat\", \"Prova_1.sim\", \"Prova_linea.dat\"], \"fatal\": null, "
                   "\"file\": null, \"line\": null}",
                   true},
        // A signal at 0 puts a first value into cell 1.
        CasoErrore{"SignalInCellOne", "[generale]\nlunghezza percorso, 5000\n[curve]\n[fine]\n",
                   "[generale]\nsegnale, 0, 1, 5, 1, 0, 0, 0, 0,0,0, 0\n[fine]\n",
                   "DIR/Prova_1-.txt:2:1: error: cell 1 must keep its first data word free for "
                   "the route's marker, but this record puts a signal there [1250]",
                   "{\"codice_errore\": 0, \"posizione_errore\": 0, \"written\": [], "
                   "\"fatal\": 1250, \"file\": null, \"line\": null}",
                   false}),
    [](const testing::TestParamInfo<CasoErrore>& info) { return std::string(info.param.nome); });

// One script at a time is left out. The check reads both before anything else, so the status is 2,
// out stays empty and no binary file appears.
TEST(CompileErrore, MissingScriptIsStatusTwoAndWritesNothing) {
  const std::string linea = script_linea(5000);
  for (const bool manca_linea : {true, false}) {
    SCOPED_TRACE(manca_linea ? "line script" : "train script");
    CartellaTemporanea autore;
    const std::string assente = manca_linea ? nome_script_linea(kPercorsoProva)
                                            : nome_script_treno(kPercorsoProva, kTrenoProva);
    if (!manca_linea) autore.scrivi(nome_script_linea(kPercorsoProva), linea);
    if (manca_linea) autore.scrivi(nome_script_treno(kPercorsoProva, kTrenoProva), kTrenoVuoto);
    const Esecuzione e =
        strumento({"compile", "--json", autore.percorso(), kPercorsoProva, kTrenoProva});
    EXPECT_EQ(e.stato, 2) << e.err;
    EXPECT_EQ(e.err, "scenario_tool compile: cannot read " + autore.file(assente) +
                         ": No such file or directory\n");
    EXPECT_TRUE(e.out.empty()) << e.out;
    for (const std::string& nome : file_binari(kPercorsoProva, kTrenoProva)) {
      EXPECT_FALSE(autore.esiste(nome)) << nome;
    }
  }
}

TEST(CompileErrore, OldFilesStayWhenAnErrorIsFound) {
  CartellaTemporanea autore;
  autore.scrivi(nome_script_linea(kPercorsoProva), script_linea(5000));
  autore.scrivi(nome_script_treno(kPercorsoProva, kTrenoProva), kTrenoVuoto);
  // A first clean compile leaves a cell file to compare against later.
  ASSERT_EQ(strumento({"compile", autore.percorso(), kPercorsoProva, kTrenoProva}).stato, 0);
  const std::string celle = nome_file_celle(kPercorsoProva, kTrenoProva);
  const std::string prima = autore.leggi(celle);
  autore.scrivi(nome_script_treno(kPercorsoProva, kTrenoProva),
                "[generale]\nsegnale, 0, 1, 5, 1, 0, 0, 0, 0,0,0, 0\n[fine]\n");
  // A signal at 0 stops the compile with code 1250, as in SignalInCellOne. The status is 1, and
  // the earlier cell file must keep its bytes.
  EXPECT_EQ(strumento({"compile", autore.percorso(), kPercorsoProva, kTrenoProva}).stato, 1);
  EXPECT_EQ(autore.leggi(celle), prima);
}

TEST(CompileDiagnosi, JsonEscapesTheFolderName) {
  StatoCompilazione stato;
  stato.nome_percorso = "R";
  stato.numero_treno = "T";
  stato.codice_errore = 6;
  Diagnosi d;
  d.codice = 6;
  d.sorgente = Sorgente::script_linea;
  d.riga = 3;
  stato.diagnosi.push_back(d);
  RisultatoCompilazione r;
  // The folder name holds a quote, a backslash and a tab, and each must come out escaped in the
  // file value. riga_diagnosi below shows the record line after the path because riga is positive.
  const std::string rapporto = rapporto_json(stato, r, "a\"b\\c\td", {});
  stessa_json(rapporto + "\n",
              "{\"codice_errore\": 6, \"posizione_errore\": 0, \"written\": [], \"fatal\": null, "
              "\"file\": \"a\\\"b\\\\c\\td/R_linea.txt\", \"line\": 3, \"diagnostics\": []}");
  // Searching the raw text checks the escapes as written, not only as they parse.
  EXPECT_NE(rapporto.find("\"a\\\"b\\\\c\\td/R_linea.txt\""), std::string::npos) << rapporto;
  // A folder given with a trailing "/" is taken without it.
  EXPECT_EQ(riga_diagnosi(d, cartella_indicata("dir/"), "R", "T"),
            "dir/R_linea.txt:3: error 6: indicator board on a cell that is not free");
}

TEST(CompileDiagnosi, FolderWithTrailingSeparatorIsNotDoubled) {
  CartellaTemporanea autore;
  autore.scrivi(nome_script_linea(kPercorsoProva),
                "[generale]\nlunghezza percorso, 5000\n[curve]\n"
                "cartello_indicatore, 350, (uno)\ncartello_indicatore, 350, (due)\n[fine]\n");
  autore.scrivi(nome_script_treno(kPercorsoProva, kTrenoProva), script_treno());
  const Esecuzione e =
      strumento({"compile", "--json", autore.percorso() + "/", kPercorsoProva, kTrenoProva});
  EXPECT_EQ(e.stato, 1);
  const std::string file = autore.percorso() + "/" + nome_script_linea(kPercorsoProva);
  EXPECT_NE(e.err.find(file + ":5:22: error: "), std::string::npos) << e.err;
  EXPECT_EQ(Json::parse(e.out)["file"], file);
  EXPECT_EQ(Json::parse(e.out)["diagnostics"][0]["file"], file);
}

/// A file step that fails and a piece of the message that must name it.
struct CasoPasso {
  Step passo;
  const char* percorso;  ///< a piece of the path it fails on
  const char* messaggio;
};

TEST(CompileFileSystem, FailingStepsAreStatusTwoAndLeaveNoScratchFolder) {
  // Each case fails one step on a path containing the given piece, where an empty piece matches
  // any path. The steps are making the output folder, making the scratch folder, reading the line
  // script and creating a file whose path holds _linea.txt.
  const CasoPasso casi[] = {
      {Step::kMakeFolders, "", "cannot create output folder "},
      {Step::kMakeScratchFolder, "", "cannot make a temporary folder: scenario_tool_"},
      {Step::kRead, "_linea.txt", "cannot read "},
      {Step::kCreate, "_linea.txt", "cannot create "},
  };
  for (const CasoPasso& caso : casi) {
    SCOPED_TRACE(StepName(caso.passo));
    CartellaTemporanea uscita;
    RealFileSystem reale;
    FaultyFileSystem fs(reale);
    fs.Fail(caso.passo, 1, caso.percorso);
    std::ostringstream out, err;
    EXPECT_EQ(esegui_comando({"compile", "--out", uscita.percorso(), cartella_esempio(),
                              kPercorsoEsempio, kTrenoEsempio},
                             fs, out, err),
              2);
    EXPECT_NE(err.str().find(caso.messaggio), std::string::npos) << err.str();
    // The injected reason must reach the message, so the tool is shown to pass on the file
    // system's own text.
    EXPECT_NE(err.str().find(FaultyFileSystem::kReason), std::string::npos) << err.str();
    // A scratch folder that was made is removed again.
    std::size_t fatte = 0, tolte = 0;
    // Every scratch folder that was made must be removed again, even when the run stops early, and
    // the output folder must stay empty.
    for (const Operation& op : fs.log()) {
      fatte += op.step == Step::kMakeScratchFolder && !op.failed;
      tolte += op.step == Step::kRemoveFolder;
    }
    EXPECT_EQ(fatte, tolte);
    EXPECT_TRUE(uscita.voci().empty());
  }
}

TEST(CompileFileSystem, OutOfMemoryRemovesTheScratchFolderAndTheTemporaries) {
  CartellaTemporanea uscita;
  RealFileSystem reale;
  FaultyFileSystem fs(reale);
  // A write to a path holding _linea.dat throws an out-of-memory error instead of returning a
  // failure.
  fs.ThrowOutOfMemory(Step::kWrite, 1, "_linea.dat");
  std::ostringstream out, err;
  ::testing::internal::CaptureStderr();
  // RunGuardingMemory turns the throw into one line on standard error and status 2. Unwinding must
  // still remove the single scratch folder and leave no temporary in the output folder.
  const int stato = RunGuardingMemory("scenario_tool", [&] {
    return esegui_comando({"compile", "--out", uscita.percorso(), cartella_esempio(),
                           kPercorsoEsempio, kTrenoEsempio},
                          fs, out, err);
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "scenario_tool: out of memory\n");
  EXPECT_EQ(stato, 2);
  std::size_t fatte = 0, tolte = 0;
  for (const Operation& op : fs.log()) {
    fatte += op.step == Step::kMakeScratchFolder && !op.failed;
    tolte += op.step == Step::kRemoveFolder;
  }
  EXPECT_EQ(fatte, 1u);
  EXPECT_EQ(tolte, 1u);
  EXPECT_TRUE(uscita.voci().empty());
}

TEST(CompileFileSystem, AFileSizeLimitIsAWriteErrorNotADeath) {
  CartellaTemporanea uscita;
  // ulimit -f caps the size of files the shell and the program it execs may write; exec replaces
  // the shell, so the status seen is the tool's own, and standard error goes to .err inside the
  // output folder.
  const std::string comando = "ulimit -f 64; exec '" + std::string(SCENARIO_TOOL_PATH) +
                              "' compile --out '" + uscita.percorso() + "' '" + cartella_esempio() +
                              "' " + kPercorsoEsempio + " " + kTrenoEsempio + " 2>'" +
                              uscita.percorso() + "/.err'";
  const int stato = std::system(("sh -c \"" + comando + "\"").c_str());
  // Going over the limit must end in exit 2 with the system's "File too large" reason, not in
  // death by a signal.
  ASSERT_TRUE(WIFEXITED(stato)) << "killed by a signal";
  EXPECT_EQ(WEXITSTATUS(stato), 2);
  const std::string detto = uscita.leggi(".err");
  EXPECT_NE(detto.find("File too large"), std::string::npos) << detto;
  // .err was written into the output folder itself, so it is removed before the folder is listed.
  std::filesystem::remove(uscita.file(".err"));
  // The line file (about 380 kB) is over the limit: nothing is left
  // of it, nor of any temporary.
  for (const std::string& nome : uscita.voci()) {
    EXPECT_EQ(nome.find(".tmp"), std::string::npos) << nome;
    EXPECT_NE(nome, nome_file_linea(kPercorsoEsempio));
  }
}

/// A wrong command line and a piece of the message that must explain it.
struct CasoUso {
  std::vector<std::string> argomenti;
  const char* messaggio;
};

TEST(CompileUso, WrongUsageIsStatusTwoWithAReason) {
  CartellaTemporanea cartella;
  const std::string dir = cartella.percorso();
  // ROUTE and TRAIN must be non-empty, printable ASCII and free of '/', with exactly three
  // operands. The tab in "R\t" is reported at position 2, counting from 1. Options are checked by
  // name and by whether they take a value, and a folder that does not exist is also a usage error.
  const CasoUso casi[] = {
      {{"compile"}, "expected DIR ROUTE TRAIN, got 0"},
      {{"compile", dir, "R"}, "expected DIR ROUTE TRAIN, got 2"},
      {{"compile", dir, "a/b", "1"}, "ROUTE 'a/b' contains '/'"},
      {{"compile", dir, "R", ""}, "TRAIN is empty"},
      {{"compile", dir, "R\t", "1"}, "ROUTE contains the byte 0x09 at position 2"},
      {{"compile", dir, "Citt\xc3\xa0", "1"}, "only printable ASCII"},
      {{"compile", "--fast", dir, "R", "1"}, "unknown option '--fast'"},
      {{"compile", dir, "R", "1", "--out"}, "option '--out' needs a value"},
      {{"compile", "--json=yes", dir, "R", "1"}, "option '--json' takes no value"},
      {{"compile", dir + "/absent", "R", "1"}, "is not a folder"},
  };
  for (const CasoUso& caso : casi) {
    const Esecuzione e = strumento(caso.argomenti);
    EXPECT_EQ(e.stato, 2) << caso.messaggio;
    EXPECT_NE(e.err.find(caso.messaggio), std::string::npos) << e.err;
    // Usage errors never print anything on standard output.
    EXPECT_TRUE(e.out.empty());
  }
}

TEST(CompileUso, UnwritableOutputIsStatusTwo) {
  CartellaTemporanea cartella;
  // A regular file stands where the output folder should be made, so creating the folder fails.
  cartella.scrivi("file", "x");
  const Esecuzione e = strumento({"compile", "--out", cartella.file("file"), cartella_esempio(),
                                  kPercorsoEsempio, kTrenoEsempio});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("cannot create output folder"), std::string::npos) << e.err;
}

TEST(CompileUso, NamesTooLongForTheFolderStopBeforeAnythingIsWritten) {
  CartellaTemporanea uscita;
  // ROUTE_linea.txt is the longest name here: 245 + 10 bytes fit 255.
  const struct {
    std::size_t lunghezza;
    const char* messaggio;
  } casi[] = {
      {245, "_linea.txt: No such file or directory"},
      {246, "_linea.txt 256 bytes long; "},
      {251, "_linea.txt 261 bytes long; "},
  };
  // At 245 the names fit, so the run goes on to read a script that does not exist under that
  // route. At 246 and 251 the names reach 256 and 261 bytes, and the output folder's limit is
  // reported before any file is made.
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.lunghezza);
    const Esecuzione e = strumento({"compile", "--out", uscita.percorso(), cartella_esempio(),
                                    std::string(caso.lunghezza, 'R'), "1"});
    EXPECT_EQ(e.stato, 2);
    EXPECT_NE(e.err.find(caso.messaggio), std::string::npos) << e.err;
    if (caso.lunghezza > 245) {
      EXPECT_NE(e.err.find(uscita.percorso() + " takes at most 255"), std::string::npos);
    }
    EXPECT_TRUE(uscita.voci().empty());
  }
}

TEST(CompileUso, TrainEndingInLineaIsRefused) {
  CartellaTemporanea uscita;
  // Train 7_linea on route R would give the cell file R_7_linea.dat, which is the line file name
  // of route R_7, so the pair is refused before anything is written.
  const Esecuzione e =
      strumento({"compile", "--out", uscita.percorso(), cartella_esempio(), "R", "7_linea"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("TRAIN '7_linea' ends in \"_linea\": its cell file R_7_linea.dat would "
                       "have the name of the line file of route 'R_7'"),
            std::string::npos)
      << e.err;
  EXPECT_TRUE(uscita.voci().empty());
}

TEST(CompileLock, ASecondCompileWaitsForTheOutputFolderAndSaysSo) {
  CartellaTemporanea uscita;
  // Another process holds the output folder's lock for a while.
  int pronto[2];
  // The child writes to the pipe once it holds the lock, so the compile surely starts while the
  // lock is taken.
  ASSERT_EQ(::pipe(pronto), 0);
  const pid_t altro = ::fork();
  // The child takes the lock, signals the parent, holds it for 1.5 s and then ends with _exit.
  if (altro == 0) {
    ::close(pronto[0]);
    FolderLock lock;
    std::string err;
    if (!lock.Acquire(uscita.percorso(), "", &err)) ::_exit(1);
    (void)!::write(pronto[1], "x", 1);
    ::usleep(1500 * 1000);
    ::_exit(0);
  }
  ::close(pronto[1]);
  char c = 0;
  ASSERT_EQ(::read(pronto[0], &c, 1), 1);
  ::close(pronto[0]);

  ::testing::internal::CaptureStderr();
  // The compile must wait at least a second, print the waiting message once on standard error,
  // then finish cleanly once the lock is free.
  const auto inizio = std::chrono::steady_clock::now();
  const Esecuzione e = strumento(
      {"compile", "--out", uscita.percorso(), cartella_esempio(), kPercorsoEsempio, kTrenoEsempio});
  const auto atteso = std::chrono::steady_clock::now() - inizio;
  const std::string detto = ::testing::internal::GetCapturedStderr();
  int stato = 0;
  // The child is reaped before the results are checked.
  ASSERT_EQ(::waitpid(altro, &stato, 0), altro);

  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_GE(atteso, std::chrono::milliseconds(1000)) << "the lock was not waited for";
  EXPECT_EQ(detto,
            "scenario_tool compile: waiting for another run writing " + uscita.percorso() + "\n");
  EXPECT_TRUE(uscita.esiste(nome_file_celle(kPercorsoEsempio, kTrenoEsempio)));
}

}  // namespace
}  // namespace scenario
