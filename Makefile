# The everyday entry points. Each one installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build play test bench screenshots sanitize fuzz clean

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/pantrylab

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/pantrylab_bench
	scripts/measure_startup.sh $(BUILD_DIR)

# The README's pictures, from the real game in an offscreen window (a few minutes: frames are paced).
screenshots: build
	scripts/make_screenshots.sh $(BUILD_DIR) docs/screenshots

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of their own
# (line tables are enough for the sanitizers' reports).
sanitize: deps
	cmake -S . -B build-asan -DPANTRYLAB_SANITIZE=ON -DPANTRYLAB_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of fuzz/ (clang, libFuzzer, ASan and UBSan, in build-fuzz/), each for FUZZ_SECONDS.
# Crash inputs are saved under fuzz/crashes/.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) BUILD_JOBS=$(JOBS) scripts/run_fuzzers.sh

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz
