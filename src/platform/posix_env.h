// The real platform: file descriptors 0, 1 and 2, the printer destination chosen at build
// time, and /bin/sh as the command interpreter.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"

namespace orifice {

// `printer` is a path opened for appending (relative to the working directory), or
// "|command" whose standard input receives the printed bytes.
std::unique_ptr<Env> NewPosixEnv(std::string printer);

}  // namespace orifice
