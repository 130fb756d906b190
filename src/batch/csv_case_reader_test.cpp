// The CSV case files that spreadsheets export: columns the program does not use, Japanese
// headings, units of every kind, semicolons and tabs, a sep= line, a title above the header,
// decimal commas.
#include "batch/csv_case_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/case_reader.h"
#include "fake_file_system.h"
#include "platform/utf8_transcode.h"

namespace orifice {
namespace {

// A u8 literal is an array of char8_t in C++20, which no std::string takes, so the same bytes are
// viewed as char.
std::string U8(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

// Reads a whole file in the constructor, so a test only looks at the results. When opening fails,
// reader is null, open_error says why, and records and errors stay empty. A row's error does not
// end the loop, so later rows are still collected.
struct Read {
  explicit Read(std::string bytes, CaseReaderOptions options = {}) {
    files.files["index.csv"] = std::move(bytes);
    std::string error;
    input = files.OpenInput("index.csv", &error);
    reader = OpenCaseReader(*input, options, &open_error);
    if (!reader) return;
    // The bound keeps a reader that does not reach kEnd from hanging the test. A test file of more
    // than 100 rows would be cut short here without a failure.
    for (int guard = 0; guard < 100; ++guard) {
      CaseRecord record;
      CaseError error_of_record;
      CaseReader::Status status = reader->Next(&record, &error_of_record);
      if (status == CaseReader::Status::kEnd) return;
      if (status == CaseReader::Status::kRecord) {
        records.push_back(std::move(record));
      } else {
        errors.push_back(std::move(error_of_record));
      }
    }
  }
  // Members are destroyed in reverse order, so the reader goes before the input it was opened on,
  // and that before the files. Keep this order.
  FakeFileSystem files;
  std::unique_ptr<InputFile> input;
  std::unique_ptr<CaseReader> reader;
  CaseError open_error;
  std::vector<CaseRecord> records;
  std::vector<CaseError> errors;
};

// Tests put their own columns around these 13, or replace each comma by another delimiter, so no
// heading here may hold a comma or quotes.
const std::string kHeader =
    "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp";
// One cell for each heading of kHeader, in its order. The first six characters are the tag and the
// taps ("FT-1,1"), which substr(6) cuts off to put others in their place.
const std::string kRow = "FT-1,1,50,37.5,992.2,1000,40,3,0.656,1,102.3,6,2500";

// The columns not used stand on both sides of the program's, so the cells carried must be picked
// by position. The third row has 9 for its taps, which makes it an error.
TEST(CsvCaseReaderTest, ColumnsNotUsedAreCarriedThroughInEveryRecord) {
  Read r("remarks,P&ID," + kHeader + ",,line no.\n" + "\"see note, 3\",P-101," + kRow + ",x,7\n" +
         "," + std::string(",") + kRow + ",,\n" + "oops,P-102,FT-2,9" + kRow.substr(6) + ",,8\n");
  // ASSERT, not EXPECT: the next lines dereference the reader.
  ASSERT_NE(r.reader, nullptr) << r.open_error.message;
  ASSERT_EQ(r.reader->ColumnsNotUsed().size(), 4u);
  // The heading left empty is named by its position counted from 1: two columns, the 13 of
  // kHeader, then column 16.
  EXPECT_EQ(std::vector<std::string>(r.reader->ColumnsNotUsed().begin(), r.reader->ColumnsNotUsed().end()),
            (std::vector<std::string>{"remarks", "P&ID", "column 16", "line no."}));
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_EQ(r.records[0].extra, (std::vector<std::string>{"see note, 3", "P-101", "x", "7"}));
  // Empty cells are kept as empty strings, so extra[i] belongs to ColumnsNotUsed()[i] in every
  // record.
  EXPECT_EQ(r.records[1].extra, (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(r.records[0].inputs.DP, 2500.0f);
  // A record that fails keeps its cells too.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].extra, (std::vector<std::string>{"oops", "P-102", "", "8"}));
  EXPECT_EQ(ColumnsNotUsedNote(r.reader->ColumnsNotUsed()), "columns not used: remarks, P&ID, column 16, line no.");
}

// The program reads nothing of a column not used, so bytes of another encoding there are no
// error of the record; but the results must stay text of their encoding.
TEST(CsvCaseReaderTest, BytesNotOfTheFileInAColumnNotUsedBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // UTF-8 (a BOM decides it): a lone continuation byte, a cut sequence.
  Read utf8("\xEF\xBB\xBFremarks," + kHeader + "\nok \x80 \xE5\x86," + kRow + "\n");
  ASSERT_EQ(utf8.records.size(), 1u) << (utf8.errors.empty() ? "" : utf8.errors[0].message);
  // The cut sequence E5 86 becomes one mark, not one for each of its two bytes.
  EXPECT_EQ(utf8.records[0].extra, (std::vector<std::string>{"ok " + replacement + " " + replacement}));
  // CP932: a lead byte without its trail byte among valid characters.
  CaseReaderOptions cp932_options;
  cp932_options.encoding = TextEncoding::kCp932;
  // The bytes before 81 are two whole characters. The comma after 81 cannot be a trail byte in
  // CP932, so it must still end the cell.
  Read cp932("remarks," + kHeader + "\n\x94\xF5\x8D\x6C\x81," + kRow + "\n", cp932_options);
  ASSERT_EQ(cp932.records.size(), 1u) << (cp932.errors.empty() ? "" : cp932.errors[0].message);
  ASSERT_EQ(cp932.records[0].extra.size(), 1u);
  EXPECT_TRUE(IsValidUtf8(cp932.records[0].extra[0]));
  EXPECT_TRUE(cp932.records[0].extra[0].starts_with(U8(u8"備考")));
  EXPECT_TRUE(cp932.records[0].extra[0].ends_with(replacement));
}

TEST(CsvCaseReaderTest, TheNoteNamesLikelyMisspellings) {
  // A missing letter and an added unit in capitals are both recognized, while "dp 2" is listed
  // without a suggestion.
  const std::vector<std::string> headings = {"remarks", "viscosty", "DP_KPA", "dp 2"};
  EXPECT_EQ(ColumnsNotUsedNote(headings),
            "columns not used: remarks, viscosty (likely a misspelling of 'viscosity'), DP_KPA (likely a "
            "misspelling of 'dp'), dp 2");
  EXPECT_EQ(ColumnsNotUsedNote({}), "");
}

TEST(CsvCaseReaderTest, JapaneseHeadingsInCp932WithMixedUnits) {
  const std::string header = U8(
      u8"タグ番号,製番,流体名,タップ,最大流量 (ｍ３/h),平均流量（L/min）,流体の密度(使用状態)(g/cm3),"
      u8"基準密度,温度[K],圧力（MPaG）,粘度 [cSt],配管材質,管内径 (in),オリフィス材質,差圧（kPa）,備考");
  const std::string row = U8(u8"FT-1,J-1,冷却水,コーナータップ,50,625,0.9922,1000,313.15,0.294,0.6612,SGP,4.0276,ＳＵＳ３０４,24.5,予備");
  const std::string utf8 = header + "\r\n" + row + "\r\n";
  std::string cp932;
  cp932 = Utf8ToShiftJis(utf8);
  // The same text in both encodings with no encoding option, so the reader has to tell them apart
  // by the bytes.
  for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, cp932}) {
    Read r(bytes);
    ASSERT_NE(r.reader, nullptr) << r.open_error.message;
    ASSERT_EQ(r.records.size(), 1u) << (r.errors.empty() ? "" : r.errors[0].message);
    const CaseRecord& c = r.records[0];
    EXPECT_EQ(c.tag, "FT-1");
    EXPECT_EQ(c.fluid, U8(u8"冷却水"));
    EXPECT_EQ(c.inputs.ITAP, kCornerTaps);
    EXPECT_EQ(c.inputs.Qnmax, 50.0f);
    EXPECT_EQ(c.inputs.Qnav, 37.5f);                           // 625 L/min
    EXPECT_EQ(c.inputs.GAMMA1, 992.2f);
    EXPECT_EQ(c.inputs.T1, 40.0f);                             // 313.15 K
    // Compared exactly: the expected value is computed in long double and rounded to float once.
    // 0.294 MPa is 294 kPa, about 2.998 kgf/cm2.
    EXPECT_EQ(c.inputs.P1, static_cast<float>(0.294L * 1000 / 98.0665L));
    // Kinematic to dynamic viscosity with the density of the same row, already rounded to float:
    // 0.6612 cSt * 992.2 / 1000 is about 0.656.
    EXPECT_EQ(c.inputs.IITA, static_cast<float>(0.6612L * 992.2f / 1000));
    EXPECT_EQ(c.inputs.PipeMaterial, SS41P);
    EXPECT_EQ(c.inputs.D20, static_cast<float>(4.0276L * 25.4L));
    EXPECT_EQ(c.inputs.OrificeMaterial, SUS304);
    EXPECT_EQ(c.inputs.DP, static_cast<float>(24.5L * 1000 / 9.80665L));
    EXPECT_EQ(c.extra, (std::vector<std::string>{U8(u8"予備")}));
    EXPECT_EQ(r.reader->ColumnsNotUsed()[0], U8(u8"備考"));
    EXPECT_EQ(r.reader->HeaderUnit(ColumnId::kDp)->name, "kPa");
    EXPECT_EQ(r.reader->HeaderUnit(ColumnId::kTag), nullptr);  // a text: no unit
    EXPECT_EQ(r.reader->HeaderUnit(ColumnId::kD20), nullptr);  // not in the header
  }
}

// A mass flow is converted with the reference density of its own record.
TEST(CsvCaseReaderTest, MassFlowsUseTheReferenceDensity) {
  // The flows stand before rho_ref in the row, so they cannot be converted until the whole row is
  // known.
  Read r("taps,q_max [t/h],q_avg [kg/h],rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
         "1,50,40000,992.2,1000,40,3,0.656,1,102.3,6,2500\n"
         "1,50,40000,992.2,800,40,3,0.656,1,102.3,6,2500\n"
         "1,50,40000,992.2,x,40,3,0.656,1,102.3,6,2500\n");
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_EQ(r.records[0].inputs.Qnmax, 50.0f);
  EXPECT_EQ(r.records[0].inputs.Qnav, 40.0f);
  // 50 t/h is 50000 kg/h, and 50000 / 800 = 62.5; the first row divides by 1000 and gets 50.
  EXPECT_EQ(r.records[1].inputs.Qnmax, 62.5f);
  EXPECT_EQ(r.records[1].inputs.Qnav, 50.0f);
  ASSERT_EQ(r.errors.size(), 1u);
  // The error names the cell that is wrong, not the flows that depend on it.
  EXPECT_EQ(r.errors[0].message, "column 'rho_ref': \"x\" is not a number");
}

TEST(CsvCaseReaderTest, DelimitersFromTheHeaderTheSepLineOrTheOption) {
  // Replaces every comma, which works because neither kHeader nor kRow has a comma inside a cell.
  auto with = [](char d) {
    std::string s = kHeader + "\n" + kRow + "\n";
    for (char& c : s) {
      if (c == ',') c = d;
    }
    return s;
  };
  const struct {
    std::string bytes;
    CaseReaderOptions options;
    std::string error;  // empty: one record
  } cases[] = {
      {with(';'), {}, ""},
      {with('\t'), {}, ""},
      {"sep=;\r\n" + with(';'), {}, ""},
      {"\"sep=|\"\n" + with('|'), {}, ""},
      {with('|'), {.delimiter = '|'}, ""},
      {with(';'), {.delimiter = ';'}, ""},
      // A header of semicolons read with commas: one column not used, none of the program's.
      {with(';'), {.delimiter = ','},
       "the header: line 1 names none of the program's columns (a title above the header? give --header-line)"},
      {"tag;remarks, notes\n", {},
       "the header line holds commas and semicolons, so its delimiter is not plain: give it (--delimiter comma, semicolon or tab)"},
  };
  for (const auto& c : cases) {
    Read r(c.bytes, c.options);
    // The header is read on opening, so a wrong or doubtful delimiter already shows there as a
    // null reader.
    if (!c.error.empty()) {
      EXPECT_EQ(r.reader, nullptr) << c.bytes;
      EXPECT_EQ(r.open_error.message, c.error) << c.bytes;
      continue;
    }
    ASSERT_NE(r.reader, nullptr) << c.bytes << r.open_error.message;
    ASSERT_EQ(r.records.size(), 1u) << c.bytes;
    EXPECT_EQ(r.records[0].inputs.DP, 2500.0f);
    EXPECT_EQ(r.records[0].line, c.bytes.starts_with("sep") || c.bytes.starts_with("\"sep") ? 3u : 2u);
  }
}

TEST(CsvCaseReaderTest, ATitleAboveTheHeaderIsSkippedWithTheHeaderLine) {
  const std::string file = "Instrument index \"Line 7\", rev. B\n\n" + kHeader + "\n" + kRow + "\n";
  Read without(file);
  EXPECT_EQ(without.reader, nullptr);
  Read with(file, {.header_line = 3});
  ASSERT_NE(with.reader, nullptr) << with.open_error.message;
  ASSERT_EQ(with.records.size(), 1u);
  EXPECT_EQ(with.records[0].line, 4u);
  Read beyond(file, {.header_line = 9});
  EXPECT_EQ(beyond.open_error.message, "the file has no line 9 (--header-line)");
}

TEST(CsvCaseReaderTest, DecimalCommasOnlyWhenAskedAndNeverWithCommaCells) {
  std::string semicolons = kHeader + "\n" + "FT-1,1,50,37,5,992,2,1000,40,3,0,656,1,102,3,6,2500\n";
  // The same row with semicolons between the cells and commas in the numbers.
  semicolons = kHeader + "\n" + "FT-1;1;50;37,5;992,2;1000;40;3;0,656;1;102,3;6;2500\n";
  // Changes the commas of the header only, which is the first kHeader.size() characters; those in
  // the row are decimal commas and must stay.
  for (char& c : semicolons) {
    if (&c < semicolons.data() + kHeader.size() && c == ',') c = ';';
  }
  Read asked(semicolons, {.decimal_comma = true});
  ASSERT_EQ(asked.records.size(), 1u) << (asked.errors.empty() ? asked.open_error.message : asked.errors[0].message);
  EXPECT_EQ(asked.records[0].inputs.Qnav, 37.5f);
  EXPECT_EQ(asked.records[0].inputs.IITA, 0.656f);
  Read not_asked(semicolons);
  // Several cells of the row have a comma, but the row gives one error, for the first of them: 50
  // is a number, "37,5" is not.
  ASSERT_EQ(not_asked.errors.size(), 1u);
  EXPECT_EQ(not_asked.errors[0].message,
            "column 'q_avg': \"37,5\" is not a number (a comma is no thousands separator, nor a decimal point "
            "without --decimal-comma)");
  // Refused on opening, since with commas between cells "37,5" could be one number or two cells.
  Read commas(kHeader + "\n" + kRow + "\n", {.decimal_comma = true});
  EXPECT_EQ(commas.reader, nullptr);
  EXPECT_EQ(commas.open_error.message,
            "a decimal comma needs cells separated by semicolons or tabs, and this file's are separated by commas");
}

}  // namespace
}  // namespace orifice
