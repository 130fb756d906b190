/*
 * Checks the reading of case files end to end, from the bytes of a file to the records, errors and
 * warnings that Next gives. Many tests hand their bytes to Read, which opens a reader, drains it
 * and returns a Reading; OnlyRecord and OnlyError take the single outcome out of that. Tests of
 * input that fails, runs long or does not end open a reader themselves, on a CaseFile or on an
 * InputFile that makes up its bytes. kHeader and kRow are shared stock: changing either moves the
 * columns, byte counts and line numbers expected elsewhere.
 */
#include "batch/case_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "fields/input_fields.h"

namespace orifice {
namespace {

// Plain literals are Shift-JIS in this build, so UTF-8 text, in files and in expected values, is
// written as a u8 literal and brought into a std::string here, byte for byte.
std::string U8(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

// The bit pattern of a float, copied out with memcpy because reading it through a cast pointer is
// undefined. Comparing patterns also tells 0 from -0, which == does not.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The expected float comes from ParseRealField, the parser of typed answers, and not from a C++
// literal: the tests that use it ask whether a cell gives the same float as that parser, to the
// last bit.
float Typed(std::string_view answer) {
  float v = 0;
  EXPECT_EQ(ParseRealField(answer, 0, &v), InputError::kNone) << answer;
  return v;
}

// What one call of Next gave. status says which of the other two to look at: record after kRecord,
// error after kError.
struct Outcome {
  CaseReader::Status status;
  CaseRecord record;
  CaseError error;
};

// What came of a whole file. With opened false, open_error holds the reason and outcomes is empty;
// with opened true, outcomes holds the records and errors in file order, without the closing kEnd.
struct Reading {
  bool opened = false;
  CaseError open_error;
  std::vector<Outcome> outcomes;
};

// A case file of `bytes` in an in-memory file system; reading it fails at `read_fails_at`, as
// a disk does, when given.
struct CaseFile {
  explicit CaseFile(std::string bytes, std::optional<size_t> read_fails_at = std::nullopt) {
    files.files["index.csv"] = std::move(bytes);
    // Left at nullopt, the file reads through to its end; a number lets that many bytes through
    // before the error.
    files.faults["index.csv"].read_fails_at = read_fails_at;
    std::string error;
    input = files.OpenInput("index.csv", &error);
  }
  // Declared before input so that it is destroyed after it: members go in reverse order, and input
  // was opened from this file system.
  FakeFileSystem files;
  std::unique_ptr<InputFile> input;
};

// Opens the bytes with the delimiter, decimal comma and header line left at their defaults, then
// calls Next until kEnd. A file that does not open comes back with opened false and is not a
// failure here, since some tests expect just that.
Reading Read(const std::string& bytes, CaseFormat format = CaseFormat::kCsv,
             TextEncoding encoding = TextEncoding::kDetect) {
  CaseFile file(bytes);
  Reading reading;
  auto reader = OpenCaseReader(*file.input, CaseReaderOptions{format, encoding}, &reading.open_error);
  reading.opened = reader != nullptr;
  if (!reader) return reading;
  // Turns a reader that does not end into a failed test instead of a hang. kEnd has to come within
  // 1000 calls, so a file read this way can give at most 999 outcomes; the largest one below gives
  // 983.
  for (int guard = 0; guard < 1000; ++guard) {
    // A new Outcome for each call, so that nothing from an earlier record can pass for a value of
    // this one.
    Outcome o{};
    o.status = reader->Next(&o.record, &o.error);
    if (o.status == CaseReader::Status::kEnd) {
      EXPECT_EQ(reader->Next(&o.record, &o.error), CaseReader::Status::kEnd) << "kEnd stays";
      return reading;
    }
    reading.outcomes.push_back(std::move(o));
  }
  ADD_FAILURE() << "Next did not end";
  return reading;
}

// The one record of a file that must read.
CaseRecord OnlyRecord(const Reading& r) {
  EXPECT_TRUE(r.opened) << r.open_error.message;
  EXPECT_EQ(r.outcomes.size(), 1u);
  // EXPECT_ goes on after a failure, and ASSERT_ cannot be used in a function that returns a
  // value; this return keeps outcomes[0] from being read when there is none.
  if (r.outcomes.size() != 1) return {};
  EXPECT_EQ(r.outcomes[0].status, CaseReader::Status::kRecord) << r.outcomes[0].error.message;
  return r.outcomes[0].record;
}

// The message of the one record of a file that must not read.
std::string OnlyError(const Reading& r) {
  EXPECT_TRUE(r.opened) << r.open_error.message;
  if (r.outcomes.size() != 1 || r.outcomes[0].status != CaseReader::Status::kError) {
    ADD_FAILURE() << "expected one error";
    // An empty text differs from the messages the callers expect, so their own comparison fails
    // too, showing which case it was.
    return {};
  }
  return r.outcomes[0].error.message;
}

// Fifteen columns with dp at the end. Tests rely on that order: they vary the last cell of a row,
// or cut off the final line end and append further columns.
const std::string kHeader =
    "tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n";
// 73 bytes with its line end, a length that several tests below divide by or count with. Its t of
// -30.5 lies below the SS41P table, so the record it gives carries one warning.
const std::string kRow = "FT-101,J-1,WATER,1,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,1,102.3,6,2500\n";

// All 20 bytes with the blanks that pad them, so a comparison checks the padding as well as the
// text.
std::string Text(const Text20& t) { return std::string(t.view()); }

// Values such as 100.1 and 80.3 have no exact float, so a cell that went through another rounding
// than a typed answer could differ in the last bit; comparing the bits shows it.
TEST(CaseReaderTest, CsvValuesHaveTheBitsOfTypedAnswers) {
  CaseRecord r = OnlyRecord(Read(kHeader + kRow));
  const OrificeCase& c = r.inputs;
  EXPECT_EQ(r.line, 2u);
  EXPECT_EQ(Text(c.TagNo), "FT-101              ");
  EXPECT_EQ(Text(c.SerialNo), "J-1                 ");
  EXPECT_EQ(Text(c.FluidName), "WATER               ");
  EXPECT_EQ(r.tag, "FT-101");
  EXPECT_EQ(c.ITAP, kCornerTaps);
  EXPECT_EQ(c.FlowUnit, kCubicMetresPerHour);
  EXPECT_EQ(c.PipeMaterial, SS41P);
  EXPECT_EQ(c.OrificeMaterial, SUS304);
  const struct {
    float value;
    std::string_view answer;
  } fields[] = {{c.Qnmax, "100.1"}, {c.Qnav, "80.3"}, {c.GAMMA1, "998.2"}, {c.GAMMAn, "999.1"},
                {c.T1, "-30.5"},    {c.P1, "5.2"},    {c.IITA, "1.002"},   {c.D20, "102.3"},
                {c.DP, "2500"}};
  for (const auto& f : fields) EXPECT_EQ(Bits(f.value), Bits(Typed(f.answer))) << f.answer;
  // The flow unit decides which fields hold the flows. Without a unit in the header it is m3/h:
  // Qnmax and Qnav are filled and the Kl field stays 0.
  EXPECT_EQ(c.QnmaxKl, 0.0f);
  EXPECT_EQ(c.d20, 0.0f);
  // The header has no d20 column. The 0 in inputs.d20 alone would not say so; the empty optional
  // does.
  EXPECT_FALSE(r.d20.has_value());
  EXPECT_TRUE(r.has_q_max && r.has_q_avg && r.has_dp);
  // -30.5 deg C is below the table of SS41P; SUS304's reaches down to -73.
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].id, "outside_expansion_table");
}

// One case written in every format and encoding reads to the same record.
TEST(CaseReaderTest, EveryFormatAndEncodingReadsTheSameCase) {
  // The files below spell the case differently. The CSV names the tap type and the materials, one
  // of them in lower case; the JSON numbers the taps and the pipe material and gives q_avg as a
  // text. All of it must come out as the same values.
  const std::string csv_utf8 =
      kHeader + U8(u8"FT-101,J-1,冷却水,フランジタップ,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,SS41P,102.3,sus304,2500\r\n");
  // Plain literals are Shift-JIS (CP932) bytes in this build.
  const std::string csv_cp932 =
      kHeader + "FT-101,J-1,冷却水,フランジタップ,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,SS41P,102.3,sus304,2500\r\n";
  const std::string object = U8(
      u8R"({"tag": "FT-101", "serial": "J-1", "fluid": "冷却水", "taps": 3, "q_max": 100.1, "q_avg": "80.3",
           "rho": 998.2, "rho_ref": 999.1, "t": -30.5, "p": 5.2, "viscosity": 1.002, "pipe_material": 1,
           "d_pipe": 102.3, "plate_material": "SUS304", "dp": 2500})");
  std::string line = object;
  // JSON Lines ends a record at the line break, so those inside the object become blanks; between
  // JSON tokens the two mean the same.
  for (char& ch : line) ch = ch == '\n' ? ' ' : ch;
  const struct {
    const char* what;
    std::string bytes;
    CaseFormat format;
    TextEncoding encoding;
    // Where the record begins in the file: 2 under a CSV header or after "[\n", 1 when the object
    // follows the bracket directly, 3 after two empty lines.
    size_t line;
  } files[] = {
      {"CSV UTF-8", csv_utf8, CaseFormat::kCsv, TextEncoding::kDetect, 2},
      {"CSV UTF-8 with BOM", "\xEF\xBB\xBF" + csv_utf8, CaseFormat::kCsv, TextEncoding::kDetect, 2},
      {"CSV UTF-8 forced", csv_utf8, CaseFormat::kCsv, TextEncoding::kUtf8, 2},
      {"CSV CP932", csv_cp932, CaseFormat::kCsv, TextEncoding::kDetect, 2},
      {"CSV CP932 forced", csv_cp932, CaseFormat::kCsv, TextEncoding::kCp932, 2},
      {"JSON array", "[\n" + object + "\n]\n", CaseFormat::kJson, TextEncoding::kDetect, 2},
      {"JSON array with BOM", "\xEF\xBB\xBF[" + object + "]", CaseFormat::kJson, TextEncoding::kDetect, 1},
      {"JSON objects", "\n\n" + object + "\n", CaseFormat::kJson, TextEncoding::kDetect, 3},
      {"JSON Lines", "\n" + line + "\n\n", CaseFormat::kJsonLines, TextEncoding::kDetect, 2},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    CaseRecord r = OnlyRecord(Read(file.bytes, file.format, file.encoding));
    EXPECT_EQ(r.fluid, U8(u8"冷却水"));
    // The sheet's text is Shift-JIS whatever the file was: three double-byte characters take 6
    // bytes and 14 blanks fill up the 20.
    EXPECT_EQ(Text(r.inputs.FluidName), "冷却水              ");
    EXPECT_EQ(r.inputs.ITAP, kFlangeTaps);
    EXPECT_EQ(r.inputs.OrificeMaterial, SUS304);
    EXPECT_EQ(Bits(r.inputs.Qnav), Bits(Typed("80.3")));
    EXPECT_EQ(Bits(r.inputs.IITA), Bits(Typed("1.002")));
    EXPECT_EQ(Bits(r.inputs.T1), Bits(Typed("-30.5")));
    EXPECT_EQ(r.line, file.line);
  }
}

