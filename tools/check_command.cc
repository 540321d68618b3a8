/*
 * Checks an author's scripts for the check command. It first rejects any unknown --no-warn name,
 * then reads the line and train scripts from the directory and passes both to controlla_scenario.
 * The outcome goes to the error stream as text, or to the output stream as JSON.
 */
#include "tools/check_command.h"

#include "base/file_names.h"
#include "tools/check/diagnostic_printer.h"
#include "tools/check/warnings.h"

namespace scenario {

namespace {

/// Path of `nome` in `cartella`, without doubling a trailing separator.
std::string in_cartella(const std::string& cartella, const std::string& nome) {
  // A trailing '/' is kept as is, so "dir/" and "x.txt" give "dir/x.txt"; any other directory is
  // joined through percorso_in.
  if (!cartella.empty() && cartella.back() == '/') return cartella + nome;
  return percorso_in(cartella, nome);
}

}  // namespace

bool controlla_cartella(FileSystem& fs, const std::string& cartella, const std::string& percorso,
                        const std::string& treno, const OpzioniControllo& opzioni,
                        EsitoControllo* esito, std::string* err) {
  ScriptDaControllare linea{in_cartella(cartella, nome_script_linea(percorso)), ""};
  ScriptDaControllare script_treno{in_cartella(cartella, nome_script_treno(percorso, treno)), ""};
  // Both scripts are read before checking, and the first one that cannot be read ends the run with
  // its reason.
  for (ScriptDaControllare* s : {&linea, &script_treno}) {
    std::string motivo;
    if (!fs.ReadFile(s->file, &s->testo, &motivo)) {
      *err = "cannot read " + motivo;
      return false;
    }
  }
  *esito = controlla_scenario(percorso, treno, linea, script_treno, opzioni);
  return true;
}

int comando_check(const OpzioniCheck& opzioni, FileSystem& fs, std::ostream& out,
                  std::ostream& err) {
  // Names are validated before any file is read, so one bad name exits with 2 and lists every
  // known warning.
  for (const std::string& nome : opzioni.avvisi_spenti) {
    if (avviso_esiste(nome)) continue;
    err << "scenario_tool check: unknown warning name '" << nome << "'; the warnings are:";
    for (std::string_view a : kNomiAvvisi) err << " " << a;
    err << "\n";
    return 2;
  }
  EsitoControllo esito;
  std::string motivo;
  if (!controlla_cartella(fs, opzioni.cartella, opzioni.percorso, opzioni.treno,
                          {opzioni.avvisi_spenti, opzioni.limite_errori}, &esito, &motivo)) {
    err << "scenario_tool check: " << motivo << "\n";
    return 2;
  }
  if (opzioni.json) {
    out << documento_json(esito) << "\n";
  } else {
    stampa_esito(esito, err);
  }
  // Warnings alone still exit with 0.
  return esito.errori > 0 ? 1 : 0;
}

}  // namespace scenario
