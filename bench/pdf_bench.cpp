// Sheets as PDF pages: a document of N pages written to a temporary file, beside the sheet's
// printer bytes alone as the baseline (what the printer got per case before there was a
// PDF). Reported per page: the time (items_per_second is pages a second), the file size and
// the peak memory of the process, which must not grow with N.
//
// And `orifice batch` as the program runs it on a case file of 1000 cases of every tap type
// (a fifth of them rated): the results alone (BM_BatchResults), and the results with the PDF
// of every case (BM_BatchResultsAndPdf); items_per_second is cases (pages) a second, and the
// two of one run compare.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "case/orifice_case.h"
#include "app/batch_pdf.h"
#include "batch/batch_run.h"
#include "console/record_device.h"
#include "pdf/pdf_writer.h"
#include "records/printed_lines.h"
#include "platform/byte_sink.h"
#include "platform/posix_file_system.h"
#include "report/sheet_page.h"
#include "sample_case.h"
#include "sizing/calculate_case.h"

namespace orifice {
namespace {

// Water at 80 deg C in a 4-inch steel pipe, a stainless plate, D and D/2 taps, calculated.
OrificeCase Water() { return testing::SampleCase(kDAndDHalfTaps, "FT-101"); }

long MaxRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_SheetBytes(benchmark::State& state) {
  OrificeCase c = Water();
  for (auto _ : state) {
    OrificeCase copy = c;
    MemorySink sink;
    RecordDevice printer(&sink);
    WriteSheetPage(printer, copy);
    benchmark::DoNotOptimize(sink.bytes.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SheetBytes);

// N pages, each from a case of its own (the flows differ): the case calculated, its sheet's
// lines, then the page.
void WritePages(benchmark::State& state, bool blocks) {
  OrificeCase c = Water();
  std::string path =
      (std::filesystem::temp_directory_path() / ("orifice-bench-" + std::to_string(getpid()) +
                                                 ".pdf")).string();
  int64_t pages = state.range(0);
  uintmax_t bytes = 0;
  std::unique_ptr<FileSystem> files = NewPosixFileSystem();
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<PdfWriter> writer = PdfWriter::Create(*files, path, &error);
    if (writer == nullptr) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int64_t i = 0; i < pages; ++i) {
      // Cases of a batch differ in their values, not in their labels and units.
      OrificeCase copy = c;
      copy.Qnmax = 20 + static_cast<float>(i % 997) / 10;
      copy.Qnav = copy.Qnmax * 0.75f;
      CalculateCase(copy);
      PageContent page;
      page.lines = PrintedSheetLines(copy);
      if (blocks) {
        page.title_block.project = "Boiler feed water";
        page.title_block.document_number = "DOC-0042";
        page.title_block.date = "2026-12-20";
        page.title_block.tag = "FT-101";
        page.warnings = {"diameter ratio BETA = 0.81230, above 0.75 (ISO 5167-1 range)"};
        page.comparison = ComparisonTable{"ISO 5167-1:1991 beside ISO 5167-2:2003",
                                          {"", "ISO 5167-1", "ISO 5167-2", "diff."},
                                          {"", "1991", "2003", "%"},
                                          {{"C", "0.60973", "0.60512", "+0.76"},
                                           {"d20 mm", "49.292", "49.480", "-0.38"}},
                                          ""};
        page.transmitter = MakeTransmitterBlock(
            MakeTransmitterTable(copy.Qnmax, copy.DP, StandardRange(copy.DP), "m3/h", "mmH2O"), 1,
            75, "Calibrated range");
      }
      if (!writer->AddPage(page, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    if (!writer->Finish(&error) || !writer->Commit(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    bytes = std::filesystem::file_size(path);
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * pages);
  state.counters["bytes_per_page"] = static_cast<double>(bytes) / pages;
  state.counters["max_rss_kB"] = static_cast<double>(MaxRssKilobytes());
}

void BM_PdfPages(benchmark::State& state) { WritePages(state, false); }
void BM_PdfPagesWithBlocks(benchmark::State& state) { WritePages(state, true); }
BENCHMARK(BM_PdfPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfPagesWithBlocks)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

class NoMessages : public ByteSink {
 public:
  void Append(std::string_view) override {}
};

// A case file of 1000 cases: water through pipes of 50 to 300 mm at 10 to 49 kPa, every tap
// type in turn, a fifth of them rated (a bore given, the maximum flow solved); every one a
// solution.
std::string CaseFile(int cases) {
  std::string file = "tag,serial,fluid,taps,q_max,q_avg,rho,rho_ref,t,p,viscosity,"
                     "pipe_material,plate_material,d_pipe,dp [kPa],d20\n";
  for (int i = 0; i < cases; ++i) {
    const int taps = 1 + i % 4;
    const double d_pipe = 50 + (i * 37) % 251;
    const double dp = 10 + i % 40;  // kPa
    // A diameter ratio of some 0.5 to 0.7.
    const double q_max = 0.0045 * d_pipe * d_pipe * std::sqrt(dp / 25) * (0.8 + (i % 13) / 30.0);
    const bool rated = i % 5 == 4;
    file += "FT-" + std::to_string(1000 + i) + ",J-2026-" + std::to_string(i) + ",WATER," +
            std::to_string(taps) + "," + (rated ? "" : std::to_string(q_max)) + "," +
            (rated ? "" : std::to_string(q_max * 0.75)) + ",992.2,1000,40,3,0.656,1,6," +
            std::to_string(d_pipe) + "," + std::to_string(dp) + "," +
            (rated ? std::to_string(d_pipe * 0.55) : "") + "\n";
  }
  return file;
}

void RunBatchOf(benchmark::State& state, bool pdf) {
  const int cases = static_cast<int>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orifice-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  BatchOptions options;
  options.input = (folder / "index.csv").string();
  options.output = (folder / "results.csv").string();
  {
    std::unique_ptr<FileSystem> files = NewPosixFileSystem();
    std::string error;
    std::unique_ptr<OutputFile> out = files->CreateOutput(options.input, &error);
    out->Append(CaseFile(cases));
    if (!out->Finish(&error) || !out->Commit(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  const std::string pdf_path = (folder / "sheets.pdf").string();
  std::unique_ptr<FileSystem> files = NewPosixFileSystem();
  NoMessages messages;
  for (auto _ : state) {
    std::unique_ptr<BatchPdf> sheets;
    if (pdf) {
      sheets = std::make_unique<BatchPdf>(*files, pdf_path, TitleBlock{}, options, options.input,
                                          &messages);
    }
    if (RunBatch(options, *files, messages, sheets.get()) != kBatchAllSized) {
      state.SkipWithError("the batch failed");
      return;
    }
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(state.iterations() * cases);
  state.counters["max_rss_kB"] = static_cast<double>(MaxRssKilobytes());
}

void BM_BatchResults(benchmark::State& state) { RunBatchOf(state, false); }
void BM_BatchResultsAndPdf(benchmark::State& state) { RunBatchOf(state, true); }
BENCHMARK(BM_BatchResults)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchResultsAndPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orifice

BENCHMARK_MAIN();
