// The files of Windows (platform/file_system.h), through the system's wide functions: a name
// is UTF-8 and reaches the system as UTF-16, so a Japanese name opens on a Windows of any
// language. The bytes go through the C runtime's descriptors in binary mode (as they are, no
// LF to CR LF); MoveFileEx puts an output in place. A failure's reason is in words that say
// what went wrong (windows_error_words.h), a file held open by another program included.
// Standard output on a console is shown as characters (windows_console.h).
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace orifice {

std::unique_ptr<FileSystem> NewWindowsFileSystem();

}  // namespace orifice
