#include "platform/browser.h"

#include <string.h>

#include <thread>

#include "platform/posix_child.h"

namespace orifice {

bool OpenInBrowser(const std::string& url, std::string* error) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = -1;
  int rc = SpawnChild(&pid, "xdg-open", nullptr, argv);
  if (rc != 0) {
    *error = std::string("xdg-open: ") + strerror(rc);
    return false;
  }
  // Reaped when it ends, however long the browser keeps it.
  std::thread([pid] { WaitForChild(pid); }).detach();
  return true;
}

}  // namespace orifice
