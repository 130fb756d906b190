/*
 * Turns a column heading such as "dp [kPa]" into a row of a constant table and one of that row's
 * units, or into a message that says what is wrong. The whole heading is looked up first, by the
 * program's names and then by the aliases; only if that fails is a bracketed unit split off its
 * end. A unit carries what converts a value to the first unit of its table, which is also the unit
 * of a heading that names none. A looser search suggests the column an unknown heading may have
 * meant. Pointers handed out lead into the table and stay valid for the whole run.
 */
#include "records/case_columns.h"

#include <array>

#include "records/message_text.h"
#include "records/text_folding.h"

namespace orifice {
namespace {

using S = std::u8string_view;
constexpr std::span<const S> kNoSpellings{};

// A view of the same bytes, not a copy: the tables hold char8_t literals, while folding and
// messages work on char.
std::string_view Bytes(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

// 1 US gallon = 231 cubic inches = 3.785411784 L exactly.
constexpr long double kUsGallonM3 = 3.785411784e-3L;
// 1 psi = 1 lbf/in2 = 0.45359237 kg * 9.80665 m/s2 / (0.0254 m)^2 = 6894.757293168... Pa.
constexpr long double kPsiPa = 0.45359237L * 9.80665L / (0.0254L * 0.0254L);
// 1 mmH2O = 1 kgf/m2 = 9.80665 Pa: the calculator's conventional unit, water of 1000 kg/m3.
constexpr long double kMmH2OPa = 9.80665L;

// The flows at the reference state: m3/h and Kl/h are the calculator's own two units; a mass
// flow is divided by the reference density.
constexpr S kM3hSpellings[] = {u8"m3/hr", u8"㎥/h"};
constexpr S kGpmSpellings[] = {u8"US gpm", u8"gal/min", u8"USgal/min"};
// The factor multiplies a value into m3/h: 10 gpm is 10 * 0.003785411784 * 60 = 2.271 m3/h. A mass
// flow needs the division as well: 2 t/h at a reference density of 800 kg/m3 is 2 * 1000 / 800 =
// 2.5 m3/h.
constexpr ColumnUnit kFlowUnits[] = {
    {"m3/h", kM3hSpellings, 1.0L},
    {"kl/h", kNoSpellings, 1.0L, true},
    {"m3/s", kNoSpellings, 3600.0L},
    {"m3/min", kNoSpellings, 60.0L},
    {"l/min", kNoSpellings, 60.0L / 1000.0L},
    {"l/h", kNoSpellings, 1.0L / 1000.0L},
    {"gpm", kGpmSpellings, kUsGallonM3 * 60.0L},
    {"kg/h", kNoSpellings, 1.0L, false, 0, UnitDensity::kDivideByReference},
    {"t/h", kNoSpellings, 1000.0L, false, 0, UnitDensity::kDivideByReference},
};
constexpr S kGramSpellings[] = {u8"g/cc", u8"g/ml"};
// Factors to kg/m3: 0.85 g/cm3 is 850 kg/m3.
constexpr ColumnUnit kDensityUnits[] = {
    {"kg/m3", kNoSpellings, 1.0L},
    {"g/cm3", kGramSpellings, 1000.0L},
    {"kg/l", kNoSpellings, 1000.0L},
};
constexpr S kDegreeSpellings[] = {u8"degC", u8"°C", u8"C", u8"℃", u8"DEG-C"};
constexpr S kFahrenheitSpellings[] = {u8"°F", u8"F", u8"deg F", u8"℉"};
// The offset is in deg C and is added after the factor, which is why the 32 of Fahrenheit is
// itself scaled by 5/9: 212 degF is 212 * 5/9 - 32 * 5/9 = 100 deg C. Giving -32 as the offset
// would be wrong by over 14 degrees.
constexpr ColumnUnit kTemperatureUnits[] = {
    {"deg C", kDegreeSpellings, 1.0L},
    {"K", kNoSpellings, 1.0L, false, -273.15L},
    {"degF", kFahrenheitSpellings, 5.0L / 9.0L, false, -32.0L * 5.0L / 9.0L},
};
// Gauge pressures; 1 kgf/cm2 = 98.0665 kPa.
constexpr S kKgfSpellings[] = {u8"kg/cm2"};
// Factors to kgf/cm2, not to an SI unit: 0.5 MPa is 0.5 * 1000 / 98.0665 = 5.099 kgf/cm2. A gauge
// suffix is not listed here; the unit search strips it.
constexpr ColumnUnit kPressureUnits[] = {
    {"kgf/cm2", kKgfSpellings, 1.0L},
    {"kPa", kNoSpellings, 1.0L / 98.0665L},
    {"MPa", kNoSpellings, 1000.0L / 98.0665L},
    {"bar", kNoSpellings, 100.0L / 98.0665L},
    {"psi", kNoSpellings, kPsiPa / 98066.5L},
};
constexpr S kMilliSpellings[] = {u8"mPa·s", u8"mPa・s", u8"mPa s", u8"mPas"};
constexpr S kPascalSecondSpellings[] = {u8"Pa·s", u8"Pa・s", u8"Pa s"};
constexpr S kCentistokesSpellings[] = {u8"mm2/s"};
// cSt is a kinematic viscosity and becomes cP only with the density at the operating state: 5 cSt
// at 900 kg/m3 is 5 / 1000 * 900 = 4.5 cP.
constexpr ColumnUnit kViscosityUnits[] = {
    {"cP", kNoSpellings, 1.0L},
    {"mPa.s", kMilliSpellings, 1.0L},
    {"Pa.s", kPascalSecondSpellings, 1000.0L},
    {"cSt", kCentistokesSpellings, 1.0L / 1000.0L, false, 0, UnitDensity::kTimesOperating},
};
constexpr S kInchSpellings[] = {u8"inch"};
constexpr ColumnUnit kLengthUnits[] = {
    {"mm", kNoSpellings, 1.0L},
    {"in", kInchSpellings, 25.4L},
    {"cm", kNoSpellings, 10.0L},
    {"m", kNoSpellings, 1000.0L},
};
// The differential pressure in mmH2O; 1 kgf/cm2 = 10000 mmH2O; a column of water in mH2O or
// inH2O is of the same conventional water as mmH2O.
constexpr S kMmH2OSpellings[] = {u8"mmAq", u8"mmWC", u8"mmH₂O"};
constexpr S kMH2OSpellings[] = {u8"mAq", u8"mWC"};
constexpr S kInH2OSpellings[] = {u8"inAq", u8"inWC", u8"\"H2O"};
// Factors to mmH2O: 25 kPa is 25 * 1000 / 9.80665 = 2549.3 mmH2O. Units such as kPa and psi are
// also in the pressure table with other factors, so a unit must be looked up through its column.
constexpr ColumnUnit kDifferentialUnits[] = {
    {"mmH2O", kMmH2OSpellings, 1.0L},
    {"mH2O", kMH2OSpellings, 1000.0L},
    {"inH2O", kInH2OSpellings, 25.4L},
    {"Pa", kNoSpellings, 1.0L / kMmH2OPa},
    {"hPa", kNoSpellings, 100.0L / kMmH2OPa},
    {"mbar", kNoSpellings, 100.0L / kMmH2OPa},
    {"kPa", kNoSpellings, 1000.0L / kMmH2OPa},
    {"MPa", kNoSpellings, 1000000.0L / kMmH2OPa},
    {"bar", kNoSpellings, 100000.0L / kMmH2OPa},
    {"kgf/cm2", kKgfSpellings, 10000.0L},
    {"psi", kNoSpellings, kPsiPa / kMmH2OPa},
};
constexpr ColumnUnit kPercentUnits[] = {{"%", kNoSpellings, 1.0L}};
constexpr std::span<const ColumnUnit> kNoUnits{};

// The names of an index's columns as sheets and spreadsheets label them.
constexpr S kTagNames[] = {u8"tag no", u8"tag no.", u8"tag number", u8"タグ番号", u8"タグNo", u8"タグNo.", u8"計器番号"};
// A spelling belongs under one column only: the search stops at the first row that has it, so a
// repeat in a later row would never be found.
constexpr S kSerialNames[] = {u8"serial no", u8"serial no.", u8"job no", u8"job no.", u8"製番", u8"製造番号", u8"工番"};
constexpr S kFluidNames[] = {u8"fluid name", u8"流体名", u8"流体"};
constexpr S kTapNames[] = {u8"tap", u8"tap type", u8"オリフィスタップ", u8"タップ", u8"タップ方式"};
constexpr S kQMaxNames[] = {u8"最大流量"};
constexpr S kQAvgNames[] = {u8"平均流量", u8"常用流量"};
// Some of these names end in a bracket that is part of the name and holds no unit. They are
// recognised because a heading is compared whole before it is split; with the split first,
// "密度(使用状態)" would be taken for "密度" with a unit.
constexpr S kRhoNames[] = {u8"流体の密度(使用状態)", u8"密度(使用状態)", u8"使用状態密度", u8"運転密度"};
constexpr S kRhoRefNames[] = {u8"流体の密度(基準状態)", u8"密度(基準状態)", u8"基準状態密度", u8"基準密度"};
constexpr S kTNames[] = {u8"温度", u8"流体の温度", u8"運転温度", u8"使用温度"};
constexpr S kPNames[] = {u8"圧力", u8"流体の圧力", u8"運転圧力", u8"使用圧力"};
constexpr S kViscosityNames[] = {u8"粘度", u8"流体の粘度"};
constexpr S kPipeMaterialNames[] = {u8"配管材質", u8"配管の材質", u8"管材質"};
constexpr S kPlateMaterialNames[] = {u8"オリフィス材質", u8"オリフィスの材質", u8"プレート材質"};
constexpr S kDPipeNames[] = {u8"管内径", u8"配管内径"};
constexpr S kDpNames[] = {u8"差圧", u8"最大差圧"};
constexpr S kD20Names[] = {u8"オリフィス径", u8"絞り径", u8"孔径"};
constexpr S kDpRangeNames[] = {u8"差圧レンジ", u8"差圧計レンジ"};
constexpr S kClientNames[] = {u8"客先", u8"顧客"};
constexpr S kTitleNames[] = {u8"件名"};
constexpr S kDocumentNames[] = {u8"図番", u8"文書番号"};
constexpr S kRevisionNames[] = {u8"改訂", u8"版"};
constexpr S kDateNames[] = {u8"日付"};
constexpr S kPreparedNames[] = {u8"作成"};
constexpr S kCheckedNames[] = {u8"照査", u8"検図"};
constexpr S kApprovedNames[] = {u8"承認"};

using K = ColumnKind;
using C = ColumnId;
// The position of a row is its ColumnId, since ColumnOf indexes with it. The order also decides
// which column wins when a loose comparison fits several.
constexpr CaseColumn kColumns[] = {
    {C::kTag, "tag", K::kText, kNoUnits, false, "TAG number of the measuring point (the sheet shows 20 bytes of Shift-JIS)", kTagNames},
    {C::kSerial, "serial", K::kText, kNoUnits, false, "serial (job) number (the sheet shows 20 bytes of Shift-JIS)", kSerialNames},
    {C::kFluid, "fluid", K::kText, kNoUnits, false, "fluid name (the sheet shows 20 bytes of Shift-JIS)", kFluidNames},
    {C::kTaps, "taps", K::kTapType, kNoUnits, true, "tap arrangement: 1 corner, 2 D and D/2, 3 flange, 4 vena contracta, or its name", kTapNames},
    {C::kQMax, "q_max", K::kNumber, kFlowUnits, true, "maximum flow at the reference state; its unit sets the flow unit of the case (blank: solved for, with d20)", kQMaxNames},
    {C::kQAvg, "q_avg", K::kNumber, kFlowUnits, false, "average flow at the reference state (required unless d20 is given)", kQAvgNames},
    {C::kRho, "rho", K::kNumber, kDensityUnits, true, "density at the operating state", kRhoNames},
    {C::kRhoRef, "rho_ref", K::kNumber, kDensityUnits, true, "density at the reference state", kRhoRefNames},
    {C::kT, "t", K::kNumber, kTemperatureUnits, true, "fluid temperature (any value)", kTNames},
    {C::kP, "p", K::kNumber, kPressureUnits, true, "fluid pressure, gauge (shown only)", kPNames, true},
    {C::kViscosity, "viscosity", K::kNumber, kViscosityUnits, true, "viscosity", kViscosityNames},
    {C::kPipeMaterial, "pipe_material", K::kMaterial, kNoUnits, true, "pipe material: 1 to 9 or SS41P, SCPH2, FC20, SUS410, SUS310, SUS304, SUS316, HC, TITAN", kPipeMaterialNames},
    {C::kPlateMaterial, "plate_material", K::kMaterial, kNoUnits, true, "orifice plate material: 1 to 9 or a designation, as pipe_material", kPlateMaterialNames},
    {C::kDPipe, "d_pipe", K::kNumber, kLengthUnits, true, "pipe inner diameter at 20 deg C", kDPipeNames},
    {C::kDp, "dp", K::kNumber, kDifferentialUnits, true, "differential pressure at the maximum flow (blank: solved for, with d20)", kDpNames},
    {C::kD20, "d20", K::kNumber, kLengthUnits, false, "bore at 20 deg C of an existing plate to rate; then q_max or dp is left blank", kD20Names},
    {C::kDpRange, "dp_range", K::kNumber, kDifferentialUnits, false, "calibrated range of the transmitter, its upper range value (PDF sheet; blank: the next standard range at or above dp)", kDpRangeNames},
    {C::kUDPipe, "u_d_pipe", K::kNumber, kPercentUnits, false, "uncertainty of the pipe diameter, percent"},
    {C::kUD20, "u_d20", K::kNumber, kPercentUnits, false, "uncertainty of the bore, percent"},
    {C::kUDp, "u_dp", K::kNumber, kPercentUnits, false, "uncertainty of the differential pressure, percent"},
    {C::kURho, "u_rho", K::kNumber, kPercentUnits, false, "uncertainty of the density, percent"},
    {C::kClient, "client", K::kText, kNoUnits, false, "client or plant (title block of the PDF sheet)", kClientNames},
    {C::kProject, "project", K::kText, kNoUnits, false, "project (title block)"},
    {C::kTitle, "title", K::kText, kNoUnits, false, "document title (title block)", kTitleNames},
    {C::kDocument, "document", K::kText, kNoUnits, false, "document number (title block)", kDocumentNames},
    {C::kRevision, "revision", K::kText, kNoUnits, false, "revision (title block)", kRevisionNames},
    {C::kDate, "date", K::kDate, kNoUnits, false, "date, YYYY-MM-DD or YYYY/MM/DD (title block)", kDateNames},
    {C::kPreparedBy, "prepared_by", K::kText, kNoUnits, false, "prepared by (title block)", kPreparedNames},
    {C::kCheckedBy, "checked_by", K::kText, kNoUnits, false, "checked by (title block)", kCheckedNames},
    {C::kApprovedBy, "approved_by", K::kText, kNoUnits, false, "approved by (title block)", kApprovedNames},
};
// This checks the number of rows only: two rows exchanged still compile, and ColumnOf would then
// return the wrong column.
static_assert(std::size(kColumns) == kColumnCount);

// A heading's name as matched: folded, without blanks.
std::string NameKey(std::string_view name) { return FoldWithoutBlanks(name); }

// ... and as compared for a likely misspelling: without '_', '-' and '.' either.
std::string LooseKey(std::string_view name) {
  // The key is folded already, so "D-Pipe" and "d_pipe" both come out as "dpipe".
  std::string key;
  for (char c : NameKey(name)) {
    if (c != '_' && c != '-' && c != '.') key += c;
  }
  return key;
}

bool UnitMatches(const ColumnUnit& unit, const std::string& wanted) {
  // The table's side is folded on each comparison, so the tables can keep the spelling shown to
  // users. The wanted text must come folded from the caller.
  if (FoldForMatching(unit.name) == wanted) return true;
  for (std::u8string_view other : unit.spellings) {
    if (FoldForMatching(Bytes(other)) == wanted) return true;
  }
  return false;
}

const ColumnUnit* FindUnit(const CaseColumn& column, const std::string& wanted) {
  for (const ColumnUnit& unit : column.units) {
    if (UnitMatches(unit, wanted)) return &unit;
  }
  return nullptr;
}

// A gauge suffix at the end of a folded unit: "g", " g", "(g)", "-g"; the unit before it.
bool WithoutGaugeSuffix(const std::string& folded, std::string* unit) {
  std::string_view s = folded;
  // "-g" has to be tried before "g": otherwise "kpa-g" would leave "kpa-", which is no unit. The
  // text must be longer than the suffix, so "g" alone is not taken for a suffix.
  for (std::string_view suffix : {"(g)", "-g", "g"}) {
    if (s.size() > suffix.size() && s.ends_with(suffix)) {
      std::string_view rest = s.substr(0, s.size() - suffix.size());
      while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
      *unit = std::string(rest);
      // Only blanks before the suffix leave no unit to look up.
      return !unit->empty();
    }
  }
  return false;
}

std::string_view TrimmedText(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // Still a view into the caller's text, which must outlive it. Only ASCII spaces and tabs are
  // cut; a full-width space stays.
  return s;
}

// The brackets a heading's unit may stand in: half- and full-width, square and round.
struct Bracket {
  std::string_view open, close;
};
constexpr Bracket kBrackets[] = {{"[", "]"}, {"(", ")"}, {"\xEF\xBC\xBB", "\xEF\xBC\xBD"},
                                 {"\xEF\xBC\x88", "\xEF\xBC\x89"}};

// Splits "name [unit]" at the bracket pair that closes the text, brackets of its kind inside
// the unit counted ("p (kPa(G))"): false when the text does not end in a closing bracket
// with its opening one before it.
bool SplitUnit(std::string_view text, std::string_view* name, std::string_view* unit) {
  const std::string_view trimmed = TrimmedText(text);
  for (const Bracket& b : kBrackets) {
    if (!trimmed.ends_with(b.close)) continue;
    // The closing bracket is cut off here and counted by the starting depth of 1. For "p (kPa(G))"
    // the scan from the end meets ")" and goes to 2, "(" before G back to 1, and "(" before kPa to
    // 0: the name is "p " and the unit "kPa(G)".
    const std::string_view body = trimmed.substr(0, trimmed.size() - b.close.size());
    size_t depth = 1;
    for (size_t at = body.size(); at > 0;) {
      --at;
      // Comparing at every byte is enough for the full-width brackets too, as a whole UTF-8
      // character cannot match from the middle of another.
      if (body.substr(at).starts_with(b.close)) ++depth;
      if (body.substr(at).starts_with(b.open) && --depth == 0) {
        *name = body.substr(0, at);
        *unit = body.substr(at + b.open.size());
        return true;
      }
    }
    // The kind of the last bracket decides: "dp [kPa)" has no "(" and is not split by another
    // kind.
    return false;
  }
  return false;
}

// The first opening bracket of a text, if any: a heading such as "dp [kPa" or "dp [kPa] x".
size_t FirstOpening(std::string_view text) {
  size_t first = std::string_view::npos;
  // npos is the largest size_t, so a bracket that is not found never displaces one that is.
  for (const Bracket& b : kBrackets) first = std::min(first, text.find(b.open));
  return first;
}

}  // namespace

std::span<const CaseColumn> CaseColumns() { return kColumns; }

const CaseColumn& ColumnOf(ColumnId id) { return kColumns[static_cast<size_t>(id)]; }

const CaseColumn* FindCaseColumn(std::string_view name) {
  const std::string wanted = NameKey(name);
  // All the program's names are tried before any alias, so an alias can never hide a column's own
  // name.
  for (const CaseColumn& column : kColumns) {
    if (column.name == wanted) return &column;
  }
  for (const CaseColumn& column : kColumns) {
    for (std::u8string_view alias : column.aliases) {
      if (NameKey(Bytes(alias)) == wanted) return &column;
    }
  }
  return nullptr;
}

const ColumnUnit* FindColumnUnit(const CaseColumn& column, std::string_view spelling) {
  const std::string wanted = FoldForMatching(spelling);
  // The unit as written comes first, and the suffix is dropped only for a gauge column: "kPaG" is
  // kPa under "p" but unknown under "dp", where a gauge reading has no meaning.
  if (const ColumnUnit* unit = FindUnit(column, wanted)) return unit;
  std::string gauge;
  if (column.gauge && WithoutGaugeSuffix(wanted, &gauge)) return FindUnit(column, gauge);
  return nullptr;
}

std::string UnitList(const CaseColumn& column) {
  std::string list;
  for (const ColumnUnit& unit : column.units) {
    if (!list.empty()) list += ", ";
    list += unit.name;
  }
  return list;
}

HeadingReading ReadColumnHeading(std::string_view text, ColumnHeading* heading,
                                 std::string* message) {
  // The outcome decides what the caller may use: the message is set only for a fault, and the
  // heading is left as it was when the column is not used. A fault in the unit comes after the
  // heading's column is already set.
  const CaseColumn* column = FindCaseColumn(text);
  std::string_view name, unit;
  bool has_unit = false;
  if (column == nullptr && SplitUnit(text, &name, &unit)) {
    column = FindCaseColumn(name);
    // A split whose name is no column counts as no split; the heading is then judged below by its
    // first bracket.
    has_unit = column != nullptr;
  }
  if (column == nullptr) {
    // A bracket that is not closed at the end after a column's own name: a broken heading of
    // that column rather than a column not used.
    const size_t open = FirstOpening(text);
    // "dp [kPa] (max)" comes here too: the split gives the name "dp [kPa] ", which is no column,
    // but the text before the first bracket is. Passing it over as not used would silently drop
    // the values of a known column. "remarks [x" has no known name before the bracket and is
    // passed over.
    if (open != std::string_view::npos && FindCaseColumn(text.substr(0, open)) != nullptr) {
      *message = "column heading " + QuotedForMessage(TrimmedText(text)) +
                 " is not a name with a unit in brackets";
      return HeadingReading::kFault;
    }
    return HeadingReading::kNotUsed;
  }
  heading->column = column;
  // The first unit of the table stands for a heading without one; null means a column that takes
  // no units, such as "tag".
  heading->unit = column->units.empty() ? nullptr : &column->units.front();
  if (!has_unit) return HeadingReading::kColumn;
  // The column as the heading wrote it, with the program's name when that differs: "column
  // '差圧' (dp)".
  const std::string typed(TrimmedText(name));
  const std::string named = "column '" + typed + "'" +
                            (typed == column->name ? "" : " (" + std::string(column->name) + ")");
  if (column->units.empty()) {
    *message = named + " takes no unit";
    return HeadingReading::kFault;
  }
  // This replaces the default set above, so an unknown unit leaves null and never falls back to
  // the first unit.
  heading->unit = FindColumnUnit(*column, unit);
  if (heading->unit == nullptr) {
    *message = named + ": unknown unit " +
               QuotedForMessage(TrimmedText(unit), '\'') + " (accepted: " + UnitList(*column) + ")";
    return HeadingReading::kFault;
  }
  return HeadingReading::kColumn;
}

// For callers that accept no foreign columns: a heading that ReadColumnHeading would pass over is
// a failure here, with its own message.
bool ParseColumnHeading(std::string_view text, ColumnHeading* heading, std::string* message) {
  switch (ReadColumnHeading(text, heading, message)) {
    case HeadingReading::kColumn: return true;
    case HeadingReading::kFault: return false;
    case HeadingReading::kNotUsed: break;
  }
  *message = "unknown column " + QuotedForMessage(TrimmedText(text), '\'');
  return false;
}

const CaseColumn* LikelyMeantColumn(std::string_view text) {
  const std::string key = LooseKey(text);
  // Text made only of blanks and separators, such as "--", leaves nothing to compare.
  if (key.empty()) return nullptr;
  std::string_view name_part = text, unit_part;
  const bool bracketed = SplitUnit(text, &name_part, &unit_part);
  const std::string name_key = LooseKey(name_part);
  for (const CaseColumn& column : kColumns) {
    const std::string own = LooseKey(column.name);
    // The unit in the brackets is not checked: "D-PIPE [xyz]" still suggests d_pipe, as only the
    // name is in question.
    if (key == own || (bracketed && name_key == own)) return &column;
    for (std::u8string_view alias : column.aliases) {
      const std::string alias_key = LooseKey(Bytes(alias));
      if (key == alias_key || (bracketed && name_key == alias_key)) return &column;
    }
    // A unit written after the name: "d_pipe_mm", "dp kPa".
    for (const ColumnUnit& unit : column.units) {
      // For "d_pipe_mm" the key "dpipemm" equals "dpipe" + "mm". Only the program's name of the
      // column and of the unit are joined, not their other spellings.
      if (key == own + LooseKey(unit.name)) return &column;
    }
  }
  // Misspellings get a pass of their own after all the rows, so that a near miss on an early row
  // cannot beat an exact loose match on a later one.
  for (const CaseColumn& column : kColumns) {
    const std::string own = LooseKey(column.name);
    // The shorter the name, the fewer the edits allowed, as nearly any short text is close to a
    // short name: two for "viscosity", one for "fluid" (so "flud" finds it), none for "dp", "t" or
    // "p". Lengths are those of the loose key, so "u_dp" counts as 3.
    const size_t limit = own.size() > 6 ? 2 : own.size() >= 3 ? 1 : 0;
    // The first row within its limit is returned, not the nearest of all, so this is a suggestion
    // to show and no basis for reading the values.
    if (limit > 0 && EditDistance(key, own, limit) <= limit) return &column;
  }
  return nullptr;
}

}  // namespace orifice
