# Convenience wrapper around CMake.
#   make           Release build in build/
#   make check     build, then run every test
#   make sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/, same tests
#   make long-check  the kernel tests' long sweeps (ZRV_LONG_TESTS=1), each test under a time limit
#   make check-aarch64  cross-build for 64-bit ARM Linux in build-aarch64/ and run every
#                  test under qemu-user (cmake/aarch64-linux-gnu.cmake); the tests see
#                  ZRV_EMULATED=1 and the longest of them take fewer cases
#   make fuzz      build the libFuzzer targets in build-fuzz/ (clang, ASan + UBSan) and
#                  run each for FUZZ_SECONDS seconds (default 60)
#   make soak      the Python oracle over every family, >= 10^6 cases (long; not in CI)
#   make bench     build and run the benchmarks
#   make demo      build the calculator evalnum and evaluate an example
#   make install   build, then install under PREFIX (default /usr/local), staged
#                  under DESTDIR when given: make install PREFIX=/opt/zrv DESTDIR=/tmp/stage
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest
PREFIX ?= /usr/local

.PHONY: all deps build check long-check sanitize check-aarch64 fuzz soak bench example demo install clean

all: build

deps:
	@bash .ci/deps

build: deps
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build -j $(JOBS)

check: build
	cd build && $(CTEST) --output-on-failure -j $(JOBS)

# The kernel tests with long sweeps: every size through the Toom ranges,
# larger GCD, Jacobi, root and radix operands, longer exponents, the FFT
# sweeps in full.  Each test program is bounded by LONG_TEST_TIMEOUT seconds.
LONG_TESTS = ^(mul|mul_fft|gcd|gcdext|halfgcd|jacobi|radix|root|powm)_test$$
LONG_TEST_TIMEOUT ?= 900
long-check: build
	cd build && ZRV_LONG_TESTS=1 $(CTEST) --output-on-failure -j $(JOBS) --timeout $(LONG_TEST_TIMEOUT) -R '$(LONG_TESTS)'

sanitize: deps
	$(CMAKE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRV_SANITIZE=ON -DZRV_BENCH=OFF
	$(CMAKE) --build build-sanitize -j $(JOBS)
	cd build-sanitize && $(CTEST) --output-on-failure -j $(JOBS)

check-aarch64: deps
	$(CMAKE) -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DZRV_BENCH=OFF
	$(CMAKE) --build build-aarch64 -j $(JOBS)
	cd build-aarch64 && $(CTEST) --output-on-failure -j $(JOBS)

FUZZ_SECONDS ?= 60
fuzz: deps
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZRV_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS) --target fuzz_targets
	cd build-fuzz && $(CTEST) --output-on-failure -j $(JOBS)
	bash tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# SOAK_ARGS passes options to soak.py (--seeds, --scale, --families).
SOAK_ARGS ?=
soak: build
	python3 tests/oracle/soak.py build/tests/oracle_driver --jobs $(JOBS) $(SOAK_ARGS)

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

example: build
	./build/example

demo: deps
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build -j $(JOBS) --target evalnum
	./build/evalnum 'gcd(a,b)*3' '(1 << 100) / 7' -b 16 'ff * ff'

install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-sanitize build-aarch64 build-fuzz
