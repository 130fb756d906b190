#include "platform/temporary_files.h"

#include <signal.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <mutex>

namespace orifice {
namespace {

// A slot is free, being filled or emptied, or holds the name of a file to remove. Static
// storage: nothing is allocated, so a handler reads it safely at any moment.
enum SlotState : int { kFree = 0, kBusy = 1, kLive = 2 };
struct Slot {
  std::atomic<int> state{kFree};
  char name[kMaxTemporaryNameBytes];
};
Slot g_slots[kMaxTemporaryFiles];
static_assert(std::atomic<int>::is_always_lock_free, "a handler may read the slots");

void RemoveName(const char* name) {
#ifdef _WIN32
  // The names are UTF-8, as every name of the Windows file system (windows_file_system.cpp).
  static wchar_t wide[kMaxTemporaryNameBytes];  // one handler thread at a time
  int n = MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, static_cast<int>(kMaxTemporaryNameBytes));
  if (n > 0) DeleteFileW(wide);
#else
  ::unlink(name);
#endif
}

#ifdef _WIN32
// Runs on a thread of its own; the default handler that comes next ends the process.
BOOL WINAPI OnConsoleEvent(DWORD) {
  RemoveTemporaryFiles();
  return FALSE;
}

void InstallHandlers() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
#else
void OnSignal(int signal_number) {
  RemoveTemporaryFiles();
  // The signal again, with its default action: the process ends as the signal ends it, and
  // its parent sees that status.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

void InstallHandlers() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) != 0) continue;
    if (before.sa_handler == SIG_IGN) continue;  // nohup, a background job: stays ignored
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No other of the three interrupts the removal.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    sigaction(signal_number, &action, nullptr);
  }
}
#endif

}  // namespace

int AddTemporaryFile(std::string_view path) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  if (path.size() >= kMaxTemporaryNameBytes) return -1;
  for (size_t i = 0; i < kMaxTemporaryFiles; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kBusy)) continue;
    memcpy(g_slots[i].name, path.data(), path.size());
    g_slots[i].name[path.size()] = '\0';
    g_slots[i].state.store(kLive);
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= kMaxTemporaryFiles) return;
  g_slots[slot].state.store(kFree);
}

void RemoveTemporaryFiles() {
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kLive) RemoveName(slot.name);
  }
}

size_t TemporaryFileCount() {
  size_t count = 0;
  for (const Slot& slot : g_slots) count += slot.state.load() == kLive;
  return count;
}

}  // namespace orifice
