// The files of Windows, through the C runtime's descriptors in binary mode (the bytes as they
// are, no LF to CR LF), with MoveFileEx to put an output in place (platform/file_system.h).
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace orifice {

std::unique_ptr<FileSystem> NewWindowsFileSystem();

}  // namespace orifice
