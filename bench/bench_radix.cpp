// Decimal conversion in both directions.
//
// Kernel level, 10^3 to 10^6 digits (ZRV_BENCH_HUGE=1 adds 10^7).  Ten times
// more digits should cost far less than a hundred times more time: both
// directions are divide and conquer on subquadratic products and divisions.
//
//   BM_GetStr/n      limbs of an n-digit number -> n decimal digit values
//                    (includes copying the limbs, which mpn_get_str destroys)
//   BM_SetStr/n      n decimal digit values -> limbs
//
// Integer level, 10 to 2000 digits (and 10^4), where the per-character work,
// the allocations and the schoolbook loops decide:
//
//   BM_MpzSetStr/n   mpz_set_str of an n-digit decimal text into a record
//                    that already has room
//   BM_MpzGetStr/n   mpz_get_str(nullptr, 10, x) and freeing the string
//   BM_MpzGetStrBuf/n  mpz_get_str into a caller's buffer

#include "mpn/radix.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> random_decimal(size_t n) {
  std::mt19937_64 rng(n);
  std::vector<unsigned char> d(n);
  for (auto &c : d) c = static_cast<unsigned char>(rng() % 10);
  d[0] = 1 + static_cast<unsigned char>(rng() % 9);
  return d;
}

std::string random_text(size_t n) {
  std::string s;
  for (unsigned char d : random_decimal(n)) s += static_cast<char>('0' + d);
  return s;
}

void BM_SetStr(benchmark::State &state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<unsigned char> digits = random_decimal(n);
  std::vector<mp_limb_t> rp(static_cast<size_t>(zrv::radix_limbs_for_digits(10, n)));
  for (auto _ : state) {
    mp_size_t rn = mpn_set_str(rp.data(), digits.data(), n, 10);
    benchmark::DoNotOptimize(rn);
    benchmark::ClobberMemory();
  }
  state.counters["digits/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GetStr(benchmark::State &state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<unsigned char> digits = random_decimal(n);
  std::vector<mp_limb_t> value(static_cast<size_t>(zrv::radix_limbs_for_digits(10, n)));
  const mp_size_t vn = mpn_set_str(value.data(), digits.data(), n, 10);
  std::vector<mp_limb_t> work(static_cast<size_t>(vn));
  std::vector<unsigned char> out(zrv::radix_digits_floor(10, mp_bitcnt_t(64) * vn) + 2);
  for (auto _ : state) {
    work.assign(value.begin(), value.begin() + vn);
    size_t len = mpn_get_str(out.data(), 10, work.data(), vn);
    benchmark::DoNotOptimize(len);
    benchmark::ClobberMemory();
  }
  state.counters["digits/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MpzSetStr(benchmark::State &state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const std::string text = random_text(n);
  mpz_t x;
  mpz_init(x);
  mpz_set_str(x, text.c_str(), 10);
  for (auto _ : state) {
    int rc = mpz_set_str(x, text.c_str(), 10);
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
  mpz_clear(x);
  state.counters["digits/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

// CALLER_BUFFER: into a caller's buffer instead of a block from the
// allocation hook (which is freed again).
template <bool CALLER_BUFFER>
void mpz_get_str_bench(benchmark::State &state) {
  const size_t n = static_cast<size_t>(state.range(0));
  mpz_t x;
  mpz_init(x);
  mpz_set_str(x, random_text(n).c_str(), 10);
  void (*free_fn)(void *, size_t) = nullptr;
  zrv_get_memory_functions(nullptr, nullptr, &free_fn);
  std::vector<char> buf(n + 2);
  for (auto _ : state) {
    char *s = mpz_get_str(CALLER_BUFFER ? buf.data() : nullptr, 10, x);
    benchmark::DoNotOptimize(s);
    if (!CALLER_BUFFER) free_fn(s, n + 1);
    benchmark::ClobberMemory();
  }
  mpz_clear(x);
  state.counters["digits/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MpzGetStr(benchmark::State &state) { mpz_get_str_bench<false>(state); }
void BM_MpzGetStrBuf(benchmark::State &state) { mpz_get_str_bench<true>(state); }

void sizes(benchmark::internal::Benchmark *b) {
  for (long n = 1000; n <= 1000000; n *= 10) b->Arg(n);
  if (std::getenv("ZRV_BENCH_HUGE") != nullptr) b->Arg(10000000);
  b->Unit(benchmark::kMillisecond);
}

void small_sizes(benchmark::internal::Benchmark *b) {
  for (long n : {10, 20, 50, 100, 200, 500, 1000, 2000, 10000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GetStr)->Apply(sizes);
BENCHMARK(BM_SetStr)->Apply(sizes);
BENCHMARK(BM_MpzSetStr)->Apply(small_sizes);
BENCHMARK(BM_MpzGetStr)->Apply(small_sizes);
BENCHMARK(BM_MpzGetStrBuf)->Apply(small_sizes);

}  // namespace
