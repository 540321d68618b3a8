// Test support for pages the tool draws: a small check that a text is
// well-formed XML as far as an SVG page needs.
#ifndef SCENARIO_TOOLS_TESTING_WELL_FORMED_XML_H_
#define SCENARIO_TOOLS_TESTING_WELL_FORMED_XML_H_

#include <cstddef>
#include <string>
#include <vector>

namespace scenario {

/// Checks that `xml` is well-formed as far as this page needs: a prolog,
/// properly nested elements, quoted attributes, and character data with
/// no bare "<" or "&". Returns "" or what is wrong.
inline std::string ben_formato(const std::string& xml) {
  std::vector<std::string> aperti;
  std::size_t i = 0;
  if (xml.rfind("<?xml ", 0) == 0) i = xml.find("?>") + 2;
  bool radice = false;
  while (i < xml.size()) {
    if (xml[i] != '<') {
      if (xml[i] == '&') {
        const std::size_t fine = xml.find(';', i);
        const std::string entita = xml.substr(i, fine == std::string::npos ? 1 : fine - i + 1);
        if (entita != "&amp;" && entita != "&lt;" && entita != "&gt;" && entita != "&quot;" &&
            entita != "&apos;") {
          return "bad entity at " + std::to_string(i);
        }
      } else if (!std::isspace(static_cast<unsigned char>(xml[i])) && aperti.empty()) {
        return "text outside the root at " + std::to_string(i);
      }
      ++i;
      continue;
    }
    const std::size_t fine = xml.find('>', i);
    if (fine == std::string::npos) return "unclosed tag at " + std::to_string(i);
    std::string tag = xml.substr(i + 1, fine - i - 1);
    i = fine + 1;
    if (tag.empty()) return "empty tag";
    if (tag[0] == '/') {
      if (aperti.empty() || aperti.back() != tag.substr(1)) return "mismatched </" + tag + ">";
      aperti.pop_back();
      continue;
    }
    const bool vuoto = tag.back() == '/';
    if (vuoto) tag.pop_back();
    const std::string nome = tag.substr(0, tag.find_first_of(" \n"));
    // Attributes: name="value", values without "<" or a bare quote.
    std::size_t q = nome.size();
    while (q < tag.size()) {
      if (std::isspace(static_cast<unsigned char>(tag[q]))) {
        ++q;
        continue;
      }
      const std::size_t uguale = tag.find('=', q);
      if (uguale == std::string::npos || uguale + 1 >= tag.size() || tag[uguale + 1] != '"') {
        return "bad attribute in <" + nome + ">";
      }
      const std::size_t chiusa = tag.find('"', uguale + 2);
      if (chiusa == std::string::npos) return "unclosed attribute in <" + nome + ">";
      if (tag.substr(uguale + 2, chiusa - uguale - 2).find('<') != std::string::npos) {
        return "'<' in an attribute of <" + nome + ">";
      }
      q = chiusa + 1;
    }
    if (aperti.empty() && radice) return "second root element <" + nome + ">";
    radice = true;
    if (!vuoto) aperti.push_back(nome);
  }
  return aperti.empty() && radice ? "" : "unclosed elements";
}

}  // namespace scenario

#endif  // SCENARIO_TOOLS_TESTING_WELL_FORMED_XML_H_
