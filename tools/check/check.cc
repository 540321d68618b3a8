/*
 * Checks a route's line script and one train script by compiling them in memory again and again,
 * without writing any file. controlla_scenario builds a Controllo, whose cerca_errori compiles,
 * turns each compiler diagnosis into a located message with notes, and blanks the offending record
 * or line in its own copy of the text so that the next compile can get further. The loop stops
 * when a compile takes nothing out, when no cell array is built, or after 200 compiles, which
 * marks the result incomplete. On a normal stop the cell-level post-pass diagnoses are explained
 * too. Script warnings are then added, except those switched off or on lines already in error, and
 * everything is sorted and counted.
 */
#include "tools/check/check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/file_names.h"
#include "base/memory_file_system.h"
#include "compiler/compile_driver.h"
#include "compiler/compile_state.h"
#include "compiler/error_codes.h"
#include "compiler/rounding.h"
#include "compiler/script_reader.h"
#include "output/cell_file.h"
#include "output/parameter_file.h"
#include "scripts/keywords.h"
#include "tools/check/checked_script.h"
#include "tools/check/names.h"
#include "tools/check/warnings.h"
#include "tools/report/wording.h"

namespace scenario {

namespace {

/// The in-memory folder the check compiles in.
constexpr const char* kCartella = "/check";
/// Compiles the search for errors runs at most.
constexpr std::size_t kCompilazioniMassime = 200;
/// Stations the parameter table takes when the line has no board text: with
/// b board texts counting down from the last shared entry, station 79 - b
/// is already code 10.
constexpr std::int64_t kVociCondivise = voce::ultimo_cartello - voce::prima_stazione - 1;

/// Reads from memory and refuses to create files: the check writes nothing.
class FileSystemControllo : public MemoryFileSystem {
 public:
  // Every call fails: err names the path and the result is -1, so any attempt to create an output
  // file during the check gets an error instead of a file.
  int CreateFile(const std::string& path, std::optional<std::uint32_t>, std::string* err) override {
    *err = path + ": the check writes no file";
    return -1;
  }
};

/// The element of code `tipo`, with its article, for messages.
std::string elemento(std::uint8_t tipo) {
  // Codes not listed fall back to the generic "an element", so a message can still be built for
  // any cell type.
  switch (tipo) {
    case tipo_cella::segnale:
      return "a signal";
    case tipo_cella::fine_rallentamento:
      return "the end of a slowdown";
    case tipo_cella::inizio_rallentamento:
      return "the start of a slowdown";
    case tipo_cella::avviso_rallentamento:
      return "the warning board of a slowdown";
    case tipo_cella::prima_dell_avviso:
      return "one of the four cells before a slowdown's warning board";
    case tipo_cella::indicatori_v_max:
      return "a pair of maximum-speed boards";
    case tipo_cella::fine_stazione:
      return "a station's end mark";
    case tipo_cella::marcatore_montagna:
      return "a mountain marker";
    case tipo_cella::codice:
      return "a code cell";
    case tipo_cella::codice_senza_valore:
      return "a code cell without value";
    case tipo_cella::cartello:
      return "an indicator board";
    default:
      return "an element";
  }
}

/// The message and place of one error, and the record to take out before
/// the next compile (none when nothing can be taken out).
struct Spiegazione {
  Diagnostica d;
  // Index into the check's scripts: 0 for the line script, 1 for the train script.
  int script = 0;
  // This can differ from the record the diagnosis came from: spiega_lettura may pick a train speed
  // record, or none at all when the general section lacks its length.
  const RecordScript* record = nullptr;
};

/// One check: the two scripts, the copies the compile reads (records taken
/// out blanked), the errors found so far.
class Controllo {
 public:
  // Each text is kept twice. s_ holds the outline of the untouched text, and every offset and line
  // length is taken from it. testo_ is the copy that bianco and togli_riga blank and that compila
  // hands to the compiler.
  Controllo(const std::string& percorso, const std::string& treno, const ScriptDaControllare& l,
            const ScriptDaControllare& t)
      : percorso_(percorso),
        treno_(treno),
        s_{ScriptControllato(TipoScript::linea, l.file, l.testo),
           ScriptControllato(TipoScript::treno, t.file, t.testo)},
        testo_{l.testo, t.testo} {
    // Curves only build the line geometry, which costs most of a compile:
    // the check compiles without it, with the curve records blanked out,
    // and checks them itself as the reader would. A keyword read as a
    // curve and as another record keeps the geometry in.
    for (const RecordScript& r : s_[0].schema.record) {
      if (!e_di(r, TipoRecord::curva)) continue;
      // The first curve record that also reads as another kind undoes all blanking done so far:
      // the line text is restored and curve_ is emptied. The compile then builds the geometry and
      // reads every curve itself, and controlla_curve finds nothing to check.
      if (r.tipi.size() > 1) {
        con_linea_ = true;
        curve_.clear();
        testo_[0] = l.testo;
        return;
      }
      // Defective curve records are kept here as well; controlla_curve reports them as failed
      // reads.
      curve_.push_back(&r);
      bianco(0, r);
    }
  }

  /// Compiles until no error stops the compile.
  void cerca_errori();
  /// Errors found, in the order found.
  const std::vector<Diagnostica>& errori() const { return errori_; }
  // False only when the 200-compile cap was reached before a compile took nothing out.
  bool completo() const { return completo_; }
  // Index 0 is the line script and 1 the train script, in the order the constructor builds them.
  const ScriptControllato& script(int i) const { return s_[i]; }
  /// True when line `riga` of script `file` holds an error or lies in a
  /// record taken out.
  bool riga_errata(const std::string& file, int riga) const {
    // Lines get here in two ways: from aggiungi, for each error's own line, and from togli, for
    // every line of a removed record. controlla_scenario uses this to drop warnings on those
    // lines.
    return righe_errate_.count({file, riga}) != 0;
  }

