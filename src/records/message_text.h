// Texts from a case file as they appear inside a message: quoted, shortened, and with the
// bytes a terminal should not receive written as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// `text` (UTF-8 as far as it is valid) between `quote` characters: a byte that is not part of
// valid UTF-8 and every control character becomes \xHH, and a text of more than 60 bytes is
// cut after its last whole character within them and followed by "...".
std::string QuotedForMessage(std::string_view text, char quote = '"');

}  // namespace orifice
