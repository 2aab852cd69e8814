# make run       build, then start the interactive program here (FEED.DAT is looked up here);
#                the build's progress goes to standard error, the program's output is its own
# make programs  the programs alone, without the test suites: meldon, meldon-batch,
#                meldon-validate, meldon-web, the library and the Python module (build/python)
# make install   make programs, then install the programs into PREFIX/bin, the library, its
#                header and its CMake package into PREFIX/lib and PREFIX/include
#                (PREFIX, default /usr/local; find_package(meldon) with CMAKE_PREFIX_PATH=PREFIX)
# make test      build and run every test: unit and transcript tests, the library's package and the
#                Python module, all of them again in a build with AddressSanitizer and
#                UndefinedBehaviorSanitizer, the library's threads under ThreadSanitizer, and
#                short fuzz runs
# make bench     build and run the benchmarks: instruction counts (callgrind), then timings,
#                then points per second of the field screening on one and two Dask workers
# make fuzz      fuzz the whole program, then the tools' command lines and files, then meldon-web's requests
#                (FUZZ_TIME seconds each, default 180)
# make validate  predicted against measured hydrate conditions, written into docs/accuracy.md
# make web       build, then start meldon-web, the page and the JSON API, on http://127.0.0.1:8080
#                (WEB_OPTIONS: more options, e.g. --port 8081)
# make web-screenshot  the page in headless Chromium with a curve drawn, saved as docs/web.png
BUILD ?= build
SAN ?= build-san
TSAN ?= build-tsan
FUZZ_TIME ?= 180
FUZZ_RUNS ?= 20000
TOOLS_FUZZ_RUNS ?= 10000
WEB_FUZZ_RUNS ?= 20000
WEB_OPTIONS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build programs install run web web-screenshot test test-unit san test-san test-tsan test-fuzz bench fuzz validate clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DMELDON_TESTS=ON -DMELDON_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j 2

programs: configure
	@cmake --build $(BUILD) -j 2 --target programs

install: programs
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The build's progress on standard error (a first build takes a while), so
# that standard output holds the program's dialogue alone.
run: configure
	@cmake --build $(BUILD) -j 2 --target meldon 1>&2
	@$(BUILD)/src/app/meldon

# The page and the API on this machine (scripts/deps.sh installs cpp-httplib).
web: configure
	@cmake --build $(BUILD) -j 2 --target meldon-web >/dev/null
	@$(BUILD)/src/web/meldon-web $(WEB_OPTIONS)

web-screenshot: build
	@/usr/bin/python3 tests/web/browser_test.py $(BUILD)/src/web/meldon-web $(BUILD)/src/batch/meldon-batch docs/web.png

test: test-unit test-san test-tsan test-fuzz

test-unit: build
	@cd $(BUILD) && ctest --output-on-failure -j 2

# Everything built with clang, AddressSanitizer, UndefinedBehaviorSanitizer
# and fuzzing coverage: the programs, the GoogleTest suites and the fuzz targets.
san: deps
	@cmake -S . -B $(SAN) -DCMAKE_CXX_COMPILER=clang++ -DMELDON_FUZZ=ON -DMELDON_TESTS=ON >/dev/null
	@cmake --build $(SAN) -j 2

# Every test (the GoogleTest suites and the transcripts) under the sanitizers.
test-san: san
	@cd $(SAN) && ctest --output-on-failure -j 2

# The library called from several threads at once, under ThreadSanitizer:
# only the library and its thread test are built.
test-tsan: deps
	@cmake -S . -B $(TSAN) -DCMAKE_CXX_COMPILER=clang++ -DMELDON_TSAN=ON -DMELDON_TESTS=ON >/dev/null
	@cmake --build $(TSAN) -j 2 --target test_api_threads
	@TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(TSAN)/tests/api/test_api_threads --gtest_brief=1