TEST(CaseReaderTest, UnitsInTheHeaderAreConvertedIntoTheCalculatorsUnits) {
  // Units stand in brackets in the heading. rho and rho_ref have none and keep the calculator's
  // own. tag, serial and fluid are left out altogether, which a header may do.
  const std::string header =
      "taps,q_max [Kl/h],q_avg [m3/s],rho,rho_ref,t [deg C],p [kPa],viscosity [Pa.s],pipe_material,"
      "d_pipe [in],plate_material,dp [kgf/cm2]\n";
  CaseRecord r = OnlyRecord(Read(header + "2,120,0.02,998,999,20,490.3325,0.001,1,4,1,0.25\n"));
  const OrificeCase& c = r.inputs;
  // The unit of the q_max column sets the unit both flows are stored in; q_avg came in m3/s and is
  // converted to it.
  EXPECT_EQ(c.FlowUnit, kKilolitresPerHour);
  EXPECT_EQ(Bits(c.QnmaxKl), Bits(Typed("120")));  // the flow unit's own, read as typed
  EXPECT_EQ(c.QnavKl, 72.0f);                      // 0.02 m3/s = 72 m3/h = 72 Kl/h
  EXPECT_EQ(c.Qnmax, 0.0f);
  EXPECT_EQ(c.P1, 5.0f);  // 490.3325 kPa = 5 kgf/cm2
  EXPECT_EQ(c.IITA, 1.0f);
  // 4 in at 25.4 mm is 101.6 mm, and 0.25 kgf/cm2 at 10000 mmH2O each is 2500 mmH2O. Both are
  // compared exactly, so a conversion has to round to the very float of the result.
  EXPECT_EQ(c.D20, 101.6f);
  EXPECT_EQ(c.DP, 2500.0f);
  EXPECT_EQ(Text(c.TagNo), std::string(20, ' '));  // an absent text column is blank
}

TEST(CaseReaderTest, RecordErrorsNameTheColumnAndTheText) {
  // Each row has a fault for one reason. Some of the cells are numbers elsewhere: C's strtod takes
  // inf and 0x10, and a double holds 1e39 and 1e-50, but a float would turn those two into
  // infinity and 0. A material is a choice from a list, so 6.0 does not stand for 6, and -0 counts
  // as 0 where a value must be positive.
  const struct {
    std::string row;  // in place of kRow
    std::string message;
  } cases[] = {
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,\"2,500\"",
       "column 'dp': \"2,500\" is not a number (a comma is no thousands separator, nor a decimal point without --decimal-comma)"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,2500 mmH2O", "column 'dp': \"2500 mmH2O\" is not a number"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,1e", "column 'dp': \"1e\" is not a number"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,1.5D3", "column 'dp': \"1.5D3\" is not a number"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,inf", "column 'dp': \"inf\" is not a number"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,0x10", "column 'dp': \"0x10\" is not a number"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,", "column 'dp' is empty"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,  ", "column 'dp' is empty"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,1e39",
       "column 'dp': \"1e39\" is beyond the largest number the calculator's single precision holds (about 3.4e38)"},
      {"A,B,C,5,100,80,998,999,20,5,1,1,100,6,2500",
       "column 'taps': \"5\" is not a tap type (1 to 4 or a name of the tap box)"},
      {"A,B,C,,100,80,998,999,20,5,1,1,100,6,2500", "column 'taps' is empty"},
      {"A,B,C,1,100,80,998,999,20,5,1,STEEL,100,6,2500",
       "column 'pipe_material': \"STEEL\" is not a material (1 to 9 or SS41P, SCPH2, FC20, SUS410, "
       "SUS310, SUS304, SUS316, HC, TITAN)"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6.0,2500",
       "column 'plate_material': \"6.0\" is not a material (1 to 9 or SS41P, SCPH2, FC20, SUS410, "
       "SUS310, SUS304, SUS316, HC, TITAN)"},
      {"A,B,C,1,-5,80,998,999,20,5,1,1,100,6,2500", "column 'q_max': \"-5\" must be greater than 0"},
      {"A,B,C,1,100,0,998,999,20,5,1,1,100,6,2500", "column 'q_avg': \"0\" must be greater than 0"},
      {"A,B,C,1,100,,998,999,20,5,1,1,100,6,2500", "column 'q_avg' is empty"},
      {"A,B,C,1,100,80,998,-0,20,5,1,1,100,6,2500", "column 'rho_ref': \"-0\" must be greater than 0"},
      {"A,B,C,1,100,80,998,999,20,0,1,1,100,6,2500", "column 'p': \"0\" must be greater than 0"},
      {"A,B,C,1,100,80,998,999,20,5,1e-50,1,100,6,2500",
       "column 'viscosity': \"1e-50\" is below the smallest number the calculator's single precision holds (about 1.4e-45)"},
      {"A,B,C,1,100,80,998,999,,5,1,1,100,6,2500", "column 't' is empty"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6", "row has 14 cells; the header has 15"},
      {"A,B,C,1,100,80,998,999,20,5,1,1,100,6,2500,", "row has 16 cells; the header has 15"},
      {"\"A\nB\",B,C,1,100,80,998,999,20,5,1,1,100,6,2500",
       "column 'tag': \"A\\x0AB\" holds a control character (a line break, an escape)"},
      {"A\x1b[2J,B,C,1,100,80,998,999,20,5,1,1,100,6,2500",
       "column 'tag': \"A\\x1B[2J\" holds a control character (a line break, an escape)"},
      {"A,B,C\"x,1,100,80,998,999,20,5,1,1,100,6,2500",
       "the quotes of a cell are out of place (a quote inside an unquoted cell, or text after a closing quote)"},
      {"A,B,\"C\"x,1,100,80,998,999,20,5,1,1,100,6,2500",
       "the quotes of a cell are out of place (a quote inside an unquoted cell, or text after a closing quote)"},
      {"A,\"B,C,1,100", "a quoted cell is not closed at the end of the file"},
  };
  for (const auto& c : cases) {
    Reading r = Read(kHeader + c.row + "\n");
    EXPECT_EQ(OnlyError(r), c.message) << c.row;
    if (!r.outcomes.empty()) {
      EXPECT_EQ(r.outcomes[0].error.line, 2u) << c.row;
    }
  }
}

