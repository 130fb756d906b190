#include "pdf/pdf_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "records/printed_lines.h"
#include "sample_case.h"

namespace orifice {
namespace {

// The writer on an in-memory file system, "out/sheets.pdf" its file.
class PdfWriterTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(files_.misuses, std::vector<std::string>{}); }

  std::unique_ptr<PdfWriter> Create() {
    std::string error;
    std::unique_ptr<PdfWriter> writer = PdfWriter::Create(files_, kPath, &error);
    EXPECT_NE(writer, nullptr) << error;
    return writer;
  }
  // A document of `pages` pages written to the end: true when it is in place.
  bool WriteDocument(int pages, std::string* error) {
    std::unique_ptr<PdfWriter> writer = PdfWriter::Create(files_, kPath, error);
    if (writer == nullptr) return false;
    for (int i = 0; i < pages; ++i) {
      if (!writer->AddPage(Page(i % 2 == 0 ? kCornerTaps : kFlangeTaps), error)) return false;
    }
    return writer->Finish(error) && writer->Commit(error);
  }

  static PageContent Page(TapType ITAP) {
    OrificeCase c = testing::SampleCase(ITAP);
    PageContent page;
    page.lines = PrintedSheetLines(c);
    return page;
  }
  static PageContent PageWithEveryBlock() {
    PageContent page = Page(kDAndDHalfTaps);
    page.title_block.client = reinterpret_cast<const char*>(u8"北工場 ボイラー給水");
    page.title_block.document_number = "DOC-0042";
    page.title_block.revision = "B";
    page.title_block.date = "2026-12-20";
    page.title_block.tag = "FT-101";
    page.title_block.page = 1;
    page.title_block.pages = 3;
    page.title_block.stamp = OutOfRangeStamp();
    page.sheet_heading = reinterpret_cast<const char*>(u8"絞り径計算: bore sized");
    page.warnings = {reinterpret_cast<const char*>(u8"ＲＥＤ が範囲外です"),
                     "diameter ratio BETA = 0.81230, above 0.75 (ISO 5167-1 range)"};
    page.comparison = ComparisonTable{
        "ISO 5167-1:1991 beside ISO 5167-2:2003", {"", "ISO 5167-1", "ISO 5167-2", "diff."},
        {"", "1991", "2003", "%"}, {{"C", "0.60973", "0.60512", "+0.76"}, {"d20 mm", "49.292", "49.480", "-0.38"}},
        ""};
    page.transmitter = MakeTransmitterBlock(MakeTransmitterTable(50, 2500, 2500, "m3/h", "mmH2O"),
                                            1, 75, "Calibrated range 0 to 2500 mmH2O");
    page.footnotes = {"sqrt, lin.: the outputs"};
    return page;
  }

  static constexpr char kPath[] = "out/sheets.pdf";
  FakeFileSystem files_;
};

// The page objects: "/Type /Page" not followed by the "s" of the page tree. (A plain search:
// std::regex draws a false -Wmaybe-uninitialized from GCC 12 in a sanitized -O2 build.)
int PageObjects(const std::string& pdf) {
  constexpr std::string_view kPage = "/Type /Page";
  int count = 0;
  for (size_t at = pdf.find(kPage); at != std::string::npos; at = pdf.find(kPage, at + 1)) {
    const size_t next = at + kPage.size();
    if (next < pdf.size() && pdf[next] != 's') ++count;
  }
  return count;
}

TEST_F(PdfWriterTest, WritesOnePagePerSheetAndOnlyTheNamedFile) {
  std::string error;
  std::unique_ptr<PdfWriter> writer = Create();
  ASSERT_NE(writer, nullptr);
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;
  ASSERT_TRUE(writer->AddPage(PageWithEveryBlock(), &error)) << error;
  ASSERT_TRUE(writer->AddPage(Page(kVenaContractaTaps), &error)) << error;
  EXPECT_EQ(writer->pages(), 3);
  ASSERT_EQ(files_.Paths().size(), 1u);
  EXPECT_TRUE(files_.Paths()[0].starts_with("out/.sheets.pdf.tmp-")) << "a temporary file beside it";
  writer->SetTitle("FT-1, FT-2");
  ASSERT_TRUE(writer->Finish(&error)) << error;
  EXPECT_EQ(files_.Contents(kPath), "(no file)") << "the file appears only when committed";
  ASSERT_TRUE(writer->Commit(&error)) << error;

  EXPECT_EQ(files_.Paths(), std::vector<std::string>{kPath});
  std::string pdf = files_.Contents(kPath);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(PageObjects(pdf), 3);
  EXPECT_FALSE(writer->Finish(&error));
  EXPECT_FALSE(writer->AddPage(Page(kCornerTaps), &error));
}

