# The two commands of a fresh machine:
#   make run   install what is missing, build, start velmora-sim and the terminal
#   make test  install what is missing, build, run every test
BUILD_DIR ?= build
SAN_DIR   ?= build-sanitize
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build test test-sanitize fuzz run package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -Wno-dev >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS) --timeout 600

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the run.
test-sanitize: deps
	@cmake -S . -B $(SAN_DIR) -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SAN_DIR) --parallel $(JOBS)
	@cd $(SAN_DIR) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure --parallel $(JOBS) --timeout 900

# Every libFuzzer target for FUZZ_SECONDS (default 60) each.
fuzz: deps
	@scripts/run-fuzz

run: build
	@scripts/run-velmora $(BUILD_DIR)

# A Debian package of the terminal and the simulator, in build/.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR) $(SAN_DIR)
