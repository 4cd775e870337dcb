// Square-root benchmarks, each next to the n-by-n product it is measured
// against.
//
//   BM_sqrtrem/n    mpn_sqrtrem of a 2n-limb number (root and remainder of
//                   n limbs each)
//   BM_sqrt/n       the same without the remainder (the remainder-free root)
//   BM_is_square/n  mpn_is_square of a 2n-limb perfect square (the filters
//                   pass it, so the root is taken)
//   BM_mul/n        mpn_mul of n by n limbs
//
// Sizes 10 to 10^5 limbs.  The machine is shared and noisy, so the cases
// are registered size by size: the root and the product of one size run
// next to each other and their ratio is taken under the same load.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;

std::vector<long> size_list() { return {10, 30, 100, 300, 1000, 3000, 10000, 30000, 100000}; }

void BM_sqrtrem(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(2 * n, 21), s(static_cast<size_t>(n)), r(static_cast<size_t>(2 * n));
  for (auto _ : state) {
    mpn_sqrtrem(s.data(), r.data(), a.data(), 2 * n);
    benchmark::DoNotOptimize(s.data());
  }
}

void BM_sqrt(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(2 * n, 21), s(static_cast<size_t>(n));
  for (auto _ : state) benchmark::DoNotOptimize(mpn_sqrtrem(s.data(), nullptr, a.data(), 2 * n));
}

void BM_is_square(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec x = random_limbs(n, 22), a(static_cast<size_t>(2 * n));
  x.back() |= zrv::LIMB_HIGHBIT;
  mpn_sqr(a.data(), x.data(), n);
  for (auto _ : state) benchmark::DoNotOptimize(mpn_is_square(a.data(), 2 * n));
}

void BM_mul(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 23), b = random_limbs(n, 24), p(static_cast<size_t>(2 * n));
  for (auto _ : state) {
    mpn_mul(p.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(p.data());
  }
}

// All cases of one size together, sizes ascending.
int register_all() {
  using Fn = void (*)(benchmark::State &);
  const std::pair<const char *, Fn> cases[] = {
      {"BM_sqrtrem", BM_sqrtrem}, {"BM_sqrt", BM_sqrt}, {"BM_is_square", BM_is_square}, {"BM_mul", BM_mul}};
  for (long n : size_list())
    for (const auto &c : cases) benchmark::RegisterBenchmark(c.first, c.second)->Arg(n)->Unit(benchmark::kMicrosecond);
  return 0;
}

const int registered = register_all();

}  // namespace