 private:
  RisultatoCompilazione compila(StatoCompilazione& stato) const;
  bool lettura(const Diagnosi& d, const StatoCompilazione& stato);
  Spiegazione spiega(const Diagnosi& d, const StatoCompilazione& stato, int i,
                     const RecordScript* r) const;
  Diagnostica spiega_lettura(int i, const RecordScript* r, const RecordScript** da_togliere) const;
  Diagnostica fuori(const StatoCompilazione& stato, int i, const RecordScript& r) const;
  void progressive();
  void post_pass(const StatoCompilazione& stato, const RisultatoCompilazione& risultato);
  void aggiungi(Diagnostica d);
  bool togli(int i, const RecordScript& r);
  bool togli_riga(int i, int riga);

  /// Field `k` of kind `tipo` of `r` as the place of an error; the keyword
  /// when the record has no such field.
  Diagnostica al(int i, const RecordScript& r, TipoRecord tipo, std::size_t k,
                 std::string messaggio) const {
    const CampoScript* c = campo(r, tipo, k);
    // A missing field, such as one in a record cut short, falls back to the keyword, so the
    // message still points inside the record.
    return s_[i].al_campo(c ? *c : r.chiave, Gravita::errore, std::move(messaggio));
  }
  /// Line `riga` of script `i` as the place of an error.
  Diagnostica alla_riga(int i, int riga, std::string messaggio) const {
    CampoScript c;
    c.riga = std::max(riga, 1);
    c.colonna = 1;
    c.testo = std::string(s_[i].schema.riga(s_[i].testo, c.riga));
    return s_[i].al_campo(c, Gravita::errore, std::move(messaggio));
  }
  /// The record an element of the compile came from.
  std::pair<int, const RecordScript*> record_di(const Origine& o) const {
    // Elements placed by anything other than the two scripts give a null record, which callers
    // treat as having no place in a script.
    if (o.sorgente != Sorgente::script_linea && o.sorgente != Sorgente::script_treno) {
      return {0, nullptr};
    }
    const int i = o.sorgente == Sorgente::script_treno ? 1 : 0;
    return {i, s_[i].record_a(o.campo)};
  }
  /// Notes naming the records that hold `celle`, one per record.
  std::vector<Nota> occupanti(const StatoCompilazione& stato,
                              const std::vector<std::int64_t>& celle) const;
  /// The sound records of kind `tipo` still in, up to and including `fino`.
  std::vector<const RecordScript*> presenti(int i, TipoRecord tipo,
                                            const RecordScript* fino = nullptr) const;

  void bianco(int i, const RecordScript& r);
  void controlla_curve(const StatoCompilazione& stato);

