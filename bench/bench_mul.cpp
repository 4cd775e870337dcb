// Multiplication benchmarks.
//
//   BM_mul_balanced/n     mpn_mul with un = vn = n (the entry point's choice)
//   BM_sqr/n              mpn_sqr
//   BM_schoolbook/n       mpn_mul_schoolbook on the same n x n operands
//   BM_mul_unbalanced/un/vn  mpn_mul with a longer first operand
//   BM_mul_low/n, BM_sqr_low/n   low halves
//
// Balanced sizes 10, 30, 100, 300, 1000 and 3000 limbs cover schoolbook,
// the 2-, 3-, 4-, 6- and 8-way Toom ranges.  The machine is shared and
// noisy: compare ratios within one run.

#include "zrv-impl.h"
#include "mpn/mul.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;

void BM_mul_balanced(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), r(2 * n);
  for (auto _ : state) {
    mpn_mul(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["limbs"] = double(n);
}

void BM_sqr(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 3), r(2 * n);
  for (auto _ : state) {
    mpn_sqr(r.data(), a.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["limbs"] = double(n);
}

void BM_schoolbook(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), r(2 * n);
  for (auto _ : state) {
    mpn_mul_schoolbook(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["limbs"] = double(n);
}

void BM_mul_unbalanced(benchmark::State &state) {
  const mp_size_t un = state.range(0), vn = state.range(1);
  Vec a = random_limbs(un, 4), b = random_limbs(vn, 5), r(un + vn);
  for (auto _ : state) {
    mpn_mul(r.data(), a.data(), un, b.data(), vn);
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_mul_low(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 6), b = random_limbs(n, 7), r(n);
  for (auto _ : state) {
    mpn_mul_low(r.data(), a.data(), b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_sqr_low(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 8), r(n);
  for (auto _ : state) {
    mpn_sqr_low(r.data(), a.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}

void balanced_sizes(benchmark::internal::Benchmark *b) {
  for (long n : {10, 30, 100, 300, 1000, 3000}) b->Arg(n);
}

void unbalanced_sizes(benchmark::internal::Benchmark *b) {
  // 2-piece, 3-piece and chunked ranges, and a very long first operand.
  for (auto [un, vn] : std::initializer_list<std::pair<long, long>>{
           {60, 30}, {200, 100}, {300, 100}, {500, 100}, {1000, 300}, {2000, 1000}, {3000, 1000}, {10000, 30},
           {10000, 300}, {10000, 1000}, {30000, 3000}})
    b->Args({un, vn});
}

BENCHMARK(BM_mul_balanced)->Apply(balanced_sizes);
BENCHMARK(BM_sqr)->Apply(balanced_sizes);
BENCHMARK(BM_schoolbook)->Apply(balanced_sizes);
BENCHMARK(BM_mul_unbalanced)->Apply(unbalanced_sizes);
BENCHMARK(BM_mul_low)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000);
BENCHMARK(BM_sqr_low)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000);

}  // namespace
