/*
 * Turns paths into script kinds and routes, and keeps the editor's open documents beside the disk
 * behind them. Documenti holds two maps that imposta and chiudi keep in step: texts by URI and,
 * for URIs that name a file, the URI by path. testo, uri_di and file_in consult the open state
 * first and fall back to the file system, so a group is found and read the same way whether its
 * scripts are saved or not.
 */
#include "tools/lsp/documents.h"

#include <algorithm>
#include <string_view>

#include "tools/lsp/uri.h"

namespace scenario {

namespace {

constexpr std::string_view kFineLinea = "_linea.txt";
constexpr std::string_view kFineTreno = "-.txt";

bool finisce_con(std::string_view s, std::string_view fine) {
  // The length is checked first so that substr never starts before the beginning.
  return s.size() >= fine.size() && s.substr(s.size() - fine.size()) == fine;
}

}  // namespace

NomeScript riconosci_script(const std::string& percorso) {
  NomeScript n;
  const std::size_t barra = percorso.rfind('/');
  const std::string_view nome = barra == std::string::npos
                                    ? std::string_view(percorso)
                                    : std::string_view(percorso).substr(barra + 1);
  // A path with no slash gives "."; a path in the root, such as "/R_1-.txt", gives the empty
  // folder.
  n.cartella = barra == std::string::npos ? "." : percorso.substr(0, barra);
  // The length test rejects "_linea.txt" alone, whose route would be empty.
  if (finisce_con(nome, kFineLinea) && nome.size() > kFineLinea.size()) {
    n.tipo = TipoScript::linea;
    n.nome_percorso = nome.substr(0, nome.size() - kFineLinea.size());
  } else if (finisce_con(nome, kFineTreno)) {
    const std::string_view radice = nome.substr(0, nome.size() - kFineTreno.size());
    // The last '_' splits route from train, so routes may hold '_': "Zembrastina_Dervo_47716"
    // gives route "Zembrastina_Dervo" and train "47716".
    const std::size_t trattino = radice.rfind('_');
    // Both sides must be non-empty: "R_-.txt" (empty train) and "_1-.txt" (empty route) are no
    // script, and "R1-.txt" has no '_' at all.
    if (trattino != std::string_view::npos && trattino > 0 && trattino + 1 < radice.size()) {
      n.tipo = TipoScript::treno;
      n.nome_percorso = radice.substr(0, trattino);
      n.numero_treno = radice.substr(trattino + 1);
    }
  }
  return n;
}

void Documenti::imposta(const std::string& uri, std::string testo) {
  testi_[uri] = std::move(testo);
  const std::string percorso = percorso_da_uri(uri);
  // A URI that names no path keeps only its text, so it never shows up in a folder listing or in
  // uri_di.
  if (!percorso.empty()) per_percorso_[percorso] = uri;
}

void Documenti::chiudi(const std::string& uri) {
  testi_.erase(uri);
  const std::string percorso = percorso_da_uri(uri);
  auto it = per_percorso_.find(percorso);
  // When two URIs share one path, the mapping is dropped only if it still belongs to this URI, so
  // closing the older one keeps the newer.
  if (it != per_percorso_.end() && it->second == uri) per_percorso_.erase(it);
}

const std::string* Documenti::aperto(const std::string& uri) const {
  auto it = testi_.find(uri);
  return it == testi_.end() ? nullptr : &it->second;
}

std::vector<std::string> Documenti::aperti() const {
  std::vector<std::string> uri;
  for (const auto& [u, testo] : testi_) uri.push_back(u);
  return uri;
}

bool Documenti::testo(const std::string& uri, std::string* out, std::string* err) const {
  // An open document wins even when the file on disk differs or is missing.
  if (const std::string* t = aperto(uri)) {
    *out = *t;
    return true;
  }
  const std::string percorso = percorso_da_uri(uri);
  if (percorso.empty()) {
    *err = uri + ": not open and not a file";
    return false;
  }
  // Checked first: reading a pipe or a device could wait for ever.
  if (fs_.KindOf(percorso) != FileSystem::PathKind::kFile) {
    *err = percorso + ": no such file, or not a regular file";
    return false;
  }
  return fs_.ReadFile(percorso, out, err);
}

std::string Documenti::uri_di(const std::string& percorso) const {
  auto it = per_percorso_.find(percorso);
  return it != per_percorso_.end() ? it->second : uri_da_percorso(percorso);
}

std::vector<std::string> Documenti::file_in(const std::string& cartella) const {
  std::vector<std::string> nomi;
  std::string err;
  // A folder that cannot be listed still has the editor's documents.
  fs_.ListFolder(cartella, &nomi, &err);
  for (const auto& [percorso, uri] : per_percorso_) {
    const NomeScript n = riconosci_script(percorso);
    // Open files count even when never saved; uri_di later gives their editor URI.
    if (n.cartella == cartella) nomi.push_back(percorso.substr(percorso.rfind('/') + 1));
  }
  // Sorting, then unique, drops the second copy of a name that is both on disk and open.
  std::sort(nomi.begin(), nomi.end());
  nomi.erase(std::unique(nomi.begin(), nomi.end()), nomi.end());
  return nomi;
}

}  // namespace scenario
