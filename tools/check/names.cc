/*
 * Looks up the names that messages use, from the compiler's code table and the language
 * reference's field table.
 */
#include "tools/check/names.h"

#include "compiler/error_codes.h"
#include "scripts/keywords.h"
#include "scripts/record_reference.h"

namespace scenario {

std::string nome_breve_codice(std::int32_t c) {
  return std::string(nome_codice(c));
}

std::string nome_campo(TipoRecord tipo, std::size_t i) {
  const RecordRiferimento& r = riferimento(tipo);
  std::string nome;
  // Past the record's fields the result is an empty string, without backticks.
  if (i < r.campi.size()) {
    nome += '`';
    nome += r.campi[i].nome;
    nome += '`';
  }
  return nome;
}

}  // namespace scenario
