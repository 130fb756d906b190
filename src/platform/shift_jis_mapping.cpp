#include "platform/shift_jis_mapping.h"

#include <memory>
#include <string>

#include "platform/encoding_bytes.h"
#include "platform/shift_jis_system.h"

namespace orifice {
namespace {

// Both directions, indexed directly; 0 stands for no character. Every character of CP932 is
// in the Basic Multilingual Plane, so 16 bits hold either side
// (shift_jis_mapping_test compares the table with the system on every code and code point).
struct Table {
  char16_t to_unicode[0x10000];    // by Shift-JIS code (single bytes 0x80-0xFF, then pairs)
  uint16_t to_shift_jis[0x10000];  // by code point (0x80 and above)
};

char16_t Bmp(char32_t c) { return c < 0x10000 ? static_cast<char16_t>(c) : 0; }

std::unique_ptr<const Table> ReadTable() {
  std::unique_ptr<SystemShiftJis> system = SystemShiftJis::Open();
  if (!system) return nullptr;
  auto table = std::make_unique<Table>();  // all zero: nothing mapped yet
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    table->to_unicode[b] = Bmp(system->ToUnicode(std::string_view(&byte, 1)));
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsShiftJisLead(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsShiftJisTrail(static_cast<unsigned char>(trail))) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      table->to_unicode[lead << 8 | trail] = Bmp(system->ToUnicode(std::string_view(pair, 2)));
    }
  }
  // Not the inverse of the above: where CP932 gives a character two codes (NEC's and IBM's
  // extensions) the system picks one, and it takes a few code points one way only.
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;  // surrogates are no characters
    std::string sjis = system->FromUnicode(c);
    uint16_t code = 0;
    if (sjis.size() == 1) code = static_cast<unsigned char>(sjis[0]);
    if (sjis.size() == 2) {
      code = static_cast<uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                   static_cast<unsigned char>(sjis[1]));
    }
    table->to_shift_jis[c] = code;
  }
  return table;
}

// Read by whichever caller comes first; C++ runs a local static's initialiser exactly once,
// other threads waiting until it is done. Null when the system has no mapping.
const Table* SharedTable() {
  static const std::unique_ptr<const Table> table = ReadTable();
  return table.get();
}

}  // namespace

bool ShiftJisMappingAvailable() { return SharedTable() != nullptr; }

char32_t ShiftJisToUnicode(uint16_t code) {
  const Table* table = SharedTable();
  return table != nullptr ? table->to_unicode[code] : 0;
}

uint16_t UnicodeToShiftJis(char32_t c) {
  const Table* table = SharedTable();
  return table != nullptr && c < 0x10000 ? table->to_shift_jis[c] : 0;
}

}  // namespace orifice
