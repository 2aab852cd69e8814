# make run    build, then start the interactive program here (FEED.DAT is looked up here)
# make test   build and run every test
# make bench  build and run the benchmarks
BUILD ?= build

.PHONY: all deps configure build run test bench validate clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DMELDON_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j 2

run: build
	@$(BUILD)/src/app/meldon

test: build
	@cd $(BUILD) && ctest --output-on-failure -j 2

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMELDON_BENCH=ON -DMELDON_TESTS=OFF >/dev/null
	@cmake --build build-bench -j 2
	@build-bench/bench/meldon_bench

clean:
	rm -rf $(BUILD) build-bench

validate: build
	@$(BUILD)/tools/validate/meldon-validate data/hydrate_measurements.csv
