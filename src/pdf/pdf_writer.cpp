#include "pdf/pdf_writer.h"

#include <cairo-pdf.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "pdf/page_check.h"
#include "pdf/page_drawing.h"

namespace orifice {

struct PdfWriter::State {
  ~State() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);  // finishes into the file
    if (file != nullptr) fclose(file);
    if (!renamed && !temp_path.empty()) unlink(temp_path.c_str());
    delete drawer;
    if (font_map != nullptr) g_object_unref(font_map);
  }

  // cairo's output, to the temporary file; the first failure is kept for Finish to report.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    State* state = static_cast<State*>(closure);
    if (state->write_errno != 0) return CAIRO_STATUS_WRITE_ERROR;
    if (fwrite(data, 1, length, state->file) != length) {
      state->write_errno = errno != 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // The reason cairo stopped, with the file's own when a write failed.
  std::string CairoError(cairo_status_t status) const {
    if (status == CAIRO_STATUS_WRITE_ERROR && write_errno != 0) {
      return std::string("cannot write the file: ") + strerror(write_errno);
    }
    return std::string("cairo: ") + cairo_status_to_string(status);
  }

  std::string path;
  std::string temp_path;
  FILE* file = nullptr;
  int write_errno = 0;
  PangoFontMap* font_map = nullptr;
  PageDrawer* drawer = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string title;
  int pages = 0;
  bool broken = false;   // cairo failed: no more pages
  bool renamed = false;  // the file is the path's now
};

namespace {

// The folder of `path` and its name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

bool CheckSheetFontInstalled(std::string* error) {
  PangoFontMap* font_map = pango_cairo_font_map_new();
  bool installed = CheckSheetFont(font_map, error);
  g_object_unref(font_map);
  return installed;
}

PdfWriter::PdfWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
PdfWriter::~PdfWriter() = default;

std::unique_ptr<PdfWriter> PdfWriter::Create(const std::string& path, std::string* error) {
  auto state = std::make_unique<State>();
  state->path = path;
  state->font_map = pango_cairo_font_map_new();
  if (!CheckSheetFont(state->font_map, error)) return nullptr;
  auto [folder, name] = SplitPath(path);
  if (name.empty()) {
    *error = "names a folder, not a file";
    return nullptr;
  }
  // Hidden, and in the same folder, so that the rename is atomic and a crash leaves no file
  // that looks like the one asked for.
  std::string temp = folder + "/." + name + ".XXXXXX";
  std::vector<char> buffer(temp.begin(), temp.end());
  buffer.push_back('\0');
  int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot create a file in " + folder + ": " + strerror(errno);
    return nullptr;
  }
  state->temp_path = buffer.data();
  state->file = fdopen(fd, "wb");
  if (state->file == nullptr) {
    *error = std::string("cannot write the file: ") + strerror(errno);
    close(fd);
    return nullptr;
  }
  state->drawer = new PageDrawer(state->font_map);
  state->surface =
      cairo_pdf_surface_create_for_stream(&State::Write, state.get(), kA4Width, kA4Height);
  state->cr = cairo_create(state->surface);
  if (cairo_status_t status = cairo_status(state->cr); status != CAIRO_STATUS_SUCCESS) {
    *error = state->CairoError(status);
    return nullptr;
  }
  return std::unique_ptr<PdfWriter>(new PdfWriter(std::move(state)));
}

void PdfWriter::SetTitle(std::string_view title) { state_->title = title; }

int PdfWriter::pages() const { return state_->pages; }

bool PdfWriter::AddPage(const PageContent& page, std::string* error) {
  State& s = *state_;
  if (s.broken || s.renamed) {
    *error = "the document cannot take more pages";
    return false;
  }
  if (!CheckSheetPage(page, error)) return false;
  if (!s.drawer->Draw(s.cr, page, error)) return false;
  cairo_show_page(s.cr);
  // A failed write shows on the surface, a failed drawing on the context.
  cairo_status_t status = cairo_surface_status(s.surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(s.cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    s.broken = true;
    *error = s.CairoError(status);
    return false;
  }
  ++s.pages;
  return true;
}

bool PdfWriter::Finish(std::string* error) {
  State& s = *state_;
  if (s.renamed || s.broken) {
    *error = s.renamed ? "the document is finished already" : "the document failed before";
    return false;
  }
  if (s.pages == 0) {
    *error = "no pages to write";
    return false;
  }
  if (!s.title.empty()) {
    cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_TITLE, s.title.c_str());
  }
  std::string creator(kPdfCreator);
  cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cairo_destroy(s.cr);
  s.cr = nullptr;
  cairo_surface_finish(s.surface);
  cairo_status_t status = cairo_surface_status(s.surface);
  cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  s.broken = true;  // whatever follows, the document is done
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = s.CairoError(status);
    return false;
  }
  FILE* file = std::exchange(s.file, nullptr);
  bool flushed = fflush(file) == 0 && fsync(fileno(file)) == 0;
  int flush_errno = errno;
  // mkstemp makes the file for its owner only; a document is as readable as any new file.
  mode_t mask = umask(0);
  umask(mask);
  bool moded = fchmod(fileno(file), 0666 & ~mask) == 0;
  bool closed = fclose(file) == 0;
  if (!flushed || !closed) {
    *error = std::string("cannot write the file: ") + strerror(flushed ? errno : flush_errno);
    return false;
  }
  if (!moded || rename(s.temp_path.c_str(), s.path.c_str()) != 0) {
    *error = std::string("cannot put the file in place: ") + strerror(errno);
    return false;
  }
  s.renamed = true;
  return true;
}

}  // namespace orifice