// Each page is labelled by its TAG (by its number without one) and has an outline entry by
// TAG; the document's title names the first TAG and the count.
TEST_F(PdfWriterTest, PagesAreLabelledAndOutlinedByTag) {
  std::string error;
  std::unique_ptr<PdfWriter> writer = Create();
  PageContent first = PageWithEveryBlock();
  PageContent second = Page(kFlangeTaps);
  second.title_block.tag = "FT-201";
  ASSERT_TRUE(writer->AddPage(first, &error)) << error;
  ASSERT_TRUE(writer->AddPage(second, &error)) << error;
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;  // no TAG
  writer->SetTitle(DocumentTitle("FT-101", 3));
  ASSERT_TRUE(writer->Finish(&error) && writer->Commit(&error)) << error;
  const std::string pdf = files_.Contents(kPath);
  EXPECT_NE(pdf.find("/PageLabels"), std::string::npos);
  // cairo writes a label that ends in digits as its prefix and a number from there.
  EXPECT_NE(pdf.find("0 << /S /D /St 101 /P (FT-) >>"), std::string::npos);
  EXPECT_NE(pdf.find("1 << /S /D /St 201 /P (FT-) >>"), std::string::npos);
  EXPECT_NE(pdf.find("2 << /S /D /St 3 >>"), std::string::npos);
  EXPECT_NE(pdf.find("/Outlines"), std::string::npos);
  EXPECT_NE(pdf.find("/Title (FT-101)"), std::string::npos);
  EXPECT_NE(pdf.find("/Title (FT-201)"), std::string::npos);
  EXPECT_EQ(pdf.find("/Title (3)"), std::string::npos) << "no outline entry without a TAG";
}

TEST(DocumentTitleTest, TheFirstTagAndTheCount) {
  EXPECT_EQ(DocumentTitle("FT-101", 1), "FT-101");
  EXPECT_EQ(DocumentTitle("FT-101", 2), "FT-101 \xE2\x80\xA6 (2 sheets)");
  EXPECT_EQ(DocumentTitle("FT-101", 1000), "FT-101 \xE2\x80\xA6 (1 000 sheets)");
  EXPECT_EQ(DocumentTitle("FT-101", 1234567), "FT-101 \xE2\x80\xA6 (1 234 567 sheets)");
  EXPECT_EQ(DocumentTitle("", 10000), "10 000 sheets");
  EXPECT_EQ(DocumentTitle("", 1), "1 sheet");
}

TEST_F(PdfWriterTest, ReplacesAnOldFileOnlyWhenDone) {
  files_.files[kPath] = "old";
  std::string error;
  {
    std::unique_ptr<PdfWriter> abandoned = Create();
    ASSERT_TRUE(abandoned->AddPage(Page(kFlangeTaps), &error)) << error;
  }
  EXPECT_EQ(files_.Paths(), std::vector<std::string>{kPath}) << "no temporary file left";
  EXPECT_EQ(files_.Contents(kPath), "old");
  {
    std::unique_ptr<PdfWriter> finished = Create();
    ASSERT_TRUE(finished->AddPage(Page(kFlangeTaps), &error)) << error;
    ASSERT_TRUE(finished->Finish(&error)) << error;
  }
  EXPECT_EQ(files_.Paths(), std::vector<std::string>{kPath}) << "finished, never committed";
  EXPECT_EQ(files_.Contents(kPath), "old");

  std::unique_ptr<PdfWriter> empty = Create();
  EXPECT_FALSE(empty->Finish(&error));
  EXPECT_EQ(error, "no pages to write");
  EXPECT_FALSE(empty->Commit(&error));
  empty.reset();
  EXPECT_EQ(files_.Contents(kPath), "old");

  ASSERT_TRUE(WriteDocument(1, &error)) << error;
  EXPECT_EQ(files_.Contents(kPath).substr(0, 5), "%PDF-");
  EXPECT_EQ(files_.Paths(), std::vector<std::string>{kPath});
}

TEST_F(PdfWriterTest, APageRefusedLeavesTheDocumentGoingOn) {
  std::string error;
  std::unique_ptr<PdfWriter> writer = Create();
  PageContent bad_date = Page(kCornerTaps);
  bad_date.title_block.date = "20/12/2026";
  EXPECT_FALSE(writer->AddPage(bad_date, &error));
  EXPECT_NE(error.find("not an ISO 8601 date"), std::string::npos) << error;
  PageContent too_long = PageWithEveryBlock();
  too_long.comparison->rows.assign(60, {"C", "1", "1", "0"});
  EXPECT_FALSE(writer->AddPage(too_long, &error));
  EXPECT_NE(error.find("do not fit the page"), std::string::npos) << error;
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;
  ASSERT_TRUE(writer->Finish(&error)) << error;
  ASSERT_TRUE(writer->Commit(&error)) << error;
  EXPECT_EQ(PageObjects(files_.Contents(kPath)), 1);
}

