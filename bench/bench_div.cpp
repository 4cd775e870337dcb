// Division benchmarks: 2n-by-n divisions and the n-by-n product they are
// measured against.
//
//   BM_tdiv_qr/n        mpn_tdiv_qr of 2n by n limbs (the entry point's choice:
//                       schoolbook, divide-and-conquer, Newton from n = 998)
//   BM_div_q/n          mpn_div_q of 2n by n limbs (quotient only)
//   BM_div_qr_dc/n      divide-and-conquer alone (n >= 42, its domain), for
//                       comparison with Newton
//   BM_div_qr_newton/n  Newton division alone
//   BM_mul/n            mpn_mul of n by n limbs
//   BM_reciprocal/n     mpn_reciprocal_approx of n limbs
//   BM_div_exact/n      mpn_div_exact of a 2n-limb multiple by n limbs (Hensel)
//   BM_divrem_1/n, BM_mod_1/n   one-limb divisor, unnormalized
//
// Sizes 10 to 10^5 limbs; ZRV_BENCH_HUGE=1 adds 10^6 (not for the
// divide-and-conquer division, which would take minutes there).  The
// machine is shared and noisy, so the cases are registered size by size:
// the division and the product of one size run next to each other and
// their ratio is taken under the same load.

#include "zrv-impl.h"
#include "mpn/div_limb.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;

// Normalized divisor, dividend of 2n limbs.
struct Operands {
  Vec n, d;
  explicit Operands(mp_size_t dn) : n(random_limbs(2 * dn, 11)), d(random_limbs(dn, 12)) {
    d.back() |= zrv::LIMB_HIGHBIT;
  }
};

std::vector<long> size_list() {
  std::vector<long> v = {10, 30, 100, 300, 1000, 3000, 10000, 30000, 100000};
  if (benchutil::env_on("ZRV_BENCH_HUGE")) v.push_back(1000000);
  return v;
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

// All cases of one size together, sizes ascending.
int register_all() {
  using Fn = void (*)(benchmark::State &);
  struct Case {
    const char *name;
    Fn fn;
    long min_n, max_n;
  };
  const Case cases[] = {
      {"BM_tdiv_qr", BM_tdiv_qr, 1, 1L << 40},        {"BM_div_q", BM_div_q, 1, 1L << 40},
      {"BM_div_qr_dc", BM_div_qr_dc, 42, 100000},     {"BM_div_qr_newton", BM_div_qr_newton, 1, 1L << 40},
      {"BM_mul", BM_mul, 1, 1L << 40},                {"BM_reciprocal", BM_reciprocal, 1, 1L << 40},
      {"BM_div_exact", BM_div_exact, 1, 1L << 40},
  };
  for (long n : size_list())
    for (const Case &c : cases)
      if (n >= c.min_n && n <= c.max_n)
        benchmark::RegisterBenchmark(c.name, c.fn)->Arg(n)->Unit(benchmark::kMicrosecond);
  for (long n : {10L, 100L, 1000L, 10000L}) {
    benchmark::RegisterBenchmark("BM_divrem_1", BM_divrem_1)->Arg(n);
    benchmark::RegisterBenchmark("BM_mod_1", BM_mod_1)->Arg(n);
  }
  return 0;
}

const int registered = register_all();

}  // namespace