// A record that cannot be used keeps the texts that identify it, each one that can itself be
// read; none where the cells cannot be told apart.
TEST(CaseReaderTest, ARecordThatCannotBeUsedKeepsWhatIdentifiesIt) {
  using Texts = std::optional<std::string>;
  // No value means that the text could not be read; an empty string means that it was read and is
  // blank, or that the file has no such column. The cases turn on that difference.
  const Texts none;
  // The cells from taps to plate_material with the comma before dp, so a case adds only its dp
  // cell. substr(2) takes off ",1", which lets a case bring its own tap type: "WATER,9" is
  // followed by ",100,80" and so on.
  const std::string csv_tail = ",1,100,80,998,999,20,5,1,1,100,6,";
  const struct {
    std::string file;
    CaseFormat format;
    TextEncoding encoding;
    Texts tag, serial, fluid;
  } cases[] = {
      {kHeader + "FT-1,J-1,WATER" + csv_tail + "\"2,500\"\n", CaseFormat::kCsv, TextEncoding::kDetect,
       "FT-1", "J-1", "WATER"},
      {kHeader + U8(u8"FT-1,J-1,冷却水") + csv_tail + "x\n", CaseFormat::kCsv, TextEncoding::kDetect,
       "FT-1", "J-1", U8(u8"冷却水")},
      {kHeader + "\"FT\n1\",,WATER" + csv_tail + "x\n", CaseFormat::kCsv, TextEncoding::kDetect,
       none, "", "WATER"},
      {kHeader + "FT-1,J-1,\x82\xA0" + csv_tail + "2500\n", CaseFormat::kCsv, TextEncoding::kUtf8,
       "FT-1", "J-1", none},
      // The fault is in the first cell read, before the texts: they are read all the same.
      {kHeader + "FT-1,J-1,WATER,9" + csv_tail.substr(2) + "2500\n", CaseFormat::kCsv,
       TextEncoding::kDetect, "FT-1", "J-1", "WATER"},
      // A header without the texts: they are blank.
      {"taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
       "1,100,80,998,999,20,5,1,1,100,6,x\n",
       CaseFormat::kCsv, TextEncoding::kDetect, "", "", ""},
      // Too many or too few cells, broken quotes: which cell is which is not known.
      {kHeader + "FT-1,J-1,WATER" + csv_tail + "2500,\n", CaseFormat::kCsv, TextEncoding::kDetect,
       none, none, none},
      {kHeader + "FT-1,J-1,WA\"TER" + csv_tail + "2500\n", CaseFormat::kCsv, TextEncoding::kDetect,
       none, none, none},
      {"{\"tag\": \"FT-1\", \"fluid\": null, \"flow\": 1}\n", CaseFormat::kJsonLines,
       TextEncoding::kDetect, "FT-1", "", ""},
      {"{\"tag\": \"FT-1\", \"serial\": 5, \"taps\": 9}\n", CaseFormat::kJsonLines,
       TextEncoding::kDetect, "FT-1", "5", ""},
      {"{\"tag\": \"FT-1\", \"serial\": 5 \"taps\": 9}\n", CaseFormat::kJsonLines,
       TextEncoding::kDetect, none, none, none},
  };
  for (const auto& c : cases) {
    Reading r = Read(c.file, c.format, c.encoding);
    // ASSERT_ here because outcomes[0] is read next: OnlyError gives an empty text when the file
    // did not give exactly one error.
    ASSERT_FALSE(OnlyError(r).empty()) << c.file;
    const CaseError& e = r.outcomes[0].error;
    EXPECT_EQ(e.tag, c.tag) << c.file;
    EXPECT_EQ(e.serial, c.serial) << c.file;
    EXPECT_EQ(e.fluid, c.fluid) << c.file;
  }
}

TEST(CaseReaderTest, HeaderErrorsStopTheFileBeforeAnyRecord) {
  // Some of these headers lack q_avg and no message complains of it: a rated case can do without,
  // so a blank q_avg is left to the record. dp is required as long as there is no d20 column; with
  // one, either q_max or dp is enough. The UTF-16 text is built with its length because it holds
  // zero bytes, at which a plain literal would end.
  const struct {
    std::string file;
    size_t line;
    std::string message;
  } cases[] = {
      {"", 1, "the file is empty"},
      {"\n\n  \n", 1, "the file is empty"},
      {"\xEF\xBB\xBF", 1, "the file is empty"},
      {std::string("\xFF\xFEt\0a\0", 6), 1, "the file is UTF-16; save it as UTF-8 or CP932"},
      {"\n\ntag,flow\n", 3, "the header: missing columns 'taps', 'q_max', 'rho', 'rho_ref', 't', 'p', "
                           "'viscosity', 'pipe_material', 'plate_material', 'd_pipe', 'dp'"},
      {"Instrument index, line 7\n", 1,
       "the header: line 1 names none of the program's columns (a title above the header? give --header-line)"},
      {"taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe_mm,plate_material,dp\n", 1,
       "the header: missing column 'd_pipe' (\"d_pipe_mm\" is not one of the program's columns: a misspelling of it?)"},
      {"taps;q_max,q_avg\n", 1,
       "the header line holds commas and semicolons, so its delimiter is not plain: give it (--delimiter comma, semicolon or tab)"},
      {kHeader.substr(0, kHeader.size() - 1) + ",DP [kPa]\n", 1, "the header: column 'dp' appears twice"},
      {"taps,q_max,q_avg,rho,t,p,viscosity,pipe_material,d_pipe,plate_material\n", 1,
       "the header: missing columns 'rho_ref', 'dp'"},
      {"taps,q_max,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material\n", 1,
       "the header: missing column 'dp'"},
      {"taps,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,d20\n", 1,
       "the header: columns 'q_max' and 'dp' are both missing; a case with d20 needs one of them"},
      {"taps,q_max,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp [psia]\n", 1,
       "the header: column 'dp': unknown unit 'psia' (accepted: mmH2O, mH2O, inH2O, Pa, hPa, mbar, kPa, MPa, bar, kgf/cm2, psi)"},
      {"taps,\"q_max\"x\n", 1,
       "the header: the quotes of a cell are out of place (a quote inside an unquoted cell, or text after a closing quote)"},
  };
  for (const auto& c : cases) {
    Reading r = Read(c.file);
    EXPECT_FALSE(r.opened) << c.file;
    EXPECT_EQ(r.open_error.line, c.line) << c.file;
    EXPECT_EQ(r.open_error.message, c.message) << c.file;
  }
  // The same unknown unit in JSON is the record's error: there is no header.
  EXPECT_EQ(OnlyError(Read("{\"dp [psia]\": 1}", CaseFormat::kJsonLines)),
            "column 'dp': unknown unit 'psia' (accepted: mmH2O, mH2O, inH2O, Pa, hPa, mbar, kPa, MPa, bar, kgf/cm2, psi)");
}

TEST(CaseReaderTest, AHeaderAloneEndsAtOnce) {
  // The last of the three ends without a line break, so the header must also be taken when the
  // file stops right behind it.
  for (const std::string& file : {kHeader, kHeader + "\n\n", kHeader.substr(0, kHeader.size() - 1)}) {
    Reading r = Read(file);
    EXPECT_TRUE(r.opened) << r.open_error.message;
    EXPECT_TRUE(r.outcomes.empty());
  }
  // An array without elements is a usable file with no records, unlike an empty file, which is
  // refused at opening.
  Reading r = Read("[ ]", CaseFormat::kJson);
  EXPECT_TRUE(r.opened && r.outcomes.empty());
}

TEST(CaseReaderTest, RecordsKeepTheLineOnWhichTheyBegin) {
  const std::string file = kHeader +                                    // line 1
                           "\r\n" +                                       // 2: skipped
                           "\"FT\r\n\",J,C,1,100,80,998,999,20,5,1,1,100,6,2500\r\n" +  // 3-4
                           "A,B,C,1,100,80,998,999,20,5,1,1,100,6\r\n" +                  // 5: ragged
                           "   \n" +                                                      // 6: skipped
                           ", ,,\"\",\n" +                                                  // 7: skipped
                           "A,\"x\n\ny\",C,1,100,80,998,999,20,5,1,1,100,6,2500\n" +       // 8-10
                           "A,B,C,1,100,80,998,999,20,5,1,1,100,6,2500";                  // 11, no LF
  Reading r = Read(file);
  ASSERT_EQ(r.outcomes.size(), 4u);
  const size_t lines[] = {3, 5, 8, 11};
  for (size_t i = 0; i < 4; ++i) {
    // Only the last of the four is a record. The first and third have a line break in a text cell
    // and the second is a cell short, so the line is taken from the error for those.
    EXPECT_EQ(r.outcomes[i].status == CaseReader::Status::kError ? r.outcomes[i].error.line
                                                                  : r.outcomes[i].record.line,
              lines[i]);
  }
  EXPECT_EQ(r.outcomes[2].error.message,
            "column 'serial': \"x\\x0A\\x0Ay\" holds a control character (a line break, an escape)");
}

TEST(CaseReaderTest, EncodingsDetectedOrForced) {
  const std::string sjis_row = "A,B,\x82\xA0\x82\xA2,1,100,80,998,999,20,5,1,1,100,6,2500\n";  // あい
  // Detected: the bytes are not UTF-8, so the file is CP932.
  CaseRecord r = OnlyRecord(Read(kHeader + sjis_row));
  EXPECT_EQ(r.fluid, U8(u8"あい"));
  // Forced UTF-8: the record with the bytes is that record's error, naming the column.
  Reading forced = Read(kHeader + sjis_row + kRow, CaseFormat::kCsv, TextEncoding::kUtf8);
  ASSERT_EQ(forced.outcomes.size(), 2u);
  EXPECT_EQ(forced.outcomes[0].error.message, "column 'fluid' holds bytes that are not UTF-8: \"\\x82\\xA0\\x82\\xA2\"");
  // A cell that does not fit costs its own record only; the row after it is read as usual.
  EXPECT_EQ(forced.outcomes[1].status, CaseReader::Status::kRecord);
  // JSON: the same bytes in a string value.
  Reading json = Read("{\"fluid\": \"\x82\xA0\"}\n", CaseFormat::kJsonLines, TextEncoding::kUtf8);
  // 45 characters reach to the end of "UTF-8". What follows, the way the bytes are shown in JSON,
  // is not compared here.
  EXPECT_EQ(OnlyError(json).substr(0, 45), "column 'fluid' holds bytes that are not UTF-8");
}

