// Limb-vector primitives, the portable C++ kernels and the kernels chosen
// for this processor side by side.
//
// Each benchmark line times both sets on the same operands, alternating
// between them inside every iteration, and reports
//   portable   ns per limb (or per call) of the portable C++ code,
//   selected   ns per limb (or per call) of the set the library chose,
//   speedup    portable / selected,
// each from the fastest of the alternating rounds (a round is a batch of
// calls of some 30 microseconds; the fastest rounds are the ones no other
// process interrupted), so the ratio holds on a shared, noisy machine.  The label names the chosen set;
// with ZRV_FORCE_PORTABLE=1 both columns run the portable code.

#include "zrv-impl.h"
#include "mpn/kernel_select.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;
using zrv::kernel_set;

struct Operands {
  Vec r, u, v;
  explicit Operands(mp_size_t n) : r(random_limbs(2 * n, 3)), u(random_limbs(n, 1)), v(random_limbs(n, 2)) {}
};

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times op(set, operands, n) for both sets; per is the divisor of the
// reported times (n for per-limb figures, 1 for per-call figures), work the
// number of limb steps of one call (it sizes the rounds).
template <class Op>
void side_by_side(benchmark::State &state, Op op, double per, double work) {
  const mp_size_t n = state.range(0);
  Operands o(n);
  const kernel_set &portable = zrv::portable_kernels, &selected = zrv::active_kernels();
  const long reps = std::max<long>(1, long(32768 / work));
  double best_p = 1e30, best_s = 1e30;
  for (auto _ : state) {
    double t0 = seconds();
    for (long k = 0; k < reps; ++k) benchmark::DoNotOptimize(op(portable, o, n));
    double t1 = seconds();
    for (long k = 0; k < reps; ++k) benchmark::DoNotOptimize(op(selected, o, n));
    double t2 = seconds();
    benchmark::ClobberMemory();
    best_p = std::min(best_p, t1 - t0);
    best_s = std::min(best_s, t2 - t1);
    state.SetIterationTime(t2 - t0);
  }
  state.counters["portable"] = 1e9 * best_p / double(reps) / per;
  state.counters["selected"] = 1e9 * best_s / double(reps) / per;
  state.counters["speedup"] = best_p / best_s;
  state.SetLabel(selected.name);
}

template <class Op>
void per_limb(benchmark::State &state, Op op) {
  const double n = double(state.range(0));
  side_by_side(state, op, n, n);
}
// Quadratic operations: one call is about n^2 limb steps.
template <class Op>
void per_call(benchmark::State &state, Op op) {
  const double n = double(state.range(0));
  side_by_side(state, op, 1.0, n * n);
}

void BM_add_n(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.add_n(o.r.data(), o.u.data(), o.v.data(), n);
  });
}
void BM_sub_n(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.sub_n(o.r.data(), o.u.data(), o.v.data(), n);
  });
}
void BM_mul_1(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.mul_1(o.r.data(), o.u.data(), n, o.v[0]);
  });
}
void BM_addmul_1(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.addmul_1(o.r.data(), o.u.data(), n, o.v[0]);
  });
}
void BM_submul_1(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.submul_1(o.r.data(), o.u.data(), n, o.v[0]);
  });
}
void BM_lshift(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.lshift(o.r.data(), o.u.data(), n, 13);
  });
}
void BM_rshift(benchmark::State &state) {
  per_limb(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    return k.rshift(o.r.data(), o.u.data(), n, 13);
  });
}
// n x n schoolbook product and square, ns per call.
void BM_mul_schoolbook(benchmark::State &state) {
  per_call(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    k.mul_schoolbook(o.r.data(), o.u.data(), n, o.v.data(), n);
    return o.r[0];
  });
}
void BM_sqr_schoolbook(benchmark::State &state) {
  per_call(state, [](const kernel_set &k, Operands &o, mp_size_t n) {
    k.sqr_schoolbook(o.r.data(), o.u.data(), n);
    return o.r[0];
  });
}

#define SIZES RangeMultiplier(8)->Range(8, 4096)->UseManualTime()
BENCHMARK(BM_add_n)->SIZES;
BENCHMARK(BM_sub_n)->SIZES;
BENCHMARK(BM_mul_1)->SIZES;
BENCHMARK(BM_addmul_1)->SIZES;
BENCHMARK(BM_submul_1)->SIZES;
BENCHMARK(BM_lshift)->SIZES;
BENCHMARK(BM_rshift)->SIZES;
BENCHMARK(BM_mul_schoolbook)->Arg(4)->Arg(8)->Arg(13)->Arg(20)->Arg(30)->UseManualTime();
BENCHMARK(BM_sqr_schoolbook)->Arg(4)->Arg(8)->Arg(17)->Arg(20)->Arg(30)->UseManualTime();

}  // namespace
