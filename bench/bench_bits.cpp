// Bit operations on signed integers: the two's complement logic at 1 to
// 10000 limbs for each sign combination, next to the plain limb-wise
// primitive (the floor it can reach), and single-bit access on a long
// number (which should not depend on its length).

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using benchutil::Int;
using benchutil::per_limb;
using benchutil::random_int;

// range(0): limbs; range(1): 0 both positive, 1 one negative, 2 both negative.
template <void (*F)(mpz_ptr, mpz_srcptr, mpz_srcptr)>
void BM_logic(benchmark::State &state) {
  mp_size_t n = state.range(0);
  int signs = static_cast<int>(state.range(1));
  std::mt19937_64 g(7);
  Int a, b, r;
  random_int(a, n, signs == 2 ? -1 : 1, g);
  random_int(b, n, signs >= 1 ? -1 : 1, g);
  for (auto _ : state) {
    F(r, a, b);
    benchmark::ClobberMemory();
  }
  per_limb(state, n);
}

void BM_mpn_and_n(benchmark::State &state) {
  mp_size_t n = state.range(0);
  std::mt19937_64 g(7);
  std::vector<mp_limb_t> u(n), v(n), r(n);
  for (mp_size_t i = 0; i < n; ++i) {
    u[i] = g();
    v[i] = g();
  }
  for (auto _ : state) {
    mpn_and_n(r.data(), u.data(), v.data(), n);
    benchmark::ClobberMemory();
  }
  per_limb(state, n);
}

void logic_args(benchmark::internal::Benchmark *b) {
  for (int n : {1, 10, 100, 1000, 10000})
    for (int s : {0, 1, 2}) b->Args({n, s});
}

// Set, test and clear one bit in the middle of a long negative number:
// only the limbs around the bit and the low limbs up to the first
// non-zero one are touched.
void BM_setbit_clrbit_tstbit(benchmark::State &state) {
  mp_size_t n = state.range(0);
  std::mt19937_64 g(9);
  Int x;
  random_int(x, n, -1, g);
  mp_bitcnt_t bit = static_cast<mp_bitcnt_t>(n) * 32 + 5;
  for (auto _ : state) {
    mpz_setbit(x, bit);
    benchmark::DoNotOptimize(mpz_tstbit(x, bit + 1));
    mpz_clrbit(x, bit);
  }
}

void BM_scan1_negative(benchmark::State &state) {
  mp_size_t n = state.range(0);
  std::mt19937_64 g(11);
  Int x;
  random_int(x, n, -1, g);
  mp_bitcnt_t start = static_cast<mp_bitcnt_t>(n) * 32;
  for (auto _ : state) benchmark::DoNotOptimize(mpz_scan1(x, start));
}

void BM_popcount(benchmark::State &state) {
  mp_size_t n = state.range(0);
  std::mt19937_64 g(13);
  Int x;
  random_int(x, n, 1, g);
  for (auto _ : state) benchmark::DoNotOptimize(mpz_popcount(x));
  per_limb(state, n);
}

}  // namespace

BENCHMARK(BM_logic<mpz_and>)->Apply(logic_args);
BENCHMARK(BM_logic<mpz_ior>)->Apply(logic_args);
BENCHMARK(BM_logic<mpz_xor>)->Apply(logic_args);
BENCHMARK(BM_mpn_and_n)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_setbit_clrbit_tstbit)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_scan1_negative)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_popcount)->Arg(100)->Arg(10000);
