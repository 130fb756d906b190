/*
 * Asks the Windows shell to open an address and turns a refusal into a message.
 */
#include "platform/browser.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

namespace orifice {

bool OpenInBrowser(const std::string& url, std::string* error) {
  std::wstring wide(url.begin(), url.end());  // the server's addresses are ASCII
  HINSTANCE result = ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // The HINSTANCE is only a number: above 32 means success, so 2 or 31 fails.
  if (reinterpret_cast<std::intptr_t>(result) <= 32) {
    *error = "the system could not open " + url + " (ShellExecute " +
             std::to_string(reinterpret_cast<std::intptr_t>(result)) + ")";
    return false;
  }
  return true;
}

}  // namespace orifice
