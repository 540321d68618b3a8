// `render`'s output rules and `dump` and `render` on files no compile could
// have written: larger than any, shaped as none, or a longest route whose
// every cell points at one longest text. Each is refused before it costs
// memory, or drawn and printed in proportion to the route.
#include "tools/render_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/file_system.h"
#include "base/testing/faulty_file_system.h"
#include "base/testing/temporary_folder.h"
#include "compiler/compile_fixture.h"
#include "compiler/output_bounds.h"
#include "output/scenario_files.h"
#include "scripts/builtin_scripts.h"
#include "tools/command_line.h"
#include "tools/dump_command.h"
#include "tools/report/wording.h"
#include "tools/testing/well_formed_xml.h"
#include "tools/tool_test_support.h"

namespace scenario {
namespace {

/// Bytes in a gibibyte and a mebibyte.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// Bounds the size of a page that is drawn, at 1 MiB, and of a dump, at 8 MiB.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

/// Makes file `percorso` `dimensione` bytes long without writing a byte:
/// a sparse file of zeros.
void file_rado(const std::string& percorso, std::uint64_t dimensione) {
  // O_TRUNC followed by ftruncate leaves a file of the given length made only of holes, so even 3
  // GiB costs no disk space.
  const int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << percorso;
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(dimensione)), 0) << percorso;
  ::close(fd);
}

/// One run of `dump` or `render` through a file system that logs each step.
struct Passata {
  Esecuzione e;
  std::vector<std::string> letti;  ///< the files it read
  double secondi = 0;
};

// Runs `dump` or `render` on the real file system wrapped in a FaultyFileSystem so that every step
// is logged, and times the call with steady_clock.
Passata esegui(const std::string& comando, const std::vector<std::string>& operandi) {
  RealFileSystem reale;
  FaultyFileSystem fs(reale);
  RigaComando riga;
  riga.comando = comando;
  riga.operandi = operandi;
  std::ostringstream out, err;
  Passata p;
  const auto inizio = std::chrono::steady_clock::now();
  // Any command other than "dump" goes to `comando_render`.
  p.e.stato =
      comando == "dump" ? comando_dump(riga, fs, out, err) : comando_render(riga, fs, out, err);
  p.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  p.e.out = out.str();
  p.e.err = err.str();
  // Only read steps are kept, so a test can check that a file was never read.
  for (const Operation& op : fs.log()) {
    if (op.step == Step::kRead) p.letti.push_back(op.path);
  }
  return p;
}

// Each of the scenario's three files in turn is made 3 GiB. Both commands must refuse it with
// status 2, quoting its exact size and the maximum for its kind, without reading it and within a
// second, and `render` must write no page.
TEST(FileImpossibili, LargerThanTheCompilerWritesIsRefusedBeforeReading) {
  struct Caso {
    const char* nome;
    TipoFile tipo;
  };
  const Caso casi[] = {
      {"R_1.sim", TipoFile::parametri},
      {"R_1.dat", TipoFile::celle},
      {"R_linea.dat", TipoFile::linea},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    CartellaTemporanea cartella;
    // The other two files of the scenario, small and well formed, so that
    // render reaches the large one whichever it is.
    cartella.scrivi("R_1.sim", serializza_parametri(Parametri{}));
    // A cell file of `celle_minime()` zeroed cells, as in the next test, is the smallest one that
    // decodes.
    cartella.scrivi("R_1.dat",
                    std::string(static_cast<std::size_t>(celle_minime()) * kDimensioneCella, '\0'));
    file_rado(cartella.file(caso.nome), 3 * kGiB);
    // 3 × 2^30 = 3221225472, the size the message must quote.
    const std::string atteso = cartella.file(caso.nome) + ": 3221225472 bytes, larger than any ";
    const std::string massimo =
        "(" + std::to_string(dimensione_massima(caso.tipo)) + " bytes at most)";
    for (const Passata& p : {esegui("dump", {cartella.file(caso.nome)}),
                             esegui("render", {cartella.percorso(), "R", "1"})}) {
      EXPECT_EQ(p.e.stato, 2);
      EXPECT_NE(p.e.err.find(atteso), std::string::npos) << p.e.err;
      EXPECT_NE(p.e.err.find(massimo), std::string::npos) << p.e.err;
      // The size check comes before the read, so the log holds no read of the large file.
      for (const std::string& letto : p.letti) EXPECT_NE(letto, cartella.file(caso.nome));
      EXPECT_LT(p.secondi, 1.0);
    }
    EXPECT_FALSE(cartella.esiste("R_1.svg"));
  }
}

