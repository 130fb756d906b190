// Shift-JIS to UTF-8 and back through the mapping table, beside the conversion as it was
// before the table (one iconv call per character, through descriptors kept open) as the
// baseline; and what reading the table costs a process, beside a process that reads none.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "case/orifice_case.h"
#include "console/record_device.h"
#include "platform/byte_sink.h"
#include "platform/encoding_bytes.h"
#include "platform/narrow_characters.h"
#include "platform/shift_jis_mapping.h"
#include "platform/utf8_transcode.h"
#include "report/sheet_page.h"
#include "sample_case.h"

extern char** environ;

namespace orifice {
namespace {

// The printed sheet of the sample case: Shift-JIS with Japanese labels, digits and rules.
std::string SheetBytes() {
  OrificeCase c = testing::SampleCase(kDAndDHalfTaps, "FT-101");
  MemorySink sink;
  RecordDevice printer(&sink);
  WriteSheetPage(printer, c);
  return sink.bytes;
}

// The former conversion: one character a call through an iconv descriptor.
class PerCharacterIconv {
 public:
  PerCharacterIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~PerCharacterIconv() { iconv_close(cd_); }
  bool Convert(std::string_view in, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    char* out_ptr = buffer;
    size_t out_left = sizeof(buffer);
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
        in_left != 0 || out_ptr == buffer) {
      return false;
    }
    out->append(buffer, static_cast<size_t>(out_ptr - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

// ShiftJisToUtf8's rules on whole texts, each character through iconv.
std::string DecodeByIconv(PerCharacterIconv& iconv, std::string_view sjis) {
  std::string utf8;
  for (size_t i = 0; i < sjis.size();) {
    auto b = static_cast<unsigned char>(sjis[i]);
    size_t length = ShiftJisCharLength(sjis.substr(i));
    if (b < 0x80) {
      utf8.push_back(sjis[i]);
    } else if (length == 2) {
      if (!iconv.Convert(sjis.substr(i, 2), &utf8)) {
        utf8.append("\xE3\x80\x93");
      } else if (DrawnNarrow(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(sjis[i + 1])))) {
        utf8.push_back(' ');
      }
    } else if (!(b >= 0xA1 && b <= 0xDF) || !iconv.Convert(sjis.substr(i, 1), &utf8)) {
      utf8.push_back('?');
    }
    i += length;
  }
  return utf8;
}

// Utf8ToShiftJis's rules, each character through iconv.
std::string EncodeByIconv(PerCharacterIconv& iconv, std::string_view utf8) {
  std::string sjis;
  for (size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      sjis.push_back(utf8[pos++]);
      continue;
    }
    size_t skip = 1;
    size_t length = Utf8SequenceLength(utf8.substr(pos), &skip);
    if (length == 0 || !iconv.Convert(utf8.substr(pos, length), &sjis)) sjis.append(kShiftJisSubstitute);
    pos += length == 0 ? skip : length;
  }
  return sjis;
}

void BM_SheetToUtf8_PerCharacterIconv(benchmark::State& state) {
  const std::string sheet = SheetBytes();
  PerCharacterIconv iconv("UTF-8", "CP932");
  if (DecodeByIconv(iconv, sheet) != ShiftJisToUtf8(sheet)) state.SkipWithError("not the same text");
  for (auto _ : state) benchmark::DoNotOptimize(DecodeByIconv(iconv, sheet));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_SheetToUtf8_PerCharacterIconv);

void BM_SheetToUtf8_Table(benchmark::State& state) {
  const std::string sheet = SheetBytes();
  for (auto _ : state) benchmark::DoNotOptimize(ShiftJisToUtf8(sheet));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_SheetToUtf8_Table);

// The sheet's text typed back: UTF-8 to Shift-JIS.
void BM_TypedToShiftJis_PerCharacterIconv(benchmark::State& state) {
  const std::string typed = ShiftJisToUtf8(SheetBytes(), ShiftJisDecoder::Columns::kPlain);
  PerCharacterIconv iconv("CP932", "UTF-8");
  if (EncodeByIconv(iconv, typed) != Utf8ToShiftJis(typed)) state.SkipWithError("not the same text");
  for (auto _ : state) benchmark::DoNotOptimize(EncodeByIconv(iconv, typed));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * typed.size()));
}
BENCHMARK(BM_TypedToShiftJis_PerCharacterIconv);

void BM_TypedToShiftJis_Table(benchmark::State& state) {
  const std::string typed = ShiftJisToUtf8(SheetBytes(), ShiftJisDecoder::Columns::kPlain);
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToShiftJis(typed));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * typed.size()));
}
BENCHMARK(BM_TypedToShiftJis_Table);

// This program started afresh (the table is a process's own) to exit at once, or to exit after
// its first look-up, which reads the table: the difference is what the table costs a process
// at its first conversion.
void SpawnAndWait(benchmark::State& state, const char* child) {
  char self[] = "/proc/self/exe";
  char* argv[] = {self, const_cast<char*>(child), nullptr};
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("the child failed");
      return;
    }
  }
}
void BM_Process_NoTable(benchmark::State& state) { SpawnAndWait(state, "--exit"); }
void BM_Process_ReadsTable(benchmark::State& state) { SpawnAndWait(state, "--read-table"); }
BENCHMARK(BM_Process_NoTable)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Process_ReadsTable)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace orifice

int main(int argc, char** argv) {
  // The children of the process benchmarks.
  if (argc == 2 && std::string_view(argv[1]) == "--exit") return 0;
  if (argc == 2 && std::string_view(argv[1]) == "--read-table") {
    return orifice::ShiftJisMappingAvailable() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
