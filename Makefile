# The commands of the README. Each build has its own folder under build/.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# Each target may take some memory; eight at a time fit the machines we run on.
FUZZ_JOBS ?= 8
FUZZ_LONG_SECONDS ?= 600
FUZZ_LONG_JOBS ?= 4
GEN := -G Ninja

.PHONY: all deps test build-asan demo bench fuzz fuzz-build fuzz-long coverage clean

all: build-asan

deps:
	@tools/ensure-deps.sh

build-asan: deps
	cmake -S . -B build/asan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON -DQUILLON_TESTS=ON \
	  -DQUILLON_WERROR=ON
	cmake --build build/asan -j $(JOBS)

# Every test under the sanitizers, then every fuzz target for FUZZ_SECONDS.
test: build-asan
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 600
	@if ls tests/fuzz/*_fuzz.cpp >/dev/null 2>&1; then $(MAKE) --no-print-directory fuzz; fi

demo: deps
	cmake -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	@tools/demo.sh build/release

bench: deps
	cmake -S . -B build/bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF -DQUILLON_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; done

fuzz-build:
	@tools/ensure-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILLON_SANITIZE=ON -DQUILLON_FUZZ=ON -DQUILLON_TESTS=ON -DQUILLON_WERROR=ON
	@targets=$$(for f in tests/fuzz/*_fuzz.cpp; do basename $$f .cpp; done); \
	  cmake --build build/fuzz -j $(JOBS) --target $$targets

# Runs each fuzz target on its seed corpus (tests/fixtures/fuzz/<target>/) for
# FUZZ_SECONDS, FUZZ_JOBS targets at a time; a crash, hang or leak fails. Logs
# in build/fuzz/short/.
fuzz: fuzz-build
	@tools/fuzz-run.sh $(FUZZ_SECONDS) $(FUZZ_JOBS) build/fuzz/short

# Every fuzz target for FUZZ_LONG_SECONDS (FUZZ_LONG_JOBS at a time), long
# enough to reach the deeper readers; logs and findings in build/fuzz/long/.
fuzz-long: fuzz-build
	@tools/fuzz-run.sh $(FUZZ_LONG_SECONDS) $(FUZZ_LONG_JOBS) build/fuzz/long

# Line coverage of the ctest suite, per file and per folder (tools/coverage-report.sh),
# from an unoptimised --coverage build without sanitizers; no target figure.
coverage:
	@tools/ensure-deps.sh coverage
	cmake -S . -B build/coverage $(GEN) -DCMAKE_BUILD_TYPE=Debug -DQUILLON_TESTS=ON \
	  -DCMAKE_C_FLAGS=--coverage -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage
	cmake --build build/coverage -j $(JOBS)
	find build/coverage -name '*.gcda' -delete
	cd build/coverage && ctest --output-on-failure -j $(JOBS) --timeout 600
	@tools/coverage-report.sh build/coverage

clean:
	rm -rf build