// Malformed line files and a short cell file must be refused with the byte offset of the fault. An
// element is a 2-byte tag (only the low byte is set) followed by its value bytes. The geometry
// holds its coordinate-0 column for every metre, then its coordinate-1 column.
TEST(FileImpossibili, ShapesNoCompileWritesAreRefusedWithTheByte) {
  const auto elemento = [](std::uint16_t tag, std::size_t valore) {
    std::string b(2 + valore, '\0');
    b[0] = static_cast<char>(tag);
    return b;
  };
  // `righe` elements, all empty (2 bytes) except index `riga_intera`, which is an integer (tag 2,
  // 4 bytes). Passing `riga_intera == righe` makes the whole column empty.
  const auto colonna = [&](std::size_t righe, std::size_t riga_intera) {
    std::string b;
    for (std::size_t r = 0; r < righe; ++r) {
      b += r == riga_intera ? elemento(2, 2) : elemento(0, 0);
    }
    return b;
  };
  constexpr std::size_t kMinime = kRigheLineaMinime;
  struct Caso {
    const char* nome;
    std::string bytes;
    std::string atteso;  ///< after "FILE: "
  };
  // Offsets: five empty elements take 10 bytes, so the integer in the second case sits at metre 5.
  // In the third case the first column takes 2 × 7001 bytes and the 7000 empty elements before the
  // integer take 14000, giving 4 × 7001 − 2. The last case holds 140 whole cells of 15 bytes (2100
  // bytes), one short of the shortest route.
  const Caso casi[] = {
      // Zeros: every element empty, too few metres for any route.
      {"R_linea.dat", std::string(4000, '\0'),
       "byte 4000: the geometry covers 1000 metres; the shortest route's covers 7001"},
      {"R_linea.dat", colonna(kMinime, 5) + colonna(kMinime, kMinime),
       "byte 10: metre 5, coordinate 0: an integer, which only metres 0 and 1 hold"},
      {"R_linea.dat", colonna(kMinime, kMinime) + colonna(kMinime, kMinime - 1),
       "byte " + std::to_string(4 * kMinime - 2) +
           ": metre 7000, coordinate 1: an integer, which only metres 0 and 1 hold"},
      {"R_1.dat", std::string(15 * 140, '\0'), "byte 2100: 140 cells; the shortest route has 141"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.atteso);
    CartellaTemporanea cartella;
    cartella.scrivi("R_1.sim", serializza_parametri(Parametri{}));
    cartella.scrivi("R_1.dat",
                    std::string(static_cast<std::size_t>(celle_minime()) * kDimensioneCella, '\0'));
    cartella.scrivi(caso.nome, caso.bytes);
    // Each case goes through `dump` on the file alone and `render` on the whole scenario, and both
    // must name the file and the byte.
    for (const Passata& p : {esegui("dump", {cartella.file(caso.nome)}),
                             esegui("render", {cartella.percorso(), "R", "1"})}) {
      EXPECT_EQ(p.e.stato, 2);
      EXPECT_NE(p.e.err.find(cartella.file(caso.nome) + ": " + caso.atteso), std::string::npos)
          << p.e.err;
    }
  }
}

// 4 × (1000 + 7001) = 32004 bytes, read as metres 0 to 8000, with 2 × 8001 = 16002 empty elements;
// `dump` accepts this with status 0.
TEST(FileImpossibili, ZerosOfARouteLengthAreALineFileTheCompilerWrites) {
  // A compile that stops in the general section, after the route length,
  // writes the geometry with every element empty: 4 bytes a metre.
  CartellaTemporanea cartella;
  cartella.scrivi("R_linea.dat", std::string(4 * (1000 + kRigheLineaMinime), '\0'));
  const Passata p = esegui("dump", {cartella.file("R_linea.dat")});
  EXPECT_EQ(p.e.stato, 0) << p.e.err;
  EXPECT_NE(p.e.out.find("metres 0 to 8000, 0 integer, 0 double and 16002 empty elements"),
            std::string::npos)
      << p.e.out.substr(0, 200);
}

