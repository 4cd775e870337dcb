// GCD and extended GCD of random n-limb integers, n = 10 to 10^5 limbs
// (10^6 limbs when ZRV_BENCH_HUGE is set in the environment).  Random
// operands are coprime or nearly so, the usual case; the cost is the full
// quotient sequence either way.

#include "zrv-impl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

struct Pair {
  mpz_t a, b, g, s;
  explicit Pair(mp_size_t n) {
    std::mt19937_64 rng(1234 + static_cast<unsigned long>(n));
    mpz_init(a);
    mpz_init(b);
    mpz_init(g);
    mpz_init(s);
    fill(a, n, rng);
    fill(b, n, rng);
  }
  ~Pair() {
    mpz_clear(a);
    mpz_clear(b);
    mpz_clear(g);
    mpz_clear(s);
  }
  static void fill(mpz_ptr z, mp_size_t n, std::mt19937_64 &rng) {
    mp_ptr p = mpz_realloc(z, n);
    for (mp_size_t i = 0; i < n; ++i) p[i] = rng();
    p[n - 1] |= mp_limb_t(1) << 63;
    z->_mp_size = static_cast<int>(n);
  }
};

void BM_gcd(benchmark::State &state) {
  Pair p(state.range(0));
  for (auto _ : state) {
    mpz_gcd(p.g, p.a, p.b);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}

void BM_gcdext(benchmark::State &state) {
  Pair p(state.range(0));
  for (auto _ : state) {
    mpz_gcdext(p.g, p.s, nullptr, p.a, p.b);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark *b) {
  for (long n : {10L, 100L, 1000L, 10000L, 100000L}) b->Arg(n);
  if (std::getenv("ZRV_BENCH_HUGE")) b->Arg(1000000);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_gcd)->Apply(sizes);
BENCHMARK(BM_gcdext)->Apply(sizes);

}  // namespace
