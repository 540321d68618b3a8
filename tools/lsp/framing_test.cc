/*
 * Tests FrameDecoder on whole streams fed in pieces of several sizes, draining Next after each
 * piece, and checks that errors resynchronize and that Wanted never asks past the body.
 */
#include "tools/lsp/framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenario {
namespace {

/// What a decoder made of a stream: bodies as they are, errors as "!".
std::vector<std::string> decodifica(const std::string& flusso, std::size_t pezzo) {
  FrameDecoder d;
  std::vector<std::string> visti;
  std::string uscita;
  for (std::size_t i = 0; i < flusso.size(); i += pezzo) {
    d.Feed(std::string_view(flusso).substr(i, pezzo));
    // Drains every result these bytes allow before feeding more.
    for (FrameDecoder::Result r; (r = d.Next(&uscita)) != FrameDecoder::Result::none;) {
      visti.push_back(r == FrameDecoder::Result::message ? uscita : "!");
    }
  }
  return visti;
}

TEST(FrameDecoder, SameMessagesWhateverTheReadsCutTheStreamInto) {
  // Mixed-case name, padded value, an extra header and an empty body; the 10 counts bytes, two of
  // them the escaped pair.
  const std::string flusso = Frame("{\"a\":1}") +
                             "content-length:  10 \r\nContent-Type: application/json\r\n\r\n"
                             "{\"b\":\"\xc3\xa8\"}" +
                             Frame("") + Frame("{\"c\":3}");
  const std::vector<std::string> attesi = {"{\"a\":1}", "{\"b\":\"\xc3\xa8\"}", "", "{\"c\":3}"};
  // Piece sizes of 1, 2, 7 and the whole stream cut headers and bodies at many different places.
  for (std::size_t pezzo : {std::size_t{1}, std::size_t{2}, std::size_t{7}, flusso.size()}) {
    SCOPED_TRACE(pezzo);
    EXPECT_EQ(decodifica(flusso, pezzo), attesi);
  }
}

TEST(FrameDecoder, ABadHeaderBlockIsReportedOnceAndTheNextMessageStillArrives) {
  const std::string buono = Frame("{\"ok\":1}");
  // In each case Fail drops the bad block and Resync skips to the good frame's Content-Length, so
  // the bytes in between, such as "{}" or the id body, never come out.
  const std::vector<std::pair<const char*, std::string>> casi = {
      {"length not a number", "Content-Length: abc\r\n\r\n{}" + buono},
      {"no length", "Content-Type: x\r\n\r\n{\"id\":1}" + buono},
      {"no colon", "Hello there\r\n" + buono},
      {"over the limit", "Content-Length: 99999999999999999999\r\n\r\n{}" + buono},
      {"header too long", std::string(FrameDecoder::kMaxHeader + 10, 'x') + buono},
  };
  for (const auto& [nome, flusso] : casi) {
    SCOPED_TRACE(nome);
    for (std::size_t pezzo : {std::size_t{1}, flusso.size()}) {
      EXPECT_EQ(decodifica(flusso, pezzo), (std::vector<std::string>{"!", "{\"ok\":1}"}));
    }
  }
}

TEST(FrameDecoder, StrayLineEndsAndLoneLineFeedsAreAccepted) {
  // The leading CR LF is a stray line end and is dropped; the header then ends with lone LFs.
  EXPECT_EQ(decodifica("\r\nContent-Length: 2\n\n{}", 1), std::vector<std::string>{"{}"});
}

TEST(FrameDecoder, AsksForNoMoreThanTheBodyStillOwes) {
  FrameDecoder d;
  EXPECT_EQ(d.Wanted(), 1u);
  d.Feed("Content-Length: 10\r\n\r\n{\"x\"");
  std::string uscita;
  EXPECT_EQ(d.Next(&uscita), FrameDecoder::Result::none);
  // 10 announced and 4 held, so 6 are wanted.
  EXPECT_EQ(d.Wanted(), 6u);
  EXPECT_TRUE(d.InMessage());
  d.Feed(":123}");  // 9 bytes of 10
  EXPECT_EQ(d.Next(&uscita), FrameDecoder::Result::none);
  d.Feed("X");
  EXPECT_EQ(d.Next(&uscita), FrameDecoder::Result::message);
  // The body is the 10 bytes announced, so the X belongs to it.
  EXPECT_EQ(uscita, "{\"x\":123}X");
  EXPECT_FALSE(d.InMessage());
}

}  // namespace
}  // namespace scenario
