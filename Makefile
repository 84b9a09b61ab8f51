# The README shows the first two targets; CI runs `make test`.
PY ?= python3
BUILD ?= build/dev
ASAN_BUILD ?= build/asan
CMAKE_FLAGS = -G Ninja -DKAVLO_BUILD_TESTS=ON -DPython3_EXECUTABLE=$$(command -v $(PY))

.PHONY: demo test deps build test-asan bench clean

demo: deps
	$(PY) -m pip install -q --no-build-isolation .
	$(PY) demo/demo.py

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2
	KAVLO_BUILD_DIR=$(BUILD) PYTHONPATH=$(BUILD):tests/python $(PY) -m pytest tests/python -q

deps:
	scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DKAVLO_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j2
	ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD="$$($(CXX) -print-file-name=libasan.so) $$($(CXX) -print-file-name=libubsan.so)" \
	  KAVLO_BUILD_DIR=$(ASAN_BUILD) PYTHONPATH=$(ASAN_BUILD):tests/python $(PY) -m pytest tests/python -q -p no:cacheprovider

bench: build
	PYTHONPATH=$(BUILD) $(PY) bench/run.py

clean:
	rm -rf build
