// Rational arithmetic: the GCD-saving addition and multiplication against
// the plain method (cross-multiply, then one canonicalisation), for parts
// of 1 to 1024 limbs, and comparison of values that agree to their last
// limb (the cross products decide).

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A random positive integer of n limbs.
void random_z(mpz_ptr z, mp_size_t n, std::mt19937_64 &g) { benchutil::random_int(z, n, 1, g); }

// a and b with parts of n limbs.  shared: the denominators have a common
// factor of n/2 limbs (the second GCD of the addition has work to do).
struct Pair {
  mpq_t a, b, r;
  Pair(mp_size_t n, bool shared) {
    std::mt19937_64 g(n * 7 + shared);
    mpq_init(a);
    mpq_init(b);
    mpq_init(r);
    random_z(mpq_numref(a), n, g);
    random_z(mpq_numref(b), n, g);
    if (shared && n >= 2) {
      mpz_t f;
      mpz_init(f);
      random_z(f, n / 2, g);
      random_z(mpq_denref(a), n - n / 2, g);
      random_z(mpq_denref(b), n - n / 2, g);
      mpz_mul(mpq_denref(a), mpq_denref(a), f);
      mpz_mul(mpq_denref(b), mpq_denref(b), f);
      mpz_clear(f);
    } else {
      random_z(mpq_denref(a), n, g);
      random_z(mpq_denref(b), n, g);
    }
    mpq_canonicalize(a);
    mpq_canonicalize(b);
  }
  ~Pair() {
    mpq_clear(a);
    mpq_clear(b);
    mpq_clear(r);
  }
};

// r = a + b by n1*d2 + n2*d1 over d1*d2 and one GCD of the full result.
void plain_add(mpq_ptr r, mpq_srcptr a, mpq_srcptr b, mpz_ptr t) {
  mpz_mul(t, mpq_numref(a), mpq_denref(b));
  mpz_mul(mpq_numref(r), mpq_numref(b), mpq_denref(a));
  mpz_add(mpq_numref(r), mpq_numref(r), t);
  mpz_mul(mpq_denref(r), mpq_denref(a), mpq_denref(b));
  mpq_canonicalize(r);
}

void plain_mul(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) {
  mpz_mul(mpq_numref(r), mpq_numref(a), mpq_numref(b));
  mpz_mul(mpq_denref(r), mpq_denref(a), mpq_denref(b));
  mpq_canonicalize(r);
}

void BM_add(benchmark::State &state) {
  Pair p(state.range(0), state.range(1) != 0);
  for (auto _ : state) mpq_add(p.r, p.a, p.b);
}

void BM_add_plain(benchmark::State &state) {
  Pair p(state.range(0), state.range(1) != 0);
  mpz_t t;
  mpz_init(t);
  for (auto _ : state) plain_add(p.r, p.a, p.b, t);
  mpz_clear(t);
}

void BM_mul(benchmark::State &state) {
  Pair p(state.range(0), false);
  for (auto _ : state) mpq_mul(p.r, p.a, p.b);
}

void BM_mul_plain(benchmark::State &state) {
  Pair p(state.range(0), false);
  for (auto _ : state) plain_mul(p.r, p.a, p.b);
}

// b = a + 1/(d*B): equal leading limbs of the cross products.
void BM_cmp_close(benchmark::State &state) {
  Pair p(state.range(0), false);
  mpq_t eps;
  mpq_init(eps);
  mpz_mul_2exp(mpq_denref(eps), mpq_denref(p.a), 64);
  mpz_set_ui(mpq_numref(eps), 1);
  mpq_add(p.b, p.a, eps);
  mpq_clear(eps);
  for (auto _ : state) benchmark::DoNotOptimize(mpq_cmp(p.a, p.b));
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int shared : {0, 1})
    for (int n : {1, 4, 16, 64, 256, 1024}) b->Args({n, shared});
}

void sizes1(benchmark::internal::Benchmark *b) {
  for (int n : {1, 4, 16, 64, 256, 1024}) b->Arg(n);
}

BENCHMARK(BM_add)->Apply(sizes);
BENCHMARK(BM_add_plain)->Apply(sizes);
BENCHMARK(BM_mul)->Apply(sizes1);
BENCHMARK(BM_mul_plain)->Apply(sizes1);
BENCHMARK(BM_cmp_close)->Apply(sizes1);

}  // namespace
