# Tablecrate: `make run` starts the program on the demo collection, `make test` runs every test.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
# Line tables only (-g1): stack traces and profiles keep their files and lines, and the build
# takes a quarter less time; CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo" gives full
# debugging information.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# Ninja (installed by the deps) for a new build tree; a tree keeps the generator it has.
GENERATOR = $$(test -f $(1)/CMakeCache.txt || ! command -v ninja >/dev/null || echo -G Ninja)

.PHONY: all deps build run test test-asan package format clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(call GENERATOR,$(BUILD_DIR)) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	cmake --build $(BUILD_DIR) --target demo -j$(JOBS)
	cd $(BUILD_DIR)/Tablecrate && ./tablecrate

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)
	$(MAKE) --no-print-directory test-asan

# Every test once more under AddressSanitizer and UndefinedBehaviorSanitizer: the model
# tests, the command line and the window tests (no benchmarks). -O1 and line tables only
# (-g1, enough for the reports' stack traces) keep the pass quick;
# leaks that system libraries keep until exit are suppressed by tests/sanitizer/lsan.supp.
test-asan: deps
	cmake -S . -B $(ASAN_DIR) $(call GENERATOR,$(ASAN_DIR)) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
	  -DTABLECRATE_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j$(JOBS)

# Formats every C++ source with .clang-format (make test fails on an unformatted file).
format: deps
	./scripts/format.sh

# The Debian package of the program: build/tablecrate_<version>_<arch>.deb. Only what it
# holds is built (the programs, the help, the data), not the tests.
package: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) --target package_contents -j$(JOBS)
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
