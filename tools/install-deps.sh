#!/usr/bin/env bash
# Installs, on a Debian machine, whatever the build and the tests need and the machine lacks.
# Quiet and quick when everything is there. Run by `make run` and `make test`.
#
#   tools/install-deps.sh          the build and the tests
#   tools/install-deps.sh --fuzz   also clang and libFuzzer for fuzz/run_short.sh
#   tools/install-deps.sh --windows  also MinGW-w64 and Wine for the Windows program
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
for tool in g++:g++ cmake:cmake make:make ninja:ninja-build python3:python3 iconv:libc-bin \
            tmux:tmux locale:locales man:man-db; do
  have_cmd "${tool%%:*}" || need+=("${tool#*:}")
done
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
[ -f /usr/include/csv.h ] || need+=(libcsv-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
# Dragonbox's header (the shortest digits of the results' numbers) sits in a versioned folder.
compgen -G '/usr/include/dragonbox-*/dragonbox/dragonbox.h' >/dev/null || need+=(libdragonbox-dev)
# The PDF sheets: cairo and pango (fontconfig) to draw them, IPA Gothic to set them in,
# CLI11 for the command's options, poppler-utils to read them back in the tests.
have_cmd pkg-config || need+=(pkg-config)
# The results as a workbook: libxlsxwriter; openpyxl (Debian's Python) reads it back in the tests.
[ -f /usr/include/xlsxwriter.h ] || need+=(libxlsxwriter-dev)
[ -d /usr/lib/python3/dist-packages/openpyxl ] || need+=(python3-openpyxl)
[ -f /usr/include/cairo/cairo-pdf.h ] || need+=(libcairo2-dev)
[ -f /usr/include/pango-1.0/pango/pangocairo.h ] || need+=(libpango1.0-dev)
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
# The web front end (`orifice serve`): Boost.Beast's headers; its page is tested in Debian's
# chromium, driven by chromedriver through Selenium (in Debian's own Python).
[ -f /usr/include/boost/beast.hpp ] || need+=(libboost-dev)
have_cmd chromium || need+=(chromium)
have_cmd chromedriver || need+=(chromium-driver)
[ -d /usr/lib/python3/dist-packages/selenium ] || need+=(python3-selenium)
have_cmd fc-list || need+=(fontconfig)
[ -n "$(fc-list IPAGothic 2>/dev/null)" ] || need+=(fonts-ipafont-gothic)
for tool in pdftotext pdffonts pdfinfo pdftoppm; do
  have_cmd "$tool" || { need+=(poppler-utils); break; }
done
if [ "${1:-}" = "--fuzz" ]; then
  have_cmd clang++-14 || need+=(clang-14)
  compgen -G '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
    need+=(libclang-rt-14-dev)
fi
if [ "${1:-}" = "--windows" ]; then
  have_cmd x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
  # windres, strip and objdump: the program's resources, the release, the resources read back.
  have_cmd x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
  have_cmd wine || need+=(wine wine64)
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "Installing: ${need[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if have_cmd sudo; then
    sudo=(sudo)
  else
    echo "Not root and no sudo: install these Debian packages first: ${need[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${need[@]}"
