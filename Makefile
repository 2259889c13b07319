# The everyday entry points. Each one installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build play test bench screenshots sanitize clean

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

clean:
	rm -rf $(BUILD_DIR) build-asan
