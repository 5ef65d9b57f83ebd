# The two commands a player or developer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-plain test-asan test-fuzz fuzz fuzz-build bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build
	build/game/halvorn $(ARGS)

# FUZZ_SECONDS of fuzzing per reader (`make fuzz`).
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 4
# The fuzz programs need clang and its libFuzzer runtime; without them `make test` says so and goes on.
HAVE_FUZZ := $(shell command -v clang++ >/dev/null 2>&1 && test -f "$$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" && echo yes)

test: test-plain test-asan test-fuzz

test-plain: build
	ctest --preset dev

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_all

# Each fuzz program once over its committed corpus, under AddressSanitizer and UBSan.
test-fuzz: deps
ifeq ($(HAVE_FUZZ),yes)
	@$(MAKE) --no-print-directory fuzz-build
	ctest --preset fuzz
else
	@echo "test-fuzz: skipped, clang with its libFuzzer runtime is not installed (scripts/install-deps adds it)"
endif

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_PARALLEL=$(FUZZ_PARALLEL) FUZZ_TARGETS="$(FUZZ_TARGETS)" fuzz/run-fuzzers

bench: build
	@for b in build/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan build-fuzz
