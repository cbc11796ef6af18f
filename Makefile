# The two set-up commands of the README, and the benchmarks.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-test

.PHONY: all deps build run test bench clean

all: build

deps:
	@bash scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DZOR_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/zorvek32

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DZOR_SANITIZE=ON -DZOR_BUILD_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@if [ -x $(BUILD_DIR)/bin/zor_bench ]; then ./$(BUILD_DIR)/bin/zor_bench; else echo "No benchmarks built yet."; fi

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