// Whole files as detection meets them: the rule's cases end to end, in CSV and in JSON Lines.
TEST(CaseReaderTest, DetectionDecidesOnEvidenceAndNeverMisreads) {
  const std::string utf8 = U8(u8"冷却水");
  const std::string cp932 = "\x97\xE2\x8B\x70\x90\x85";  // 冷却水
  // Both builders put the fluid's bytes in as they are, UTF-8, CP932 or broken, and keep the rest
  // valid ASCII, so whatever goes wrong comes from the fluid.
  auto csv_row = [](std::string fluid) { return "A,B," + fluid + ",1,100,80,998,999,20,5,1,1,100,6,2500\n"; };
  auto json_row = [](std::string fluid) {
    return "{\"fluid\": \"" + fluid + "\", \"taps\": 1, \"q_max\": 100, \"q_avg\": 80, \"rho\": 998, "
           "\"rho_ref\": 999, \"t\": 20, \"p\": 5, \"viscosity\": 1, \"pipe_material\": 1, "
           "\"d_pipe\": 100, \"plate_material\": 6, \"dp\": 2500}\n";
  };
  std::string ascii_rows;  // more than the first window of plain ASCII records
  while (ascii_rows.size() < 70 * 1024) ascii_rows += kRow;
  // 982 rows of 73 bytes make 71686 bytes. With the row appended to them that is 983 outcomes,
  // which still fits the 1000 calls that Read allows; a much longer run of rows would not.
  const size_t ascii_count = (ascii_rows.size()) / kRow.size();
  std::string ascii_json;
  // As many records as the CSV has rows, so that one expected count serves both formats. JSON
  // records are longer, so this text goes past the first window too.
  for (size_t i = 0; i < ascii_count; ++i) ascii_json += json_row("WATER");

  // Counts outcomes, not successes: in the case of the stray byte the one outcome before the last
  // is an error. One of last_fluid and last_error is empty, and a non-empty last_error means that
  // the file ends in an error.
  struct Expected {
    size_t records;                   // read before the last outcome
    std::string last_fluid;           // the last record's fluid, when it is one
    std::string last_error;           // else the last outcome's error
  };
  const struct {
    const char* what;
    std::string csv, json;
    Expected expected;
  } cases[] = {
      {"UTF-8", csv_row(utf8) + csv_row(utf8), json_row(utf8) + json_row(utf8), {1, utf8, ""}},
      {"CP932", csv_row(cp932) + csv_row(cp932), json_row(cp932) + json_row(cp932), {1, utf8, ""}},
      // One stray byte in a UTF-8 file: that record's error, every other record UTF-8.
      {"a stray byte", csv_row("x\x93") + csv_row(utf8), json_row("x\x93") + json_row(utf8),
       {1, utf8, ""}},
      // CP932 after the first window: still CP932, read as such.
      {"CP932 late", ascii_rows + csv_row(cp932), ascii_json + json_row(cp932), {ascii_count, utf8, ""}},
      {"UTF-8 late", ascii_rows + csv_row(utf8), ascii_json + json_row(utf8), {ascii_count, utf8, ""}},
      // Neither, late: the records before, then the error, then the end.
      {"neither late", ascii_rows + csv_row("\x82\xA0\xFF"), ascii_json + json_row("\x82\xA0\xFF"),
       {ascii_count, "", "the file is neither UTF-8 nor CP932: "}},
  };
  for (const auto& c : cases) {
    for (CaseFormat format : {CaseFormat::kCsv, CaseFormat::kJsonLines}) {
      const bool csv = format == CaseFormat::kCsv;
      // Only the CSV gets a header line, which is why its lines are one higher than those of the
      // JSON below.
      Reading r = Read(csv ? kHeader + c.csv : c.json, format);
      const std::string what = std::string(c.what) + (csv ? " CSV" : " JSONL");
      ASSERT_TRUE(r.opened) << what << ": " << r.open_error.message;
      ASSERT_EQ(r.outcomes.size(), c.expected.records + 1) << what;
      const Outcome& last = r.outcomes.back();
      if (!c.expected.last_error.empty()) {
        EXPECT_EQ(last.status, CaseReader::Status::kError) << what;
        EXPECT_TRUE(last.error.message.starts_with(c.expected.last_error)) << what << ": " << last.error.message;
        EXPECT_EQ(last.error.line, (csv ? 2 : 1) + ascii_count) << what;
        continue;
      }
      EXPECT_EQ(last.status, CaseReader::Status::kRecord) << what << ": " << last.error.message;
      EXPECT_EQ(last.record.fluid, c.expected.last_fluid) << what;
      // Compared as a string_view, so by content; == on two char pointers would compare addresses.
      if (std::string_view(c.what) == "a stray byte") {
        EXPECT_EQ(r.outcomes[0].status, CaseReader::Status::kError) << what;
        EXPECT_TRUE(r.outcomes[0].error.message.starts_with("column 'fluid' holds bytes that are not UTF-8"))
            << what << ": " << r.outcomes[0].error.message;
      }
    }
  }
  // Neither in the first window: the file cannot be used, and says where.
  Reading neither = Read(kHeader + csv_row("\x82\xA0\xFF"));
  EXPECT_FALSE(neither.opened);
  EXPECT_EQ(neither.open_error.line, 2u);
  // Columns count bytes from 1. "A,B," takes four, so 0x82 stands in column 5. In CP932 0x82 0xA0
  // is a whole character, so that encoding first fails at 0xFF in column 7, and the message gives
  // both places.
  EXPECT_EQ(neither.open_error.message,
            "the file is neither UTF-8 nor CP932: line 2, column 5 (byte 0x82) is not UTF-8, line 2, "
            "column 7 (byte 0xFF) is not CP932; name its encoding with --encoding utf-8 or --encoding "
            "cp932 to read the cells that fit it");
}

// A cell of a CP932 file whose bytes are no CP932 characters is that record's error, naming
// the cell, never a character put in their place.
TEST(CaseReaderTest, InvalidCp932InACellIsItsRecordsError) {
  // The lone lead byte 0x82 is followed by the comma that ends the cell. The comma must still
  // count as the delimiter: taken as the second half of a character it would leave the row with 14
  // cells and give another message. In 0x85 0x40 the second byte is the ASCII code of @, so the
  // message shows it as that character.
  const struct {
    std::string fluid;
    std::string message;
  } cases[] = {
      {"\x82\xA0\x85\x40", "column 'fluid' holds bytes that are not CP932: \"\\x82\\xA0\\x85@\""},  // unassigned
      {"\x82\xA0\xFF", "column 'fluid' holds bytes that are not CP932: \"\\x82\\xA0\\xFF\""},
      {"\x82\xA0\x82", "column 'fluid' holds bytes that are not CP932: \"\\x82\\xA0\\x82\""},  // lead alone
      {"\x80", "column 'fluid' holds bytes that are not CP932: \"\\x80\""},
  };
  for (const auto& c : cases) {
    const std::string row = "A,B," + c.fluid + ",1,100,80,998,999,20,5,1,1,100,6,2500\n";
    Reading r = Read(kHeader + row + kRow, CaseFormat::kCsv, TextEncoding::kCp932);
    ASSERT_EQ(r.outcomes.size(), 2u);
    EXPECT_EQ(r.outcomes[0].error.message, c.message);
    EXPECT_EQ(r.outcomes[0].error.line, 2u);
    // kRow follows the faulty row to show that reading goes on in step after bytes that are not
    // characters.
    EXPECT_EQ(r.outcomes[1].status, CaseReader::Status::kRecord);
    // JSON: the same bytes, the message shows U+FFFD where the bytes were.
    Reading json = Read("{\"fluid\": \"" + c.fluid + "\"}\n", CaseFormat::kJsonLines, TextEncoding::kCp932);
    EXPECT_TRUE(OnlyError(json).starts_with("column 'fluid' holds bytes that are not CP932: ")) << OnlyError(json);
  }
  Reading header = Read("tag,\x85\x40\n", CaseFormat::kCsv, TextEncoding::kCp932);
  // A heading that cannot be decoded has no name to report, so the message counts columns instead.
  // It is an error of the whole file; a JSON key in the same state, below, is an error of its
  // record.
  EXPECT_EQ(header.open_error.message, "the header: column 2 holds bytes that are not CP932: \"\\x85@\"");
  Reading key = Read("{\"\x85\x40\": 1}\n", CaseFormat::kJsonLines, TextEncoding::kCp932);
  EXPECT_EQ(OnlyError(key), "a key holds bytes that are not CP932");
}

TEST(CaseReaderTest, Cp932TextsReachTheSheetAsTheFileHoldsThem) {
  // 0xED40 (an NEC-selected IBM extension) and 0xFA5C name the same character; the sheet
  // gets the file's own code, not the one a round trip through Unicode would give.
  const std::string fluid = "\xED\x40\x82\xA0";
  CaseRecord r = OnlyRecord(Read(kHeader + "A,B," + fluid + ",1,100,80,998,999,20,5,1,1,100,6,2500\n",
                                 CaseFormat::kCsv, TextEncoding::kCp932));
  // Two double-byte characters are 4 bytes, and 16 blanks fill the field of 20.
  EXPECT_EQ(Text(r.inputs.FluidName), fluid + std::string(16, ' '));
}

