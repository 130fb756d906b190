#include "platform/standard_text.h"

#include "platform/descriptor_io.h"
#ifdef _WIN32
#include "platform/windows_console.h"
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

}  // namespace orifice
