// Opening a page in the user's web browser (`orifice serve --open`).
#pragma once

#include <string>

namespace orifice {

// Asks the system to show `url` in the default browser: xdg-open on Linux (which follows
// $BROWSER and the desktop's choice), the shell's "open" on Windows. Does not wait for the
// browser. False with *error when the request cannot even be made.
bool OpenInBrowser(const std::string& url, std::string* error);

}  // namespace orifice
