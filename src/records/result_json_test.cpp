#include "records/result_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orifice {
namespace {

std::string Dumped(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A text is written as nlohmann-json's dump writes it, byte for byte, whether it takes the
// plain path, the escaping one or the one for bytes that are not UTF-8: the results files of
// the batch have always been its bytes.
TEST(ResultJsonTest, TextsAreWrittenAsTheJsonLibraryWritesThem) {
  std::vector<std::string> texts = {
      "",
      "FT-101",
      "a \"quoted\" \\ text",
      "\xE5\x86\xB7\xE5\x8D\xB4\xE6\xB0\xB4",                      // 冷却水
      "\xEF\xBC\xA6\xEF\xBC\xA9\xEF\xBC\xA3-201 \"x\"",             // ＦＩＣ-201 "x"
      "\xF0\x9F\x98\x80 four bytes",                               // U+1F600
      "tab\there, line\nend\r, feed\f, back\b, bell\a, nul" + std::string(1, '\0') + "!",
      "\x7F del \xC2\x80 c1 \xC2\xA0 nbsp",
      "\xE2\x80\xA8 line separator",
      // Not UTF-8: a lone lead byte, a CP932 text, an overlong form, a surrogate, a cut end.
      "\x81\x40 cp932 \x93\xFA\x96\x7B",
      "bad \xC0\xAF overlong",
      "\xED\xA0\x80 surrogate",
      "cut \xE5\x86",
      "\xFF",
  };
  for (int c = 0; c < 0x80; ++c) texts.push_back("<" + std::string(1, static_cast<char>(c)) + ">");
  for (const std::string& text : texts) {
    std::string written;
    AppendJsonString(text, &written);
    EXPECT_EQ(written, Dumped(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace orifice
