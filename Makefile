# The two set-up commands of the README, and the benchmarks.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-test
RELEASE_TEST_DIR ?= build-release
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Every build uses one compiler: clang builds this code in half the time GCC takes with the
# sanitizers and is the one the fuzz targets need. COMPILER=g++ builds with GCC instead.
COMPILER ?= clang++

.PHONY: all deps build run test test-build e2e bench fuzz clean

all: build

deps:
	@bash scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_CXX_COMPILER=$(COMPILER) -DCMAKE_BUILD_TYPE=Release -DZOR_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/zorvek32

test: test-build
	@JOBS=$(JOBS) bash scripts/test-phase.sh $(TEST_DIR) $(RELEASE_TEST_DIR)

# The builds the tests run on (scripts/soak.sh makes them once, then runs the test phase again and
# again): Debug with the sanitizers, and Release, where the program runs as fast as users get it.
# The fuzz targets' replay programs are compiled in the Release build only.
test-build: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_CXX_COMPILER=$(COMPILER) -DCMAKE_BUILD_TYPE=Debug -DZOR_SANITIZE=ON -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_FUZZ_REPLAY=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cmake -S . -B $(RELEASE_TEST_DIR) -DCMAKE_CXX_COMPILER=$(COMPILER) -DCMAKE_BUILD_TYPE=Release -DZOR_SANITIZE=OFF -DZOR_BUILD_TESTS=ON -DZOR_BUILD_BENCH=OFF
	cmake --build $(RELEASE_TEST_DIR) -j $(JOBS)

# Only the end-to-end scenarios, on the editor of the last `make test` build (E2E= names a few).
e2e:
	E2E_BIN=$(CURDIR)/$(TEST_DIR)/bin/zorvek32 E2E_RELEASE_BIN=$(CURDIR)/$(RELEASE_TEST_DIR)/bin/zorvek32 bash tests/e2e/run.sh $(E2E)

bench: build
	@if [ -x $(BUILD_DIR)/bin/zor_bench ]; then ./$(BUILD_DIR)/bin/zor_bench; else echo "No benchmarks built yet."; fi

# Builds every fuzz target with clang and runs each for FUZZ_SECONDS (findings stop the run).
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZOR_FUZZ=ON -DZOR_SANITIZE=ON -DZOR_BUILD_TESTS=OFF -DZOR_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target zor_fuzz_all
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(RELEASE_TEST_DIR) $(FUZZ_DIR)
