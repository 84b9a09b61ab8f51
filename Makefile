# The README shows the first two targets; CI runs `make test`.
PY ?= python3
BUILD ?= build/dev
ASAN_BUILD ?= build/asan
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 60
# Longer seeds are cut to this: short inputs run fast enough for mutation to get somewhere.
FUZZ_MAX_LEN ?= 65536
FUZZ_TARGETS = fuzz_parse fuzz_sheets fuzz_pdf fuzz_csv
HOSTILE ?= build/hostile
HOSTILE_JOBS ?= 1
CMAKE_FLAGS = -G Ninja -DKAVLO_BUILD_TESTS=ON -DPython3_EXECUTABLE=$$(command -v $(PY))

.PHONY: demo test deps bench-deps build test-asan test-hostile fuzz bench wheel-check clean

# Installs kavlo (the extension and the `kavlo` command) and runs the command on generated
# sample statements.
demo: deps
	$(PY) -m pip install -q --no-build-isolation .
	$(PY) demo/demo.py

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2
	KAVLO_BUILD_DIR=$(BUILD) PYTHONPATH=$(BUILD):python:tests/python $(PY) -m pytest tests/python -q
	$(PY) -m mypy

deps:
	scripts/install-deps.sh

bench-deps: deps
	scripts/install-deps.sh bench

# Builds the wheel, makes it self-contained with auditwheel, installs it into a fresh venv and
# parses a statement there. Slow (a full build); not part of `make test`.
wheel-check: deps
	scripts/install-deps.sh wheel
	PY=$(PY) scripts/wheel-check.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer. Leaks are checked in
# the C++ suite only: the interpreter keeps memory to the end by design.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DKAVLO_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j2
	ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD="$$($(CXX) -print-file-name=libasan.so) $$($(CXX) -print-file-name=libubsan.so)" \
	  KAVLO_BUILD_DIR=$(ASAN_BUILD) PYTHONPATH=$(ASAN_BUILD):python:tests/python $(PY) -m pytest tests/python -q -p no:cacheprovider

# The hostile corpus (attacks on every layer, damaged samples, large statements), each file
# parsed in a fresh process plainly and with its format stated, against the time and memory
# budget; minutes, so never part of `make test`. The corpus is written again only when its
# generators change.
test-hostile: build $(HOSTILE)/corpus/manifest.json
	PYTHONPATH=$(BUILD) $(PY) tests/hostile/run.py $(HOSTILE)/corpus --jobs $(HOSTILE_JOBS) \
	  --results $(HOSTILE)/results.json

$(HOSTILE)/corpus/manifest.json: $(wildcard tests/hostile/*.py tests/python/builders/*.py demo/*.py)
	PYTHONPATH=$(BUILD) $(PY) tests/hostile/make_corpus.py $(HOSTILE)/corpus

# Each libFuzzer target for FUZZ_SECONDS, from seeds made by the fixture builders, the real
# samples and the committed replay corpus, with the tightened bounds of fuzz/fuzz_limits.h and
# 512 MB of memory; findings land in $(FUZZ_BUILD)/findings, and once fixed belong in
# fuzz/corpus/<target>, which `make test` replays. Needs clang (apt-get install clang
# libclang-rt-14-dev); never part of `make test`.
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang: apt-get install clang libclang-rt-14-dev"; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DPython3_EXECUTABLE=$$(command -v $(PY)) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVLO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)
	$(PY) fuzz/make_corpus.py $(FUZZ_BUILD)/seeds
	mkdir -p $(FUZZ_BUILD)/findings
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	  UBSAN_OPTIONS=print_stacktrace=1 $(FUZZ_BUILD)/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -rss_limit_mb=512 -timeout=10 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/seeds/$$t fuzz/corpus/$$t \
	    || exit 1; \
	done

bench: build bench-deps
	PYTHONPATH=$(BUILD) $(PY) bench/run.py

clean:
	rm -rf build