test-fuzz: san
	@scripts/fuzz_seeds.sh tests/transcripts $(SAN)/fuzz-seeds
	@rm -rf $(SAN)/fuzz-new && mkdir -p $(SAN)/fuzz-new
	@$(SAN)/fuzz/meldon_fuzz -runs=$(FUZZ_RUNS) -seed=1 -timeout=60 -rss_limit_mb=2048 -artifact_prefix=$(CURDIR)/$(SAN)/ \
	  -print_final_stats=1 $(CURDIR)/$(SAN)/fuzz-new $(CURDIR)/$(SAN)/fuzz-seeds >$(SAN)/fuzz.log 2>&1 \
	  || { tail -n 60 $(SAN)/fuzz.log; echo "fuzz: a run failed; see $(SAN)/fuzz.log"; exit 1; }
	@grep -E '^(stat::number_of_executed_units|stat::new_units_added)' $(SAN)/fuzz.log
	@scripts/tools_fuzz_seeds.sh $(SAN)/tools-fuzz-seeds
	@rm -rf $(SAN)/tools-fuzz-new && mkdir -p $(SAN)/tools-fuzz-new
	@$(SAN)/fuzz/meldon_tools_fuzz -runs=$(TOOLS_FUZZ_RUNS) -seed=1 -timeout=60 -rss_limit_mb=2048 \
	  -artifact_prefix=$(CURDIR)/$(SAN)/tools- -print_final_stats=1 \
	  $(CURDIR)/$(SAN)/tools-fuzz-new $(CURDIR)/$(SAN)/tools-fuzz-seeds >$(SAN)/tools-fuzz.log 2>&1 \
	  || { tail -n 60 $(SAN)/tools-fuzz.log; echo "tools fuzz: a run failed; see $(SAN)/tools-fuzz.log"; exit 1; }
	@scripts/web_fuzz_seeds.sh $(SAN)/web-fuzz-seeds
	@rm -rf $(SAN)/web-fuzz-new && mkdir -p $(SAN)/web-fuzz-new
	@$(SAN)/fuzz/meldon_web_fuzz -runs=$(WEB_FUZZ_RUNS) -seed=1 -timeout=60 -rss_limit_mb=2048 \
	  -artifact_prefix=$(CURDIR)/$(SAN)/web- -print_final_stats=1 \
	  $(CURDIR)/$(SAN)/web-fuzz-new $(CURDIR)/$(SAN)/web-fuzz-seeds >$(SAN)/web-fuzz.log 2>&1 \
	  || { tail -n 60 $(SAN)/web-fuzz.log; echo "web fuzz: a run failed; see $(SAN)/web-fuzz.log"; exit 1; }
	@echo "fuzz: $$(( $$(sed -n 's/^stat::number_of_executed_units: *//p' $(SAN)/fuzz.log) + \
	  $$(sed -n 's/^stat::number_of_executed_units: *//p' $(SAN)/tools-fuzz.log) + \
	  $$(sed -n 's/^stat::number_of_executed_units: *//p' $(SAN)/web-fuzz.log) )) passed, 0 failed"

fuzz: san
	@scripts/fuzz_seeds.sh tests/transcripts $(SAN)/fuzz-seeds
	@mkdir -p fuzz/corpus
	@$(SAN)/fuzz/meldon_fuzz -max_total_time=$(FUZZ_TIME) -timeout=60 -rss_limit_mb=2048 -artifact_prefix=$(CURDIR)/$(SAN)/ \
	  -print_final_stats=1 $(CURDIR)/fuzz/corpus $(CURDIR)/$(SAN)/fuzz-seeds
	@scripts/tools_fuzz_seeds.sh $(SAN)/tools-fuzz-seeds
	@mkdir -p fuzz/tools-corpus
	@$(SAN)/fuzz/meldon_tools_fuzz -max_total_time=$(FUZZ_TIME) -timeout=60 -rss_limit_mb=2048 \
	  -artifact_prefix=$(CURDIR)/$(SAN)/tools- -print_final_stats=1 \
	  $(CURDIR)/fuzz/tools-corpus $(CURDIR)/$(SAN)/tools-fuzz-seeds
	@scripts/web_fuzz_seeds.sh $(SAN)/web-fuzz-seeds
	@mkdir -p fuzz/web-corpus
	@$(SAN)/fuzz/meldon_web_fuzz -max_total_time=$(FUZZ_TIME) -timeout=60 -rss_limit_mb=2048 \
	  -artifact_prefix=$(CURDIR)/$(SAN)/web- -print_final_stats=1 \
	  $(CURDIR)/fuzz/web-corpus $(CURDIR)/$(SAN)/web-fuzz-seeds

# Instruction counts under callgrind first (exact on a busy machine), then
# the Google Benchmark timings, then the field screening of the Python module
# on a Dask LocalCluster of one and of two workers (points per second).
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMELDON_BENCH=ON -DMELDON_TESTS=OFF >/dev/null
	@cmake --build build-bench -j 2 --target meldon_bench meldon-count meldon meldon_python
	@scripts/count_instructions.sh build-bench
	@build-bench/bench/meldon_bench
	@PYTHONPATH=$(CURDIR)/build-bench/python PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/field_screening_bench.py

# The tables on the terminal, then the same tables into docs/accuracy.md
# (between its markers) and the chart into docs/accuracy.svg.
validate: build
	@$(BUILD)/tools/validate/meldon-validate data/hydrate_measurements.csv
	@/usr/bin/python3 scripts/accuracy_doc.py $(BUILD)/tools/validate/meldon-validate

clean:
	rm -rf $(BUILD) $(SAN) $(TSAN) build-bench build-python
