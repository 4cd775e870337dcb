// Limb-vector primitives: nanoseconds per limb at 8 to 4096 limbs.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Operands {
  std::vector<mp_limb_t> r, u, v;
  explicit Operands(size_t n) : r(n), u(n), v(n) {
    std::mt19937_64 g(42);
    for (size_t i = 0; i < n; ++i) {
      u[i] = g();
      v[i] = g();
      r[i] = g();
    }
  }
};

// Times op(o, n) on n-limb operands, n = range(0), in ns per limb.
template <class Op>
void time_per_limb(benchmark::State &state, Op op) {
  mp_size_t n = state.range(0);
  Operands o(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(op(o, n));
    benchmark::ClobberMemory();
  }
  benchutil::per_limb(state, n);
}

void BM_add_n(benchmark::State &state) {
  time_per_limb(state, [](Operands &o, mp_size_t n) { return mpn_add_n(o.r.data(), o.u.data(), o.v.data(), n); });
}

void BM_mul_1(benchmark::State &state) {
  time_per_limb(state, [](Operands &o, mp_size_t n) { return mpn_mul_1(o.r.data(), o.u.data(), n, o.v[0]); });
}

void BM_addmul_1(benchmark::State &state) {
  time_per_limb(state, [](Operands &o, mp_size_t n) { return mpn_addmul_1(o.r.data(), o.u.data(), n, o.v[0]); });
}

void BM_submul_1(benchmark::State &state) {
  time_per_limb(state, [](Operands &o, mp_size_t n) { return mpn_submul_1(o.r.data(), o.u.data(), n, o.v[0]); });
}

void BM_lshift(benchmark::State &state) {
  time_per_limb(state, [](Operands &o, mp_size_t n) { return mpn_lshift(o.r.data(), o.u.data(), n, 13); });
}

#define SIZES RangeMultiplier(8)->Range(8, 4096)
BENCHMARK(BM_add_n)->SIZES;
BENCHMARK(BM_mul_1)->SIZES;
BENCHMARK(BM_addmul_1)->SIZES;
BENCHMARK(BM_submul_1)->SIZES;
BENCHMARK(BM_lshift)->SIZES;

}  // namespace
