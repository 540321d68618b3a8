/*
 * Keeps, per folder and route, the problems last published for its scripts, and decides what to
 * check and publish when the editor changes or closes one. dopo_modifica and dopo_chiusura choose
 * between checking the whole group (verifica_gruppo) and checking one train script with the line
 * script (verifica_coppia). Both run verifica once per pair, which splits the analyser's findings:
 * the train script's are published at once, the line script's are kept per train in
 * Gruppo::problemi_linea. problemi_linea then merges those lists into one publication, and
 * chiudi_turno records in Gruppo::mostrati what was published and, after a whole-group check,
 * clears files left out.
 */
#include "tools/lsp/checks.h"

#include <algorithm>
#include <tuple>

#include "base/file_names.h"
#include "compiler/error_codes.h"
#include "tools/lsp/uri.h"

namespace scenario {

namespace {

/// The error a train script shows when its line script cannot be read.
Problema linea_mancante(const std::string& uri_treno, const std::string& motivo) {
  Problema p;
  p.uri = uri_treno;
  p.codice = codice::script_linea_mancante;
  // The message is the code's meaning, a colon and the reason Documenti::testo gave; the tests
  // expect "line script not found: /d/R_linea.txt: no such file, or not a regular file".
  p.messaggio = std::string(significato_codice(p.codice)) + ": " + motivo;
  return p;
}

/// What tells two problems apart when the line script's are gathered.
auto chiave_problema(const Problema& p) {
  // std::tie gives a tuple of references, compared field by field in this order. The URI is left
  // out because every gathered problem belongs to the line script, and findings that differ only
  // in fields not named here count as one.
  return std::tie(p.riga, p.colonna, p.colonna_fine, p.gravita, p.codice, p.nome, p.messaggio);
}

}  // namespace

std::vector<Pubblicazione> Verifiche::dopo_modifica(const std::string& uri) {
  const NomeScript n = riconosci_script(percorso_da_uri(uri));
  // Names that are no script, such as "note.txt" or an untitled document, publish nothing and
  // create no group.
  if (!n.tipo) return {};
  const Chiave chiave{n.cartella, n.nome_percorso};
  // Only a train script of a group already checked gets a pair check. A line script, or the first
  // change in a group, checks every script, so that the line script's problems cover every train
  // script.
  if (n.tipo == TipoScript::treno && gruppi_.count(chiave) != 0) {
    return verifica_coppia(chiave, uri);
  }
  return verifica_gruppo(chiave);
}

std::vector<Pubblicazione> Verifiche::dopo_chiusura(const std::string& uri) {
  const NomeScript n = riconosci_script(percorso_da_uri(uri));
  const Chiave chiave{n.cartella, n.nome_percorso};
  auto it = gruppi_.find(chiave);
  // The key is built before the type is tested, but a name that is no script still returns here; a
  // group never checked has nothing shown to clear.
  if (!n.tipo || it == gruppi_.end()) return {};
  // This relies on the closed document being already forgotten by documenti_ (Documenti::chiudi
  // called first); otherwise it would match itself here and the group would never be cleared.
  for (const std::string& aperto : documenti_.aperti()) {
    const NomeScript altro = riconosci_script(percorso_da_uri(aperto));
    if (altro.tipo && Chiave{altro.cartella, altro.nome_percorso} == chiave) {
      // Any document of the group still open keeps the group: it is checked whole again, with the
      // closed file now read from disk.
      return verifica_gruppo(chiave);
    }
  }
  std::vector<Pubblicazione> uscita;
  // Nothing of the group is open, so every file once shown gets an empty publication, and the
  // group is dropped so that a later change starts with a whole check.
  for (const std::string& mostrato : it->second.mostrati) uscita.push_back({mostrato, {}});
  gruppi_.erase(it);
  return uscita;
}

std::vector<Pubblicazione> Verifiche::verifica_gruppo(const Chiave& chiave) {
  Gruppo& gruppo = gruppi_[chiave];
  // Every per-train list is rebuilt below, so entries for train scripts gone since the last check
  // vanish as well.
  gruppo.problemi_linea.clear();
  std::vector<Pubblicazione> uscita;
  const std::string linea = uri_linea(chiave);
  std::string testo_linea, motivo;
  const std::vector<std::string> treni = uri_treni(chiave);
  // Without a line script only open train scripts get the error; the others, and the line script
  // itself, are cleared by chiudi_turno if they were shown.
  if (!documenti_.testo(linea, &testo_linea, &motivo)) {
    for (const std::string& treno : treni) {
      if (documenti_.aperto(treno)) uscita.push_back({treno, {linea_mancante(treno, motivo)}});
    }
  } else {
    // A route with no train script still checks its line script, alone, under the key "".
    if (treni.empty()) verifica(gruppo, linea, testo_linea, "", &uscita);
    for (const std::string& treno : treni) verifica(gruppo, linea, testo_linea, treno, &uscita);
    // Published after the train scripts, with the findings of every pair merged.
    uscita.push_back(problemi_linea(gruppo, linea));
  }
  chiudi_turno(gruppo, true, &uscita);
  return uscita;
}

std::vector<Pubblicazione> Verifiche::verifica_coppia(const Chiave& chiave,
                                                      const std::string& uri_treno) {
  Gruppo& gruppo = gruppi_[chiave];
  const std::string linea = uri_linea(chiave);
  std::string testo_linea, motivo;
  // Without its line script the whole group says so.
  if (!documenti_.testo(linea, &testo_linea, &motivo)) return verifica_gruppo(chiave);
  std::vector<Pubblicazione> uscita;
  // A train script now exists, so the line script's lone check, kept under "" while the group had
  // none, no longer counts.
  gruppo.problemi_linea.erase("");
  verifica(gruppo, linea, testo_linea, uri_treno, &uscita);
  uscita.push_back(problemi_linea(gruppo, linea));
  // Not complete: files shown by earlier checks and absent from this pair's output stay shown and
  // stay in mostrati.
  chiudi_turno(gruppo, false, &uscita);
  return uscita;
}

void Verifiche::verifica(Gruppo& gruppo, const std::string& uri_linea,
                         const std::string& testo_linea, const std::string& uri_treno,
                         std::vector<Pubblicazione>* uscita) {
  std::string testo_treno, motivo;
  // A train script that cannot be read publishes only this error; its earlier entry in
  // problemi_linea is kept unchanged and the analyser is not called.
  if (!uri_treno.empty() && !documenti_.testo(uri_treno, &testo_treno, &motivo)) {
    Problema p;
    p.uri = uri_treno;
    p.codice = codice::lettura_fallita;
    p.messaggio = std::string(significato_codice(p.codice)) + ": " + motivo;
    uscita->push_back({uri_treno, {p}});
    return;
  }
  // operator[] creates the entry on the first check; clearing it makes this pair's findings
  // replace the last ones for this train script only.
  std::vector<Problema>& della_linea = gruppo.problemi_linea[uri_treno];
  della_linea.clear();
  Pubblicazione del_treno{uri_treno, {}};
  // Findings for any other URI are dropped; with uri_treno empty, nothing is kept or published for
  // a train script.
  for (Problema& p : analizzatore_.problemi(testo_linea, testo_treno, uri_linea, uri_treno)) {
    if (p.uri == uri_linea) {
      della_linea.push_back(std::move(p));
    } else if (!uri_treno.empty() && p.uri == uri_treno) {
      del_treno.problemi.push_back(std::move(p));
    }
  }
  if (!uri_treno.empty()) uscita->push_back(std::move(del_treno));
}

Pubblicazione Verifiche::problemi_linea(const Gruppo& gruppo, const std::string& uri_linea) const {
  Pubblicazione linea{uri_linea, {}};
  // The map is ordered by train-script URI, so the lists are joined in that order.
  for (const auto& [treno, problemi] : gruppo.problemi_linea) {
    linea.problemi.insert(linea.problemi.end(), problemi.begin(), problemi.end());
  }
  // A fault of the line script is found again with every train script.
  auto prima = [](const Problema& a, const Problema& b) {
    return chiave_problema(a) < chiave_problema(b);
  };
  auto uguali = [](const Problema& a, const Problema& b) {
    return chiave_problema(a) == chiave_problema(b);
  };
  // The stable sort keeps equal findings in train-URI order, so unique keeps the one from the
  // first train script. E.g. a fault on row 2 found with R_1-.txt and R_2-.txt gives two equal
  // entries side by side, and one is left.
  std::stable_sort(linea.problemi.begin(), linea.problemi.end(), prima);
  linea.problemi.erase(std::unique(linea.problemi.begin(), linea.problemi.end(), uguali),
                       linea.problemi.end());
  return linea;
}

std::string Verifiche::uri_linea(const Chiave& chiave) const {
  // uri_di prefers the URI under which the editor opened the line script, so the publication
  // carries that open document's URI.
  return documenti_.uri_di(percorso_in(chiave.first, nome_script_linea(chiave.second)));
}

std::vector<std::string> Verifiche::uri_treni(const Chiave& chiave) const {
  std::vector<std::string> uri;
  // file_in already merges disk and open documents, so an unsaved train script counts, and so does
  // one deleted from disk while still open.
  for (const std::string& nome : documenti_.file_in(chiave.first)) {
    const std::string percorso = percorso_in(chiave.first, nome);
    const NomeScript n = riconosci_script(percorso);
    // Other routes in the folder, line scripts and names that are no script are skipped.
    if (n.tipo == TipoScript::treno && n.nome_percorso == chiave.second) {
      uri.push_back(documenti_.uri_di(percorso));
    }
  }
  return uri;
}

void Verifiche::chiudi_turno(Gruppo& gruppo, bool completo,
                             std::vector<Pubblicazione>* uscita) const {
  // Built before any clearing entry is added, so a file cleared here leaves mostrati.
  std::set<std::string> ora;
  for (const Pubblicazione& p : *uscita) ora.insert(p.uri);
  // E.g. with mostrati {L, T1, T2} and a whole check publishing L and T1, T2 gets an empty
  // publication and mostrati becomes {L, T1}.
  if (completo) {
    for (const std::string& mostrato : gruppo.mostrati) {
      if (ora.count(mostrato) == 0) uscita->push_back({mostrato, {}});
    }
    gruppo.mostrati = std::move(ora);
  } else {
    // A pair check only adds, so files it did not touch may still show problems.
    gruppo.mostrati.insert(ora.begin(), ora.end());
  }
}

}  // namespace scenario
