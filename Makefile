# The two commands of a fresh machine:
#   make run   install what is missing, build, start velmora-sim and the terminal
#   make test  install what is missing, build, run every test
BUILD_DIR ?= build
SAN_DIR   ?= build-sanitize
TSAN_DIR  ?= build-tsan
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build test test-sanitize test-tsan fuzz run package check-package clean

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

# The network worker (with and without a usable libcurl), the HTTP client
# and the service requests against loopback peers, and velmora-sim's
# listeners under the tests of their limits, TLS and contract, built with
# ThreadSanitizer and without the widgets; any report fails the run (a
# report in velmora-sim ends it, and the test with it).
TSAN_TARGETS = NetWorkerTest NetWithoutCurlTest HttpClientTest HttpFaultTest CounterApiTest EngineApiTest \
	SimLimitsTest SimTlsTest SimContractTest
# The slow clients' test counts on answers within the terminal's own time
# limits, which a ThreadSanitizer build is too slow to keep.
TSAN_SKIP    = SlowClients
TSAN_TESTS   = ^(NetWorker|NetWithoutCurl|HttpClient|HttpClientDeathTest|HttpFault|CounterApi|CounterOnLoopback|EngineApi|SimLimits|SimTls|SimContract)\.
test-tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Debug -DVELMORA_TSAN=ON \
		-DVELMORA_BUILD_UI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DVELMORA_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(TSAN_DIR) --parallel $(JOBS) --target $(TSAN_TARGETS)
	@cd $(TSAN_DIR) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/scripts/tsan.supp \
		ctest --output-on-failure --parallel $(JOBS) --timeout 900 -R '$(TSAN_TESTS)' -E '$(TSAN_SKIP)'

# Every libFuzzer target for FUZZ_SECONDS (default 60) each.
fuzz: deps
	@scripts/run-fuzz

run: build
	@scripts/run-velmora $(BUILD_DIR)

# A Debian package of the terminal and the simulator, in build/.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The package as a user meets it: lintian, desktop-file-validate, hardening,
# and --help, --version, the man pages and the user service from a
# throwaway root made with dpkg -x.
check-package: package
	@scripts/check-package $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR) $(SAN_DIR) $(TSAN_DIR)