TEST_F(PdfWriterTest, AFolderThatCannotTakeTheFile) {
  std::string error;
  files_.faults[kPath].create_fails = true;
  EXPECT_EQ(PdfWriter::Create(files_, kPath, &error), nullptr);
  EXPECT_EQ(error, "cannot create a file in out: Permission denied");
  files_.faults["sheets.pdf"].create_fails = true;
  EXPECT_EQ(PdfWriter::Create(files_, "sheets.pdf", &error), nullptr);
  EXPECT_EQ(error, "cannot create a file in .: Permission denied");
  EXPECT_EQ(PdfWriter::Create(files_, "out/", &error), nullptr);
  EXPECT_EQ(error, "names a folder, not a file");
  EXPECT_TRUE(files_.Paths().empty());
}

// Whatever step of the file fails, the document fails, the old file stays and nothing else
// is left: never a part of a PDF in its place.
TEST_F(PdfWriterTest, AFileThatCannotBeWrittenOutLeavesTheOldOne) {
  struct Case {
    FakeFileSystem::Faults faults;
    std::string error;
  };
  const Case cases[] = {
      {{.sync_fails = true}, "cannot write the file: Input/output error"},
      {{.close_fails = true}, "cannot write the file: Input/output error"},
      {{.rename_fails = true}, "cannot put the file in place: Permission denied"},
  };
  for (const Case& c : cases) {
    files_.files[kPath] = "old";
    files_.faults[kPath] = c.faults;
    std::string error;
    EXPECT_FALSE(WriteDocument(2, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(files_.Paths(), std::vector<std::string>{kPath});
    EXPECT_EQ(files_.Contents(kPath), "old");
  }
}

// A write that fails anywhere in the document, from its first byte to its last: cairo is
// told, the document fails (on a page or at the end), and the old file stays.
TEST_F(PdfWriterTest, AWriteThatFailsAnywhereLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(WriteDocument(3, &error)) << error;
  const size_t size = files_.Contents(kPath).size();
  std::vector<size_t> offsets = {0, 1, 8, size / 2};
  for (size_t at = 97; at < size; at += size / 40) offsets.push_back(at);
  // Every byte of the end, where the cross-reference table and the trailer are written as
  // the document is finished: a PDF without them opens in no reader.
  for (size_t at = size - 300; at < size; ++at) offsets.push_back(at);
  for (size_t at : offsets) {
    files_.files[kPath] = "old";
    files_.faults[kPath].write_fails_at = at;
    EXPECT_FALSE(WriteDocument(3, &error)) << at;
    EXPECT_EQ(error, "cannot write the file: No space left on device") << at;
    EXPECT_EQ(files_.Paths(), std::vector<std::string>{kPath}) << at;
    EXPECT_EQ(files_.Contents(kPath), "old") << at;
  }
  // Room for every byte: the same document goes through.
  files_.faults[kPath].write_fails_at = size;
  ASSERT_TRUE(WriteDocument(3, &error)) << error;
  EXPECT_EQ(files_.Contents(kPath).size(), size);
}

// A title that is not UTF-8 (the name of a printer file in Shift-JIS, say) is written with
// U+FFFD for its bad bytes, never a document refused.
TEST_F(PdfWriterTest, ATitleThatIsNotUtf8IsReplacedNotRefused) {
  std::string error;
  std::unique_ptr<PdfWriter> writer = Create();
  ASSERT_NE(writer, nullptr);
  writer->SetTitle("PRN-\x8C\x8B\x89\xCA\xFF");
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;
  ASSERT_TRUE(writer->Finish(&error) && writer->Commit(&error)) << error;
  const std::string pdf = files_.Contents(kPath);
  // cairo writes a title beyond ASCII as UTF-16: "PRN-", and U+FFFD for each bad byte.
  EXPECT_NE(pdf.find("/Title <FEFF00500052004E002DFFFDFFFDFFFDFFFDFFFD>"), std::string::npos)
      << pdf.substr(pdf.find("/Title"), 80);
}

// After a failed write the document takes no more pages and does not finish.
TEST_F(PdfWriterTest, ABrokenDocumentGoesNoFurther) {
  files_.faults[kPath].write_fails_at = 100;
  std::string error;
  std::unique_ptr<PdfWriter> writer = Create();
  bool failed = false;
  for (int i = 0; i < 10 && !failed; ++i) failed = !writer->AddPage(Page(kCornerTaps), &error);
  if (!failed) failed = !writer->Finish(&error);
  EXPECT_TRUE(failed);
  EXPECT_EQ(error, "cannot write the file: No space left on device");
  EXPECT_FALSE(writer->AddPage(Page(kCornerTaps), &error));
  EXPECT_FALSE(writer->Finish(&error));
  EXPECT_FALSE(writer->Commit(&error));
  writer.reset();
  EXPECT_TRUE(files_.Paths().empty());
}

}  // namespace
}  // namespace orifice
