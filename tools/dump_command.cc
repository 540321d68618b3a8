/*
 * Implements the dump subcommand: it classes a file by its name as a line, parameter or cell file,
 * reads and decodes it, then prints it as text or, when json is set, as one JSON object. Each
 * printer returns the exit status. That status is 1 when a check code stored in the file differs
 * from the one computed from the route and train names, and 0 otherwise. comando_dump itself
 * returns 2 for an unknown kind, an unreadable file or a failed decode. A cell file is also
 * checked against the parameter file of the same name with ".sim". confronto_accanto decodes that
 * file into a Parametri that comando_dump owns, and the Confronto points to it. The field tables
 * drive both the text and the JSON output; for cells, the table is split at montagna into element
 * fields and profile fields.
 */
#include "tools/dump_command.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "compiler/check_codes.h"
#include "compiler/output_bounds.h"
#include "output/record_fields.h"
#include "output/scenario_files.h"
#include "tools/compiled/scenario_view.h"
#include "tools/report/json_output.h"
#include "tools/report/text_encoding.h"
#include "tools/report/wording.h"

namespace scenario {

namespace {

/// The fields of a cell record that describe its element, and those that
/// give its profile (from `montagna` on).
constexpr std::size_t kNumeroCampiElemento = 7;
// Stops the build if the table is reordered so that montagna no longer sits at index 7, which
// would move fields between the two spans below.
static_assert(std::string_view(kCampiCella[kNumeroCampiElemento].nome) == "montagna");
constexpr std::span<const Campo<Cella>> kCampiElemento(kCampiCella.data(), kNumeroCampiElemento);
// The profile span runs from index 7 to the end of the table, so its size follows the table when
// fields are added.
constexpr std::span<const Campo<Cella>> kCampiProfilo(kCampiCella.data() + kNumeroCampiElemento,
                                                      kCampiCella.size() - kNumeroCampiElemento);

/// The identity of a scenario as a parameter file carries it.
struct Identita {
  // Filled by confronto_accanto: nome_percorso from the nome of entry voce::percorso, numero_treno
  // from the nome of entry voce::ripetizione.
  std::string nome_percorso;
  std::string numero_treno;
};

/// A record text for the terminal: UTF-8, quoted, with quotes, backslashes
/// and control characters escaped.
std::string citato(const std::string& cp1252) {
  std::string s = "\"";
  // The text is converted before it is escaped, so the tests below see UTF-8 bytes; bytes of 0x80
  // and above pass through as parts of multibyte sequences.
  for (char ch : utf8_da_cp1252(cp1252)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // Control bytes and DEL become a backslash, x and two uppercase hex digits, so byte 1 prints
      // as \x01, as the test on entry 80 expects.
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      s += b;
    } else {
      s += ch;
    }
  }
  return s + "\"";
}

/// A record text for a listing that may repeat it, cell after cell:
/// `citato`, cut after `kCaratteriMostrati` characters and then marked with
/// an ellipsis and its length.
std::string citato_breve(const std::string& cp1252) {
  // Lengths and the cut are counted in cp1252 bytes, one per character, before conversion, so the
  // cut cannot split a UTF-8 sequence; the count appended is the full original length.
  if (cp1252.size() <= kCaratteriMostrati) return citato(cp1252);
  return citato(cp1252.substr(0, kCaratteriMostrati)) + "\xe2\x80\xa6 (" +
         plurale(static_cast<std::int64_t>(cp1252.size()), "character", "characters") + ")";
}

// Produces the form "R_T.sim: byte 0: empty parameter file", which the tests look for after the
// tool's prefix.
std::string errore_decodifica(const std::string& file, const ErroreDecodifica& e) {
  return file + ": byte " + std::to_string(e.offset) + ": " + e.messaggio;
}

/// The numeric fields of `r` as " nome=valore" each, in table order.
template <typename Record>
std::string campi_testo(std::span<const Campo<Record>> campi, const Record& r) {
  std::string s;
  for (const Campo<Record>& campo : campi) {
    // Fields for which valore_numerico gives nothing are left out entirely, not printed as zero.
    if (const auto v = valore_numerico(campo, r)) {
      s += ' ';
      s += campo.nome;
      s += '=';
      s += std::to_string(*v);
    }
  }
  return s;
}

/// Adds the numeric fields of `r` to JSON object `*j`, in table order.
template <typename Record>
void campi_json(std::span<const Campo<Record>> campi, const Record& r, Json* j) {
  for (const Campo<Record>& campo : campi) {
    if (const auto v = valore_numerico(campo, r)) (*j)[campo.nome] = *v;
  }
}

// ---------------------------------------------------------------- line file

/// A coordinate for the text dump: "-" when empty.
std::string coordinata_testo(const TabellaLinea& t, std::int32_t m, int c) {
  if (t.tipo(m, c) == TipoVariante::vuoto) return "-";
  return testo_doppio(t.valore(m, c));
}

/// A coordinate for JSON: an integer or a double as the file holds it,
/// null when empty or not a finite number.
Json coordinata_json(const TabellaLinea& t, std::int32_t m, int c) {
  // Read before the switch; for an empty element the value is not used.
  const double v = t.valore(m, c);
  switch (t.tipo(m, c)) {
    case TipoVariante::vuoto:
      return nullptr;
    case TipoVariante::intero:
      // An integer element is stored as a double and cast back here, so JSON shows it without a
      // fraction.
      return static_cast<std::int64_t>(v);
    case TipoVariante::doppio:
      break;
  }
  // JSON cannot hold infinities or NaN, so a double element with such a value becomes null, the
  // same as an empty one.
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}

// Counts every element of both coordinate columns by type, then prints the sampled metres. It
// always returns 0 because a line file carries no check code.
int stampa_linea(const std::string& file, const TabellaLinea& t, long passo, bool json,
                 std::ostream& out) {
  const std::int32_t ultima = t.ultima_riga();
  std::int64_t vuoti = 0, interi = 0, doppi = 0;
  // c is the coordinate column: 0 for x and 1 for y, matching the "metre x y" header.
  for (int c = 0; c < 2; ++c) {
    for (std::int32_t m = 0; m <= ultima; ++m) {
      const TipoVariante tipo = t.tipo(m, c);
      (tipo == TipoVariante::vuoto ? vuoti : tipo == TipoVariante::intero ? interi : doppi) += 1;
    }
  }
  // Every `passo`-th metre, and the last also when the step jumps over it.
  std::vector<std::int32_t> metri;
  // m is 64-bit, so adding passo cannot overflow before the comparison ends the loop. With ultima
  // 110000 and passo 40000 this gives 0, 40000 and 80000, and the next line adds 110000. A passo
  // below 1 would never end the loop; the usage test shows that --step 0 is rejected.
  for (std::int64_t m = 0; m <= ultima; m += passo) metri.push_back(static_cast<std::int32_t>(m));
  // Metre 0 is always taken when ultima is at least 0; the empty check keeps back() valid
  // otherwise.
  if (!metri.empty() && metri.back() != ultima) metri.push_back(ultima);

  if (json) {
    // metres counts rows 0 to ultima, hence the +1; the type counts cover both columns, so they
    // add up to twice that.
    Json j = {{"file", "line"},
              {"name", json_testo(file)},
              {"metres", static_cast<std::int64_t>(ultima) + 1},
              {"step", passo},
              {"empty", vuoti},
              {"integer", interi},
              {"double", doppi},
              {"points", Json::array()}};
    for (std::int32_t m : metri) {
      j["points"].push_back({m, coordinata_json(t, m, 0), coordinata_json(t, m, 1)});
    }
    out << testo_json(j) << "\n";
    return 0;
  }
  out << "line file " << file << ": metres 0 to " << ultima << ", " << interi << " integer, "
      << doppi << " double and " << vuoti << " empty elements\n"
      << "metre x y\n";
  for (std::int32_t m : metri) {
    out << m << " " << coordinata_testo(t, m, 0) << " " << coordinata_testo(t, m, 1) << "\n";
  }
  return 0;
}

// ----------------------------------------------------------- parameter file

int stampa_parametri(const std::string& file, std::size_t dimensione, const Parametri& parametri,
                     bool json, std::ostream& out) {
  const Parametro& percorso = parametri[voce::percorso];
  const Parametro& ripetizione = parametri[voce::ripetizione];
  // The st code is recomputed from the texts of the route entry and the repetition entry and
  // compared with the route entry's orario. In the built-in scenario, route Zembrastina_Dervo and
  // train 47716 give the stored 33296.
  const std::int32_t calcolato = codice_gara_st(percorso.nome, ripetizione.nome);
  const bool uguale = calcolato == percorso.orario;
  if (json) {
    Json j = {{"file", "parameters"},
              {"name", json_testo(file)},
              {"bytes", dimensione},
              {"entries", Json::array()}};
    // JSON lists every entry, empty ones included, with its role; the text form below prints only
    // "empty" for those.
    for (int e = 0; e < voce::numero_voci; ++e) {
      const Parametro& p = parametri[static_cast<std::size_t>(e)];
      Json voce = {{"entry", e}, {"role", nome_uso(uso_voce(e, p))}, {"nome", json_record(p.nome)}};
      campi_json<Parametro>(kCampiParametro, p, &voce);
      j["entries"].push_back(std::move(voce));
    }
    j["check"] = {
        {"code", "st"}, {"stored", percorso.orario}, {"computed", calcolato}, {"match", uguale}};
    out << testo_json(j) << "\n";
    // A mismatch gives status 1, but the whole dump has already been written.
    return uguale ? 0 : 1;
  }
  out << "parameter file " << file << ": " << voce::numero_voci << " entries, " << dimensione
      << " bytes\n";
  for (int e = 0; e < voce::numero_voci; ++e) {
    const Parametro& p = parametri[static_cast<std::size_t>(e)];
    out << "entry " << e;
    if (parametro_vuoto(p)) {
      out << ": empty\n";
      continue;
    }
    out << " (" << nome_uso(uso_voce(e, p)) << "): nome=" << citato(p.nome)
        << campi_testo<Parametro>(kCampiParametro, p);
    const std::string ora = orario(p.orario);
    // orario is shown as a time only for entries from prima_stazione to ultimo_cartello, and only
    // when orario() gives a non-empty text.
    if (e >= voce::prima_stazione && e <= voce::ultimo_cartello && !ora.empty()) {
      out << " (" << ora << ")";
    }
    out << "\n";
  }
  out << "check code st: entry " << voce::percorso << " orario=" << percorso.orario << ", computed "
      << calcolato << " from train " << citato(ripetizione.nome) << " and route "
      << citato(percorso.nome) << ": " << (uguale ? "match" : "MISMATCH") << "\n";
  return uguale ? 0 : 1;
}

// ---------------------------------------------------------------- cell file

/// True when a cell holds an element or a marker.
bool contiene_qualcosa(const Cella& c) {
  for (const Campo<Cella>& campo : kCampiElemento) {
    // A missing value counts as 0, so a cell is skipped only when every element field is zero or
    // absent; profile fields are not looked at.
    if (valore_numerico(campo, c).value_or(0) != 0) return true;
  }
  return false;
}

/// True when two cells hold the same profile values.
bool stesso_profilo(const Cella& a, const Cella& b) {
  for (const Campo<Cella>& campo : kCampiProfilo) {
    // Compares the optionals themselves, so a field absent from both cells counts as equal.
    if (valore_numerico(campo, a) != valore_numerico(campo, b)) return false;
  }
  return true;
}

std::string nome_di(std::uint8_t tipo) {
  if (tipo == tipo_cella::vuota) return "none";
  const char* n = nome_elemento(tipo);
  // A type that nome_elemento returns no name for is shown by its number instead.
  return *n ? n : "unknown element " + std::to_string(tipo);
}

/// The text or station a cell refers to, when the parameter file is known.
std::string riferimento(const Cella& c, const Parametri* parametri) {
  // dato1 is used as an entry index only after this range check, so an out-of-range value yields
  // no reference. Only sign boards and station ends refer to entries; the test's cell 8 sign
  // board, for example, has dato1=80.
  if (!parametri || c.dato1 < voce::prima_stazione || c.dato1 > voce::ultimo_cartello) return "";
  const Parametro& p = (*parametri)[static_cast<std::size_t>(c.dato1)];
  if (c.tipo == tipo_cella::cartello) return " text " + citato_breve(p.nome);
  if (c.tipo == tipo_cella::fine_stazione) return " station " + citato_breve(p.nome);
  return "";
}

/// What the cell file is checked against: the parameter file beside it.
struct Confronto {
  std::optional<Identita> identita;
  // Set even when the .sim file is missing, because the messages name it.
  std::string nome_sim;
  std::string nota;  ///< why there is no identity
  // Points into the Parametri passed to confronto_accanto; it is set only when that file decoded
  // and is valid only while that object lives.
  const Parametri* parametri = nullptr;
};

/// Check code og: stored in cell 1, expected from the identity.
struct CodiceOg {
  std::optional<std::int16_t> memorizzato;  ///< nothing without a cell 1
  std::optional<std::int16_t> atteso;       ///< nothing without an identity
  /// True when both are known.
  bool confrontato() const { return memorizzato && atteso; }
  // False also when nothing was compared; callers check confrontato() first to tell an unchecked
  // code from a mismatch.
  bool uguale() const { return confrontato() && *memorizzato == *atteso; }
};

void stampa_celle_json(const std::string& file, const std::vector<Cella>& celle,
                       const Confronto& con, const CodiceOg& og, std::ostream& out) {
  // Maps an empty optional to JSON null and a set one to its value.
  auto o_null = [](const auto& v) { return v ? Json(*v) : Json(nullptr); };
  Json j = {{"file", "cells"}, {"name", json_testo(file)}, {"cells", celle.size()}};
  // match is null when either code is unknown, so a reader can tell unchecked from false.
  j["check"] = {{"code", "og"},
                {"stored", o_null(og.memorizzato)},
                {"expected", o_null(og.atteso)},
                {"identity_from", con.identita ? json_testo(con.nome_sim) : Json(nullptr)},
                {"match", og.confrontato() ? Json(og.uguale()) : Json(nullptr)}};
  j["elements"] = Json::array();
  for (std::size_t i = 0; i < celle.size(); ++i) {
    const Cella& c = celle[i];
    if (!contiene_qualcosa(c)) continue;
    // element is null when tipo is 0, which is a cell holding only marker fields.
    Json elemento = {{"cell", i},
                     {"metres", metri_elemento(i)},
                     {"element", c.tipo ? Json(nome_di(c.tipo)) : Json(nullptr)}};
    campi_json(kCampiElemento, c, &elemento);
    j["elements"].push_back(std::move(elemento));
  }
  j["profile"] = Json::array();
  for (std::size_t i = 0; i < celle.size(); ++i) {
    // Runs of equal profile are collapsed: cell 0 is always listed, and each later cell is listed
    // only where its profile differs from the cell before it.
    if (i > 0 && stesso_profilo(celle[i], celle[i - 1])) continue;
    Json profilo = {{"cell", i}};
    campi_json(kCampiProfilo, celle[i], &profilo);
    j["profile"].push_back(std::move(profilo));
  }
  out << testo_json(j) << "\n";
}

void stampa_celle_testo(const std::string& file, const std::vector<Cella>& celle,
                        const Confronto& con, const CodiceOg& og, std::ostream& out) {
  // The byte count is rebuilt as cells times kDimensioneCella, not taken from the file.
  out << "cell file " << file << ": cells 0 to " << celle.size() - 1 << ", "
      << celle.size() * kDimensioneCella << " bytes\n";
  out << "check code og: ";
  if (!og.memorizzato) {
    out << "the file has no cell 1\n";
  } else if (!og.atteso) {
    out << "cell 1 dato2=" << *og.memorizzato << "; " << con.nota << "\n";
  } else {
    out << "cell 1 dato2=" << *og.memorizzato << ", expected " << *og.atteso << " for train "
        << citato(con.identita->numero_treno) << " and route "
        << citato(con.identita->nome_percorso) << " (from " << con.nome_sim
        << "): " << (og.uguale() ? "match" : "MISMATCH") << "\n";
  }
  // The tests expect, for example, cell 1349 at 67400 m and cell 8 at 350 m.
  out << "cells holding an element or marker (position = (cell - 1) x " << kMetriCella << " m):\n";
  for (std::size_t i = 0; i < celle.size(); ++i) {
    const Cella& c = celle[i];
    if (!contiene_qualcosa(c)) continue;
    out << "cell " << i << " at " << metri_elemento(i) << " m: " << nome_di(c.tipo)
        << campi_testo(kCampiElemento, c) << riferimento(c, con.parametri)
        << (i == 1 ? " (route marker and check code og)" : "") << "\n";
  }
  out << "profile, from each cell where it changes:\n";
  for (std::size_t i = 0; i < celle.size(); ++i) {
    const Cella& c = celle[i];
    if (i > 0 && stesso_profilo(c, celle[i - 1])) continue;
    // Unary + promotes each field to int, so a character-sized field prints as digits.
    out << "cell " << i << ": speed " << velocita_kmh(c) << " km/h (velocita=" << +c.velocita
        << "), gradient " << pendenza_per_mille(c) << " per mille (pendenza=" << +c.pendenza
        << "), aderenza=" << +c.aderenza << ", montagna=" << +c.montagna << "\n";
  }
}

/// Prints the cell file; 1 when check code og does not match.
int stampa_celle(const std::string& file, const std::vector<Cella>& celle, const Confronto& con,
                 bool json, std::ostream& out) {
  CodiceOg og;
  // Cell 1's dato2 holds the stored og code; a file of a single cell has none to check.
  if (celle.size() > 1) og.memorizzato = celle[1].dato2;
  if (con.identita) {
    og.atteso = codice_gara_og(con.identita->nome_percorso, con.identita->numero_treno);
  }
  if (json) {
    stampa_celle_json(file, celle, con, og, out);
  } else {
    stampa_celle_testo(file, celle, con, og, out);
  }
  // The status is 1 only when both codes are known and differ; a missing .sim file or a missing
  // cell 1 gives 0.
  return og.confrontato() && !og.uguale() ? 1 : 0;
}

/// What a cell file is checked against: the parameter file beside it
/// (the same name, ".sim" for ".dat"), when there is one that decodes.
/// `*parametri` keeps its entries.
Confronto confronto_accanto(FileSystem& fs, const std::string& file_celle, Parametri* parametri) {
  Confronto con;
  // Drops the last four characters, the ".dat" of a name that tipo_da_nome classed as a cell file,
  // and appends ".sim".
  con.nome_sim = file_celle.substr(0, file_celle.size() - 4) + ".sim";
  con.nota = "no parameter file " + con.nome_sim + " to check it against";
  std::string bytes, motivo;
  // A missing file keeps the default note. A file that cannot be read or decoded replaces the note
  // with the reason. In both cases identita stays empty, so og goes unchecked rather than failing.
  if (fs.KindOf(con.nome_sim) == FileSystem::PathKind::kMissing) return con;
  if (!leggi_file_compilato(fs, con.nome_sim, TipoFile::parametri, &bytes, &motivo)) {
    con.nota = "not checked: " + motivo;
    return con;
  }
  ErroreDecodifica errore;
  if (!decodifica_parametri(bytes, parametri, &errore)) {
    con.nota = "not checked: " + errore_decodifica(con.nome_sim, errore);
    return con;
  }
  // Only a decoded file sets the identity and the pointer, which is what makes og comparable and
  // references printable.
  con.identita = Identita{(*parametri)[voce::percorso].nome, (*parametri)[voce::ripetizione].nome};
  con.parametri = parametri;
  return con;
}

}  // namespace

