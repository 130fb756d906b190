// Sheets as PDF pages: a document of N pages written to a temporary file, beside the sheet's
// printer bytes alone as the baseline (what the printer got per case before there was a
// PDF). Reported per page: the time (items_per_second is pages a second), the file size and
// the peak memory of the process, which must not grow with N.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "case/orifice_case.h"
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
        page.title_block = {"Boiler feed water", "DOC-0042", "B", "2026-12-20", "Yamada", "Sato"};
        page.warnings = {"BETA 0.8123 is above 0.75, the upper limit of the equation"};
        page.comparison = ComparisonTable{"Comparison with ISO 5167-2:2003",
                                          {"Quantity", "Calculator", "ISO 2003", "Diff. %"},
                                          {{"C", "0.60973", "0.60512", "+0.76"},
                                           {"d20 (mm)", "49.292", "49.480", "-0.38"}}};
        page.transmitter = MakeTransmitterBlock(MakeTransmitterTable(copy.Qnmax, copy.DP, "m3/h", "mmH2O"));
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

}  // namespace
}  // namespace orifice

BENCHMARK_MAIN();
