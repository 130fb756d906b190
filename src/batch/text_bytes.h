// The byte rules of the two encodings a case file may be in (the sequences themselves are
// platform/encoding_bytes'): valid texts, cuts, and how the encoding of a file is told from
// its first bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "batch/case_reader.h"
#include "platform/encoding_bytes.h"

namespace orifice {

// True when all of `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// True when every byte of `s` is ASCII (below 0x80): the same bytes in UTF-8 and in Shift-JIS.
bool IsAscii(std::string_view s);

// True when every byte of `s` is printable ASCII (0x20-0x7E): the same bytes in UTF-8 and in
// Shift-JIS, and no control character among them (not even a tab).
bool IsPrintableAscii(std::string_view s);

// The longest prefix of Shift-JIS `s` that ends on a character boundary and holds at most
// `max_bytes` bytes.
size_t ShiftJisCutPoint(std::string_view s, size_t max_bytes);

// How many bytes the encoding of a file is decided on.
inline constexpr size_t kEncodingPrefixBytes = 64 * 1024;

// The encoding of a file from its first bytes `prefix` (at most kEncodingPrefixBytes; `whole`
// when it is the whole file): a UTF-8 BOM, else UTF-8 when the prefix is valid UTF-8 (a
// sequence cut by the end of a partial prefix is allowed), else CP932.
TextEncoding DetectEncoding(std::string_view prefix, bool whole);

// True when `name` ends with `suffix` (lower-case ASCII), ASCII case ignored: ".CSV" is ".csv".
bool EndsWithIgnoringAsciiCase(std::string_view name, std::string_view suffix);

}  // namespace orifice