int comando_dump(const RigaComando& riga, FileSystem& fs, std::ostream& out, std::ostream& err) {
  const std::string& file = riga.operandi[0];
  const TipoFile tipo = tipo_da_nome(file);
  // Unknown kinds, unreadable files and decode failures all give 2, which sets them apart from a
  // check-code mismatch (1).
  if (tipo == TipoFile::sconosciuto) {
    err << "scenario_tool dump: cannot tell what " << file
        << " is: expected a name ending in \"_linea.dat\", \".sim\" or \".dat\"\n";
    return 2;
  }
  std::string bytes, motivo;
  if (!leggi_file_compilato(fs, file, tipo, &bytes, &motivo)) {
    err << "scenario_tool dump: " << motivo << "\n";
    return 2;
  }
  ErroreDecodifica errore;
  switch (tipo) {
    case TipoFile::linea: {
      TabellaLinea linea;
      // Line and cell tables pass a second check after decoding. Either failure fills errore and
      // breaks to the shared report at the end.
      if (!decodifica_linea(bytes, &linea, &errore) || !linea_ammessa(linea, &errore)) break;
      return stampa_linea(file, linea, riga.passo, riga.json, out);
    }
    case TipoFile::parametri: {
      Parametri parametri;
      if (!decodifica_parametri(bytes, &parametri, &errore)) break;
      return stampa_parametri(file, bytes.size(), parametri, riga.json, out);
    }
    case TipoFile::celle: {
      std::vector<Cella> celle;
      if (!decodifica_celle(bytes, &celle, &errore) || !celle_ammesse(celle, &errore)) break;
      Parametri parametri;
      // parametri lives in this block until stampa_celle returns, which the Confronto's pointer
      // into it depends on.
      return stampa_celle(file, celle, confronto_accanto(fs, file, &parametri), riga.json, out);
    }
    case TipoFile::sconosciuto:
      break;
  }
  err << "scenario_tool dump: " << errore_decodifica(file, errore) << "\n";
  return 2;
}

}  // namespace scenario
