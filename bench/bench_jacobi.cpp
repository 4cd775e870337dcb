// Jacobi symbol of random n-limb integers (b odd), n = 10 to 10^4 limbs,
// next to mpz_gcd of the same operands: both run the same quotient
// sequence, so their ratio shows what the sign bookkeeping costs.  Also
// mpz_kronecker_ui with a one-limb b on both sides of the switch between
// the Hensel residue and the plain remainder.

#include "zrv-impl.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

struct Pair {
  mpz_t a, b, g;
  explicit Pair(mp_size_t n) {
    std::mt19937_64 rng(4321 + static_cast<unsigned long>(n));
    mpz_init(a);
    mpz_init(b);
    mpz_init(g);
    fill(a, n, rng);
    fill(b, n, rng);
    b->_mp_d[0] |= 1;
  }
  ~Pair() {
    mpz_clear(a);
    mpz_clear(b);
    mpz_clear(g);
  }
  static void fill(mpz_ptr z, mp_size_t n, std::mt19937_64 &rng) {
    mp_ptr p = mpz_realloc(z, n);
    for (mp_size_t i = 0; i < n; ++i) p[i] = rng();
    p[n - 1] |= mp_limb_t(1) << 63;
    z->_mp_size = static_cast<int>(n);
  }
};

void BM_jacobi(benchmark::State &state) {
  Pair p(state.range(0));
  int s = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s += mpz_jacobi(p.a, p.b));
  state.SetComplexityN(state.range(0));
}

void BM_gcd(benchmark::State &state) {
  Pair p(state.range(0));
  for (auto _ : state) {
    mpz_gcd(p.g, p.a, p.b);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}

void BM_kronecker_ui(benchmark::State &state) {
  Pair p(state.range(0));
  int s = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s += mpz_kronecker_ui(p.a, 0xfedcba9876543211UL));
}

void sizes(benchmark::internal::Benchmark *b) {
  for (long n : {10L, 100L, 329L, 330L, 1000L, 10000L}) b->Arg(n);
}

BENCHMARK(BM_jacobi)->Apply(sizes);
BENCHMARK(BM_gcd)->Apply(sizes);
BENCHMARK(BM_kronecker_ui)->Arg(10)->Arg(39)->Arg(40)->Arg(1000);

}  // namespace
