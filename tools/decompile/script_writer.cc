/*
 * Turns a recovered scenario's records into the text of its line script and its train script. The
 * private builder Testo collects lines, each ended by CR LF. Each public function first passes the
 * header lines through it with brackets and line breaks made harmless, then writes every section
 * keyword followed by one line per record, in the order of the record vectors, and ends with
 * "[fine]". Numbers are formatted by n (plain decimal), a_destra (blank-padded to a column width,
 * used for the train script's fixed columns) and vuoto_se_zero (blank for 0). The spacing inside
 * each line is part of the output: the tests compare the written body line for line with the
 * built-in scripts.
 */
#include "tools/decompile/script_writer.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace scenario {

namespace {

/// Builds a script line by line, each line ended by CR LF.
class Testo {
 public:
  /// Appends one line.
  void riga(std::string_view r) {
    testo_.append(r);
    // CR LF rather than LF alone, so a script written here has the same line endings as the
    // built-in ones the tests compare against.
    testo_.append("\r\n");
  }
  /// The lines of `intestazione`, made unable to open a section.
  void intestazione(const std::vector<std::string>& righe) {
    // r is taken by value, so only the copy is edited and the caller's header lines stay as given.
    for (std::string r : righe) {
      for (char& c : r) {
        // With brackets turned into parentheses, no header line can open a section: "[generale] x"
        // becomes "(generale) x". A CR or LF inside an entry becomes a blank, so each entry stays
        // exactly one script line.
        if (c == '[') c = '(';
        if (c == ']') c = ')';
        if (c == '\r' || c == '\n') c = ' ';
      }
      riga(r);
    }
  }
  // The text is moved out instead of copied, so testo_ should not be relied on after this call.
  std::string finito() { return std::move(testo_); }

 private:
  std::string testo_;
};

/// `v` right-aligned in `larghezza` characters (wider when it needs more).
std::string a_destra(std::int64_t v, int larghezza) {
  char b[32];
  // The * takes the width from larghezza, padding with blanks on the left: v = 42 and larghezza 6
  // give "    42". A wider value keeps all its digits. b holds 31 characters plus the terminator,
  // and an int64 needs at most 20.
  std::snprintf(b, sizeof b, "%*lld", larghezza, static_cast<long long>(v));
  return b;
}

std::string n(std::int64_t v) {
  return std::to_string(v);
}

/// A board speed of the second group: left empty when 0, as the built-in
/// script writes them.
std::string vuoto_se_zero(std::int32_t v) {
  // With vad = 0, the indicatori_vmax line shows an empty field there, as in ",  ,  ".
  return v == 0 ? "" : n(v);
}

void generale_linea(const GeneraleLinea& g, Testo& t) {
  // The three chainages and the three backgrounds are named by word for indexes 0 to 2.
  static constexpr std::string_view kNumeri[3] = {"uno", "due", "tre"};
  t.riga("[generale]");
  t.riga("lunghezza percorso,    " + n(g.lunghezza));
  for (int i = 0; i < 3; ++i) {
    const RecordProgressiva& p = g.progressive[static_cast<std::size_t>(i)];
    t.riga("progressiva chilometrica " + std::string(kNumeri[i]) + ",    " + n(p.inizio) + ",    " +
           n(p.fine) + ",    " + n(p.posizione));
  }
  for (int i = 0; i < 3; ++i) {
    t.riga("sfondo " + std::string(kNumeri[i]) + ",    " +
           n(g.sfondi[static_cast<std::size_t>(i)]));
  }
  // The last gap puts its blanks before the comma ("    ,"), unlike every other line of the
  // section.
  t.riga("ripetizione segnali " + n(g.ripetizione_codici) + " codici,    " +
         n(g.ripetizione_inizio) + "    ," + n(g.ripetizione_fine));
}

}  // namespace

