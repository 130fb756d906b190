#include "records/case_record_builder.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "records/cell_values.h"
#include "records/message_text.h"
#include "platform/encoding_bytes.h"
#include "case/acceptance.h"
#include "fields/input_fields.h"
#include "fields/number_text.h"
#include "materials/expansion_tables.h"
#include "materials/material_catalogue.h"
#include "platform/shift_jis_mapping.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

constexpr size_t kSheetTextBytes = 20;

std::string_view FromUtf8(std::u8string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

std::string Name(ColumnId id) { return std::string(ColumnOf(id).name); }

std::string MaterialChoices() {
  std::string list = "1 to 9 or ";
  bool first = true;
  for (const MaterialEntry& entry : MaterialCatalogue()) {
    if (!first) list += ", ";
    list += entry.designation;
    first = false;
  }
  return list;
}

// A control character other than a tab: a line break or an escape sequence has no place on
// a sheet line or in a title block.
bool HoldsControlCharacter(std::string_view s) {
  for (unsigned char c : s) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

size_t CountOf(std::string_view haystack, std::string_view needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

size_t ShiftJisSubstitutes(std::string_view sjis) {
  size_t count = 0;
  for (size_t i = 0; i < sjis.size();) {
    size_t length = ShiftJisCharLength(sjis.substr(i));
    if (sjis.substr(i, length) == kShiftJisSubstitute) ++count;
    i += length;
  }
  return count;
}

// The lowest temperature there is, deg C, as the single-precision value nearest it.
constexpr float kAbsoluteZero = -273.15f;

// A value as the results write it: the shortest decimal that reads back to it.
std::string Shortest(float value) {
  std::string text;
  AppendShortestNumber(value, &text);
  return text;
}

// A flow as a message shows it: seven significant digits.
std::string Shown(float value) {
  std::string text;
  AppendSignificant(value, 7, &text);
  return text;
}

class Builder {
 public:
  Builder(const RecordCells& cells, CellEncoding encoding, CaseRecord* record,
          const CellOptions& options = {})
      : cells_(cells), encoding_(encoding), record_(record), options_(options) {}

  // Reads every cell; false with error_ at the first fault.
  bool Build() {
    if (!DecodeCells()) return false;
    CaseRecord& r = *record_;
    OrificeCase& c = r.inputs;
    if (!SheetText(ColumnId::kTag, &r.tag, &c.TagNo) ||
        !SheetText(ColumnId::kSerial, &r.serial, &c.SerialNo) ||
        !SheetText(ColumnId::kFluid, &r.fluid, &c.FluidName)) {
      return false;
    }
    if (!TapTypeCell(&c.ITAP)) return false;

    float d20 = 0;
    bool has_d20 = false;
    if (!Positive(ColumnId::kD20, false, &d20, &has_d20)) return false;
    if (has_d20) {
      r.d20 = d20;
      bool q_blank = IsBlank(ColumnId::kQMax), dp_blank = IsBlank(ColumnId::kDp);
      if (q_blank && dp_blank) {
        return Fail("columns 'q_max' and 'dp' are both empty; a case with d20 needs one of them",
                    ColumnId::kQMax);
      }
      if (!q_blank && !dp_blank) {
        return Fail("column 'd20' is given with both 'q_max' and 'dp'; leave empty the one to solve for",
                    ColumnId::kD20);
      }
    }
    const ColumnUnit* q_unit = UnitOf(ColumnId::kQMax);
    c.FlowUnit = q_unit->kilolitres ? kKilolitresPerHour : kCubicMetresPerHour;
    float* q_max = c.FlowUnit == kKilolitresPerHour ? &c.QnmaxKl : &c.Qnmax;
    float* q_avg = c.FlowUnit == kKilolitresPerHour ? &c.QnavKl : &c.Qnav;
    if (!Positive(ColumnId::kQMax, !has_d20, q_max, &r.has_q_max)) return false;
    if (!Positive(ColumnId::kQAvg, !has_d20, q_avg, &r.has_q_avg)) return false;
    bool present = false;
    if (!Positive(ColumnId::kRho, true, &c.GAMMA1, &present) ||
        !Positive(ColumnId::kRhoRef, true, &c.GAMMAn, &present) ||
        !Temperature(&c.T1) ||
        !Positive(ColumnId::kP, true, &c.P1, &present) ||
        !Positive(ColumnId::kViscosity, true, &c.IITA, &present) ||
        !MaterialCell(ColumnId::kPipeMaterial, &c.PipeMaterial) ||
        !Positive(ColumnId::kDPipe, true, &c.D20, &present) ||
        !MaterialCell(ColumnId::kPlateMaterial, &c.OrificeMaterial) ||
        !Positive(ColumnId::kDp, !has_d20, &c.DP, &r.has_dp)) {
      return false;
    }
    r.dp_unit = UnitOf(ColumnId::kDp);
    float dp_range = 0;
    bool has_dp_range = false;
    if (!Positive(ColumnId::kDpRange, false, &dp_range, &has_dp_range)) return false;
    if (has_dp_range) r.dp_range = dp_range;
    if (!Uncertainty(ColumnId::kUDPipe, &r.u_d_pipe) || !Uncertainty(ColumnId::kUD20, &r.u_d20) ||
        !Uncertainty(ColumnId::kUDp, &r.u_dp) || !Uncertainty(ColumnId::kURho, &r.u_rho)) {
      return false;
    }
    if (!Text(ColumnId::kClient, &r.client) || !Text(ColumnId::kProject, &r.project) ||
        !Text(ColumnId::kTitle, &r.title) || !Text(ColumnId::kDocument, &r.document) ||
        !Text(ColumnId::kRevision, &r.revision) || !Text(ColumnId::kPreparedBy, &r.prepared_by) ||
        !Text(ColumnId::kCheckedBy, &r.checked_by) ||
        !Text(ColumnId::kApprovedBy, &r.approved_by) || !DateCell(&r.date)) {
      return false;
    }
    WarnOutsideExpansionTables(c);
    if (r.has_q_max && r.has_q_avg && *q_avg > *q_max) {
      std::string unit = c.FlowUnit == kKilolitresPerHour ? "kl/h" : "m3/h";  // as stored
      r.warnings.push_back({"average_above_maximum", "q_avg",
                            "average flow q_avg " + Shown(*q_avg) + " " + unit +
                                " is above the maximum flow q_max " + Shown(*q_max) + " " + unit});
    }
    return true;
  }

  const std::string& error() const { return error_; }
  std::string column() const { return column_ ? Name(*column_) : std::string(); }

  std::string_view Utf8(ColumnId id) const { return utf8_[static_cast<size_t>(id)]; }
  std::string_view Trimmed(ColumnId id) const { return TrimBlanks(Utf8(id)); }
  bool IsBlank(ColumnId id) const { return Trimmed(id).empty(); }
  const ColumnUnit* UnitOf(ColumnId id) const {
    const RecordCell& cell = cells_[static_cast<size_t>(id)];
    return cell.unit != nullptr ? cell.unit : &ColumnOf(id).units.front();
  }

  bool Fail(std::string message, ColumnId column) {
    error_ = std::move(message);
    column_ = column;
    return false;
  }
  bool FailValue(ColumnId id, std::string_view what) {
    return Fail("column '" + Name(id) + "': " + QuotedForMessage(Trimmed(id)) + " " + std::string(what), id);
  }
  bool FailEmpty(ColumnId id) { return Fail("column '" + Name(id) + "' is empty", id); }

  // The texts that identify the record, each that can be read, into *error (after a fault).
  void KeepIdentity(CaseError* error) {
    Identity(ColumnId::kTag, &error->tag);
    Identity(ColumnId::kSerial, &error->serial);
    Identity(ColumnId::kFluid, &error->fluid);
  }

 private:
  void Identity(ColumnId id, std::optional<std::string>* text) {
    const size_t i = static_cast<size_t>(id);
    if (!cells_[i].present) {
      *text = std::string();  // blank throughout
      return;
    }
    if (decoded_[i] ? !readable_[i] : !DecodeCell(i)) return;
    if (HoldsControlCharacter(utf8_[i])) return;
    *text = std::string(utf8_[i]);
  }

  // Cell i in UTF-8 into utf8_[i]: CP932 converted, UTF-8 checked. An ASCII cell is the same
  // bytes in either encoding. False when the cell holds bytes that are not text of the file's
  // encoding.
  bool DecodeCell(size_t i) {
    decoded_[i] = true;
    readable_[i] = ReadCell(i);
    return readable_[i];
  }
  bool ReadCell(size_t i) {
    const RecordCell& cell = cells_[i];
    ascii_[i] = IsAscii(cell.text) && !cell.not_text;
    if (ascii_[i]) {
      utf8_[i] = cell.text;
      return true;
    }
    if (cell.not_text) return false;
    if (encoding_ == CellEncoding::kCp932) {
      if (converted_.empty()) converted_.resize(kColumnCount);  // never again: views stay valid
      if (!Cp932ToUtf8(cell.text, &converted_[i])) return false;
      utf8_[i] = converted_[i];
      return true;
    }
    if (!IsValidUtf8(cell.text)) return false;
    utf8_[i] = cell.text;
    return true;
  }

  // Every present cell in UTF-8.
  bool DecodeCells() {
    for (size_t i = 0; i < kColumnCount; ++i) {
      const RecordCell& cell = cells_[i];
      if (!cell.present) continue;
      if (!DecodeCell(i)) {
        return Fail("column '" + Name(static_cast<ColumnId>(i)) + "' holds bytes that are not " +
                        (encoding_ == CellEncoding::kUtf8 ? "UTF-8" : "CP932") + ": " +
                        QuotedForMessage(cell.text),
                    static_cast<ColumnId>(i));
      }
    }
    return true;
  }

  // *utf8 is empty before (the record is new).
  bool Text(ColumnId id, std::string* utf8) {
    const std::string_view text = Utf8(id);
    if (HoldsControlCharacter(text)) {
      return FailValue(id, "holds a control character (a line break, an escape)");
    }
    utf8->assign(text);
    return true;
  }

  // A text of the sheet: whole in UTF-8, on the sheet in Shift-JIS cut to 20 bytes.
  bool SheetText(ColumnId id, std::string* utf8, Text20* sheet) {
    if (!Text(id, utf8)) return false;
    std::string converted;
    std::string_view sjis;
    const std::string_view name = ColumnOf(id).name;
    if (encoding_ == CellEncoding::kCp932) {
      sjis = cells_[static_cast<size_t>(id)].text;  // the file's own bytes go to the sheet
    } else if (ascii_[static_cast<size_t>(id)]) {
      sjis = *utf8;  // the same bytes, and no character Shift-JIS lacks
    } else {
      converted = Utf8ToShiftJis(*utf8);
      sjis = converted;
      if (ShiftJisSubstitutes(sjis) > CountOf(*utf8, FromUtf8(u8"〓"))) WarnNotShiftJis(name, *utf8);
    }
    size_t cut = ShiftJisCutPoint(sjis, kSheetTextBytes);
    if (cut < sjis.size()) {
      record_->warnings.push_back(
          {"text_cut", std::string(name),
           std::string(name) + " " + QuotedForMessage(*utf8) + " is " + std::to_string(sjis.size()) +
               " bytes in Shift-JIS; the sheet shows the first " + std::to_string(cut)});
    }
    StoreTextField(sjis.substr(0, cut), sheet);
    return true;
  }

  // A text that holds characters Shift-JIS cannot hold: the warning names them, the first few
  // of them, each once.
  void WarnNotShiftJis(std::string_view name, const std::string& utf8) {
    constexpr size_t kNamed = 4;
    std::vector<char32_t> missing;
    size_t more = 0;
    for (size_t i = 0; i < utf8.size();) {
      size_t length = Utf8SequenceLength(std::string_view(utf8).substr(i));  // valid: read
      const char32_t c = Utf8CodePoint(std::string_view(utf8).substr(i, length));
      i += length;
      if (c < 0x80 || UnicodeToShiftJis(c) != 0) continue;
      if (std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
      if (missing.size() < kNamed) {
        missing.push_back(c);
      } else {
        ++more;
      }
    }
    std::string list;
    for (size_t k = 0; k < missing.size(); ++k) {
      if (k > 0) list += k + 1 == missing.size() && more == 0 ? " and " : ", ";
      AppendUtf8(missing[k], &list);
      char code[16];
      std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(missing[k]));
      list += code;
    }
    if (more > 0) list += " and " + std::to_string(more) + " more";
    const bool one = missing.size() == 1 && more == 0;
    record_->warnings.push_back(
        {"not_shift_jis", std::string(name),
         std::string(name) + " " + QuotedForMessage(utf8) + " holds " + list +
             ", which Shift-JIS cannot hold: the sheet shows " + std::string(FromUtf8(u8"〓")) +
             (one ? " in its place" : " in the place of each")});
  }

  // The density a unit converts with (kg/m3, as stored), read first: false with the error of
  // the density's own column when it cannot be read.
  bool DensityFor(const ColumnUnit& unit, long double* density) {
    if (unit.density == UnitDensity::kNone) return true;
    const bool reference = unit.density == UnitDensity::kDivideByReference;
    float* stored = reference ? &record_->inputs.GAMMAn : &record_->inputs.GAMMA1;
    bool present = false;
    if (!Positive(reference ? ColumnId::kRhoRef : ColumnId::kRho, true, stored, &present)) return false;
    *density = *stored;
    return true;
  }

  // A number in the column's unit, as the column's own; *present false for a blank cell that
  // may be blank.
  bool Number(ColumnId id, bool required, float* value, bool* present) {
    const std::string_view text = Trimmed(id);
    *present = !text.empty();
    if (!*present) return required ? FailEmpty(id) : true;
    const ColumnUnit& unit = *UnitOf(id);
    long double density = 0;
    if (!DensityFor(unit, &density)) return false;
    switch (ReadNumberCell(text, unit, value, density, options_.decimal_comma)) {
      case NumberReading::kOk: return true;
      case NumberReading::kNotNumber: return NotNumber(id, text);
      case NumberReading::kOutOfRange:
        return FailValue(id, "is beyond the largest number the calculator's single precision holds (about 3.4e38)");
      case NumberReading::kUnderflow:
        return FailValue(id, "is below the smallest number the calculator's single precision holds (about 1.4e-45)");
    }
    return false;
  }

  // A cell that is not a number, with what a spreadsheet's number most likely was.
  bool NotNumber(ColumnId id, std::string_view text) {
    if (!options_.decimal_comma && text.find(',') != std::string_view::npos &&
        IsStrictNumber(std::string(text.substr(0, text.find(','))) + "." +
                       std::string(text.substr(text.find(',') + 1)))) {
      return FailValue(id, "is not a number (a comma is no thousands separator, nor a decimal point without --decimal-comma)");
    }
    return FailValue(id, "is not a number");
  }

  // The temperature: any value a fluid can have, none below absolute zero.
  bool Temperature(float* t) {
    bool present = false;
    if (!Number(ColumnId::kT, true, t, &present)) return false;
    if (*t < kAbsoluteZero) return FailValue(ColumnId::kT, "is below absolute zero (-273.15 deg C)");
    return true;
  }

  // A temperature outside the range a material's expansion table was made for: the sizing
  // takes the coefficient of the table's first or last row all the same. One warning a
  // material, pipe first; one for both when they are the same.
  void WarnOutsideExpansionTables(const OrificeCase& c) {
    struct Use {
      MaterialCode material;
      const char* what;
    };
    const bool same = c.PipeMaterial == c.OrificeMaterial;
    const Use uses[] = {{c.PipeMaterial, same ? "the pipe and plate material" : "the pipe material"},
                        {c.OrificeMaterial, "the plate material"}};
    for (const Use& use : uses) {
      if (&use != uses && same) break;
      float low = 0, high = 0;
      if (!ExpansionTableRange(use.material, &low, &high)) continue;
      if (c.T1 >= low && c.T1 <= high) continue;
      const MaterialEntry* entry = FindMaterial(use.material);
      record_->warnings.push_back(
          {"outside_expansion_table", "t",
           "t = " + Shortest(c.T1) + " deg C is outside " + Shortest(low) + " to " + Shortest(high) +
               " deg C, the range of the expansion table of " + use.what + " " +
               std::string(entry->designation) + ": the coefficient of its " +
               (c.T1 < low ? "first" : "last") + " row is used"});
    }
  }

  bool Positive(ColumnId id, bool required, float* value, bool* present) {
    float v = 0;
    if (!Number(id, required, &v, present)) return false;
    if (!*present) return true;
    if (!IsAcceptedPositive(v)) return FailValue(id, "must be greater than 0");
    *value = v;
    return true;
  }

  bool Uncertainty(ColumnId id, std::optional<double>* value) {
    const std::string_view text = Trimmed(id);
    if (text.empty()) return true;
    double v = 0;
    switch (ReadDoubleCell(text, &v, options_.decimal_comma)) {
      case NumberReading::kOk: break;
      case NumberReading::kNotNumber: return NotNumber(id, text);
      case NumberReading::kOutOfRange:
      case NumberReading::kUnderflow: return FailValue(id, "is out of range");
    }
    if (!(v >= 0)) return FailValue(id, "must not be negative");
    *value = v;
    return true;
  }

  bool TapTypeCell(TapType* tap) {
    const std::string_view text = Trimmed(ColumnId::kTaps);
    if (text.empty()) return FailEmpty(ColumnId::kTaps);
    if (!ReadTapTypeCell(text, tap)) {
      return FailValue(ColumnId::kTaps, "is not a tap type (1 to 4 or a name of the tap box)");
    }
    return true;
  }

  bool MaterialCell(ColumnId id, MaterialCode* material) {
    const std::string_view text = Trimmed(id);
    if (text.empty()) return FailEmpty(id);
    if (!ReadMaterialCell(text, material)) {
      return FailValue(id, "is not a material (" + MaterialChoices() + ")");
    }
    return true;
  }

  bool DateCell(std::string* date) {
    const std::string_view text = Trimmed(ColumnId::kDate);
    if (text.empty()) return true;
    if (!ReadDateCell(text, date)) return FailValue(ColumnId::kDate, "is not a date (YYYY-MM-DD or YYYY/MM/DD)");
    return true;
  }

  const RecordCells& cells_;
  CellEncoding encoding_;
  CaseRecord* record_;
  CellOptions options_;
  std::array<std::string_view, kColumnCount> utf8_{};  // every cell's text in UTF-8
  std::array<bool, kColumnCount> ascii_{};             // ... all of it ASCII
  std::array<bool, kColumnCount> decoded_{};           // ... tried
  std::array<bool, kColumnCount> readable_{};          // ... and read
  std::vector<std::string> converted_;  // the cells converted from CP932, by column, if any
  std::string error_;
  std::optional<ColumnId> column_;  // the column of error_
};

}  // namespace

bool BuildCaseRecord(const RecordCells& cells, CellEncoding encoding, size_t line,
                     CaseRecord* record, CaseError* error, const CellOptions& options) {
  *record = CaseRecord{};
  record->line = line;
  Builder builder(cells, encoding, record, options);
  if (builder.Build()) return true;
  *error = CaseError{line, builder.error()};
  error->column = builder.column();
  builder.KeepIdentity(error);
  return false;
}

void KeepRecordIdentity(const RecordCells& cells, CellEncoding encoding, CaseError* error) {
  CaseRecord unused;
  Builder(cells, encoding, &unused).KeepIdentity(error);
}

}  // namespace orifice
