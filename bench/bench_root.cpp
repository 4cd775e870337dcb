// k-th root benchmarks, next to the square root of the same operand.
//
//   BM_cbrtrem/n   mpn_rootrem with k = 3 of an n-limb number, with the
//                  remainder
//   BM_cbrt/n      the same without the remainder (long inputs take the
//                  padded path, which usually skips the final cube)
//   BM_root64/n    mpn_rootrem with k = 64, with the remainder
//   BM_sqrtrem/n   mpn_sqrtrem of the same n-limb number
//
// Sizes 10 to 10^4 limbs.  The machine is shared and noisy, so the cases
// are registered size by size and the ratios are taken between neighbours.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;

Vec operand(mp_size_t n) {
  Vec a = random_limbs(n, 31);
  a.back() |= zrv::LIMB_HIGHBIT;
  return a;
}

void BM_root(benchmark::State &state, mp_limb_t k, bool with_rem) {
  const mp_size_t n = state.range(0);
  Vec a = operand(n), s(static_cast<size_t>((n - 1) / static_cast<mp_size_t>(k) + 1)), r(static_cast<size_t>(n));
  for (auto _ : state) benchmark::DoNotOptimize(mpn_rootrem(s.data(), with_rem ? r.data() : nullptr, a.data(), n, k));
}

void BM_cbrtrem(benchmark::State &state) { BM_root(state, 3, true); }
void BM_cbrt(benchmark::State &state) { BM_root(state, 3, false); }
void BM_root64(benchmark::State &state) { BM_root(state, 64, true); }

void BM_sqrtrem(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = operand(n), s(static_cast<size_t>((n + 1) / 2)), r(static_cast<size_t>(n));
  for (auto _ : state) benchmark::DoNotOptimize(mpn_sqrtrem(s.data(), r.data(), a.data(), n));
}

int register_all() {
  for (long n : {10L, 30L, 100L, 300L, 1000L, 3000L, 10000L}) {
    benchmark::RegisterBenchmark("BM_cbrtrem", BM_cbrtrem)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_cbrt", BM_cbrt)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_root64", BM_root64)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_sqrtrem", BM_sqrtrem)->Arg(n)->Unit(benchmark::kMicrosecond);
  }
  return 0;
}

const int registered = register_all();

}  // namespace
