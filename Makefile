# Thin wrapper over the CMake presets; every target installs what is missing first.
JOBS ?= $(shell nproc)
GAME ?= demo

.PHONY: deps run test bench fuzz clean

deps:
	bash tools/install-deps.sh

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target sunfable
	./build/release/sunfable $(GAME)

test: deps
	bash tools/check-format.sh
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	bash tools/run-tests-shuffled.sh build/debug

bench: deps
	cmake --preset release -DSUNFABLE_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	bash tools/run-benchmarks.sh build/release

fuzz: deps
	bash tools/run-fuzzers.sh

clean:
	rm -rf build