// The largest cell count, every cell a sign board whose entry's text has the greatest length. The
// page and the dump must stay small and fast by showing only `kCaratteriMostrati` characters of
// it, followed by a mark and the full length.
TEST(FileImpossibili, EveryCellPointingAtOneLongestTextStaysSmall) {
  // The longest route, every cell a sign board showing entry 80, whose
  // text is as long as a record takes.
  CartellaTemporanea cartella;
  Parametri p;
  p[voce::treno].fine = kLunghezzaMassima;
  p[voce::ultimo_cartello].nome = std::string(kTestoMassimo, 'x');
  std::vector<Cella> celle(static_cast<std::size_t>(celle_massime()));
  for (Cella& c : celle) {
    c.tipo = tipo_cella::cartello;
    c.dato1 = voce::ultimo_cartello;
  }
  cartella.scrivi("R_1.sim", serializza_parametri(p));
  cartella.scrivi("R_1.dat", serializza_celle(celle));

  // Time bounds loose enough for an unoptimised build on a busy machine:
  // drawing every text in full took many seconds and gigabytes.
  constexpr double kSecondi = 5;
  const Passata render = esegui("render", {cartella.percorso(), "R", "1"});
  ASSERT_EQ(render.e.stato, 0) << render.e.err;
  EXPECT_LT(render.secondi, kSecondi);
  const std::string svg = cartella.leggi("R_1.svg");
  EXPECT_LT(svg.size(), kMiB);
  EXPECT_NE(svg.find(std::string(kCaratteriMostrati, 'x') + "\xe2\x80\xa6 (65535 characters)"),
            std::string::npos);

  const Passata dump = esegui("dump", {cartella.file("R_1.dat")});
  // Any status but 2 passes, so `dump` only has to avoid failing here.
  EXPECT_NE(dump.e.stato, 2) << dump.e.err;
  EXPECT_LT(dump.secondi, kSecondi);
  EXPECT_LT(dump.e.out.size(), 8 * kMiB);
  // No run longer than `kCaratteriMostrati` x's may appear, so the long text is shortened in the
  // dump too.
  EXPECT_EQ(dump.e.out.find(std::string(kCaratteriMostrati + 1, 'x')), std::string::npos);
}

/// The example scenario's scripts and the files compiled from them, in a
/// folder of their own.
class RenderUscita : public ::testing::Test {
 protected:
  // Copies the example scenario's two scripts and compiles them, so each test starts with every
  // file of the scenario in place.
  void SetUp() override {
    for (const char* nome : {"Val_Piccola_linea.txt", "Val_Piccola_2231-.txt"}) {
      std::filesystem::copy_file(cartella_esempio() + "/" + nome, cartella_.file(nome));
    }
    const Esecuzione e = strumento({"compile", dir(), kPercorsoEsempio, kTrenoEsempio});
    ASSERT_EQ(e.stato, 0) << e.err;
  }
  std::string dir() const { return cartella_.percorso(); }
  // Options go between "render" and the operands: the folder, the route and the train.
  Esecuzione render(std::vector<std::string> opzioni) const {
    opzioni.insert(opzioni.begin(), "render");
    opzioni.push_back(dir());
    opzioni.push_back(kPercorsoEsempio);
    opzioni.push_back(kTrenoEsempio);
    return strumento(opzioni);
  }
  CartellaTemporanea cartella_;
};

// Each target must be refused with status 2, leaving stdout empty and the .sim file unchanged. The
// "sub/.." path is caught once ".." is resolved. The hard link keeps a different name ending in
// ".svg", so only the device-and-inode comparison catches it.
TEST_F(RenderUscita, RefusesTargetsThatAreNotRegularFilesOrAreTheScenariosOwn) {
  ASSERT_EQ(::mkfifo(cartella_.file("fifo.svg").c_str(), 0644), 0);
  std::filesystem::create_directory(cartella_.file("folder.svg"));
  cartella_.scrivi("altro", "other");
  std::filesystem::create_symlink(cartella_.file("altro"), cartella_.file("link.svg"));
  std::filesystem::create_directory(cartella_.file("sub"));
  std::filesystem::create_hard_link(cartella_.file("Val_Piccola_2231.sim"),
                                    cartella_.file("hard.svg"));
  const struct {
    std::string out;
    std::string messaggio;
  } casi[] = {
      {"/dev/null", "/dev/null does not end in \".svg\""},
      {cartella_.file("fifo.svg"), "fifo.svg: it is a FIFO, not a regular file"},
      {cartella_.file("folder.svg"), "folder.svg: it is a folder, not a regular file"},
      {cartella_.file("link.svg"), "link.svg: it is a symbolic link, not a regular file"},
      {cartella_.file("page.txt"), "page.txt does not end in \".svg\" (--force"},
      {cartella_.file("Val_Piccola_linea.txt"), "Val_Piccola_linea.txt, one of the scenario's"},
      {cartella_.file("Val_Piccola_2231-.txt"), "Val_Piccola_2231-.txt, one of the scenario's"},
      {cartella_.file("Val_Piccola_linea.dat"), "Val_Piccola_linea.dat, one of the scenario's"},
      {cartella_.file("Val_Piccola_2231.dat"), "Val_Piccola_2231.dat, one of the scenario's"},
      {cartella_.file("sub/../Val_Piccola_2231.sim"), "Val_Piccola_2231.sim, one of the"},
      {cartella_.file("hard.svg"), "(the output " + cartella_.file("hard.svg") + " is that file)"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.out);
    // Read before each attempt, so a write over the compiled file by any case is caught.
    const std::string prima_sim = cartella_.leggi("Val_Piccola_2231.sim");
    const Esecuzione e = render({"--out", caso.out});
    EXPECT_EQ(e.stato, 2);
    EXPECT_NE(e.err.find(caso.messaggio), std::string::npos) << e.err;
    EXPECT_TRUE(e.out.empty());
    EXPECT_EQ(cartella_.leggi("Val_Piccola_2231.sim"), prima_sim);
  }
  // What stood there is still there, as it was.
  struct stat st;
  // lstat looks at the path itself, so the device, the FIFO and the symlink are checked as they
  // stand rather than through what they point at.
  ASSERT_EQ(::lstat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_fifo(cartella_.file("fifo.svg")));
  EXPECT_TRUE(std::filesystem::is_symlink(cartella_.file("link.svg")));
  // The link's target keeps its content, so the link was not followed for writing.
  EXPECT_EQ(cartella_.leggi("altro"), "other");
  EXPECT_FALSE(cartella_.esiste("page.txt"));
}

