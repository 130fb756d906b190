// The files of a POSIX system, through its descriptors (platform/file_system.h).
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace orifice {

std::unique_ptr<FileSystem> NewPosixFileSystem();

}  // namespace orifice