std::string testo_script_linea(const ScenarioDecompilato& s,
                               const std::vector<std::string>& intestazione) {
  Testo t;
  t.intestazione(intestazione);
  generale_linea(s.generale, t);
  t.riga("[curve]");
  for (const RecordCurva& c : s.curve) {
    // "s" marks a left curve and "d" a right one. sinistra false, classe 3, inizio 200 and
    // lunghezza 300 give "curvad3,  200,  300".
    t.riga(std::string("curva") + (c.sinistra ? "s" : "d") + n(c.classe) + ",  " + n(c.inizio) +
           ",  " + n(c.lunghezza));
  }
  t.riga("[pendenze]");
  for (const RecordProfilo& p : s.pendenze) {
    t.riga("pendenza,  " + n(p.posizione) + ",   " + n(p.valore));
  }
  t.riga("[montagne]");
  for (const RecordMontagna& m : s.montagne) {
    // The separator gets a "-" comment line before its own montagna record, which is still
    // written. That record is the zero-length section that stops the next section from being read
    // as type 3.
    if (m.separatore) t.riga("- a section of no length: the next one keeps its own type");
    t.riga("montagna,   " + n(m.inizio) + ",  " + n(m.fine) + ",  " + n(m.tipo));
  }
  t.riga("[cartelli]");
  for (const RecordIndicatori& i : s.indicatori) {
    t.riga("indicatori_vmax,  " + n(i.posizione) + ",  " + n(i.vas) + ",  " + n(i.vbs) + ",  " +
           n(i.vcs) + ",  " + n(i.strisces) + ",  " + vuoto_se_zero(i.vad) + ",  " +
           vuoto_se_zero(i.vbd) + ",  " + vuoto_se_zero(i.vcd) + ",  " + n(i.strisced));
  }
  t.riga("[indicazioni]");
  for (const RecordCartello& c : s.cartelli) {
    // An empty text leaves the line ending at the comma. Otherwise three blanks stand between the
    // comma and the text.
    t.riga("cartello_indicatore,  " + n(c.posizione) + "," + (c.testo.empty() ? "" : "   ") +
           c.testo);
  }
  t.riga("[fine]");
  return t.finito();
}

std::string testo_script_treno(const ScenarioDecompilato& s,
                               const std::vector<std::string>& intestazione) {
  Testo t;
  t.intestazione(intestazione);
  t.riga("[generale]");
  t.riga("numero vetture,    " + n(s.vetture));
  t.riga("percentuale massa frenata,    " + n(s.massa_frenata));
  t.riga("sabbia,    " + n(s.sabbia));
  // The clock's three numbers stand apart by blanks, not commas.
  t.riga("orologio,    " + n(s.orologio[0]) + std::string(14, ' ') + n(s.orologio[1]) +
         std::string(12, ' ') + n(s.orologio[2]) + " ");
  t.riga("[aderenze]");
  for (const RecordProfilo& a : s.aderenze) {
    t.riga("aderenza,   " + n(a.posizione) + ",    " + n(a.valore));
  }
  t.riga("[vel_limite]");
  for (const RecordProfilo& v : s.velocita) {
    // Positions take 8 columns and values 6: posizione 1200 and valore 80 give "velocita,    1200,
    // 80".
    t.riga("velocita," + a_destra(v.posizione, 8) + "," + a_destra(v.valore, 6));
  }
  t.riga("[stazioni]");
  for (const RecordStazione& z : s.stazioni) {
    // Each field has its own width, and some fields are written with no padding at all. An empty
    // name leaves the line ending at the last comma.
    t.riga("stazione," + a_destra(z.posizione, 8) + "," + a_destra(z.tipo, 3) + "," +
           a_destra(z.lunghezza, 5) + "," + a_destra(z.opzione, 3) + "," + a_destra(z.flag4, 2) +
           "," + a_destra(z.flag3, 2) + "," + a_destra(z.valore1, 3) + "," + n(z.valore2) + "," +
           n(z.flag1) + "," + a_destra(z.valore3, 3) + "," + n(z.valore4) + "," + n(z.valore5) +
           "," + a_destra(z.flag2, 5) + "," + a_destra(z.ore, 4) + "," + a_destra(z.minuti, 2) +
           "," + a_destra(z.secondi, 2) + "," + (z.nome.empty() ? "" : " ") + z.nome);
  }
  t.riga("[rallentamenti]");
  for (const RecordRallentamento& r : s.rallentamenti) {
    t.riga("rallentamento," + a_destra(r.x, 8) + "," + a_destra(r.v, 6) + "," + a_destra(r.l, 5) +
           "," + a_destra(r.f_tt, 2) + "," + a_destra(r.f_ta, 3) + "," + a_destra(r.d_v, 3));
  }
  t.riga("[segnali]");
  for (const RecordSegnale& g : s.segnali) {
    // Only the gap before tempo holds a blank after its comma.
    t.riga("segnale," + a_destra(g.posizione, 8) + "," + a_destra(g.sx, 4) + "," +
           a_destra(g.s1, 2) + "," + a_destra(g.s2, 2) + "," + a_destra(g.s3, 3) + "," +
           a_destra(g.rapp, 2) + "," + a_destra(g.dx, 5) + "," + a_destra(g.d1, 3) + "," + n(g.d2) +
           "," + n(g.d3) + ", " + n(g.tempo));
  }
  t.riga("[codici]");
  for (const RecordAbbattimento& a : s.abbattimenti) {
    // Abbattimento records go under the "[codici]" section.
    t.riga("abbattimento," + a_destra(a.posizione, 8) + "," + a_destra(a.valore, 6));
  }
  t.riga("[fine]");
  return t.finito();
}

}  // namespace scenario