// "-" sends the page to standard output and creates no file named "-". `--force` then writes
// identical bytes to a name not ending in ".svg", yet it still cannot target a scenario file,
// because that check comes before the name check.
TEST_F(RenderUscita, DashIsStandardOutputAndForceTakesAnyName) {
  const Esecuzione standard = render({"--out", "-"});
  EXPECT_EQ(standard.stato, 0) << standard.err;
  EXPECT_EQ(standard.out.rfind("<?xml", 0), 0u);
  EXPECT_NE(standard.out.find("</svg>"), std::string::npos);
  EXPECT_FALSE(cartella_.esiste("-"));

  const Esecuzione forzato = render({"--force", "--out", cartella_.file("page.txt")});
  EXPECT_EQ(forzato.stato, 0) << forzato.err;
  EXPECT_EQ(cartella_.leggi("page.txt"), standard.out);
  // --force does not open the scenario's own files.
  EXPECT_EQ(render({"--force", "--out", cartella_.file("Val_Piccola_2231.sim")}).stato, 2);
}

// A missing path, a folder and a FIFO where the .sim file should be. All three commands must fail
// with status 2 and exactly the same reason, prefixed by the command's name.
TEST(LetturaFallita, DumpRenderAndDecompileGiveTheSystemsReason) {
  CartellaTemporanea cartella;
  std::filesystem::create_directory(cartella.file("R_1.sim"));
  ASSERT_EQ(::mkfifo(cartella.file("R_2.sim").c_str(), 0644), 0);
  const struct {
    std::string file;
    const char* treno;
    const char* motivo;
  } casi[] = {
      {cartella.file("R_0.sim"), "0", "No such file or directory"},
      {cartella.file("R_1.sim"), "1", "it is a folder, not a regular file"},
      {cartella.file("R_2.sim"), "2", "it is a FIFO, not a regular file"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.file);
    // A FIFO is never opened for a writer that will not come: these return.
    const std::string atteso = "cannot read " + caso.file + ": " + caso.motivo + "\n";
    const Esecuzione dump = strumento({"dump", caso.file});
    EXPECT_EQ(dump.stato, 2);
    EXPECT_EQ(dump.err, "scenario_tool dump: " + atteso);
    const Esecuzione render = strumento({"render", cartella.percorso(), "R", caso.treno});
    EXPECT_EQ(render.stato, 2);
    EXPECT_EQ(render.err, "scenario_tool render: " + atteso);
    const Esecuzione decompile = strumento({"decompile", cartella.percorso(), "R", caso.treno});
    EXPECT_EQ(decompile.stato, 2);
    EXPECT_EQ(decompile.err, "scenario_tool decompile: " + atteso);
  }
}

// True when the shell's `command -v` finds rsvg-convert, which exits with status 0.
bool ha_rsvg() {
  return std::system("command -v rsvg-convert > /dev/null 2>&1") == 0;
}

