// Operands and counters shared by the benchmark programs.
//
// Every operand comes from a generator with a fixed seed, so each run of a
// program measures the same numbers and figures from different runs are
// of the same work.

#ifndef ZRV_BENCH_UTIL_H
#define ZRV_BENCH_UTIL_H

#include "zrv-impl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace benchutil {

using Vec = std::vector<mp_limb_t>;

// n random limbs, the first n outputs of a generator seeded with seed.
inline Vec random_limbs(mp_size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  Vec v(static_cast<size_t>(n));
  for (auto &x : v) x = rng();
  return v;
}

// z = a random integer of exactly n >= 1 limbs (the top limb's low bit is
// set) with the sign of sign, its limbs drawn from g.
inline void random_int(mpz_ptr z, mp_size_t n, int sign, std::mt19937_64 &g) {
  mp_ptr p = mpz_realloc(z, n);
  for (mp_size_t i = 0; i < n; ++i) p[i] = g();
  p[n - 1] |= 1;
  z->_mp_size = static_cast<int>(sign < 0 ? -n : n);
}

// An integer record that clears itself; it converts to mpz_ptr, so it
// goes wherever the library takes a record.
struct Int {
  mpz_t z;
  Int() { mpz_init(z); }
  ~Int() { mpz_clear(z); }
  Int(const Int &) = delete;
  Int &operator=(const Int &) = delete;
  operator mpz_ptr() { return z; }
};

// True when the environment variable is set to a value starting with '1'
// (ZRV_BENCH_HUGE=1 and the like switch on optional sizes).
inline bool env_on(const char *name) {
  const char *e = std::getenv(name);
  return e != nullptr && e[0] == '1';
}

// Reports the time per limb of an n-limb operation as the counter "ns/limb".
inline void per_limb(benchmark::State &state, mp_size_t n) {
  state.counters["ns/limb"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace benchutil

#endif
