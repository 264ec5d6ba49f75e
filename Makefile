# The two commands of a fresh machine:
#   make run   install what is missing, build, start velmora-sim and the terminal
#   make test  install what is missing, build, run every test
BUILD_DIR ?= build
SAN_DIR   ?= build-sanitize
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build test run clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -Wno-dev >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS) --timeout 600

run: build
	@scripts/run-velmora $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR) $(SAN_DIR)