// Writes the built-in scripts, compiles and renders them, then checks that the page is well-formed
// XML with every station as a whole text element, the headings and legend present, and no "nan"
// anywhere. If rsvg-convert is present, it also rasterises the page to check its size and density.
TEST(Render, BuiltinScenarioIsAReadablePage) {
  CartellaTemporanea cartella;
  ASSERT_EQ(strumento({"scripts", cartella.percorso()}).stato, 0);
  ASSERT_EQ(strumento({"compile", cartella.percorso(), kNomePercorso, kNumeroTreno}).stato, 0);
  const Esecuzione e = strumento({"render", cartella.percorso(), kNomePercorso, kNumeroTreno});
  ASSERT_EQ(e.stato, 0) << e.err;
  const std::string svg_file =
      cartella.file(std::string(kNomePercorso) + "_" + kNumeroTreno + ".svg");
  EXPECT_EQ(e.out, svg_file + "\n");
  const std::string svg = contenuto(svg_file);
  EXPECT_EQ(ben_formato(svg), "");
  for (const char* nome :
       {"NOVARA", "VIGNALE", "P. M. CAMERI", "BELLINZAGO", "OLEGGIO", "MARANO TICINO",
        "VARALLO POMBIA", "BORGO TICINO", "DORMELLETTO PAESE", "DERVO"}) {
    EXPECT_NE(svg.find(std::string(">") + nome + "</text>"), std::string::npos) << nome;
  }
  for (const char* testo : {"Plan of the track", "Profile along the route", "route position (km)",
                            "speed limit (km/h)", "Legend", "(ponte fiume)(T A N A R O)"}) {
    EXPECT_NE(svg.find(testo), std::string::npos) << testo;
  }
  EXPECT_EQ(svg.find("nan"), std::string::npos);

  if (!ha_rsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string png = cartella.file("route.png");
  const std::string comando = "rsvg-convert -o '" + png + "' '" + svg_file + "' 2>&1";
  ASSERT_EQ(std::system(comando.c_str()), 0);
  const std::string byte = contenuto(png);
  ASSERT_GT(byte.size(), 24u);
  // A PNG file starts with a byte followed by the letters "PNG".
  EXPECT_EQ(byte.substr(1, 3), "PNG");
  // Reads 4 bytes at offset `o` as a big-endian unsigned integer; PNG stores the image width at
  // offset 16 and the height at 20.
  const auto intero = [&byte](std::size_t o) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(byte[o])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(byte[o + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(byte[o + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(byte[o + 3]));
  };
  // The page is rasterised at 1600 pixels wide, and it must be more than 1000 tall.
  EXPECT_EQ(intero(16), 1600u);
  EXPECT_GT(intero(20), 1000u);
  // A page of lines, marks and text compresses far less than a blank one.
  EXPECT_GT(byte.size(), 60000u);
}

// Compiled with `--no-line`, the scenario has no line file, so `render` skips reading one and
// draws a notice instead of the plan, while the station names still appear.
TEST(Render, WithoutLineFileThePageHasNoPlan) {
  CartellaTemporanea cartella;
  ASSERT_EQ(strumento({"compile", "--no-line", "--out", cartella.percorso(), cartella_esempio(),
                       kPercorsoEsempio, kTrenoEsempio})
                .stato,
            0);
  const std::string svg_file = cartella.file("page.svg");
  const Esecuzione e = strumento(
      {"render", "--out", svg_file, cartella.percorso(), kPercorsoEsempio, kTrenoEsempio});
  ASSERT_EQ(e.stato, 0) << e.err;
  const std::string svg = contenuto(svg_file);
  EXPECT_EQ(ben_formato(svg), "");
  EXPECT_NE(svg.find("no line file"), std::string::npos);
  EXPECT_NE(svg.find(">PIANO</text>"), std::string::npos);
  EXPECT_NE(svg.find(">COLLE</text>"), std::string::npos);
}

TEST(Render, MissingOrMalformedFilesAreStatusTwo) {
  CartellaTemporanea cartella;
  // With no files at all, the first file read is the .sim, and it is the one named.
  Esecuzione e = strumento({"render", cartella.percorso(), "R", "1"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("cannot read " + cartella.file("R_1.sim")), std::string::npos) << e.err;

  // Default parameters, followed by 20 bytes of cells: one whole 15-byte cell and a second that is
  // cut off at byte 15.
  std::array<Parametro, voce::numero_voci> p;
  cartella.scrivi("R_1.sim", serializza_parametri(p));
  cartella.scrivi("R_1.dat", std::string(20, '\0'));
  e = strumento({"render", cartella.percorso(), "R", "1"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("R_1.dat: byte 15: truncated cell 1"), std::string::npos) << e.err;

  // A route name containing '/' is refused before any path is built, and no page appears in the
  // folder.
  e = strumento({"render", cartella.percorso(), "../R", "1"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("contains '/'"), std::string::npos);
  EXPECT_FALSE(cartella.esiste("R_1.svg"));
}

}  // namespace
}  // namespace scenario
