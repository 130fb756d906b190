/*
 * Runs two parsers over tables of inputs: one splits a request target into a path and decoded
 * parameters, the other splits a Content-Type into a type and a charset. Each row states whether
 * parsing must succeed and, if so, the parts it must give. The failing input is printed with each
 * mismatch.
 */
#include "web/request_target.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// In the pdf row, `+` and `%20` both decode to a space, the empty piece between `&&` gives no
// parameter, and `date=` gives an empty value, as the bare `flag` does.
TEST(RequestTargetTest, ReadsThePathAndDecodesTheParameters) {
  struct Case {
    const char* target;
    bool ok;
    const char* path;
    Parameters parameters;
  } cases[] = {
      {"/", true, "/", {}},
      {"/api/v1/batch", true, "/api/v1/batch", {}},
      {"/api/v1/batch?format=csv", true, "/api/v1/batch", {{"format", "csv"}}},
      {"/api/v1/pdf?project=Line+7&prepared_by=T.%20Ito&&date=", true, "/api/v1/pdf",
       {{"project", "Line 7"}, {"prepared_by", "T. Ito"}, {"date", ""}}},
      {"/p?flag", true, "/p", {{"flag", ""}}},
      {"/p?name=%E8%A8%88%E8%A3%85", true, "/p", {{"name", "\xE8\xA8\x88\xE8\xA3\x85"}}},  // 計装
      {"/p?a=%2", false, "", {}},
      {"/p?a=%zz", false, "", {}},
      {"/p?a=%", false, "", {}},
      {"/p?a=%FF", false, "", {}},  // not UTF-8
      {"p", false, "", {}},
      {"", false, "", {}},
      {"http://localhost:8155/", false, "", {}},
  };
  for (const Case& c : cases) {
    RequestTarget target;
    ASSERT_EQ(ParseRequestTarget(c.target, &target), c.ok) << c.target;
    // A refused row says nothing about what the output then holds.
    if (!c.ok) continue;
    EXPECT_EQ(target.path, c.path) << c.target;
    EXPECT_EQ(target.parameters, c.parameters) << c.target;
  }
}

// Type and charset come back in lower case, without quotes or outer spaces; an empty charset means
// that none was given.
TEST(RequestTargetTest, ReadsTheTypeAndTheCharsetOfABody) {
  struct Case {
    const char* header;
    bool ok;
    const char* type;
    const char* charset;
  } cases[] = {
      {"application/json", true, "application/json", ""},
      {"Text/CSV; Charset=Shift_JIS", true, "text/csv", "shift_jis"},
      {"text/csv;charset=\"utf-8\"", true, "text/csv", "utf-8"},
      {"text/csv; header=present; charset=cp932", true, "text/csv", "cp932"},
      {" application/json ; ", true, "application/json", ""},
      {"json", false, "", ""},
      {"/json", false, "", ""},
      {"text/", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    MediaType media;
    ASSERT_EQ(ParseMediaType(c.header, &media), c.ok) << c.header;
    if (!c.ok) continue;
    EXPECT_EQ(media.type, c.type) << c.header;
    EXPECT_EQ(media.charset, c.charset) << c.header;
  }
}

}  // namespace
}  // namespace orifice
