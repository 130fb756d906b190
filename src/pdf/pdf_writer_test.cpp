#include "pdf/pdf_writer.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "records/printed_lines.h"
#include "sample_case.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orifice-pdf-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "sheets.pdf").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static PageContent Page(TapType ITAP) {
    OrificeCase c = testing::SampleCase(ITAP);
    PageContent page;
    page.lines = PrintedSheetLines(c);
    return page;
  }
  static PageContent PageWithEveryBlock() {
    PageContent page = Page(kDAndDHalfTaps);
    page.title_block = {reinterpret_cast<const char*>(u8"北工場 ボイラー給水"), "DOC-0042", "B",
                        "2026-12-20", "Yamada", "Sato"};
    page.warnings = {reinterpret_cast<const char*>(u8"ＲＥＤ が範囲外です"),
                     "BETA 0.8123 is above 0.75, the upper limit of the equation"};
    page.comparison = ComparisonTable{
        "Comparison with ISO 5167-2:2003",
        {"Quantity", "Calculator", "ISO 2003", "Diff. %"},
        {{"C", "0.60973", "0.60512", "+0.76"}, {"d20 (mm)", "49.292", "49.480", "-0.38"}}};
    page.transmitter = MakeTransmitterBlock(MakeTransmitterTable(50, 2500, "m3/h", "mmH2O"));
    return page;
  }

  fs::path folder_;
  std::string path_;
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
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(path_, &error);
  ASSERT_NE(writer, nullptr) << error;
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;
  ASSERT_TRUE(writer->AddPage(PageWithEveryBlock(), &error)) << error;
  ASSERT_TRUE(writer->AddPage(Page(kVenaContractaTaps), &error)) << error;
  EXPECT_EQ(writer->pages(), 3);
  EXPECT_FALSE(fs::exists(path_)) << "the file appears only when complete";
  writer->SetTitle("FT-1, FT-2");
  ASSERT_TRUE(writer->Finish(&error)) << error;

  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"sheets.pdf"});
  std::string pdf = Read(path_);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(PageObjects(pdf), 3);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(path_).permissions(), static_cast<fs::perms>(0666 & ~mask));
  EXPECT_FALSE(writer->Finish(&error));
}

TEST_F(PdfWriterTest, ReplacesAnOldFileOnlyWhenDone) {
  Write(path_, "old");
  std::string error;
  {
    std::unique_ptr<PdfWriter> abandoned = PdfWriter::Create(path_, &error);
    ASSERT_NE(abandoned, nullptr) << error;
    ASSERT_TRUE(abandoned->AddPage(Page(kFlangeTaps), &error)) << error;
  }
  EXPECT_EQ(Read(path_), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"sheets.pdf"}) << "no temporary file left";

  std::unique_ptr<PdfWriter> empty = PdfWriter::Create(path_, &error);
  ASSERT_NE(empty, nullptr) << error;
  EXPECT_FALSE(empty->Finish(&error));
  EXPECT_EQ(error, "no pages to write");
  empty.reset();
  EXPECT_EQ(Read(path_), "old");

  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(path_, &error);
  ASSERT_TRUE(writer->AddPage(Page(kFlangeTaps), &error)) << error;
  ASSERT_TRUE(writer->Finish(&error)) << error;
  EXPECT_EQ(Read(path_).substr(0, 5), "%PDF-");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"sheets.pdf"});
}

TEST_F(PdfWriterTest, APageRefusedLeavesTheDocumentGoingOn) {
  std::string error;
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(path_, &error);
  ASSERT_NE(writer, nullptr) << error;
  PageContent bad_date = Page(kCornerTaps);
  bad_date.title_block.date = "20/12/2026";
  EXPECT_FALSE(writer->AddPage(bad_date, &error));
  EXPECT_NE(error.find("not an ISO 8601 date"), std::string::npos) << error;
  PageContent too_long = PageWithEveryBlock();
  too_long.comparison->rows.assign(200, {"C", "1", "1", "0"});
  EXPECT_FALSE(writer->AddPage(too_long, &error));
  EXPECT_NE(error.find("do not fit the page"), std::string::npos) << error;
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;
  ASSERT_TRUE(writer->Finish(&error)) << error;
  EXPECT_EQ(PageObjects(Read(path_)), 1);
}

TEST_F(PdfWriterTest, AFolderThatCannotTakeTheFile) {
  std::string error;
  std::string missing = (folder_ / "no-such-folder" / "sheets.pdf").string();
  EXPECT_EQ(PdfWriter::Create(missing, &error), nullptr);
  EXPECT_EQ(error, "cannot create a file in " + (folder_ / "no-such-folder").string() +
                       ": No such file or directory");
  EXPECT_EQ(PdfWriter::Create(folder_.string() + "/", &error), nullptr);
  EXPECT_EQ(error, "names a folder, not a file");
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PdfWriterTest, AFileThatCannotBeRenamedIntoPlace) {
  // The path is a folder: the pages are written, the rename fails, nothing is left.
  fs::create_directory(path_);
  Write(path_ + "/inside", "x");
  std::string error;
  std::unique_ptr<PdfWriter> writer = PdfWriter::Create(path_, &error);
  ASSERT_NE(writer, nullptr) << error;
  ASSERT_TRUE(writer->AddPage(Page(kCornerTaps), &error)) << error;
  EXPECT_FALSE(writer->Finish(&error));
  EXPECT_NE(error.find("cannot put the file in place: "), std::string::npos) << error;
  writer.reset();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"sheets.pdf"});
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(PdfWriterTest, AFullDiskLeavesTheOldFile) {
  Write(path_, "old");
  // Files of this process may not grow beyond 16 kB: a disk that fills up part way.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 16384;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  bool failed = false;
  {
    std::unique_ptr<PdfWriter> writer = PdfWriter::Create(path_, &error);
    ASSERT_NE(writer, nullptr) << error;
    for (int i = 0; i < 40 && !failed; ++i) failed = !writer->AddPage(Page(kCornerTaps), &error);
    if (!failed) failed = !writer->Finish(&error);
    EXPECT_EQ(error, "cannot write the file: File too large");
    EXPECT_FALSE(writer->AddPage(Page(kCornerTaps), &error)) << "a broken document goes on";
    EXPECT_FALSE(writer->Finish(&error));
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_TRUE(failed);
  EXPECT_EQ(Read(path_), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"sheets.pdf"});
}

}  // namespace
}  // namespace orifice
