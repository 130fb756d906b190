#include "platform/browser.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace orifice {

bool OpenInBrowser(const std::string& url, std::string* error) {
  // The program ignores SIGPIPE for itself; xdg-open gets the default back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    *error = std::string("xdg-open: ") + strerror(rc);
    return false;
  }
  // Reaped when it ends, however long the browser keeps it.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace orifice
