/*
 * Tests the SVG page helpers and the page itself. `xml_testo` escapes markup and repairs bytes,
 * `num` formats coordinates, and `larghezza_testo` estimates text widths by style. `Pagina`
 * gathers elements that carry only class names, and `documento` turns them into a page whose look
 * comes from a single style sheet rather than inline attributes.
 */
#include "tools/render/svg_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace scenario {
namespace {

TEST(XmlTesto, EscapesMarkupAndDropsForbiddenControls) {
  EXPECT_EQ(xml_testo("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
  // Control characters other than tab are dropped, since XML 1.0 does not allow them in text.
  EXPECT_EQ(xml_testo("x\x01y\tz"), "xy\tz");
  // A lone byte that is not valid UTF-8 comes out as a two-byte sequence, while valid UTF-8, as on
  // the next line, passes unchanged.
  EXPECT_EQ(xml_testo("\xff"), "\xc3\xbf");
  EXPECT_EQ(xml_testo("Citt\xc3\xa0"), "Citt\xc3\xa0");
}

TEST(Num, OneDecimalAtMost) {
  EXPECT_EQ(num(12), "12");
  // One decimal at most: 12.25 gives "12.2", a value that rounds to zero loses its minus sign, and
  // NaN prints as "0" rather than "nan".
  EXPECT_EQ(num(12.25), "12.2");
  EXPECT_EQ(num(-0.01), "0");
  EXPECT_EQ(num(NAN), "0");
}

TEST(LarghezzaTesto, CountsCharactersInTheStylesFont) {
  // Characters, not bytes; bold is wider.
  EXPECT_DOUBLE_EQ(larghezza_testo("Citt\xc3\xa0", Stile::voce_legenda),
                   larghezza_testo("Citta", Stile::voce_legenda));
  EXPECT_GT(larghezza_testo("abc", Stile::nome_stazione),
            larghezza_testo("abc", Stile::voce_legenda));
  EXPECT_EQ(corpo(Stile::voce_legenda), 12);
}

TEST(Pagina, ElementsTakeTheirClassesFromOneStyleSheet) {
  Pagina p;
  // A line with two classes, a style and a modifier, which come out space-separated in that order.
  p.linea(0, 0, 20, 0, {Stile::linea_velocita, Stile::tratto_legenda});
  p.testo(1, 2, "a<b", Stile::titolo);
  const std::string svg = p.documento(100, 50.5, "R & T");
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" "
                     "class=\"linea_velocita tratto_legenda\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"1\" y=\"2\" class=\"titolo\">a&lt;b</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>R &amp; T</title>"), std::string::npos);
  // A fractional page size keeps its one decimal.
  EXPECT_NE(svg.find("height=\"50.5\""), std::string::npos);
  // Each class has one rule, and the modifier's comes after the line's.
  const std::size_t linea = svg.find(".linea_velocita{");
  const std::size_t tratto = svg.find(".tratto_legenda{");
  ASSERT_NE(linea, std::string::npos);
  ASSERT_NE(tratto, std::string::npos);
  EXPECT_LT(linea, tratto);
  // Searching past the first match finds nothing, so the class has exactly one rule.
  EXPECT_EQ(svg.find(".linea_velocita{", linea + 1), std::string::npos);
  EXPECT_NE(svg.find(".titolo{font-size:24px;font-weight:bold;"), std::string::npos);
  // No inline presentation attributes.
  EXPECT_EQ(svg.find(" fill=\""), std::string::npos);
  EXPECT_EQ(svg.find(" stroke=\""), std::string::npos);
}

}  // namespace
}  // namespace scenario
