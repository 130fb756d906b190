// The sheets PDF, written page by page: one A4 portrait page per PageContent, in the order
// given. Pages are drawn and sent to the file as they come, so a run of thousands of cases
// holds one page at a time (and the font subsets, which grow with the characters used only).
//
// The document is written to an output file of the file system (platform/output_file.h): the
// file appears only when it is complete, Finish writing it out and Commit renaming it to the
// path. Every failure (the file cannot be made or written, cairo fails, the font is missing, a
// page cannot be drawn) leaves the named file as it was and removes the temporary one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "records/page_content.h"
#include "report/program_version.h"

namespace orifice {

// The program as the creator of a document.
inline constexpr std::string_view kPdfCreator = kProgramNameAndVersion;

// The font every page is set in: fixed pitch, a full-width character two half-width columns.
inline constexpr std::string_view kSheetFontFamily = "IPAGothic";

// The title of a document of `sheets` pages whose first page shows `first_tag`: the tag alone
// for one sheet, else the tag and the count, "FT-101 … (1 000 sheets)" (thousands set apart
// by a blank); "1 000 sheets" without a tag.
std::string DocumentTitle(std::string_view first_tag, int sheets);

// True when fontconfig gives pango kSheetFontFamily itself; otherwise false with *error
// saying which family it offers instead. PdfWriter::Create checks the same.
bool CheckSheetFontInstalled(std::string* error);

class PdfWriter {
 public:
  // Starts a document for `path`, an output of `files` (which must outlive the writer); the
  // creator in its metadata is kPdfCreator. Null with *error when the font cannot be had
  // (fontconfig gives another family for IPAGothic, or none), `path` names a folder or the
  // output cannot be created ("cannot create a file in FOLDER: why"); nothing is left
  // behind then.
  static std::unique_ptr<PdfWriter> Create(FileSystem& files, const std::string& path,
                                           std::string* error);

  // Abandons a document not committed: the temporary file is removed.
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Sets the document's title (UTF-8; DocumentTitle, say; a byte sequence that is not UTF-8,
  // as in a file's name, becomes U+FFFD). May be called at any time before
  // Finish; the last one counts.
  void SetTitle(std::string_view title);

  // Draws `page` as the next page, its page label the TAG of its title block (its number in
  // the document when it has none) and, when it has a TAG, an entry of the document's
  // outline by that TAG. False with *error when the page cannot be used (its
  // texts are not UTF-8, the date is not YYYY-MM-DD, a comparison row has the wrong number
  // of cells, a block is too long for the page) or cairo fails; after a cairo failure the
  // document cannot go on, after a page refused it can.
  bool AddPage(const PageContent& page, std::string* error);

  // Completes the document and writes the file out in full (synced and closed). False with
  // *error when anything fails: cairo, or the file ("cannot write the file: why", a write
  // that failed on the way included); the path is then untouched. A document without pages
  // is an error too. Once.
  bool Finish(std::string* error);

  // After a Finish that succeeded: renames the file to the path. False with *error ("cannot
  // put the file in place: why") when it cannot; the path is then as it was. Once.
  bool Commit(std::string* error);

  // After a Commit that succeeded: puts back what the path held before (OutputFile::Revert).
  // False with *error ("cannot put the earlier file back: why").
  bool Revert(std::string* error);

  // True when the document goes to standard output and its reader went away
  // (OutputFile::ReaderGone).
  bool ReaderGone() const;

  // The pages added so far.
  int pages() const;

 private:
  struct State;
  explicit PdfWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace orifice
