// Modular exponentiation benchmarks: a power with an exponent as long as
// the modulus, next to the n-limb product it is made of.
//
//   BM_powm_odd/n    mpn_powm_odd, n-limb odd modulus, base and exponent
//   BM_powm_even/n   mpn_powm_even_combine, modulus = (n-1)-limb odd part
//                    times 2^64 (one zero limb), same base and exponent
//   BM_pow_low/n     mpn_pow_low, b^e mod B^n, same base and exponent
//   BM_mul/n         mpn_mul_balanced of n by n limbs
//   BM_sqr/n         mpn_sqr of n limbs
//
// A power costs one square and one reduction per exponent bit plus a
// product per window, so time / (64 n) against one product shows the
// overhead of the reduction.  Sizes 1 to 1000 limbs (one iteration of
// about 20 s at 1000).  The machine is shared and noisy, so the cases are
// registered size by size: a power and the products of one size run next
// to each other and their ratio is taken under the same load.

#include "zrv-impl.h"
#include "bench/bench_util.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using benchutil::random_limbs;
using benchutil::Vec;

struct Operands {
  Vec b, e, m;
  explicit Operands(mp_size_t n) : b(random_limbs(n, 21)), e(random_limbs(n, 22)), m(random_limbs(n, 23)) {
    m[0] |= 1;
    m.back() |= zrv::LIMB_HIGHBIT;
    e.back() |= zrv::LIMB_HIGHBIT;
  }
};

// Times call(r, tp) with a result area of rn limbs and scratch of tn.
template <class Call>
void time_call(benchmark::State &state, mp_size_t rn, mp_size_t tn, Call call) {
  Vec r(static_cast<size_t>(rn)), tp(static_cast<size_t>(tn));
  for (auto _ : state) {
    call(r.data(), tp.data());
    benchmark::DoNotOptimize(r.data());
  }
}

void BM_powm_odd(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  const Operands o(n);
  time_call(state, n, mpn_powm_odd_scratch(n), [&](mp_ptr r, mp_ptr tp) {
    mpn_powm_odd(r, o.b.data(), n, o.e.data(), n, o.m.data(), n, tp);
  });
}

void BM_powm_even(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  Operands o(n);
  o.m[0] = 0;  // odd part o.m[1..n), power of two B
  o.m[1] |= 1;
  time_call(state, n, mpn_powm_even_combine_scratch(o.m.data(), n), [&](mp_ptr r, mp_ptr tp) {
    mpn_powm_even_combine(r, o.b.data(), n, o.e.data(), n, o.m.data(), n, tp);
  });
}

void BM_pow_low(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  const Operands o(n);
  time_call(state, n, mpn_pow_low_scratch(n),
            [&](mp_ptr r, mp_ptr tp) { mpn_pow_low(r, o.b.data(), o.e.data(), n, n, tp); });
}

void BM_mul(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  const Operands o(n);
  time_call(state, 2 * n, 0, [&](mp_ptr r, mp_ptr) { mpn_mul_balanced(r, o.b.data(), o.m.data(), n); });
}

void BM_sqr(benchmark::State &state) {
  const mp_size_t n = state.range(0);
  const Operands o(n);
  time_call(state, 2 * n, 0, [&](mp_ptr r, mp_ptr) { mpn_sqr(r, o.b.data(), n); });
}

int register_all() {
  struct Case {
    const char *name;
    void (*fn)(benchmark::State &);
    long min_n;
    benchmark::TimeUnit unit;
  };
  const Case cases[] = {
      {"BM_powm_odd", BM_powm_odd, 1, benchmark::kMicrosecond},
      {"BM_powm_even", BM_powm_even, 2, benchmark::kMicrosecond},
      {"BM_pow_low", BM_pow_low, 1, benchmark::kMicrosecond},
      {"BM_mul", BM_mul, 1, benchmark::kNanosecond},
      {"BM_sqr", BM_sqr, 1, benchmark::kNanosecond},
  };
  for (long n : {1L, 2L, 4L, 8L, 13L, 14L, 30L, 42L, 43L, 100L, 300L, 1000L})
    for (const Case &c : cases)
      if (n >= c.min_n) benchmark::RegisterBenchmark(c.name, c.fn)->Arg(n)->Unit(c.unit);
  return 0;
}

const int registered = register_all();

}  // namespace
