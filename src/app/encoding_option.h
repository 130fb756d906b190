// The names of text encodings on the command line, the same for every command and option:
// auto, utf-8 and cp932 as the help shows them; utf8 for utf-8, and shift-jis, shift_jis,
// sjis, windows-31j and ms932 for cp932 (the Japanese Windows code page, which the
// calculator's Shift-JIS is), taken too; ASCII case ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace orifice {

enum class EncodingName { kAuto, kUtf8, kCp932 };

// The encoding `typed` names, or none.
std::optional<EncodingName> ReadEncodingName(std::string_view typed);

// How the help writes it: "auto", "utf-8", "cp932".
std::string_view EncodingNameText(EncodingName name);

// Adds the option `names` ("--encoding") to `app`, its value ENCODING one of `accepted`
// under any of its names, stored in *value. Any other value is a misuse that quotes it and
// lists what the option takes.
CLI::Option* AddEncodingOption(CLI::App& app, const std::string& names, EncodingName* value,
                               const std::vector<EncodingName>& accepted,
                               const std::string& description);

}  // namespace orifice
