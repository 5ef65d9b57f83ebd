# The two commands a player or developer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-plain test-asan bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build
	build/game/halvorn $(ARGS)

test: test-plain test-asan

test-plain: build
	ctest --preset dev

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	@for b in build/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan
