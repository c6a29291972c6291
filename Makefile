# The README's commands: `make run` and `make test`. Both install what a fresh Debian machine lacks, then build.
# Also: `make` (build everything), `make bench` (the benchmarks, optimised), `make test SANITIZE=1` (clang with
# AddressSanitizer + UBSan over the whole suite, and the fuzz targets in the same build folder).
# SCREENS=0 builds and tests only the platform, the service layer and the sandbox.
# `make fuzz` builds the fuzz targets of fuzz/ in the sanitizer build and runs each for FUZZ_SECONDS (default 60) on
# its corpus, FUZZ_JOBS targets at once (default 1).

PACKAGES := build-essential cmake ninja-build pkg-config ccache \
            libcurl4-openssl-dev libssl-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcpp-httplib-dev \
            libsecret-1-dev \
            libpng-dev libjpeg62-turbo-dev libzxing-dev libplist-dev libgtest-dev libgmock-dev libbenchmark-dev \
            librsvg2-bin fonts-wqy-microhei python3 mold

# What the sanitizer build and `make fuzz` need besides: clang and its libFuzzer and sanitizer runtimes.
CLANG_PACKAGES := clang-14 libclang-rt-14-dev

SANITIZE ?= 0
SCREENS ?= 1
JOBS ?= $(shell nproc)
ifeq ($(SCREENS),0)
  SCOPE_SUFFIX := -core
  CMAKE_FLAGS += -DMULAN_SCREENS=OFF
endif
# CI reads no stack in a debugger: its plain build carries no debug info, which makes it a tenth cheaper.
ifeq ($(CI),true)
  DEBUG_INFO ?= -g0
else
  DEBUG_INFO ?= -g1
endif
# The sanitizer build: the screens and the tests unoptimised (half the compile time of -O1 under the sanitizers),
# line tables for the sanitizers' reports; the libraries the fuzz targets read are optimised (cmake/Warnings.cmake).
SANITIZE_BUILD_DIR := build-sanitize$(SCOPE_SUFFIX)
SANITIZE_FLAGS := -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DMULAN_SANITIZE=ON -DMULAN_FUZZ=ON \
  -DMULAN_BENCH=OFF -DMULAN_WERROR=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O0 -gline-tables-only"
ifeq ($(SANITIZE),1)
  BUILD_DIR ?= $(SANITIZE_BUILD_DIR)
  CMAKE_FLAGS += $(SANITIZE_FLAGS)
  EXTRA_PACKAGES += $(CLANG_PACKAGES)
else
  BUILD_DIR ?= build$(SCOPE_SUFFIX)
  CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $(DEBUG_INFO) -DNDEBUG"
endif

# ccache keyed on paths relative to the checkout, so another clone of the project reuses the same cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE ?= 5G

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build test run bench fuzz e2e-hours clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# JOBS CPU-bound tests at once, and beside them SCRIPT_JOBS end-to-end scripts, which mostly wait on the client's
# timers (the tests' "cpu" and "script" slots, tests/CMakeLists.txt).
SCRIPT_JOBS ?= 8
test: build
	@printf '{"version":{"major":1,"minor":0},"local":[{"cpu":[{"id":"0","slots":%d}],"script":[{"id":"0","slots":%d}]}]}\n' \
	  $(JOBS) $(SCRIPT_JOBS) > $(BUILD_DIR)/test-slots.json
	cd $(BUILD_DIR) && ctest --output-on-failure -j $$(($(JOBS) + $(SCRIPT_JOBS))) \
	  --resource-spec-file test-slots.json $(CTEST_ARGS)

# Builds only the client program; the tests are built by `make test`.
run: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target mulan
	@$(BUILD_DIR)/apps/mulan $(ARGS)

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target mulan_bench
	build-release/bench/mulan_bench $(BENCH_ARGS)

# The fuzz targets live in the sanitizer build, so after `make test SANITIZE=1` they only link; alone, this builds
# just the targets and the libraries they read.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz:
	@$(MAKE) --no-print-directory deps configure SANITIZE=1
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS) --target mulan_fuzz
	FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run.sh $(SANITIZE_BUILD_DIR)/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every end-to-end script at both widths with the clock at each of HOURS (Beijing time), HOURS_JOBS runs at once:
# the scripts and the demo data agree at any hour of the day, midnight included. Not part of `make test`.
HOURS ?= 23:45 23:55 00:05 08:55 20:50
HOURS_JOBS ?= 4
e2e-hours: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target mulan
	HOURS="$(HOURS)" tests/e2e/hours.sh -j $(HOURS_JOBS) $(BUILD_DIR)/apps/mulan $(E2E_SCRIPTS)

clean:
	rm -rf build build-core build-sanitize build-sanitize-core build-release build-fuzz
