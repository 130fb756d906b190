#!/usr/bin/env bash
# A short, time-bounded fuzz run of every target, then the end-to-end fault checks.
#
#   fuzz/run_short.sh [SECONDS_PER_TARGET]     (default 30)
#
# Needs clang++-14 and libclang-rt-14-dev (libFuzzer); the end-to-end checks use the
# calculator built by the project (build/orifice, or $ORIFICE_PROGRAM). Prints the number of
# executions of each target; exits non-zero on a crash, an invariant failure or a failed check.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${FUZZ_BUILD:-fuzz/build}
program=${ORIFICE_PROGRAM:-build/orifice}

if ! command -v clang++-14 >/dev/null 2>&1 ||
   ! compgen -G '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null; then
  echo "fuzz/run_short.sh needs clang++-14 and libFuzzer: apt-get install clang-14 libclang-rt-14-dev" >&2
  exit 1
fi
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j 4
"$build/fuzz_support_check"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 fuzz/make_seeds.py tests/e2e/sessions "$work/seeds"
# fuzz/regressions holds inputs that once broke an invariant; they run as seeds every time.

status=0
# LeakSanitizer: fontconfig's configuration, read once and kept for the life of the process
# (by pango, for the PDF target), is no leak of ours (tests/lsan_suppressions.txt).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt:print_suppressions=0"
for target in field_reader_fuzzer:fields session_fuzzer:session case_reader_fuzzer:cases \
              utf8_session_fuzzer:utf8session batch_run_fuzzer:batch printer_pdf_fuzzer:printer; do
  name=${target%%:*}
  seeds=${target#*:}
  mkdir -p "$work/corpus-$seeds" "$work/crashes"
  log="$work/$name.log"
  # -timeout turns a hung run into a failure; -rss_limit_mb an unbounded one.
  if "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
       -print_final_stats=1 -artifact_prefix="$work/crashes/" \
       "$work/corpus-$seeds" "$work/seeds/$seeds" $(ls -d "fuzz/regressions/$seeds" 2>/dev/null) \
       >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$name: ${runs:-?} executions in ${seconds}s, no failure"
  else
    status=1
    echo "$name: FAILED"
    grep -E 'invariant broken|ERROR|SUMMARY|^stdin|^input' "$log" | head -20 || true
    mkdir -p fuzz/crashes
    cp "$work"/crashes/* fuzz/crashes/ 2>/dev/null && echo "  failing inputs kept in fuzz/crashes/"
  fi
done

if [ -x "$program" ]; then
  python3 fuzz/faults_test.py "$program" || status=1
else
  echo "no $program: build the calculator first (make) for the end-to-end fault checks"
  status=1
fi
exit $status
