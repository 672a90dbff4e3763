# Thin wrapper over the CMake presets; every target installs what is missing first.
JOBS ?= $(shell nproc)
# Clones and worktrees share compiled objects: the cache keys on paths relative to the tree.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
# Without GAME the program runs the copy of the demo that the build puts beside it, so that its
# saves never land in the source tree.
GAME ?=

.PHONY: deps run test bench fuzz clean

deps:
	bash tools/install-deps.sh

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target sunfable
	./build/release/sunfable $(GAME)

test: deps
	bash tools/check-format.sh
	bash tools/check-real-window-tools.sh
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset all -j $(JOBS) -LE real_window
	ctest --preset all -L real_window

bench: deps
	cmake --preset release -DSUNFABLE_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	bash tools/run-benchmarks.sh build/release

fuzz: deps
	bash tools/run-fuzzers.sh

clean:
	rm -rf build
