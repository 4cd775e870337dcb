// FFT multiplication benchmarks.
//
//   BM_fft_product/n     balanced n x n product through the FFT
//   BM_fft_square/n      square through the FFT
//   BM_toom8_product/n   the same product by the 8-way Toom product
//   BM_fft_mul_mod/pl/k  one product modulo B^pl + 1 at depth k (tuning)
//   BM_mul_vs_sqr/n      mpn_mul n x n and mpn_sqr n timed in turn in every
//                        iteration (thread CPU time); the counter "ratio" is
//                        product time over square time, both from one run
//
// Sizes run from 3000 to 10^6 limbs.  ZRV_BENCH_HUGE=1 adds 10^7 limbs
// (about 1 GB of working space); ZRV_FFT_TUNE=1 registers the depth sweep
// that checks the depth tables.  Compare ratios within one run: the
// machine is shared and noisy.

#include "zrv-impl.h"
#include "mpn/mul.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <time.h>

namespace {

using benchutil::env_on;
using benchutil::random_limbs;
using benchutil::Vec;

void BM_fft_product(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), r(static_cast<size_t>(2 * n));
  for (auto _ : state) {
    mpn_mul_fft_product(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_fft_square(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 3), r(static_cast<size_t>(2 * n));
  for (auto _ : state) {
    mpn_mul_fft_product(r.data(), a.data(), n, a.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_toom8_product(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), r(static_cast<size_t>(2 * n));
  Vec scratch(static_cast<size_t>(zrv::mul_toom8_scratch(n, n)));
  for (auto _ : state) {
    mpn_mul_toom8_flex(r.data(), a.data(), n, b.data(), n, scratch.data());
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_fft_mul_mod(benchmark::State &state) {
  const mp_size_t pl = state.range(0);
  const int k = int(state.range(1));
  Vec a = random_limbs(pl, 4), b = random_limbs(pl, 5), r(static_cast<size_t>(pl));
  const bool sqr = state.range(2) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpn_fft_mul_mod(r.data(), pl, a.data(), pl, sqr ? a.data() : b.data(), pl, k));
  }
}

// The product and the square alternate inside one iteration (and swap
// their order every iteration), so load from other processes falls on both
// alike.  Each is timed in thread CPU time, which leaves out the time the
// thread waits for a processor; the ratio of the sums is the figure.
double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_mul_vs_sqr(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Vec a = random_limbs(n, 1), b = random_limbs(n, 2), r(static_cast<size_t>(2 * n));
  double tmul = 0, tsqr = 0;
  bool mul_first = true;
  for (auto _ : state) {
    double both = 0;
    for (int step = 0; step < 2; ++step) {
      const bool mul = (step == 0) == mul_first;
      const double t0 = thread_seconds();
      if (mul)
        mpn_mul(r.data(), a.data(), n, b.data(), n);
      else
        mpn_sqr(r.data(), a.data(), n);
      benchmark::DoNotOptimize(r.data());
      const double t = thread_seconds() - t0;
      (mul ? tmul : tsqr) += t;
      both += t;
    }
    state.SetIterationTime(both);
    mul_first = !mul_first;
  }
  const double it = double(state.iterations());
  state.counters["mul_ms"] = 1e3 * tmul / it;
  state.counters["sqr_ms"] = 1e3 * tsqr / it;
  state.counters["ratio"] = tmul / tsqr;
}

const mp_size_t kSizes[] = {3000, 3200, 4000, 6000, 10000, 20000, 30000, 50000, 100000, 200000, 300000, 500000, 1000000};

int register_all() {
  for (mp_size_t n : kSizes) {
    benchmark::RegisterBenchmark("BM_fft_product", BM_fft_product)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_fft_square", BM_fft_square)->Arg(n)->Unit(benchmark::kMillisecond);
    // The 8-way Toom product grows like n^1.2; past 3·10^5 it only costs time.
    if (n <= 300000)
      benchmark::RegisterBenchmark("BM_toom8_product", BM_toom8_product)->Arg(n)->Unit(benchmark::kMillisecond);
  }
  // 10^4 to 10^6 limbs: the FFT range of both entry points.
  for (mp_size_t n : {10000, 20000, 50000, 100000, 1000000})
    benchmark::RegisterBenchmark("BM_mul_vs_sqr", BM_mul_vs_sqr)
        ->Arg(n)
        ->UseManualTime()
        ->MinTime(n >= 1000000 ? 4.0 : 1.0)
        ->Unit(benchmark::kMillisecond);
  if (env_on("ZRV_BENCH_HUGE")) {
    benchmark::RegisterBenchmark("BM_fft_product", BM_fft_product)->Arg(10000000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_fft_square", BM_fft_square)->Arg(10000000)->Unit(benchmark::kMillisecond);
  }
  if (env_on("ZRV_FFT_TUNE")) {
    // Depths around the table's choice for sizes spread geometrically; the
    // fastest depth per size gives the table rows.
    for (int sqr = 0; sqr <= 1; ++sqr)
      for (double x = 316; x < 2e6; x *= 1.15) {
        for (int k = 4; k <= 13; ++k) {
          const mp_size_t pl = mpn_fft_next_size(mp_size_t(x), k);
          const int kc = mpn_fft_choose_k(pl, sqr);
          if (k < kc - 2 || k > kc + 2) continue;
          benchmark::RegisterBenchmark("BM_fft_mul_mod", BM_fft_mul_mod)
              ->Args({pl, k, sqr})
              ->Unit(benchmark::kMicrosecond);
        }
      }
  }
  return 0;
}

const int registered = register_all();

}  // namespace
