/*
 * Writes a PDF page by page through a cairo stream surface into an OutputFile, and puts that file
 * in place as a separate step. The order is Create, then SetTitle and AddPage, then Finish, Commit
 * and, if need be, Revert. State owns everything cairo and pango need, and its flags refuse calls
 * out of order. Failures come back as false or null with the reason in *error.
 */
#include "pdf/pdf_writer.h"

#include <cairo-pdf.h>

#include <utility>

#include "pdf/page_check.h"
#include "pdf/page_drawing.h"
#include "platform/encoding_bytes.h"

namespace orifice {

struct PdfWriter::State {
  // The order matters: destroying the surface may still call Write, which needs the file, and the
  // font map must outlive the drawer. The null checks serve a Create that gave up half way and a
  // Finish that has already released the cairo objects.
  ~State() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);  // finishes into the file
    file.reset();  // an output not committed removes its temporary file
    delete drawer;
    if (font_map != nullptr) g_object_unref(font_map);
  }

  // cairo's output, to the file. Once a write has failed cairo is told so, and stops.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    OutputFile& file = *static_cast<State*>(closure)->file;
    if (!file.WriteError().empty()) return CAIRO_STATUS_WRITE_ERROR;
    file.Append(std::string_view(reinterpret_cast<const char*>(data), length));
    // Append's outcome is read from the file's error state, so a failure reaches cairo with the
    // very block that caused it.
    return file.WriteError().empty() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  }

  // The reason cairo stopped, with the file's own when a write failed.
  std::string CairoError(cairo_status_t status) const {
    std::string write_error = file->WriteError();
    if (status == CAIRO_STATUS_WRITE_ERROR && !write_error.empty()) {
      return "cannot write the file: " + write_error;
    }
    return std::string("cairo: ") + cairo_status_to_string(status);
  }

  std::unique_ptr<OutputFile> file;
  PangoFontMap* font_map = nullptr;
  PageDrawer* drawer = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string title;
  int pages = 0;
  bool broken = false;     // cairo failed: no more pages
  bool finished = false;   // Finish was called: no more pages
  bool complete = false;   // finished, and the file written out in full
  bool committed = false;  // the file is the path's now
};

namespace {

// The folder of `path` and its name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  // "a.pdf" gives "." and "a.pdf", "/a.pdf" gives "/" and "a.pdf", and "out/" gives "out" with an
  // empty name, which Create refuses.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::string DocumentTitle(std::string_view first_tag, int sheets) {
  // A lone sheet goes by its tag; three sheets starting at FT-101 give "FT-101 … (3 sheets)", and
  // without a tag just "3 sheets".
  if (sheets == 1 && !first_tag.empty()) return std::string(first_tag);
  std::string count = std::to_string(sheets);
  // Groups are split off from the right, so the positions still to come do not shift: 1234567
  // becomes "1234 567", then "1 234 567".
  for (size_t at = count.size(); at > 3; at -= 3) count.insert(at - 3, " ");
  count += sheets == 1 ? " sheet" : " sheets";
  if (first_tag.empty()) return count;
  return std::string(first_tag) + " \xE2\x80\xA6 (" + count + ")";  // "…"
}

bool CheckSheetFontInstalled(std::string* error) {
  PangoFontMap* font_map = pango_cairo_font_map_new();
  bool installed = CheckSheetFont(font_map, error);
  g_object_unref(font_map);
  return installed;
}

PdfWriter::PdfWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
PdfWriter::~PdfWriter() = default;

std::unique_ptr<PdfWriter> PdfWriter::Create(FileSystem& files, const std::string& path,
                                             std::string* error) {
  auto state = std::make_unique<State>();
  state->font_map = pango_cairo_font_map_new();
  // The font and the name are checked before the output is created, so a refusal on either touches
  // no file.
  if (!CheckSheetFont(state->font_map, error)) return nullptr;
  auto [folder, name] = SplitPath(path);
  if (name.empty()) {
    *error = "names a folder, not a file";
    return nullptr;
  }
  std::string why;
  state->file = files.CreateOutput(path, &why);
  if (state->file == nullptr) {
    *error = "cannot create a file in " + folder + ": " + why;
    return nullptr;
  }
  state->drawer = new PageDrawer(state->font_map);
  // The closure is the State's own address, which stays the same when the unique_ptr moves into
  // the writer.
  state->surface =
      cairo_pdf_surface_create_for_stream(&State::Write, state.get(), kA4Width, kA4Height);
  state->cr = cairo_create(state->surface);
  // cairo_create returns a context in an error state rather than null, and it also carries an
  // error of the surface, so one check covers both.
  if (cairo_status_t status = cairo_status(state->cr); status != CAIRO_STATUS_SUCCESS) {
    *error = state->CairoError(status);
    return nullptr;
  }
  return std::unique_ptr<PdfWriter>(new PdfWriter(std::move(state)));
}

