#include "platform/standard_text.h"

#include "platform/descriptor_io.h"
#ifdef _WIN32
#include <io.h>

#include "platform/windows_console.h"
#else
#include <unistd.h>
#endif

namespace orifice {

bool WriteStandardText(StandardStream stream, std::string_view utf8) {
  const int fd = static_cast<int>(stream);
#ifdef _WIN32
  if (IsConsoleStream(fd)) return WriteConsoleUtf8(fd, utf8);
#endif
  int ignored = 0;
  return WriteAll(fd, utf8, &ignored);
}

bool StandardInputIsTerminal() {
#ifdef _WIN32
  return _isatty(0) != 0;
#else
  return isatty(0) == 1;
#endif
}

bool IsTerminal(StandardStream stream) {
  const int fd = static_cast<int>(stream);
#ifdef _WIN32
  return IsConsoleStream(fd);
#else
  return isatty(fd) == 1;
#endif
}

}  // namespace orifice