TEST(CaseReaderTest, SheetTextsAreCutOnCharactersAndWarnedAbout) {
  // The field has 20 bytes and a double-byte character is not split: 19 letters and one such
  // character need 21, so 19 are shown and a blank fills the rest. The substitute takes two bytes
  // itself, so "FT", one substitute and "1" make 5 bytes and leave 15 blanks.
  const struct {
    std::string tag;    // UTF-8
    std::string sheet;  // Shift-JIS, 20 bytes
    // A character that does not fit Shift-JIS is named once, in order of first appearance, though
    // each occurrence is replaced. At most four are named: with five different ones the message
    // ends in "and 1 more".
    std::vector<std::string> warnings;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", {}},
      {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRST",
       {"tag \"ABCDEFGHIJKLMNOPQRSTUV\" is 22 bytes in Shift-JIS; the sheet shows the first 20"}},
      // Nineteen ASCII bytes and a double-byte character: the character does not fit.
      {"ABCDEFGHIJKLMNOPQRS" + U8(u8"流"), "ABCDEFGHIJKLMNOPQRS ",
       {"tag \"ABCDEFGHIJKLMNOPQRS" + U8(u8"流") + "\" is 21 bytes in Shift-JIS; the sheet shows the first 19"}},
      // A character Shift-JIS cannot hold is named, with its code point, and shows as 〓.
      {U8(u8"FT☃1"), "FT〓1               ",
       {"tag \"FT" + U8(u8"☃") + "1\" holds " + U8(u8"☃") + " (U+2603)" +
        U8(u8", which Shift-JIS cannot hold: the sheet shows 〓 in its place")}},
      {U8(u8"☃é☃😀"), "〓〓〓〓" + std::string(12, ' '),
       {"tag \"" + U8(u8"☃é☃😀") + "\" holds " + U8(u8"☃ (U+2603), é (U+00E9) and 😀 (U+1F600)") +
        U8(u8", which Shift-JIS cannot hold: the sheet shows 〓 in the place of each")}},
      {U8(u8"αé☃ü😀ñ"), "α〓〓〓〓〓" + std::string(8, ' '),
       {"tag \"" + U8(u8"αé☃ü😀ñ") + "\" holds " + U8(u8"é (U+00E9), ☃ (U+2603), ü (U+00FC), 😀 (U+1F600) and 1 more") +
        U8(u8", which Shift-JIS cannot hold: the sheet shows 〓 in the place of each")}},
      {U8(u8"FT〓1"), "FT〓1               ", {}},  // a substitute the file holds itself
  };
  for (const auto& c : cases) {
    CaseRecord r = OnlyRecord(Read(kHeader + c.tag + ",B,C,1,100,80,998,999,20,5,1,1,100,6,2500\n"));
    // The record keeps the full text in UTF-8; only the field for the sheet is cut or has
    // substitutes.
    EXPECT_EQ(r.tag, c.tag);
    EXPECT_EQ(Text(r.inputs.TagNo), c.sheet) << c.tag;
    std::vector<std::string> messages;
    for (const CaseInputWarning& w : r.warnings) {
      messages.push_back(w.message);
      EXPECT_EQ(w.column, "tag");
      EXPECT_TRUE(w.id == "text_cut" || w.id == "not_shift_jis") << w.id;
    }
    // Comparing the whole list also fails on a warning too many, so the cases with an empty list
    // prove that a text of exactly 20 bytes passes without one.
    EXPECT_EQ(messages, c.warnings) << c.tag;
  }
}

// A temperature below absolute zero is no temperature; one outside the range an expansion
// table was made for is used all the same, with a warning naming the range.
TEST(CaseReaderTest, TemperaturesBelowAbsoluteZeroOrOutsideTheExpansionTables) {
  const std::string header =
      "taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n";
  // Varies the three cells that matter here. The rest is valid and q_avg is below q_max, so the
  // warnings found all concern the temperature.
  auto row = [](std::string t, std::string pipe, std::string plate) {
    return "1,100,80,998,999," + t + ",5,1," + pipe + ",100," + plate + ",2500\n";
  };
  EXPECT_EQ(OnlyError(Read(header + row("-273.16", "1", "6"))),
            "column 't': \"-273.16\" is below absolute zero (-273.15 deg C)");
  // Material 9 is TITAN, whose single coefficient gives no range to warn about. The temperature is
  // refused all the same, so the absolute zero check does not depend on the material.
  EXPECT_EQ(OnlyError(Read(header + row("-1e30", "9", "9"))),
            "column 't': \"-1e30\" is below absolute zero (-273.15 deg C)");
  // Both ends of a range belong to it: 0 and 500 for SS41P and 20 for HC give no warning. At 321
  // pipe and plate are of different materials and get a warning each, pipe first. At -80 both are
  // SUS304, once by name and once as 6, and share a single warning.
  const struct {
    std::string t, pipe, plate;
    std::vector<std::string> warnings;
  } cases[] = {
      {"-273.15", "TITAN", "TITAN", {}},  // absolute zero itself; TITAN has one coefficient
      {"0", "SS41P", "SUS316", {}},       // the first bound is inside
      {"20", "HC", "HC", {}},
      {"500", "SS41P", "SUS304", {}},
      {"-0.5", "SS41P", "SUS304",
       {"t = -0.5 deg C is outside 0 to 500 deg C, the range of the expansion table of the pipe "
        "material SS41P: the coefficient of its first row is used"}},
      {"19", "SS41P", "HC",
       {"t = 19 deg C is outside 20 to 538 deg C, the range of the expansion table of the plate "
        "material HC: the coefficient of its first row is used"}},
      {"321", "SCPH2", "SUS410",
       {"t = 321 deg C is outside 0 to 320 deg C, the range of the expansion table of the pipe "
        "material SCPH2: the coefficient of its last row is used",
        "t = 321 deg C is outside 0 to 320 deg C, the range of the expansion table of the plate "
        "material SUS410: the coefficient of its last row is used"}},
      {"-80", "SUS304", "6",
       {"t = -80 deg C is outside -73 to 538 deg C, the range of the expansion table of the pipe "
        "and plate material SUS304: the coefficient of its first row is used"}},
  };
  for (const auto& c : cases) {
    CaseRecord r = OnlyRecord(Read(header + row(c.t, c.pipe, c.plate)));
    std::vector<std::string> messages;
    for (const CaseInputWarning& w : r.warnings) {
      EXPECT_EQ(w.id, "outside_expansion_table");
      EXPECT_EQ(w.column, "t");
      messages.push_back(w.message);
    }
    EXPECT_EQ(messages, c.warnings) << c.t;
  }
}

TEST(CaseReaderTest, AverageAboveMaximumIsAWarningNotAnError) {
  CaseRecord r = OnlyRecord(Read("taps,q_max [kl/h],q_avg [m3/h],rho,rho_ref,t,p,viscosity,pipe_material,"
                                 "d_pipe,plate_material,dp\n1,100,120,998,999,20,5,1,1,100,6,2500\n"));
  // 20 deg C lies inside the tables of both materials, so the flows are the only thing left to
  // warn about.
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].id, "average_above_maximum");
  EXPECT_EQ(r.warnings[0].column, "q_avg");
  EXPECT_EQ(r.warnings[0].message, "average flow q_avg 120 kl/h is above the maximum flow q_max 100 kl/h");
  EXPECT_EQ(r.inputs.QnavKl, 120.0f);
  // Compared, and shown, in the unit the flows are stored in.
  CaseRecord s = OnlyRecord(Read("taps,q_max [m3/s],q_avg [l/min],rho,rho_ref,t,p,viscosity,pipe_material,"
                                 "d_pipe,plate_material,dp\n1,0.01,1000,998,999,20,5,1,1,100,6,2500\n"));
  ASSERT_EQ(s.warnings.size(), 1u);
  // 0.01 m3/s times 3600 is 36 m3/h, and 1000 l/min times 60 / 1000 is 60 m3/h. The message shows
  // these converted values, not the figures in the file.
  EXPECT_EQ(s.warnings[0].message, "average flow q_avg 60 m3/h is above the maximum flow q_max 36 m3/h");
  // Equal flows give no warning; the average has to be above the maximum.
  EXPECT_TRUE(OnlyRecord(Read("taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n"
                              "1,100,100,998,999,20,5,1,1,100,6,2500\n")).warnings.empty());
}

