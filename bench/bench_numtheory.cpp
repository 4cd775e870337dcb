// Factorials, binomials, Fibonacci and Lucas numbers, probable primes.
//
//   BM_fac_ui/n         mpz_fac_ui(n), n = 10^4 .. 10^6 (10^7 with
//                       ZRV_BENCH_HUGE=1)
//   BM_fac_sized_mul/n  one balanced mpn_mul whose product has as many limbs
//                       as n!: the growth of this from 10^6 to 10^7 is the
//                       yardstick for the growth of the factorial
//   BM_bin_ui/k         mpz_bin_ui(2k, k), k = 10^3 .. 10^5
//   BM_bin_ui_small_k/k mpz_bin_ui of a 4-limb n and k = 10 .. 1000
//   BM_fib_ui/n         mpz_fib_ui(n), n = 10^4 .. 10^7
//   BM_lucnum_ui/n      mpz_lucnum_ui(n), n = 10^4 .. 10^7
//   BM_nextprime/b      mpz_nextprime of a random b-bit number, b = 256 ..
//                       4096 (a fixed set of starts, one per iteration)
//   BM_probab_prime_p/b mpz_probab_prime_p(p, 25) of a b-bit prime: the
//                       cost of one Baillie-PSW test, which the next-prime
//                       search pays once for its result
//
// The machine is shared and noisy; the cases of one size are registered
// next to each other, so ratios are taken between neighbours.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using benchutil::Int;
using benchutil::random_limbs;
using benchutil::Vec;

void BM_fac_ui(benchmark::State &state) {
  Int r;
  const unsigned long n = static_cast<unsigned long>(state.range(0));
  for (auto _ : state) mpz_fac_ui(r, n);
  state.counters["limbs"] = static_cast<double>(mpz_size(r.z));
}

void BM_fac_sized_mul(benchmark::State &state) {
  Int f;
  mpz_fac_ui(f, static_cast<unsigned long>(state.range(0)));
  const mp_size_t half = static_cast<mp_size_t>(mpz_size(f.z)) / 2;
  Vec a = random_limbs(half, 5), b = random_limbs(half, 6), r(static_cast<size_t>(2 * half));
  for (auto _ : state) benchmark::DoNotOptimize(mpn_mul(r.data(), a.data(), half, b.data(), half));
  state.counters["limbs"] = static_cast<double>(2 * half);
}

void BM_bin_ui(benchmark::State &state) {
  Int r, n;
  const unsigned long k = static_cast<unsigned long>(state.range(0));
  mpz_set_ui(n, 2 * k);
  for (auto _ : state) mpz_bin_ui(r, n, k);
  state.counters["limbs"] = static_cast<double>(mpz_size(r.z));
}

void BM_bin_ui_small_k(benchmark::State &state) {
  Int r, n;
  std::mt19937_64 g(7);
  benchutil::random_int(n, 4, 1, g);
  const unsigned long k = static_cast<unsigned long>(state.range(0));
  for (auto _ : state) mpz_bin_ui(r, n, k);
}

void BM_fib_ui(benchmark::State &state) {
  Int r;
  const unsigned long n = static_cast<unsigned long>(state.range(0));
  for (auto _ : state) mpz_fib_ui(r, n);
}

void BM_lucnum_ui(benchmark::State &state) {
  Int r;
  const unsigned long n = static_cast<unsigned long>(state.range(0));
  for (auto _ : state) mpz_lucnum_ui(r, n);
}

// A fixed set of random b-bit starting points, used in turn, so that the
// time is an average over several gaps rather than one lucky or unlucky one.
std::vector<Int> prime_starts(mp_bitcnt_t bits, int count) {
  std::vector<Int> v(static_cast<size_t>(count));
  std::mt19937_64 g(bits);
  const mp_size_t limbs = static_cast<mp_size_t>((bits + 63) / 64);
  for (Int &z : v) {
    benchutil::random_int(z, limbs, 1, g);
    mpz_setbit(z, bits - 1);
    mpz_tdiv_r_2exp(z, z, bits);
  }
  return v;
}

void BM_nextprime(benchmark::State &state) {
  const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(state.range(0));
  std::vector<Int> starts = prime_starts(bits, 8);
  Int p;
  size_t i = 0;
  for (auto _ : state) mpz_nextprime(p, starts[i++ % starts.size()]);
}

void BM_probab_prime_p(benchmark::State &state) {
  const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(state.range(0));
  Int p;
  mpz_nextprime(p, prime_starts(bits, 1)[0]);
  for (auto _ : state) benchmark::DoNotOptimize(mpz_probab_prime_p(p, 25));
}

int register_all() {
  std::vector<long> fac_sizes = {10000, 100000, 1000000};
  if (benchutil::env_on("ZRV_BENCH_HUGE")) fac_sizes.push_back(10000000);
  for (long n : fac_sizes) {
    auto *f = benchmark::RegisterBenchmark("BM_fac_ui", BM_fac_ui)->Arg(n)->Unit(benchmark::kMillisecond);
    auto *m = benchmark::RegisterBenchmark("BM_fac_sized_mul", BM_fac_sized_mul)->Arg(n)->Unit(benchmark::kMillisecond);
    if (n >= 10000000) {
      f->Iterations(1);
      m->Iterations(1);
    }
  }
  for (long k : {1000L, 10000L, 100000L})
    benchmark::RegisterBenchmark("BM_bin_ui", BM_bin_ui)->Arg(k)->Unit(benchmark::kMillisecond);
  for (long k : {10L, 100L, 1000L})
    benchmark::RegisterBenchmark("BM_bin_ui_small_k", BM_bin_ui_small_k)->Arg(k)->Unit(benchmark::kMicrosecond);
  for (long n : {10000L, 100000L, 1000000L, 10000000L}) {
    benchmark::RegisterBenchmark("BM_fib_ui", BM_fib_ui)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_lucnum_ui", BM_lucnum_ui)->Arg(n)->Unit(benchmark::kMillisecond);
  }
  for (long b : {256L, 512L, 1024L, 2048L, 4096L}) {
    auto *np = benchmark::RegisterBenchmark("BM_nextprime", BM_nextprime)->Arg(b)->Unit(benchmark::kMillisecond);
    if (b >= 2048) np->Iterations(8);  // one pass over the starts: a single gap says little
    benchmark::RegisterBenchmark("BM_probab_prime_p", BM_probab_prime_p)->Arg(b)->Unit(benchmark::kMillisecond);
  }
  return 0;
}

const int registered = register_all();

}  // namespace
