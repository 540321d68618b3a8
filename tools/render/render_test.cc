/*
 * Tests the SVG page of a scenario built with odd inputs: the checker `ben_formato` is first shown
 * to catch the faults it reports, then markup characters, control bytes, non-finite coordinates,
 * an empty scenario and a station reaching far beyond the route are each drawn and the page is
 * checked to stay well-formed and bounded.
 */
#include "tools/render/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "output/scenario_files.h"
#include "tools/testing/well_formed_xml.h"

namespace scenario {
namespace {

// `ben_formato` returns an empty string for a well-formed document and a non-empty message
// otherwise: here an unclosed group, a bare ampersand in text, a `<` inside an attribute value and
// two root elements.
TEST(BenFormato, CatchesTheFaultsItLooksFor) {
  EXPECT_EQ(ben_formato("<svg><g><title>a &amp; b</title></g></svg>"), "");
  EXPECT_NE(ben_formato("<svg><g></svg>"), "");
  EXPECT_NE(ben_formato("<svg><text>a & b</text></svg>"), "");
  EXPECT_NE(ben_formato("<svg x=\"<\"/>"), "");
  EXPECT_NE(ben_formato("<svg/><svg/>"), "");
}

TEST(Render, OddTextsAndValuesKeepThePageWellFormed) {
  ScenarioDecodificato s;
  s.nome_percorso = "R<&>";
  s.numero_treno = "\"1\"";
  // The control byte is dropped by `xml_testo`, so the expected text below holds two spaces where
  // it stood, and the lone high byte comes back as two bytes.
  s.parametri[1].nome = std::string("A&B <C> \x01 Citt\xe0");
  s.parametri[1].posizione = 500;
  s.parametri[1].inizio = 300;
  s.parametri[1].fine = 700;
  s.parametri[voce::treno].fine = 1000;
  s.celle.resize(3);
  s.celle[2].tipo = tipo_cella::cartello;
  s.celle[2].dato1 = 80;
  s.parametri[80].nome = "\"quoted\" & <angled>";
  s.con_linea = true;
  s.linea.dimensiona(4);
  s.linea.imposta_intero(0, 0, 0);
  s.linea.imposta_intero(0, 1, 0);
  // `num` writes every non-finite coordinate as 0, which is why neither "nan" nor "inf" may appear
  // anywhere in the page.
  s.linea.imposta_doppio(1, 0, NAN);
  s.linea.imposta_doppio(1, 1, INFINITY);
  s.linea.imposta_doppio(2, 0, 3);
  s.linea.imposta_doppio(2, 1, 4);
  const std::string svg = disegna_scenario(s);
  EXPECT_EQ(ben_formato(svg), "");
  EXPECT_NE(svg.find("A&amp;B &lt;C&gt;  Citt\xc3\xa0"), std::string::npos);
  EXPECT_NE(svg.find("R&lt;&amp;&gt; \xe2\x80\x94 train &quot;1&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);

  // Nothing at all: one empty cell, no line, no stations.
  ScenarioDecodificato vuoto;
  vuoto.celle.resize(1);
  EXPECT_EQ(ben_formato(disegna_scenario(vuoto)), "");
}

TEST(Render, AStationFarBeyondTheRouteKeepsTheAxisShort) {
  // The kilometres labelled stay about 25 however far the axis reaches.
  ScenarioDecodificato s;
  s.parametri[12].inizio = 0;
  // The station ends at the largest 32-bit value, so the axis reaches past two million kilometres;
  // the size cap checks that ticks and labels are not drawn for every kilometre.
  s.parametri[12].fine = INT32_MAX;
  s.parametri[12].posizione = 26935360;
  s.celle.resize(141);
  const std::string svg = disegna_scenario(s);
  EXPECT_EQ(ben_formato(svg), "");
  EXPECT_LT(svg.size(), 100000u);
  EXPECT_NE(svg.find(">2000000</text>"), std::string::npos);
}

}  // namespace
}  // namespace scenario
