// Internal pieces of the random-number generators: the private data of the
// two generator families, the global state and its first-use rule.

#ifndef ZRV_RAND_H
#define ZRV_RAND_H

#include "zrv-impl.h"

#include <cstdint>

extern "C" {
// Global state for the functions that take no state argument, and the flag
// telling whether it has been initialised (0 at program start).
extern zrv_randstate __zrv_rands;
extern char __zrv_rands_initialized;

// Initialises s with the Mersenne Twister in its fixed starting state and no
// seed operation (the global state's generator).
void __zrv_randinit_mt_noseed(zrv_randstate *s) noexcept;
}

namespace zrv {

// Mersenne Twister (MT19937) private data: 313 limbs from the allocation
// hook, whose count the state records in seed_header._mp_alloc.
constexpr int MT_N = 624;
constexpr mp_size_t MT_DATA_LIMBS = 313;
struct mt_data {
  uint32_t mt[MT_N];  // the 19968-bit state
  int mti;            // index of the next word to temper and hand out
};
static_assert(sizeof(mt_data) <= MT_DATA_LIMBS * sizeof(mp_limb_t), "MT data must fit 313 limbs");

// The unseeded starting state (index 128 into it).
extern const uint32_t mt_default_state[MT_N];

// Linear congruential data, X := (a X + c) mod 2^m2exp.
struct lc_data {
  mpz_struct lc_x;   // X, always exactly ceil(m2exp/64) limbs, zero-padded
  mpz_struct lc_a;   // a mod 2^m2exp, at least one limb (a zero limb for 0)
  mp_size_t lc_cn;   // 1 when c is non-zero, else 0
  mp_limb_t lc_c;    // c
  mp_bitcnt_t m2exp; // modulus exponent, never 0
};
static_assert(sizeof(lc_data) == 56, "LC data is 56 bytes");

// The global state, initialised on first use with the unseeded Mersenne
// Twister.
inline zrv_randstate *global_rands() {
  if (!__zrv_rands_initialized) {
    __zrv_rands_initialized = 1;
    __zrv_randinit_mt_noseed(&__zrv_rands);
  }
  return &__zrv_rands;
}

}  // namespace zrv

#endif  // ZRV_RAND_H
