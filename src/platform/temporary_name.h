// The name an output file is written under until it is complete: hidden, in the same folder as
// the name asked for (so that the rename stays on one file system and is atomic), and made
// from it, so that a file left by a crash shows whose it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orifice {

// The longest last part of a path the systems take (bytes on Linux; Windows counts UTF-16
// units, never more than the bytes of the same name in UTF-8).
inline constexpr size_t kMaxFileNameBytes = 255;

// ".NAME.tmp-XXXXXX" beside `path` (NAME its last part, after the last of `separators`, cut
// at a character boundary where it is too long for the whole to fit in kMaxFileNameBytes),
// each X a letter or a digit drawn anew on every call: a caller whose name is taken already
// asks again. Empty when `path` has no last part (it ends in a separator: a folder).
std::string TemporaryNameBeside(std::string_view path, std::string_view separators);

}  // namespace orifice
