// Fuzz target: a printer file as `orifice pdf` reads it, piece by piece, and the PDF writer
// on its pages, writing to the in-memory file system over an earlier PDF, with a fault in
// the file or none.
//
// Input: one selector byte, then the printer file.
//   bits 0-1: 0 detected encoding, 1 Shift-JIS, 2 UTF-8, 3 detected
//   bits 2-4: the file read in pieces of 1, 2, 3, 7, 64, 4096, 65536 bytes, or whole
//   bits 5-7: no fault; the sync fails; the rename fails; a write fails at byte 0, 600,
//             3000, 20000 or 60000 of the PDF
//
// Invariants: read in pieces, the file gives the pages, the verdict and the message it gives
// read whole; every page has lines; a document of the pages that the writer takes (at most
// four are drawn, for speed) is a complete PDF with one page object each when nothing fails
// and leaves the earlier PDF byte for byte when anything does; no temporary file is ever
// left.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fake_file_system.h"
#include "invariant.h"
#include "pdf/pdf_writer.h"
#include "pdf/printer_file.h"

namespace {

using fuzz::Fail;
using fuzz::g_input;

int PageObjects(const std::string& pdf) {
  constexpr std::string_view kPage = "/Type /Page";
  int count = 0;
  for (size_t at = pdf.find(kPage); at != std::string::npos; at = pdf.find(kPage, at + 1)) {
    const size_t next = at + kPage.size();
    if (next < pdf.size() && pdf[next] != 's') ++count;
  }
  return count;
}

constexpr char kPath[] = "out/sheets.pdf";
constexpr char kEarlier[] = "EARLIER PDF";
constexpr size_t kMostPagesDrawn = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned selector = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  g_input = input;
  static constexpr orifice::PrinterEncoding kEncodings[] = {
      orifice::PrinterEncoding::kDetect, orifice::PrinterEncoding::kShiftJis,
      orifice::PrinterEncoding::kUtf8, orifice::PrinterEncoding::kDetect};
  static constexpr size_t kPieces[] = {1, 2, 3, 7, 64, 4096, 65536, SIZE_MAX};
  const orifice::PrinterEncoding encoding = kEncodings[selector & 3];
  const size_t piece = kPieces[(selector >> 2) & 7];

  orifice::PrinterFile whole;
  std::string whole_error;
  const bool whole_ok = orifice::ReadPrinterFile(input, encoding, &whole, &whole_error);

  orifice::PrinterFileReader reader(encoding);
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> page;
  std::string error;
  bool ok = true;
  for (size_t at = 0; ok && at < input.size(); at += std::min(piece, input.size() - at)) {
    ok = reader.Add(input.substr(at, std::min(piece, input.size() - at)), &error);
    while (reader.TakePage(&page)) pages.push_back(page);
  }
  if (ok) ok = reader.End(&error);
  while (reader.TakePage(&page)) pages.push_back(page);
  if (ok != whole_ok || error != whole_error) Fail("read in pieces, another verdict: " + error);
  if (!ok) return 0;
  if (pages != whole.pages) Fail("read in pieces, other pages");
  if (pages.empty()) Fail("a file read without a page");
  for (const auto& lines : pages) {
    if (lines.empty()) Fail("a page without lines");
  }

  orifice::FakeFileSystem files;
  files.files[kPath] = kEarlier;
  const unsigned fault = selector >> 5;
  static constexpr size_t kWriteFailsAt[] = {0, 600, 3000, 20000, 60000};
  if (fault == 1) files.faults[kPath].sync_fails = true;
  if (fault == 2) files.faults[kPath].rename_fails = true;
  if (fault >= 3) files.faults[kPath].write_fails_at = kWriteFailsAt[fault - 3];
  bool written = false;
  int taken = 0;
  {
    std::unique_ptr<orifice::PdfWriter> writer = orifice::PdfWriter::Create(files, kPath, &error);
    if (writer == nullptr) Fail("no writer: " + error);
    writer->SetTitle(input.substr(0, 64));  // any bytes: replaced where they are not UTF-8
    // A page the writer refuses (too wide, say) is left out; one that cannot be written
    // breaks the document, whose Finish then fails.
    for (size_t i = 0; i < pages.size() && i < kMostPagesDrawn; ++i) {
      orifice::PageContent content;
      content.lines = pages[i];
      if (writer->AddPage(content, &error)) ++taken;
    }
    written = taken > 0 && writer->Finish(&error) && writer->Commit(&error);
  }
  if (!files.misuses.empty()) Fail("an output used against its contract: " + files.misuses.front());
  if (files.Paths() != std::vector<std::string>{kPath}) Fail("a temporary file is left");
  const std::string pdf = files.Contents(kPath);
  if (!written) {
    if (pdf != kEarlier) Fail("a failed document changed the earlier PDF");
    if (fault == 0 && taken > 0) Fail("a document without a fault failed: " + error);
    return 0;
  }
  // The sync and the rename always fail; a write at a byte the PDF reaches fails.
  if (fault == 1 || fault == 2 || (fault >= 3 && pdf.size() > kWriteFailsAt[fault - 3])) {
    Fail("a document went through its fault");
  }
  if (!pdf.starts_with("%PDF-") || !pdf.ends_with("%%EOF\n")) Fail("an incomplete PDF in place");
  if (PageObjects(pdf) != taken) Fail("not one page object per page taken");
  return 0;
}