  std::string percorso_;
  std::string treno_;
  bool con_linea_ = false;
  std::vector<const RecordScript*> curve_;
  ScriptControllato s_[2];
  std::string testo_[2];
  std::set<std::size_t> tolti_[2];
  std::vector<Diagnostica> errori_;
  std::set<std::tuple<std::string, int, int, std::int32_t, std::string>> visti_;
  std::set<std::pair<std::string, int>> righe_errate_;
  bool completo_ = true;
};

// Each compile gets a fresh file system holding the current blanked copies, under the names built
// from the route name and train number. Records blanked after earlier compiles are therefore
// absent. con_linea_ decides whether the line geometry is built.
RisultatoCompilazione Controllo::compila(StatoCompilazione& stato) const {
  FileSystemControllo fs;
  fs.files()[percorso_in(kCartella, nome_script_linea(percorso_))] = testo_[0];
  fs.files()[percorso_in(kCartella, nome_script_treno(percorso_, treno_))] = testo_[1];
  stato.nome_percorso = percorso_;
  stato.numero_treno = treno_;
  return memorizza_percorso(stato, con_linea_, fs, {kCartella, kCartella});
}

void Controllo::cerca_errori() {
  // Every round compiles the current texts from scratch. Errors from earlier rounds stay in
  // errori_, and repeats of them are dropped by aggiungi.
  for (std::size_t volta = 0;; ++volta) {
    // Reaching the cap means every round kept taking something out. The result is flagged
    // incomplete, and post_pass is not run.
    if (volta == kCompilazioniMassime) {
      completo_ = false;
      return;
    }
    StatoCompilazione stato;
    const RisultatoCompilazione risultato = compila(stato);
    // curve_ holds records only when they are blanked out of every compile, so they are checked
    // once, against the first compile's sizes. A compile that sized no cells gives nothing to
    // check them against.
    if (volta == 0 && stato.celle_dimensionate()) controlla_curve(stato);
    bool tolto = false;
    for (const Diagnosi& d : stato.diagnosi) {
      // A chainage diagnosis takes nothing out: progressive finds the field itself, and the round
      // does not count as progress.
      if (d.codice == codice::progressiva_non_multipla) {
        progressive();
      } else if (d.sorgente == Sorgente::script_linea || d.sorgente == Sorgente::script_treno) {
        // lettura stands before the ||, so every diagnosis is still explained and acted on after
        // tolto is already true.
        tolto = lettura(d, stato) || tolto;
      }
    }
    // Without a cell array nothing after the general section can be
    // checked; with nothing more taken out the compile has run its course.
    if (risultato.esito == Esito::senza_celle) return;
    // post_pass only runs on a compile that took nothing out, so its cell-level messages describe
    // the final set of records.
    if (!tolto) {
      post_pass(stato, risultato);
      return;
    }
  }
}

void Controllo::aggiungi(Diagnostica d) {
  if (d.nome.empty() && d.gravita == Gravita::errore) d.nome = nome_breve_codice(d.codice);
  // The key is file, line, column, code and message. The same error raised by successive compiles
  // is kept once, while a different message at the same place is kept as well.
  if (!visti_.emplace(d.file, d.riga, d.colonna, d.codice, d.messaggio).second) return;
  righe_errate_.emplace(d.file, d.riga);
  errori_.push_back(std::move(d));
}

void Controllo::controlla_curve(const StatoCompilazione& stato) {
  // The last metre a curve may reach, as fuori also reports it: a table length of 1000 gives 998.
  const std::int64_t ultimo_metro = static_cast<std::int64_t>(stato.lunghezza_tabella) - 2;
  for (const RecordScript* r : curve_) {
    Diagnosi d;
    d.sorgente = Sorgente::script_linea;
    d.riga = r->chiave.riga;
    d.campo = r->chiave.inizio;
    if (r->difetto != Difetto::nessuno) {
      d.codice = codice::lettura_fallita;
    } else {
      const std::int64_t inizio = campo(*r, TipoRecord::curva, 0)->numero;
      const std::int64_t fine = inizio + campo(*r, TipoRecord::curva, 1)->numero;
      // True when the keyword contains the first element of any entry in kClassiCurva.
      const bool cifra = std::any_of(kClassiCurva.begin(), kClassiCurva.end(), [&](const auto& c) {
        return r->chiave.testo.find(c.first) != std::string::npos;
      });
      // Start 900 and length 120 end at 1020. With a table length of 1000 the last metre is 998,
      // so this curve is reported as outside the cells. The range is tested first, so a curve that
      // is both out of range and without a class digit gets this code.
      if (!dentro_celle(stato, inizio) || fine > ultimo_metro) {
        d.codice = codice::fuori_celle;
      } else if (!cifra || std::max(inizio, fine) >= kLunghezzaMassima) {
        d.codice = codice::curva_non_valida;
      } else {
        continue;
      }
    }
    // spiega explains the curve as it would a compiler diagnosis. The code is then set back to the
    // one chosen here, so the stored error and its short name match this check.
    Spiegazione e = spiega(d, stato, 0, r);
    e.d.codice = d.codice;
    aggiungi(std::move(e.d));
    // The record is already blank in testo_. togli still marks it as taken out, which removes it
    // from presenti counts and marks its lines for the warning filter.
    togli(0, *r);
  }
}

// Spaces replace everything from the keyword to the end of the record's last line. Carriage
// returns and line feeds stay, so line numbers and every other record's offsets still match the
// outline.
void Controllo::bianco(int i, const RecordScript& r) {
  const ScriptOutline& o = s_[i].schema;
  const int ultima = std::max(r.ultima_riga, r.chiave.riga);
  // The end is measured on the untouched text in s_, so blanking the same record twice covers the
  // same span.
  const std::size_t fine =
      o.inizi_riga[static_cast<std::size_t>(ultima - 1)] + o.riga(s_[i].testo, ultima).size();
  std::string& t = testo_[i];
  // p < t.size() keeps the loop inside the copy even if the outline's end runs past it.
  for (std::size_t p = r.chiave.inizio; p < fine && p < t.size(); ++p) {
    if (t[p] != '\r' && t[p] != '\n') t[p] = ' ';
  }
}

bool Controllo::togli(int i, const RecordScript& r) {
  // Records are known by their keyword's offset. Removing the same record again returns false, so
  // it does not count as progress in cerca_errori.
  if (!tolti_[i].insert(r.chiave.inizio).second) return false;
  bianco(i, r);
  // Every line of the record is marked, not only the keyword's, so no warning survives inside a
  // removed record.
  for (int x = r.chiave.riga; x <= std::max(r.ultima_riga, r.chiave.riga); ++x) {
    righe_errate_.emplace(s_[i].file, x);
  }
  return true;
}

bool Controllo::togli_riga(int i, int riga) {
  const ScriptOutline& o = s_[i].schema;
  // Lines outside the script take nothing out and report no change.
  if (riga < 1 || riga > o.righe()) return false;
  const std::size_t inizio = o.inizi_riga[static_cast<std::size_t>(riga - 1)];
  const std::size_t fine = inizio + o.riga(s_[i].testo, riga).size();
  bool cambiato = false;
  for (std::size_t p = inizio; p < fine; ++p) {
    // The result is true only when some non-space character was blanked. A line that is already
    // blank does not count as progress and cannot keep the loop going.
    if (testo_[i][p] != ' ') cambiato = true;
    testo_[i][p] = ' ';
  }
  return cambiato;
}

bool Controllo::lettura(const Diagnosi& d, const StatoCompilazione& stato) {
  const int i = d.sorgente == Sorgente::script_treno ? 1 : 0;
  // A diagnosis without a line names no record; otherwise the record is looked up from the field
  // offset in d.campo.
  const RecordScript* r = d.riga > 0 ? s_[i].record_a(d.campo) : nullptr;
  Spiegazione e = spiega(d, stato, i, r);
  e.d.codice = d.codice;
  aggiungi(std::move(e.d));
  // The record taken out is the one the explanation chose, which may differ from r.
  if (e.record) return togli(e.script, *e.record);
  // Without a record the whole diagnosed line is blanked instead. For a missing general section
  // nothing is blanked.
  if (d.riga > 0 && d.codice != codice::generale_mancante) return togli_riga(i, d.riga);
  return false;
}

std::vector<const RecordScript*> Controllo::presenti(int i, TipoRecord tipo,
                                                     const RecordScript* fino) const {
  // Records are walked in script order, stopping at the first keyword that starts after fino. When
  // fino is one of the kept records, the size of the result is its 1-based rank among the sound,
  // still-present records of that kind.
  std::vector<const RecordScript*> v;
  for (const RecordScript& r : s_[i].schema.record) {
    if (fino && r.chiave.inizio > fino->chiave.inizio) break;
    if (r.difetto == Difetto::nessuno && e_di(r, tipo) && tolti_[i].count(r.chiave.inizio) == 0) {
      v.push_back(&r);
    }
  }
  return v;
}

std::vector<Nota> Controllo::occupanti(const StatoCompilazione& stato,
                                       const std::vector<std::int64_t>& celle) const {
  // One note per record, with every cell it holds.
  struct Occupante {
    int script;
    const RecordScript* record;
    std::vector<std::int64_t> celle;
    std::string cosa;
  };
  std::vector<Occupante> occupanti;
  for (std::int64_t c : celle) {
    // Cells outside the array, and cells whose element came from no script record, give no note.
    if (c < 0 || static_cast<std::size_t>(c) >= stato.celle.size()) continue;
    // Plain variables, not a structured binding: the lambda below captures
    // them, which clang 14 does not allow for bindings.
    const std::pair<int, const RecordScript*> origine = record_di(origine_di(stato, c));
    const int i = origine.first;
    const RecordScript* r = origine.second;
    if (!r) continue;
    const std::uint8_t tipo = stato.celle[static_cast<std::size_t>(c)].tipo;
    // The description comes from the first cell seen for each record; later cells of that record
    // only add their numbers.
    std::string cosa = tipo == tipo_cella::codice && e_di(*r, TipoRecord::rallentamento)
                           ? "a code cell placed for this slowdown"
                           : elemento(tipo) + " placed here";
    auto it = std::find_if(occupanti.begin(), occupanti.end(),
                           [&](const Occupante& o) { return o.script == i && o.record == r; });
    if (it == occupanti.end()) {
      occupanti.push_back({i, r, {c}, std::move(cosa)});
    } else {
      it->celle.push_back(c);
    }
  }
  std::vector<Nota> note;
  for (const Occupante& o : occupanti) {
    std::string quali = o.celle.size() == 1 ? "cell " : "cells ";
    for (std::size_t k = 0; k < o.celle.size(); ++k) {
      // For cells 12, 13 and 14 the separators are nothing, then ", ", then " and ", which gives
      // "cells 12, 13 and 14".
      quali +=
          (k == 0 ? "" : (k + 1 == o.celle.size() ? " and " : ", ")) + std::to_string(o.celle[k]);
    }
    note.push_back(s_[o.script].nota(
        o.record->chiave,
        quali + (o.celle.size() == 1 ? " already holds " : " already hold ") + o.cosa));
  }
  return note;
}

Diagnostica Controllo::fuori(const StatoCompilazione& stato, int i, const RecordScript& r) const {
  // The position metri_cella gives for cell numero_celle, less kMargineRecord. It is used only in
  // the past-the-end messages.
  const std::int64_t ultima = metri_cella(stato.numero_celle, 0) - kMargineRecord;
  auto prova = [&](TipoRecord tipo, std::size_t k, std::int64_t p,
                   const char* cosa) -> std::optional<Diagnostica> {
    if (dentro_celle(stato, p)) return std::nullopt;
    if (p < 0)
      return al(i, r, tipo, k,
                std::string(cosa) + " " + std::to_string(p) +
                    " m is before the start "
                    "of the route");
    return al(i, r, tipo, k,
              std::string(cosa) + " " + std::to_string(p) +
                  " m is past the end of the cell array (last " + "position " +
                  std::to_string(ultima) + " m)");
  };
  auto v = [&](TipoRecord tipo, std::size_t k) -> std::int64_t {
    const CampoScript* c = campo(r, tipo, k);
    return c ? c->numero : 0;
  };
  // Kinds are tried in the record's own order, and the first out-of-range field found gives the
  // message.
  for (TipoRecord t : r.tipi) {
    std::optional<Diagnostica> d;
    switch (t) {
      case TipoRecord::pendenza:
      case TipoRecord::indicatori_v_max:
      case TipoRecord::cartello:
      case TipoRecord::velocita:
      case TipoRecord::aderenza:
      case TipoRecord::segnale:
      case TipoRecord::abbattimento:
        d = prova(t, 0, v(t, 0), "position");
        break;
      case TipoRecord::curva: {
        d = prova(t, 0, v(t, 0), "curve start");
        const std::int64_t fine = v(t, 0) + v(t, 1);
        // The end, start plus length, is tested against the geometry only when the start is inside
        // the cells. Start 900 with length 120 ends at 1020, past the last metre of 998 in a table
        // of 1000.
        if (!d && fine > static_cast<std::int64_t>(stato.lunghezza_tabella) - 2) {
          d = al(i, r, t, 1,
                 "curve ends at " + std::to_string(fine) +
                     " m, past the end of the line geometry (last metre " +
                     std::to_string(static_cast<std::int64_t>(stato.lunghezza_tabella) - 2) + ")");
        }
        break;
      }
      case TipoRecord::montagna:
        d = prova(t, 0, v(t, 0), "mountain section start");
        // The end is tested only when the start is in range, so each message names a single field.
        if (!d) d = prova(t, 1, v(t, 1), "mountain section end");
        break;
      case TipoRecord::rallentamento:
        d = prova(t, 0, v(t, 0), "slowdown position");
        // The end is start plus length: 500 with length 300 is tested at 800.
        if (!d) d = prova(t, 2, v(t, 0) + v(t, 2), "slowdown end (start plus length)");
        break;
      case TipoRecord::stazione: {
        const std::int64_t p = v(t, 0);
        // Stations have their own margin, kMargineStazione, instead of the record margin used for
        // the other kinds.
        const std::int64_t ultima_stazione = metri_cella(stato.numero_celle, 0) - kMargineStazione;
        if (p < 0) {
          d = al(i, r, t, 0,
                 "station position " + std::to_string(p) + " m is before the start of the route");
        } else if (p > ultima_stazione) {
          d = al(i, r, t, 0,
                 "station position " + std::to_string(p) +
                     " m is too near the end of the cell array (last " + "station position " +
                     std::to_string(ultima_stazione) + " m)");
        } else {
          // When the position is in range, the station's length field is blamed without being
          // tested here.
          d = al(i, r, t, 2,
                 "station ends past the end of the cell array (last position " +
                     std::to_string(ultima) + " m)");
        }
        break;
      }
      default:
        break;
    }
    if (d) return *d;
  }
  // When no field of any kind explains the error, it falls back to the keyword with a general
  // message.
  return s_[i].al_campo(r.chiave, Gravita::errore, "position outside the cell array");
}

Diagnostica Controllo::spiega_lettura(int i, const RecordScript* r,
                                      const RecordScript** da_togliere) const {
  *da_togliere = r;
  const ScriptControllato& s = s_[i];
  if (r && r->difetto != Difetto::nessuno) {
    // The field the reader failed on, with its record kind.
    std::size_t k = r->campo_difettoso;
    // A record with no kinds is named as a length record, so nome_campo still gets a kind.
    TipoRecord tipo = r->tipi.empty() ? TipoRecord::lunghezza : r->tipi.front();
    for (TipoRecord t : r->tipi) {
      tipo = t;
      if (k < campi_di(t).size()) break;
      k -= campi_di(t).size();
    }
    const std::string nome = nome_campo(tipo, k);
    const std::string per = nome.empty() ? "" : " for " + nome;
    switch (r->difetto) {
      case Difetto::mancante:
        if (r->tipi.empty()) {
          return s.al_campo(r->chiave, Gravita::errore,
                            "the script ends after this comment, and the general section reads "
                            "one more field after it");
        }
        // The message goes at the end of the record's last line and compares the number of fields
        // the record needs with the values actually read.
        return s.a_fine_riga(r->ultima_riga, Gravita::errore,
                             "expected " +
                                 std::to_string(static_cast<std::int64_t>(campi_attesi(*r))) +
                                 " fields after " + citato(r->chiave.testo) + ", found " +
                                 std::to_string(static_cast<std::int64_t>(r->valori.size())));
      case Difetto::non_numero:
        return s.al_campo(
            r->valori.back(), Gravita::errore,
            "expected a whole number" + per + ", found " + citato(r->valori.back().testo));
      case Difetto::fuori_misura: {
        const Lettura l = campi_di(tipo)[k];
        // The width named in the message is the one the failing field is read as.
        const char* misura = l == Lettura::byte8      ? "a byte (0 to 255)"
                             : l == Lettura::intero16 ? "a 16-bit number (-32768 to 32767)"
                                                      : "a 32-bit number";
        return s.al_campo(r->valori.back(), Gravita::errore,
                          "value " + r->valori.back().testo + per + " does not fit " + misura);
      }
      case Difetto::testo_lungo:
        return s.al_campo(
            r->valori.back(), Gravita::errore,
            "text of " + std::to_string(static_cast<std::int64_t>(r->valori.back().testo.size())) +
                " bytes is longer than a field may be (65535 bytes)");
      case Difetto::nessuno:
        break;
    }
  }
  // After the record's own defects, a line-script failure is first checked against the general
  // section: without a sound length record there, that is reported whatever failed.
  if (i == 0) {
    bool lunghezza = false;
    for (const RecordScript& x : s.schema.record) {
      if (x.sezione == ParteScript::generale && x.difetto == Difetto::nessuno &&
          e_di(x, TipoRecord::lunghezza)) {
        lunghezza = true;
      }
    }
    // Nothing is taken out here. With no record, the message goes on the general section's line.
    if (!lunghezza) {
      *da_togliere = nullptr;
      const std::string messaggio =
          "the general section has no `lunghezza percorso` record: without the route's length "
          "there is no cell array";
      return r ? s.al_campo(r->chiave, Gravita::errore, messaggio)
               : alla_riga(i, s.schema.riga_generale, messaggio);
    }
  }
  if (r && e_di(*r, TipoRecord::indicatori_v_max)) {
    for (std::size_t k = 0; k < 3; ++k) {
      const CampoScript* sinistra = campo(*r, TipoRecord::indicatori_v_max, 1 + k);
      const CampoScript* destra = campo(*r, TipoRecord::indicatori_v_max, 5 + k);
      if (!sinistra || !destra) break;
      // Each board pair packs into one word as round(right / 5 + 20 × left). Left 1700 and right
      // 100 give 34000 + 20 = 34020, above 32767, so that pair is reported at its left field.
      const std::int64_t parola =
          arrotonda(static_cast<double>(destra->numero) / 5.0 + 20.0 * sinistra->numero);
      if (parola < INT16_MIN || parola > INT16_MAX) {
        return s.al_campo(*sinistra, Gravita::errore,
                          "board speeds " + std::to_string(sinistra->numero) + " and " +
                              std::to_string(destra->numero) + " give the word " +
                              std::to_string(parola) +
                              " (20 x left + right / 5), which does not fit 16 bits");
      }
    }
  }
  // presenti counts the sound, present mountain records up to and including this one, so the 81st
  // is the first to fail.
  if (r && e_di(*r, TipoRecord::montagna) && presenti(i, TipoRecord::montagna, r).size() > 80) {
    return s.al_campo(r->chiave, Gravita::errore,
                      "more than 80 mountain sections: this one cannot be stored");
  }
  if (r && e_di(*r, TipoRecord::stazione)) {
    auto v = [&](std::size_t k) {
      const CampoScript* c = campo(*r, TipoRecord::stazione, k);
      return c ? c->numero : 0;
    };
    // Fields 13 to 15 combine as hours, minutes and seconds: 2, 30 and 0 give 9000 s.
    const std::int64_t orario = (v(13) * 60 + v(14)) * 60 + v(15);
    if (!entra_in_long(orario)) {
      return al(i, *r, TipoRecord::stazione, 13,
                "station time " + std::to_string(orario) + " s does not fit a 32-bit number");
    }
    // Both station ends, position plus and minus length, must fit. A position of 100 with a length
    // of 2147483600 fails on the upper end.
    if (!entra_in_long(v(0) + v(2)) || !entra_in_long(v(0) - v(2))) {
      return al(
          i, *r, TipoRecord::stazione, 2,
          "station length " + std::to_string(v(2)) + " m puts its ends outside 32-bit numbers");
    }
  }
  if (i == 1) {
    // Every present speed record in the train script is checked, not only r, and the first that
    // does not fit is the one taken out.
    for (const RecordScript* x : presenti(1, TipoRecord::velocita)) {
      const CampoScript* v = campo(*x, TipoRecord::velocita, 1);
      const std::int64_t quinti = arrotonda(static_cast<double>(v->numero) / 5.0);
      // Speeds are stored in fifths of a km/h in one byte: 1300 km/h gives 260, which is out of
      // range. A negative speed gives a negative count and is reported as negative.
      if (quinti >= 0 && quinti <= 255) continue;
      *da_togliere = x;
      return s.al_campo(*v, Gravita::errore,
                        v->numero < 0 ? "speed " + v->testo + " km/h is negative"
                                      : "speed " + v->testo +
                                            " km/h does not fit the cell's byte (speed / 5 up to "
                                            "255, that is at most 1277 km/h)");
    }
  }
  if (r) return s.al_campo(r->chiave, Gravita::errore, "the reader cannot read this record");
  return alla_riga(i, 1, "the reader cannot read this script");
}

Spiegazione Controllo::spiega(const Diagnosi& d, const StatoCompilazione& stato, int i,
                              const RecordScript* r) const {
  Spiegazione e;
  e.script = i;
  e.record = r;
  const ScriptControllato& s = s_[i];
  // For failed reads, spiega_lettura both writes the message and chooses the record to take out.
  if (d.codice == codice::lettura_fallita) {
    e.d = spiega_lettura(i, r, &e.record);
    return e;
  }
  if (d.codice == codice::generale_mancante) {
    // No record is taken out, and lettura blanks no line for this code either.
    e.record = nullptr;
    e.d = alla_riga(i, 1,
                    "no `[generale]` line: the line script's records follow a `[generale]` line "
                    "(one on the script's last line is not read)");
    return e;
  }
  // Other diagnoses without a record get the code's general meaning on their line.
  if (!r) {
    e.d = alla_riga(i, d.riga, significato_codice(d.codice));
    return e;
  }
  // The cell a collision is about, and what it holds.
  const std::int64_t cella = d.celle.empty() ? -1 : d.celle.front();
  const bool cella_valida = cella >= 0 && static_cast<std::size_t>(cella) < stato.celle.size();
  const std::string cosa_tiene =
      cella_valida ? elemento(stato.celle[static_cast<std::size_t>(cella)].tipo) : "an element";
  auto collisione = [&](TipoRecord tipo, std::size_t k, const std::string& prima) {
    Diagnostica x = al(
        i, *r, tipo, k,
        prima + " falls in cell " + std::to_string(cella) + ", which already holds " + cosa_tiene);
    x.note = occupanti(stato, d.celle);
    return x;
  };
  auto v = [&](TipoRecord tipo, std::size_t k) -> std::int64_t {
    const CampoScript* c = campo(*r, tipo, k);
    return c ? c->numero : 0;
  };
  using T = TipoRecord;
  switch (d.codice) {
    case codice::lunghezza_eccessiva:
      e.d = al(i, *r, T::lunghezza, 0,
               v(T::lunghezza, 0) < 0
                   ? "route length " + std::to_string(v(T::lunghezza, 0)) + " m is negative"
                   : "route length " + std::to_string(v(T::lunghezza, 0)) +
                         " m is above the limit of " + std::to_string(kLunghezzaMassima) + " m");
      break;
    case codice::ripetizione_inizio:
      e.d = al(i, *r, T::ripetizione, 0,
               "cab-signalling start " + std::to_string(v(T::ripetizione, 0)) +
                   " m is not a multiple of 50 m");
      break;
    case codice::ripetizione_fine:
      e.d = al(i, *r, T::ripetizione, 1,
               "cab-signalling end " + std::to_string(v(T::ripetizione, 1)) +
                   " m is not a multiple of 50 m");
      break;
    case codice::ripetizione_codici:
      e.d = s.al_campo(r->chiave, Gravita::errore,
                       "cab-signalling keyword " + citato(r->chiave.testo) +
                           " names neither 4 nor 9 codes: expected `4` or `9` in it, as in "
                           "`ripetizione segnali 4 codici`");
      break;
    case codice::cartello_occupato:
      e.d = collisione(T::cartello, 0,
                       "indicator board at " + std::to_string(v(T::cartello, 0)) + " m");
      break;
    case codice::abbattimento_occupato:
      e.d = collisione(T::abbattimento, 0,
                       "code cell at " + std::to_string(v(T::abbattimento, 0)) + " m");
      break;
    case codice::segnale_occupato:
      e.d = collisione(T::segnale, 0, "signal at " + std::to_string(v(T::segnale, 0)) + " m");
      break;
    case codice::avviso_occupato:
      e.d = collisione(T::rallentamento, 0,
                       "the warning board of the slowdown at " +
                           std::to_string(v(T::rallentamento, 0)) + " m, 1200 m before its start,");
      break;
    case codice::inizio_occupato:
      e.d = collisione(
          T::rallentamento, 0,
          "the start of the slowdown at " + std::to_string(v(T::rallentamento, 0)) + " m");
      break;
    case codice::fine_occupato:
      e.d = collisione(T::rallentamento, 2,
                       "the end of the slowdown at " +
                           std::to_string(v(T::rallentamento, 0) + v(T::rallentamento, 2)) + " m");
      break;
    case codice::prima_avviso_occupato:
      e.d = al(i, *r, T::rallentamento, 4,
               "cell " + std::to_string(cella) +
                   ", one of the four cells before the warning board of the "
                   "slowdown at " +
                   std::to_string(v(T::rallentamento, 0)) + " m, already holds " + cosa_tiene +
                   " (f_ta asks for those cells)");
      e.d.note = occupanti(stato, d.celle);
      break;
    case codice::indicatori_occupato:
      e.d = collisione(
          T::indicatori_v_max, 0,
          "pair of maximum-speed boards at " + std::to_string(v(T::indicatori_v_max, 0)) + " m");
      break;
    case codice::stazione_posizione:
      e.d = al(
          i, *r, T::stazione, 0,
          "station position " + std::to_string(v(T::stazione, 0)) + " m is not a multiple of 50 m");
      break;
    case codice::stazione_lunghezza:
      e.d = al(
          i, *r, T::stazione, 2,
          "station length " + std::to_string(v(T::stazione, 2)) + " m is not a multiple of 100 m");
      break;
    case codice::tabella_piena: {
      if (e_di(*r, T::cartello)) {
        e.d = s.al_campo(r->chiave, Gravita::errore,
                         "more than 80 indicator boards: the parameter table holds 80 board "
                         "texts");
        break;
      }
      const std::int64_t cartelli = stato.numero_cartelli;
      // numero is this station's rank among the sound, present stations up to and including it.
      // The capacity drops by one per board and is never shown below 0.
      const std::int64_t numero = static_cast<std::int64_t>(presenti(i, T::stazione, r).size());
      e.d = s.al_campo(r->chiave, Gravita::errore,
                       "too many stations: with " + std::to_string(cartelli) +
                           " indicator boards in the line script, the parameter table can take " +
                           std::to_string(std::max<std::int64_t>(kVociCondivise - cartelli, 0)) +
                           " stations, and this is station " + std::to_string(numero));
      break;
    }
    case codice::fuori_celle:
      e.d = fuori(stato, i, *r);
      break;
    case codice::stazioni_vicine: {
      const auto stazioni = presenti(i, T::stazione, r);
      const std::size_t numero = stazioni.size();
      std::int64_t inizio = 0, fine_prima = 0;
      // Entry numero of stato.parametri is read as this station and entry numero - 1 as the
      // previous one. Both stay 0 for a first station or a short table. For the third station,
      // entries 3 and 2 are read, and stazioni[1] is the previous record.
      if (numero >= 2 && numero < stato.parametri.size()) {
        inizio = stato.parametri[numero].inizio;
        fine_prima = stato.parametri[numero - 1].fine;
      }
      e.d = al(i, *r, T::stazione, 0,
               "station starts at " + std::to_string(inizio) +
                   " m, less than 350 m after the end of the "
                   "previous station (" +
                   std::to_string(fine_prima) + " m)");
      if (numero >= 2) {
        e.d.note.push_back(
            s.nota(stazioni[numero - 2]->chiave,
                   "the previous station, which ends at " + std::to_string(fine_prima) + " m"));
      }
      break;
    }
    case codice::stazione_troppo_presto: {
      const std::size_t numero = presenti(i, T::stazione, r).size();
      // The same rank-to-entry mapping as for stations too close together, with 0 when the table
      // has no such entry.
      const std::int64_t fine = numero < stato.parametri.size() ? stato.parametri[numero].fine : 0;
      e.d = al(i, *r, T::stazione, 0,
               "station ends at " + std::to_string(fine) +
                   " m: an ordinary station (type below 25) must end after 100 m");
      break;
    }
    case codice::curva_non_valida: {
      bool cifra = false;
      // The same class-digit test as controlla_curve. A curve with the digit can only be here
      // because its geometry passes the maximum length.
      for (const auto& [c, svolta] : kClassiCurva) {
        if (r->chiave.testo.find(c) != std::string::npos) cifra = true;
      }
      e.d = cifra ? al(i, *r, T::curva, 0,
                       "the line geometry would pass metre " + std::to_string(kLunghezzaMassima))
                  : s.al_campo(r->chiave, Gravita::errore,
                               "curve keyword " + citato(r->chiave.testo) +
                                   " has no class digit 1 to 6 (as in `curvas4`)");
      break;
    }
    default:
      e.d = s.al_campo(r->chiave, Gravita::errore, significato_codice(d.codice));
      break;
  }
  return e;
}

void Controllo::progressive() {
  bool trovato = false;
  for (int k = 0; k < 3; ++k) {
    // The three chainage kinds are taken as the three enum values that start at progressiva_tre.
    const TipoRecord t = static_cast<TipoRecord>(static_cast<int>(TipoRecord::progressiva_tre) + k);
    const auto tutti = presenti(0, t);
    if (tutti.empty()) continue;
    // Only the last present record of each kind is examined.
    const RecordScript& r = *tutti.back();
    for (std::size_t i = 0; i < 2; ++i) {
      const CampoScript* c = campo(r, t, i);
      // A field passes when it is an exact multiple of 50. 1230 leaves 30 and is reported. At most
      // one field per kind is reported, because of the break below.
      if (!c || c->numero % 50 == 0) continue;
      Diagnostica d = s_[0].al_campo(*c, Gravita::errore,
                                     std::string("chainage ") + (i == 0 ? "start " : "end ") +
                                         c->testo + " is not a multiple of 50 m");
      d.codice = codice::progressiva_non_multipla;
      aggiungi(std::move(d));
      trovato = true;
      break;
    }
  }
  // When no field explains the diagnosis, the code's general meaning goes on the general section's
  // line, so the error is still kept.
  if (!trovato) {
    Diagnostica d = alla_riga(0, s_[0].schema.riga_generale,
                              significato_codice(codice::progressiva_non_multipla));
    d.codice = codice::progressiva_non_multipla;
    aggiungi(std::move(d));
  }
}

void Controllo::post_pass(const StatoCompilazione& stato, const RisultatoCompilazione& risultato) {
  for (const Diagnosi& d : stato.diagnosi) {
    // Only post-pass diagnoses with at least two cells are explained. Cell 0 locates the record
    // the message goes on. Cells from index 2 on are the candidate cells that were all taken, and
    // they are listed in notes.
    if (d.sorgente != Sorgente::post_pass || d.celle.size() < 2) continue;
    const auto [i, r] = record_di(origine_di(stato, d.celle[0]));
    const std::vector<std::int64_t> candidate(d.celle.begin() + 2, d.celle.end());
    Diagnostica x;
    const std::string luogo = std::to_string(d.posizione) + " m";
    std::string messaggio;
    switch (d.codice) {
      case codice::segnale_prima_avviso:
        messaggio =
            "no free cell for the code in front of this signal: a slowdown's warning board "
            "stands within 1000 m after it, and the two cells before the signal are taken";
        break;
      case codice::codici_prima_inizio: {
        // The gap in cells times 50 m per cell: cell 40 with first candidate 36 gives 200, so the
        // message says 200 to 300 m before the start.
        const std::int64_t distanza = candidate.empty() ? 0 : (d.celle[0] - candidate[0]) * 50;
        messaggio = "no free cell for the code " + std::to_string(distanza) + " to " +
                    std::to_string(distanza + 100) + " m before the start of this slowdown";
        break;
      }
      case codice::codici_rallentamento:
        // Three candidates mean the code was sought inside the slowdown. Otherwise it was sought
        // in front of the next signal.
        messaggio = candidate.size() == 3
                        ? "no free cell for the code at " + luogo + ", inside this slowdown"
                        : "no free cell for the code in front of the first signal after this "
                          "slowdown";
        break;
      default:
        messaggio = significato_codice(d.codice);
        break;
    }
    if (r) {
      // The message goes on the record's position field: the signal's for a code in front of a
      // signal, the slowdown's for the other codes.
      const TipoRecord tipo = d.codice == codice::segnale_prima_avviso ? TipoRecord::segnale
                                                                       : TipoRecord::rallentamento;
      x = al(i, *r, tipo, 0, messaggio);
    } else {
      x = alla_riga(0, 1, messaggio);
    }
    x.codice = d.codice;
    if (d.codice == codice::segnale_prima_avviso) {
      // Cell 1 of this diagnosis locates the slowdown whose warning board needs the code, and it
      // is added as a note when a script placed it.
      const auto [j, chi] = record_di(origine_di(stato, d.celle[1]));
      if (chi)
        x.note.push_back(
            s_[j].nota(chi->chiave, "the slowdown whose warning board asks for the code"));
    }
    if (d.codice == codice::codici_rallentamento && candidate.size() == 2) {
      // With two candidates, the signal is taken as the record that placed the element one cell
      // after the first candidate.
      const auto [j, chi] = record_di(origine_di(stato, candidate[0] + 1));
      if (chi) x.note.push_back(s_[j].nota(chi->chiave, "the signal"));
    }
    for (Nota& nota : occupanti(stato, candidate)) x.note.push_back(std::move(nota));
    aggiungi(std::move(x));
  }
  if (risultato.esito == Esito::errore_1250 || risultato.esito == Esito::errore_1251) {
    const bool primo = risultato.esito == Esito::errore_1250;
    const auto [i, r] = record_di(origine_di(stato, 1));
    const std::string messaggio =
        std::string("cell 1 must keep its ") + (primo ? "first" : "second") +
        " data word free for the route's " + (primo ? "marker" : "check code") +
        (r ? ", but this record puts " + elemento(stato.celle[1].tipo) + " there"
           : ", but an element was put there");
    Diagnostica x =
        r ? s_[i].al_campo(r->chiave, Gravita::errore, messaggio) : alla_riga(0, 1, messaggio);
    x.codice = primo ? codice::marcatore_cella_1 : codice::codice_cella_1;
    aggiungi(std::move(x));
  }
}

}  // namespace

EsitoControllo controlla_scenario(const std::string& nome_percorso, const std::string& numero_treno,
                                  const ScriptDaControllare& linea,
                                  const ScriptDaControllare& treno,
                                  const OpzioniControllo& opzioni) {
  Controllo controllo(nome_percorso, numero_treno, linea, treno);
  controllo.cerca_errori();

  std::vector<Diagnostica> tutte = controllo.errori();
  const std::set<std::string> spenti(opzioni.avvisi_spenti.begin(), opzioni.avvisi_spenti.end());
  // Warnings are computed on the untouched outlines. Those switched off by name, and those on a
  // line in error or inside a removed record, are dropped.
  for (Diagnostica& a : avvisi_script(controllo.script(0), controllo.script(1))) {
    if (spenti.count(a.nome) != 0 || controllo.riga_errata(a.file, a.riga)) continue;
    tutte.push_back(std::move(a));
  }
  // Line-script messages sort before train-script ones, then by line, column and severity.
  // stable_sort keeps the found order among equal keys.
  const auto ordine = [&](const Diagnostica& d) {
    const int file = d.file == linea.file ? 0 : 1;
    return std::make_tuple(file, d.riga, d.colonna, d.gravita);
  };
  std::stable_sort(tutte.begin(), tutte.end(), [&](const Diagnostica& a, const Diagnostica& b) {
    return ordine(a) < ordine(b);
  });

  EsitoControllo esito;
  esito.completo = controllo.completo();
  for (Diagnostica& d : tutte) {
    if (d.gravita == Gravita::errore) {
      ++esito.errori;
      // A limit of 0 means no limit. Errors past the limit are still counted in errori and tallied
      // as not shown: with a limit of 3, the fourth and fifth errors are counted but not kept.
      // Warnings are never limited.
      if (opzioni.limite_errori != 0 && esito.errori > opzioni.limite_errori) {
        ++esito.errori_non_mostrati;
        continue;
      }
    } else {
      ++esito.avvisi;
    }
    esito.diagnostiche.push_back(std::move(d));
  }
  return esito;
}

}  // namespace scenario
