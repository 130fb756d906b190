// The names Windows gives its devices in every folder: a file front end writes them in place,
// as the devices they are, never beside themselves and renamed. Plain text rules, the same on
// every system, so that they are tested everywhere.
#pragma once

#include <string_view>

namespace orifice {

// True when `path` names a Windows device: NUL, CON, PRN, AUX, COM1-COM9, LPT1-LPT9, CONIN$,
// CONOUT$ in any case, in any folder and with any extension, as Windows reads them ("nul",
// "C:\out\PRN.csv", "sub/lpt1 .txt", "CON:"), or a name in the device namespace
// ("\\.\pipe\x", "\\.\COM10").
bool IsWindowsDeviceName(std::string_view path);

}  // namespace orifice
