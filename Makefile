# make        builds the calculator (installing what a fresh Debian machine lacks)
# make run    builds the calculator if needed and starts it: with --utf8 unless the locale's
#             character set is Shift-JIS (a Japanese console), so an unset or C locale gets
#             readable Japanese too
# make test   builds everything and runs every test
# make check-shortest-decimal  every float's shortest decimal against std::to_chars (minutes)
# make windows       builds the Windows program, build-windows/orifice.exe (MinGW-w64)
# make test-windows  builds it with its tests and runs them under Wine
# make windows-zip   the release: build-windows/orifice-VERSION-win64.zip, its listing checked
# make release       builds everything as a Release (-O3), warnings as errors
# make test-threads  the tests that convert from several threads at once, under ThreadSanitizer
# make install       installs the program, its manual page and the docs under PREFIX
#                    (/usr/local), inside DESTDIR when given (a package's staging folder)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
WINDOWS_BUILD ?= build-windows
RELEASE_BUILD ?= build-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: calculator all deps run test test-sanitize test-threads bench clean windows test-windows \
        windows-zip release install

# The first target: what `make` alone does.
calculator: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target orifice

# Whatever a fresh Debian machine lacks for the build and the tests (quick when all is there).
deps:
	@tools/install-deps.sh

all: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# The terminal's character set, as the locale names it. Only a Shift-JIS console (a Japanese
# DOS console, a terminal set to SJIS) gets the program's own bytes; everything else, UTF-8
# and also an unset locale (ANSI_X3.4-1968, usual over ssh and in containers), gets --utf8.
SHIFT_JIS_CHARSETS := SHIFT_JIS SHIFT-JIS SJIS CP932 WINDOWS-31J
RUN_FLAGS ?= $(if $(filter $(SHIFT_JIS_CHARSETS),$(shell locale charmap 2>/dev/null | tr a-z A-Z)),,--utf8)

run: calculator
	@$(BUILD)/orifice $(RUN_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# bin/orifice, share/man/man1/orifice.1 and share/doc/orifice under PREFIX, by CMake's
# install rules. The build is configured with the prefix first, since the manual page names
# the folder of the docs.
install: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target orifice man_page
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DORIFICE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests that run several threads at once (TranscodeThreadsTest...), built with
# ThreadSanitizer. Only those: pango starts a thread of its own for its fonts, and TSan sees
# fontconfig, which is not built for it, race with the caller in every PDF test.
test-threads: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORIFICE_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target orifice_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R 'ThreadsTest\.'

# The Windows program: cross-compiled, statically linked, a Release build. libcsv, and
# libxlsxwriter with its zlib, are compiled from Debian's source packages; its tests compare
# with the Linux build in $(BUILD).
windows:
	@tools/install-deps.sh --windows
	@tools/fetch-libcsv-source.sh $(WINDOWS_BUILD)/libcsv
	@tools/fetch-xlsxwriter-source.sh $(WINDOWS_BUILD)/xlsxwriter
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DORIFICE_LINUX_BUILD=$(abspath $(BUILD)) $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target orifice

test-windows: all windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@WINEDEBUG=-all wine wineboot --init >/dev/null 2>&1
	# A test that fails is run once more: on a loaded machine Wine itself now and then fails a
	# process it starts ("wine client error: ... Bad file descriptor", a page fault in its
	# loader) before the program runs. A failure of the program fails both runs.
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# The release zip (tools/make_windows_zip.py): the stripped program with its resources, a
# README in Japanese and English, the docs and the licences; then its listing and the
# program's resources are read back (tests/platform/check_windows_zip.py).
windows-zip: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target check_windows_zip

release: deps
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# Every one of the 2^32 floats, then 10^8 random doubles, through the results' shortest decimal
# against std::to_chars (some four minutes; `make test` checks a sample of each).
.PHONY: check-shortest-decimal
check-shortest-decimal: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target shortest_decimal_check
	$(BUILD)/shortest_decimal_check
	$(BUILD)/shortest_decimal_check --doubles 100000000 20261221

bench: all
	$(BUILD)/orifice_bench
	$(BUILD)/pdf_bench
	$(BUILD)/transcode_bench
	$(BUILD)/serve_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(WINDOWS_BUILD) $(RELEASE_BUILD)