TEST(CaseReaderTest, ARatedCaseSolvesForExactlyOneOfFlowAndDifferentialPressure) {
  const std::string header =
      "taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp,d20 [in]\n";
  // A value in d20 makes the case a rated one, which takes one of q_max and dp and solves for the
  // other, with q_avg optional. In the last row the d20 cell is blank, so the case is sized like
  // any without that column, and the missing q_avg is an error again.
  const struct {
    std::string row;
    std::string error;  // empty: read
    bool has_q_max, has_q_avg, has_dp;
  } cases[] = {
      {"1,,,998,999,20,5,1,1,100,6,2500,2", "", false, false, true},
      {"1,100,,998,999,20,5,1,1,100,6,,2", "", true, false, false},
      {"1,100,80,998,999,20,5,1,1,100,6,,2", "", true, true, false},
      {"1,,,998,999,20,5,1,1,100,6,,2", "columns 'q_max' and 'dp' are both empty; a case with d20 needs one of them", false, false, false},
      {"1,100,80,998,999,20,5,1,1,100,6,2500,2",
       "column 'd20' is given with both 'q_max' and 'dp'; leave empty the one to solve for", false, false, false},
      {"1,100,80,998,999,20,5,1,1,100,6,,0", "column 'd20': \"0\" must be greater than 0", false, false, false},
      {"1,100,,998,999,20,5,1,1,100,6,2500,", "column 'q_avg' is empty", false, false, false},  // sized
  };
  for (const auto& c : cases) {
    Reading reading = Read(header + c.row + "\n");
    if (!c.error.empty()) {
      EXPECT_EQ(OnlyError(reading), c.error) << c.row;
      continue;
    }
    CaseRecord r = OnlyRecord(reading);
    ASSERT_TRUE(r.d20.has_value()) << c.row;
    // 2 in times 25.4 is 50.8 mm; the heading gives d20 in inches and the record holds
    // millimetres.
    EXPECT_EQ(*r.d20, 50.8f);
    EXPECT_EQ(r.has_q_max, c.has_q_max) << c.row;
    EXPECT_EQ(r.has_q_avg, c.has_q_avg) << c.row;
    EXPECT_EQ(r.has_dp, c.has_dp) << c.row;
    // A value that was not given is 0 in inputs, so the has_ flags, not the 0, say whether it is
    // there. Code that changes one has to keep the other in step.
    EXPECT_EQ(r.inputs.Qnmax, c.has_q_max ? 100.0f : 0.0f);
    EXPECT_EQ(r.inputs.DP, c.has_dp ? 2500.0f : 0.0f);
  }
}

TEST(CaseReaderTest, UncertaintiesAndTheTitleBlock) {
  // The line end of kHeader is cut off so that ten more columns can follow dp on the same line;
  // the row is treated alike, and each case adds its own ten cells and line end.
  const std::string header = kHeader.substr(0, kHeader.size() - 1) +
                             ",u_d_pipe,u_d20 [%],u_dp,u_rho,project,document,revision,date,prepared_by,checked_by\n";
  const std::string row = kRow.substr(0, kRow.size() - 1);
  CaseRecord r = OnlyRecord(Read(header + row + ",0.4,0.05,,1,Plant 2,FT-DS-7,B,2025-03-31,K. Sato,M. Ito\n"));
  // Compared with a double: 0.4 that had gone through a float would not be equal. The
  // uncertainties are thus kept at higher precision than the inputs of the calculator.
  EXPECT_EQ(r.u_d_pipe, 0.4);
  EXPECT_EQ(r.u_d20, 0.05);
  // A blank cell leaves the uncertainty without a value, which is not the same as an uncertainty
  // of 0.
  EXPECT_FALSE(r.u_dp.has_value());
  EXPECT_EQ(r.u_rho, 1.0);
  EXPECT_EQ(r.project, "Plant 2");
  EXPECT_EQ(r.document, "FT-DS-7");
  EXPECT_EQ(r.revision, "B");
  EXPECT_EQ(r.date, "2025-03-31");
  EXPECT_EQ(r.prepared_by, "K. Sato");
  EXPECT_EQ(r.checked_by, "M. Ito");
  EXPECT_EQ(OnlyError(Read(header + row + ",-1,,,,,,,,,\n")), "column 'u_d_pipe': \"-1\" must not be negative");
  // 2025 is no leap year, so the text has the right shape and still is no date: the day is checked
  // against the calendar.
  EXPECT_EQ(OnlyError(Read(header + row + ",,,,,,,,2025-02-29,,\n")),
            "column 'date': \"2025-02-29\" is not a date (YYYY-MM-DD or YYYY/MM/DD)");
}

TEST(CaseReaderTest, TheTransmitterRangeTheDpUnitAndTheRestOfTheTitleBlock) {
  const std::string header = "tag,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,"
                             "plate_material,dp [kPa],dp_range [kPa],client,title,approved_by\n";
  // Ends behind dp without a line end; each use adds the cells of dp_range, client, title and
  // approved_by.
  const std::string row = "FT-101,1,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,1,102.3,6,24.5";
  CaseRecord r = OnlyRecord(Read(header + row + ",25,North works,Flow elements,H. Mori\n"));
  // The dp column's unit as given; the range in mmH2O as DP is.
  EXPECT_EQ(r.dp_unit->name, "kPa");
  // 24.5 kPa is 24500 / 9.80665, about 2498.3 mmH2O. The expected value is worked out in long
  // double and rounded to float once, so a conversion that rounded at an earlier step could miss
  // it.
  EXPECT_EQ(r.inputs.DP, static_cast<float>(24.5L * 1000 / 9.80665L));
  ASSERT_TRUE(r.dp_range.has_value());
  EXPECT_EQ(*r.dp_range, static_cast<float>(25.0L * 1000 / 9.80665L));
  EXPECT_EQ(r.client, "North works");
  EXPECT_EQ(r.title, "Flow elements");
  EXPECT_EQ(r.approved_by, "H. Mori");
  // Blank: no range; a heading without a unit: mmH2O; a range must be a positive number.
  CaseRecord plain = OnlyRecord(Read(kHeader + kRow));
  // A heading without a unit still gives dp_unit a unit to point to, the calculator's own.
  EXPECT_EQ(plain.dp_unit->name, "mmH2O");
  EXPECT_FALSE(plain.dp_range.has_value());
  EXPECT_EQ(OnlyError(Read(header + row + ",-2,,,\n")), "column 'dp_range': \"-2\" must be greater than 0");
  // Read into a record used before, the record holds none of the earlier one's.
  CaseFile input(header + row + ",25,A,B,C\n" + row + ",,,,\n");
  CaseError error;
  auto reader = OpenCaseReader(*input.input, CaseReaderOptions{CaseFormat::kCsv, TextEncoding::kUtf8}, &error);
  ASSERT_NE(reader, nullptr) << error.message;
  // Passed to both calls on purpose of the check: the second row leaves blank the cells that the
  // first one filled, so whatever Next did not reset would still be there.
  CaseRecord used;
  ASSERT_EQ(reader->Next(&used, &error), CaseReader::Status::kRecord) << error.message;
  ASSERT_EQ(reader->Next(&used, &error), CaseReader::Status::kRecord) << error.message;
  EXPECT_FALSE(used.dp_range.has_value());
  EXPECT_EQ(used.client + used.title + used.approved_by, "");
}

TEST(CaseReaderTest, ARecordReadIntoAUsedOneHoldsOnlyItsOwnValues) {
  // The first record fills every part of a record; the second, read into the same one, few.
  const std::string full =
      R"({"tag": "FT-101 with a tag too long", "serial": "J-1", "fluid": "WATER", "taps": 1, "q_max [kl/h]": 100,)"
      R"( "q_avg [kl/h]": 120, "rho": 998, "rho_ref": 999, "t": 20, "p": 5, "viscosity": 1, "pipe_material": 1,)"
      R"( "d_pipe": 100, "plate_material": 6, "dp": null, "d20": 50, "u_d_pipe": 0.4, "u_d20": 0.1, "u_dp": 1,)"
      R"( "u_rho": 2, "project": "P", "document": "D", "revision": "R", "date": "2025-03-31",)"
      R"( "prepared_by": "K", "checked_by": "M"})";
  const std::string plain =
      R"({"taps": 2, "q_max": 100, "q_avg": 80, "rho": 998, "rho_ref": 999, "t": 20, "p": 5, "viscosity": 1,)"
      R"( "pipe_material": 1, "d_pipe": 100, "plate_material": 6, "dp": 2500})";
  for (const std::string& file : {full + "\n" + plain + "\n", "\n" + plain + "\n"}) {
    CaseFile input(file);
    CaseError error;
    auto reader = OpenCaseReader(*input.input, CaseReaderOptions{CaseFormat::kJsonLines, TextEncoding::kUtf8}, &error);
    ASSERT_NE(reader, nullptr) << error.message;
    CaseRecord used;
    if (file.starts_with(full)) {
      ASSERT_EQ(reader->Next(&used, &error), CaseReader::Status::kRecord) << error.message;
      // One for the tag, whose 26 bytes are cut to 20, and one for the average of 120 above the
      // maximum of 100. Both must be gone after the next record.
      ASSERT_EQ(used.warnings.size(), 2u);
    }
    ASSERT_EQ(reader->Next(&used, &error), CaseReader::Status::kRecord) << error.message;
    const CaseRecord fresh = OnlyRecord(Read("\n" + plain + "\n", CaseFormat::kJsonLines));
    EXPECT_EQ(used.line, fresh.line);
    EXPECT_EQ(Text(used.inputs.TagNo), Text(fresh.inputs.TagNo));
    EXPECT_EQ(used.inputs.FlowUnit, fresh.inputs.FlowUnit);
    // The full record has its flows in kl/h and the plain one in m3/h. The flows move to other
    // fields with the unit, so the Kl fields have to go back to 0 and not keep 100 and 120.
    EXPECT_EQ(used.inputs.QnmaxKl, 0.0f);
    EXPECT_EQ(used.inputs.QnavKl, 0.0f);
    EXPECT_EQ(used.inputs.Qnmax, fresh.inputs.Qnmax);
    EXPECT_EQ(used.inputs.DP, fresh.inputs.DP);
    EXPECT_EQ(used.inputs.ITAP, fresh.inputs.ITAP);
    // Joined with + so that one comparison covers all three; the result is empty only when each
    // part is.
    EXPECT_EQ(used.tag + used.serial + used.fluid, "");
    EXPECT_FALSE(used.d20.has_value());
    EXPECT_TRUE(used.has_q_max && used.has_q_avg && used.has_dp);
    EXPECT_FALSE(used.u_d_pipe || used.u_d20 || used.u_dp || used.u_rho);
    EXPECT_EQ(used.project + used.document + used.revision + used.date + used.prepared_by + used.checked_by, "");
    EXPECT_TRUE(used.warnings.empty());
  }
}

