# The everyday entry points. Each one installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

WEB_BUILD_DIR ?= build-web
WEB_PORT ?= 8080
# Debian's emcc looks for Debian's acorn there (the machine's Node.js may be another one).
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: deps build play test test-native test-web bench bench-web screenshots sanitize fuzz clean web \
	serve-web web-deps web-test-deps

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/pantrylab

# Both suites: the desktop build's, then the web build's in a headless browser.
test: test-native test-web

test-native: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/pantrylab_bench
	scripts/measure_startup.sh $(BUILD_DIR)

# The README's pictures, from the real game in an offscreen window (a few minutes: frames are paced).
screenshots: build
	scripts/make_screenshots.sh $(BUILD_DIR) docs/screenshots

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of their own
# (line tables are enough for the sanitizers' reports; no benchmarks or content tools).
sanitize: deps
	cmake -S . -B build-asan -DPANTRYLAB_SANITIZE=ON -DPANTRYLAB_BENCH=OFF -DPANTRYLAB_TOOLS=OFF \
		-DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of fuzz/ (clang, libFuzzer, ASan and UBSan, in build-fuzz/), each for FUZZ_SECONDS.
# Crash inputs are saved under fuzz/crashes/.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) BUILD_JOBS=$(JOBS) scripts/run_fuzzers.sh

# ---- The phone build for the browser ----------------------------------------------------------------
# The SDL2 family and SQLite for WebAssembly, built once from Debian's sources into a cache outside
# the checkout (scripts/build-web-deps.sh prints its prefix).
web-deps: deps
	@scripts/build-web-deps.sh > /dev/null

# Configured on every build: the libraries' prefix changes whenever build-web-deps.sh does.
web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DPANTRYLAB_WEB_DEPS="$$(scripts/build-web-deps.sh)" > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)
	scripts/make-web-site.sh $(WEB_BUILD_DIR)

serve-web: web
	node tests/web/serve.mjs $(WEB_BUILD_DIR)/site $(WEB_PORT)

# playwright-core at the version package-lock.json pins; it drives Debian's chromium.
web-test-deps: tests/web/node_modules/.package-lock.json

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

test-web: web web-test-deps
	cd tests/web && PANTRYLAB_SITE=$(abspath $(WEB_BUILD_DIR))/site npm test

# Size and speed of the site beside the bare SDL2 page, measured in the same run.
bench-web: web web-test-deps
	node bench/web/budgets.mjs $(WEB_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz $(WEB_BUILD_DIR)
