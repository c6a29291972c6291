# The README's commands: `make run` and `make test`. Both install what a fresh Debian machine lacks, then build.
# Also: `make` (build everything), `make bench`, `make test SANITIZE=1` (AddressSanitizer + UBSan).
# SCREENS=0 builds and tests only the platform, the service layer and the sandbox (CI's sanitizer run).
# `make fuzz` builds the fuzz targets of fuzz/ with clang and runs each for FUZZ_SECONDS (default 60) on its corpus,
# FUZZ_JOBS targets at once (default 1).

PACKAGES := build-essential cmake ninja-build pkg-config ccache \
            libcurl4-openssl-dev libssl-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcpp-httplib-dev \
            libsecret-1-dev \
            libpng-dev libjpeg62-turbo-dev libzxing-dev libplist-dev libgtest-dev libgmock-dev libbenchmark-dev \
            librsvg2-bin fonts-wqy-microhei python3

# What `make fuzz` needs besides: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev

SANITIZE ?= 0
SCREENS ?= 1
JOBS ?= $(shell nproc)
ifeq ($(SCREENS),0)
  SCOPE_SUFFIX := -core
  CMAKE_FLAGS += -DMULAN_SCREENS=OFF
endif
ifeq ($(SANITIZE),1)
  BUILD_DIR ?= build-sanitize$(SCOPE_SUFFIX)
  CMAKE_FLAGS += -DMULAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DMULAN_BENCH=OFF
else
  BUILD_DIR ?= build$(SCOPE_SUFFIX)
  CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
endif

# ccache keyed on paths relative to the checkout, so another clone of the project reuses the same cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE ?= 5G

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build test run bench fuzz clean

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

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Builds only the client program; the tests are built by `make test`.
run: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target mulan
	@$(BUILD_DIR)/apps/mulan $(ARGS)

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target mulan_bench
	build-release/bench/mulan_bench $(BENCH_ARGS)

# The fuzz build: clang, libFuzzer's coverage and the sanitizers over the libraries the targets need, nothing else.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_BUILD_DIR ?= build-fuzz
fuzz:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	@[ -f $(FUZZ_BUILD_DIR)/build.ninja ] || cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DMULAN_FUZZ=ON -DMULAN_SCREENS=OFF \
	  -DMULAN_BENCH=OFF -DMULAN_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target mulan_fuzz
	FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run.sh $(FUZZ_BUILD_DIR)/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build build-core build-sanitize build-sanitize-core build-release build-fuzz