TEST(CaseReaderTest, JsonValuesAndRecordErrors) {
  // The valid remainder of a record. Each case writes the opening brace and its own keys up to a
  // comma, and this part with the closing brace completes the object.
  const std::string rest =
      R"("rho": 998, "rho_ref": 999, "t": 20, "p": 5, "viscosity": 1, "pipe_material": 1, "d_pipe": 100, )"
      R"("plate_material": 6, "dp": 2500)";
  // A number counts by its digits as written: 1.0 is refused as a tap type just like the same text
  // in a CSV cell. Keys match whatever their case, and the unit is not part of the name, so q_max
  // and q_max [kl/h] are the same column twice. 0.05 m3/s times 3600 gives the 180 expected.
  const struct {
    std::string object;  // before `rest`
    std::string error;   // empty: read
    float q_max = 0;
  } cases[] = {
      {R"({"tag": null, "taps": "1", "q_max": 1.5e2, "q_avg": "80", )", "", 150.0f},
      {R"({"tag": 101, "taps": 1, "q_max": 150, "q_avg": 80, "d20": null, )", "", 150.0f},
      {R"({"TAPS": "corner", "Q_MAX [m3/s]": 0.05, "q_avg": 80, )", "", 180.0f},
      {R"({"taps": 1, "q_max": 150, "q_avg": 80, "flow": 3, )", "unknown column 'flow'"},
      {R"({"taps": 1, "q_max": 150, "q_avg": 80, "q_max [kl/h]": 3, )", "column 'q_max' appears twice"},
      {R"({"taps": true, "q_max": 150, "q_avg": 80, )", "column 'taps': true is not a number, a text or null"},
      {R"({"taps": [1], "q_max": 150, "q_avg": 80, )", "column 'taps' holds an array, not a number, a text or null"},
      {R"({"taps": 1, "q_max": {"v": 1}, "q_avg": 80, )", "column 'q_max' holds an object, not a number, a text or null"},
      {R"({"taps": 1.0, "q_max": 150, "q_avg": 80, )", "column 'taps': \"1.0\" is not a tap type (1 to 4 or a name of the tap box)"},
      {R"({"taps": 1, "q_max": "2,500", "q_avg": 80, )",
       "column 'q_max': \"2,500\" is not a number (a comma is no thousands separator, nor a decimal point without --decimal-comma)"},
      {R"({"taps": 1, "q_max": 1e400, "q_avg": 80, )", "column 'q_max': \"1e400\" is out of range"},
      {R"({"taps": 1, "q_max": 150, )", "column 'q_avg' is empty"},
  };
  for (const auto& c : cases) {
    const std::string object = c.object + rest + "}";
    Reading reading = Read(object + "\n", CaseFormat::kJsonLines);
    if (!c.error.empty()) {
      EXPECT_EQ(OnlyError(reading), c.error) << object;
      continue;
    }
    CaseRecord r = OnlyRecord(reading);
    EXPECT_EQ(r.inputs.ITAP, kCornerTaps);
    EXPECT_EQ(r.inputs.Qnmax, c.q_max);
  }
}

TEST(CaseReaderTest, JsonReadingAfterAFault) {
  const std::string good = R"({"taps": 1, "q_max": 150, "q_avg": 80, "rho": 998, "rho_ref": 999, "t": 20, )"
                           R"("p": 5, "viscosity": 1, "pipe_material": 1, "d_pipe": 100, "plate_material": 6, "dp": 2500})";
  // Puts an outcome into one text: the line alone for a record, line and message for an error. A
  // single comparison then checks number, order, lines and messages.
  auto lines_of = [](const Reading& r) {
    std::vector<std::string> out;
    for (const Outcome& o : r.outcomes) {
      out.push_back(o.status == CaseReader::Status::kRecord ? std::to_string(o.record.line)
                                                            : std::to_string(o.error.line) + " " + o.error.message);
    }
    return out;
  };
  // JSON Lines: a line that does not parse is its own error; the next line is read.
  Reading lines = Read(good + "\n{\"taps\": 1,\n\n" + good + "\n[1]\n" + good, CaseFormat::kJsonLines);
  EXPECT_EQ(lines_of(lines),
            (std::vector<std::string>{"1", "2 malformed JSON at line 2: syntax error while parsing object key - "
                                           "unexpected end of input; expected string literal",
                                      "4", "5 the record is not a JSON object", "6"}));
  // A document: an element that is not an object is its error; broken JSON ends the reading.
  Reading array = Read("[\n" + good + ",\n 7,\n" + good + "\n" + good + "]", CaseFormat::kJson);
  EXPECT_EQ(lines_of(array), (std::vector<std::string>{"2", "3 the record is not a JSON object", "4",
                                                       "5 malformed JSON: a comma or the end of the array expected"}));
  Reading broken = Read("[" + good + ",\n{\"taps\": 1 \"q_max\": 2}, " + good + "]", CaseFormat::kJson);
  // Two outcomes and not three: the good object behind the malformed one is not read. In JSON
  // Lines the line break gives a place to go on from; inside an array there is none.
  ASSERT_EQ(broken.outcomes.size(), 2u);
  EXPECT_EQ(broken.outcomes[1].error.line, 2u);
  EXPECT_EQ(broken.outcomes[1].error.message.substr(0, 26), "malformed JSON at line 2: ");
  // The record before the fault has already been given out when the stray text is found, so the
  // fault is an outcome of its own and does not undo the record.
  EXPECT_EQ(lines_of(Read("[" + good + "] x", CaseFormat::kJson)),
            (std::vector<std::string>{"1", "1 text after the end of the array"}));
  EXPECT_EQ(lines_of(Read("[" + good + ",\n", CaseFormat::kJson)),
            (std::vector<std::string>{"1", "2 the array is not closed at the end of the file"}));
  Reading not_json = Read("taps,q_max\n", CaseFormat::kJson);
  EXPECT_FALSE(not_json.opened);
  EXPECT_EQ(not_json.open_error.message, "the file is neither a JSON array nor JSON objects");
  // Blank lines alone hold no record, so the file is refused at opening, as an empty one is in
  // CSV.
  EXPECT_FALSE(Read(" \n", CaseFormat::kJsonLines).opened);
}

TEST(CaseReaderTest, ARowCutByThePiecesOfTheFileIsReadWhole) {
  // A quoted cell with a comma and quotes, and a CR LF: the file is read in pieces of 64 KiB,
  // and the end of the first piece falls at each byte of the row in turn.
  const std::string row = "\"F,\"\"T\"\"\",J-1,WATER,1,100.1,80.3,998.2,999.1,-30.5,5.2,1.002,1,102.3,6,2500\r\n";
  // Has to match the size of the first piece. Otherwise the cuts would fall outside the row and
  // the test would pass without showing anything.
  const size_t piece = 64 * 1024;
  for (size_t cut = 0; cut <= row.size(); ++cut) {
    std::string file = kHeader;
    size_t rows = 0;
    // Fills up with whole rows but leaves at least one byte for the line end of the blank line.
    // Without the + 1 the count of blanks below could fall under 0, which for a size_t is a huge
    // number.
    for (; file.size() + kRow.size() + 1 <= piece - cut; ++rows) file += kRow;
    // Brings the file to exactly piece - cut bytes, so that `cut` bytes of the row lie in the
    // first piece: none at 0, the whole row at row.size().
    file += std::string(piece - cut - file.size() - 1, ' ') + "\n";  // a blank line: skipped
    file += row + kRow;
    Reading r = Read(file);
    ASSERT_EQ(r.outcomes.size(), rows + 2) << cut;
    const Outcome& o = r.outcomes[rows];
    ASSERT_EQ(o.status, CaseReader::Status::kRecord) << cut << ": " << o.error.message;
    EXPECT_EQ(o.record.tag, "F,\"T\"") << cut;
    EXPECT_EQ(o.record.line, rows + 3) << cut;
    EXPECT_EQ(Bits(o.record.inputs.Qnmax), Bits(Typed("100.1"))) << cut;
    EXPECT_EQ(Bits(o.record.inputs.DP), Bits(Typed("2500"))) << cut;
    EXPECT_EQ(r.outcomes[rows + 1].record.line, rows + 4) << cut;
    EXPECT_EQ(r.outcomes[rows + 1].status, CaseReader::Status::kRecord) << cut;
  }
}

