// Division benchmarks: 2n-by-n divisions and the n-by-n product they are
// measured against.
//
//   BM_tdiv_qr/n        mpn_tdiv_qr of 2n by n limbs (the entry point's choice:
//                       schoolbook, divide-and-conquer, Newton from n = 998)
//   BM_div_q/n          mpn_div_q of 2n by n limbs (quotient only)
//   BM_div_qr_dc/n      divide-and-conquer alone, for comparison with Newton
//   BM_div_qr_newton/n  Newton division alone
//   BM_mul/n            mpn_mul of n by n limbs
//   BM_reciprocal/n     mpn_reciprocal_approx of n limbs
//   BM_div_exact/n      mpn_div_exact of a 2n-limb multiple by n limbs (Hensel)
//   BM_divrem_1/n, BM_mod_1/n   one-limb divisor, unnormalized
//
// Sizes 10 to 10^5 limbs; ZRV_BENCH_HUGE=1 adds 10^6.  The machine is
// shared and noisy: compare ratios within one run.

#include "zrv-impl.h"
#include "mpn/div_limb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Vec = std::vector<mp_limb_t>;

Vec random_limbs(mp_size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  Vec v(static_cast<size_t>(n));
  for (auto &x : v) x = rng();
  return v;
}

// Normalized divisor, dividend of 2n limbs.
struct Operands {
  Vec n, d;
  explicit Operands(mp_size_t dn) : n(random_limbs(2 * dn, 11)), d(random_limbs(dn, 12)) {
    d.back() |= zrv::LIMB_HIGHBIT;
  }
};

void sizes(benchmark::internal::Benchmark *b) {
  for (long n : {10L, 30L, 100L, 300L, 1000L, 3000L, 10000L, 30000L, 100000L}) b->Arg(n);
  const char *e = std::getenv("ZRV_BENCH_HUGE");
  if (e && *e == '1') b->Arg(1000000L);
  b->Unit(benchmark::kMicrosecond);
}

void BM_tdiv_qr(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Operands o(n);
  Vec q(static_cast<size_t>(n + 1)), r(static_cast<size_t>(n));
  for (auto _ : state) {
    mpn_tdiv_qr(q.data(), r.data(), 0, o.n.data(), 2 * n, o.d.data(), n);
    benchmark::DoNotOptimize(q.data());
  }
}

void BM_div_q(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Operands o(n);
  Vec q(static_cast<size_t>(n + 1)), scratch(static_cast<size_t>(2 * n + 1));
  for (auto _ : state) {
    mpn_div_q(q.data(), o.n.data(), 2 * n, o.d.data(), n, scratch.data());
    benchmark::DoNotOptimize(q.data());
  }
}

void BM_div_qr_dc(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Operands o(n);
  Vec q(static_cast<size_t>(n)), w(o.n.size());
  const mpn_div_inverse inv{mpn_reciprocal_3by2(o.d[n - 1], o.d[n - 2])};
  for (auto _ : state) {
    w = o.n;
    mpn_div_qr_dc(q.data(), w.data(), 2 * n, o.d.data(), n, &inv);
    benchmark::DoNotOptimize(q.data());
  }
}

void BM_div_qr_newton(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Operands o(n);
  Vec q(static_cast<size_t>(n)), r(static_cast<size_t>(n));
  Vec scratch(static_cast<size_t>(mpn_div_qr_newton_scratch(2 * n, n, 0)));
  for (auto _ : state) {
    mpn_div_qr_newton(q.data(), r.data(), o.n.data(), 2 * n, o.d.data(), n, scratch.data());
    benchmark::DoNotOptimize(q.data());
  }
}

void BM_mul(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), r(static_cast<size_t>(2 * n));
  for (auto _ : state) {
    mpn_mul(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_reciprocal(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec d = random_limbs(n, 3), i(static_cast<size_t>(n));
  d.back() |= zrv::LIMB_HIGHBIT;
  Vec scratch(static_cast<size_t>(mpn_reciprocal_approx_scratch(n)));
  for (auto _ : state) {
    mpn_reciprocal_approx(i.data(), d.data(), n, scratch.data());
    benchmark::DoNotOptimize(i.data());
  }
}

void BM_div_exact(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec d = random_limbs(n, 6), qv = random_limbs(n, 7), p(static_cast<size_t>(2 * n)), q(static_cast<size_t>(n + 1));
  d[0] |= 1;
  mpn_mul(p.data(), d.data(), n, qv.data(), n);
  for (auto _ : state) {
    mpn_div_exact(q.data(), p.data(), 2 * n, d.data(), n);
    benchmark::DoNotOptimize(q.data());
  }
}

void BM_divrem_1(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 4), q(static_cast<size_t>(n));
  for (auto _ : state) benchmark::DoNotOptimize(mpn_divrem_1(q.data(), 0, a.data(), n, 0x123456789abcdefULL));
}

void BM_mod_1(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 5);
  for (auto _ : state) benchmark::DoNotOptimize(mpn_mod_1(a.data(), n, 0x123456789abcdefULL));
}

}  // namespace

BENCHMARK(BM_tdiv_qr)->Apply(sizes);
BENCHMARK(BM_div_q)->Apply(sizes);
BENCHMARK(BM_div_qr_dc)->Apply(sizes);
BENCHMARK(BM_div_qr_newton)->Apply(sizes);
BENCHMARK(BM_mul)->Apply(sizes);
BENCHMARK(BM_reciprocal)->Apply(sizes);
BENCHMARK(BM_div_exact)->Apply(sizes);
BENCHMARK(BM_divrem_1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_mod_1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
