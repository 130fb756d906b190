# make run    builds the calculator if needed and starts it; on a UTF-8 terminal (the
#             locale's character set is UTF-8) with --utf8, else with raw Shift-JIS
# make test   builds everything and runs every test
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps run test test-sanitize bench clean

# Whatever a fresh Debian machine lacks for the build and the tests (quick when all is there).
deps:
	@tools/install-deps.sh

all: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# The terminal's character set, as the locale names it: UTF-8 gets --utf8, anything else
# (SHIFT_JIS, a Japanese DOS console) gets the program's own Shift-JIS bytes.
RUN_FLAGS ?= $(if $(filter UTF-8,$(shell locale charmap 2>/dev/null)),--utf8)

run: all
	@$(BUILD)/orifice $(RUN_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DORIFICE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: all
	$(BUILD)/orifice_bench
	$(BUILD)/pdf_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