TEST(CaseReaderTest, CsvReadingGoesOnAfterABrokenRow) {
  Reading r = Read(kHeader + "A,B\"x,C\n" + kRow + "\"A\",\"B\"x\n" + kRow);
  ASSERT_EQ(r.outcomes.size(), 4u);
  EXPECT_EQ(r.outcomes[0].error.line, 2u);
  EXPECT_EQ(r.outcomes[1].record.line, 3u);
  EXPECT_EQ(r.outcomes[2].error.line, 4u);
  EXPECT_EQ(r.outcomes[3].record.line, 5u);
  EXPECT_EQ(r.outcomes[1].status, CaseReader::Status::kRecord);
  EXPECT_EQ(r.outcomes[3].status, CaseReader::Status::kRecord);
}

TEST(CaseReaderTest, AFileThatCannotBeRead) {
  for (CaseFormat format : {CaseFormat::kCsv, CaseFormat::kJson, CaseFormat::kJsonLines}) {
    // The error comes at byte 0, so opening fails in all three formats, before their text could
    // matter.
    CaseFile file("never read", 0);
    CaseError error;
    EXPECT_EQ(OpenCaseReader(*file.input, CaseReaderOptions{format, TextEncoding::kDetect}, &error), nullptr);
    EXPECT_EQ(error.message, "the file cannot be read: Input/output error");  // the system's reason
  }
  // Failing after the first records: they are read, then one error, then the end.
  std::string good = kHeader;
  while (good.size() < 100 * 1024) good += kRow;
  // The reading fails right behind the last whole row, past the first 64 KiB, so opening succeeds.
  // The rows number 1402, more than Read would allow, which is why this test calls Next itself.
  CaseFile file(good + "never read", good.size());
  CaseError error;
  auto reader = OpenCaseReader(*file.input, CaseReaderOptions{CaseFormat::kCsv, TextEncoding::kUtf8}, &error);
  ASSERT_NE(reader, nullptr) << error.message;
  CaseRecord record;
  CaseReader::Status status;
  size_t records = 0;
  while ((status = reader->Next(&record, &error)) == CaseReader::Status::kRecord) ++records;
  // Good rows that came in the same piece as the failure must not be lost: the error is an outcome
  // after them.
  EXPECT_EQ(records, (good.size() - kHeader.size()) / kRow.size());  // every row before the failure
  ASSERT_EQ(status, CaseReader::Status::kError);
  // "from here on" sets a failure part way apart from one at opening, where nothing was read.
  EXPECT_EQ(error.message, "the file cannot be read from here on: Input/output error");
  EXPECT_EQ(reader->Next(&record, &error), CaseReader::Status::kEnd);
}

// A file that makes up a long case file as it is read and counts what was taken.
class LongCsv : public InputFile {
 public:
  // text_ begins as the header, so the rows follow only once that has been taken.
  explicit LongCsv(size_t records) : left_(records), text_(kHeader) {}
  size_t taken() const { return taken_; }

  ReadStatus Read(std::span<char> buffer, size_t* got, std::string*) override {
    // Makes the next row only when the last one has been taken whole. A call gives at most one
    // line, far less than a piece, so the reader has to join many short reads.
    if (at_ == text_.size()) {
      if (left_ == 0) return ReadStatus::kEnd;
      --left_;
      text_ = kRow;
      at_ = 0;
    }
    *got = std::min(buffer.size(), text_.size() - at_);
    memcpy(buffer.data(), text_.data() + at_, *got);
    at_ += *got;
    taken_ += *got;
    return ReadStatus::kBytes;
  }

 private:
  // Rows still to be made; at 0, with text_ used up, the file ends.
  size_t left_;
  std::string text_;
  size_t at_ = 0;
  size_t taken_ = 0;
};

TEST(CaseReaderTest, ALongFileIsReadAsTheRecordsAreAskedFor) {
  LongCsv file(1000000);  // about 80 MB
  CaseError error;
  auto reader = OpenCaseReader(file, CaseReaderOptions{}, &error);
  ASSERT_NE(reader, nullptr) << error.message;
  CaseRecord record;
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(reader->Next(&record, &error), CaseReader::Status::kRecord);
  EXPECT_EQ(record.line, 2001u);
  // The records asked for need 99 + 2000 * 73 = 146099 bytes. The limit of 262144 leaves room for
  // what is read ahead in pieces, and is far from the length of the file.
  EXPECT_LT(file.taken(), 4u * 64 * 1024);
}

// A header, then one record that never ends: a device or a stream gone wrong.
class EndlessRecord : public InputFile {
 public:
  EndlessRecord(std::string start, char fill) : start_(std::move(start)), fill_(fill) {}
  ReadStatus Read(std::span<char> buffer, size_t* got, std::string*) override {
    // Gives `start` first and then the same character for good, filling each buffer. There is no
    // kEnd, so a reader that waited for the end of the record would not return.
    for (char& c : buffer) c = at_ < start_.size() ? start_[at_++] : fill_;
    taken_ += buffer.size();
    *got = buffer.size();
    return ReadStatus::kBytes;
  }
  size_t taken() const { return taken_; }

 private:
  std::string start_;
  char fill_;
  size_t at_ = 0;
  size_t taken_ = 0;
};

// A record longer than 1 MiB is an error as soon as the limit is passed, not when the record
// ends (it may never end).
TEST(CaseReaderTest, ARecordThatNeverEndsIsAnErrorOnceItPasses1MiB) {
  const std::string header =
      "tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,pipe_material,d_pipe,plate_material,dp\n";
  // Each start opens a text that is not closed, in the first record. The CSV header before it is
  // complete, so the file still opens and the error comes from Next.
  const struct {
    CaseFormat format;
    std::string start;
    char fill;
    std::string error;
  } cases[] = {
      {CaseFormat::kCsv, header + "\"", 'x',
       "the record is longer than 1 MiB (a quoted cell that is not closed?)"},
      {CaseFormat::kJsonLines, R"({"tag": ")", 'x', "the record is longer than 1 MiB"},
      {CaseFormat::kJson, R"([{"tag": ")", 'x', "the record is longer than 1 MiB"},
  };
  for (const auto& c : cases) {
    EndlessRecord file(c.start, c.fill);
    CaseError error;
    auto reader = OpenCaseReader(file, CaseReaderOptions{c.format}, &error);
    ASSERT_NE(reader, nullptr) << error.message;
    CaseRecord record;
    EXPECT_EQ(reader->Next(&record, &error), CaseReader::Status::kError);
    EXPECT_EQ(error.message, c.error);
    // The record's first line again: 2 under the CSV header, 1 in the JSON files.
    EXPECT_EQ(error.line, c.format == CaseFormat::kCsv ? 2u : 1u);
    // 1 MiB for the record and three pieces of 64 KiB as slack, 1245184 bytes in all. The message
    // alone would not show that reading stopped soon after the limit.
    EXPECT_LT(file.taken(), 1024u * 1024 + 3 * 64 * 1024) << "read past the record's limit";
  }
  // The next line of JSON Lines after a line too long is read as ever.
  CaseFile lines(std::string(1024 * 1024 + 10, ' ') + "x\n" + R"({"tag": 1})" "\n");
  CaseError error;
  auto reader = OpenCaseReader(*lines.input, CaseReaderOptions{CaseFormat::kJsonLines}, &error);
  ASSERT_NE(reader, nullptr);
  CaseRecord record;
  EXPECT_EQ(reader->Next(&record, &error), CaseReader::Status::kError);
  EXPECT_EQ(error.line, 1u);
  EXPECT_EQ(reader->Next(&record, &error), CaseReader::Status::kError);
  EXPECT_EQ(error.line, 2u) << error.message;
  // The short second line is an error as well, since it lacks the required values. What counts is
  // that the reason is another one: the length is measured afresh for each line, and the rest of
  // the long line was skipped.
  EXPECT_NE(error.message, "the record is longer than 1 MiB");
  EXPECT_EQ(reader->Next(&record, &error), CaseReader::Status::kEnd);
}

TEST(CaseFormatTest, FromTheFileNamesEnding) {
  // The case of the letters does not matter and a directory in front is ignored. A bare "csv" has
  // no dot and so no ending, and an unknown ending gives no format instead of a default.
  EXPECT_EQ(CaseFormatFromFileName("index.csv"), CaseFormat::kCsv);
  EXPECT_EQ(CaseFormatFromFileName("INDEX.CSV"), CaseFormat::kCsv);
  EXPECT_EQ(CaseFormatFromFileName("a/b.json"), CaseFormat::kJson);
  EXPECT_EQ(CaseFormatFromFileName("b.jsonl"), CaseFormat::kJsonLines);
  EXPECT_EQ(CaseFormatFromFileName("b.ndjson"), CaseFormat::kJsonLines);
  EXPECT_EQ(CaseFormatFromFileName("b.txt"), std::nullopt);
  EXPECT_EQ(CaseFormatFromFileName("csv"), std::nullopt);
}

}  // namespace
}  // namespace orifice