void PdfWriter::SetTitle(std::string_view title) {
  // cairo refuses a title that is not UTF-8, and the whole document with it.
  state_->title = ValidUtf8(title);
}

int PdfWriter::pages() const { return state_->pages; }

bool PdfWriter::AddPage(const PageContent& page, std::string* error) {
  State& s = *state_;
  if (s.broken || s.finished) {
    *error = "the document cannot take more pages";
    return false;
  }
  // Draw expects a page that has passed this check. A page refused here or by Draw is neither
  // shown nor counted and leaves broken unset, so the caller may go on with another.
  if (!CheckSheetPage(page, error)) return false;
  if (!s.drawer->Draw(s.cr, page, error)) return false;
  const int number = s.pages + 1;
  const std::string& tag = page.title_block.tag;
  // The reader shows the tag as the page's label, or its number from 1 when the tag is empty. The
  // temporary string lives until the call ends, so its pointer is good for cairo.
  cairo_pdf_surface_set_page_label(s.surface, tag.empty() ? std::to_string(number).c_str()
                                                          : tag.c_str());
  if (!tag.empty()) {
    const std::string link = "page=" + std::to_string(number);
    cairo_pdf_surface_add_outline(s.surface, CAIRO_PDF_OUTLINE_ROOT, tag.c_str(), link.c_str(),
                                  cairo_pdf_outline_flags_t{});
  }
  cairo_show_page(s.cr);
  // A failed write shows on the surface, a failed drawing on the context.
  cairo_status_t status = cairo_surface_status(s.surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(s.cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    s.broken = true;
    *error = s.CairoError(status);
    return false;
  }
  // Counted only once cairo has taken the page without an error, so the number computed above is
  // this page's own.
  ++s.pages;
  return true;
}

bool PdfWriter::Finish(std::string* error) {
  State& s = *state_;
  if (s.finished || s.broken) {
    *error = s.finished ? "the document is finished already" : "the document failed before";
    return false;
  }
  // Nothing has been closed yet, so after this refusal pages can still be added and Finish called
  // again.
  if (s.pages == 0) {
    *error = "no pages to write";
    return false;
  }
  // Metadata has to be set while the surface is open; that is why SetTitle only stores the title,
  // and the last one given before Finish counts.
  if (!s.title.empty()) {
    cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_TITLE, s.title.c_str());
  }
  std::string creator(kPdfCreator);
  cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cairo_destroy(s.cr);
  // Nulled, like the surface below, so that State's destructor does not destroy them a second
  // time.
  s.cr = nullptr;
  cairo_surface_finish(s.surface);
  // Finishing sends the rest of the document through Write, so late write errors appear only now,
  // and the status must be read before the surface is destroyed.
  cairo_status_t status = cairo_surface_status(s.surface);
  cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  s.finished = true;  // whatever follows, the document is done
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = s.CairoError(status);
    return false;
  }
  // The file's own verdict too: a write that failed unseen by cairo still fails here.
  std::string why;
  if (!s.file->Finish(&why)) {
    *error = "cannot write the file: " + why;
    return false;
  }
  // Reached only when both cairo and the file report success; after a failure above it stays false
  // and Commit refuses.
  s.complete = true;
  return true;
}

bool PdfWriter::Revert(std::string* error) {
  State& s = *state_;
  // Only a committed document has replaced what was at the path, so before that there is nothing
  // to put back.
  if (!s.committed) {
    *error = "the document is not in place";
    return false;
  }
  std::string why;
  if (!s.file->Revert(&why)) {
    *error = "cannot put the earlier file back: " + why;
    return false;
  }
  return true;
}

bool PdfWriter::ReaderGone() const { return state_->file->ReaderGone(); }

bool PdfWriter::Commit(std::string* error) {
  State& s = *state_;
  if (!s.complete || s.committed) {
    *error = s.committed ? "the document is in place already" : "the document is not finished";
    return false;
  }
  std::string why;
  if (!s.file->Commit(&why)) {
    *error = "cannot put the file in place: " + why;
    return false;
  }
  // Set only after the file's own Commit succeeded, so a failed one leaves Revert refusing.
  s.committed = true;
  return true;
}

}  // namespace orifice
