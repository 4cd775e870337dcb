// fib.h -- constants of the Fibonacci and Lucas files: the table of
// one-word Fibonacci numbers and the room a Fibonacci pair needs.  The
// kernel entry points (mpn_fib_pair_ui, mpn_fib2m, mpn_strongfibo) are
// declared in mpn/kernel.h.

#ifndef ZRV_MPN_FIB_H
#define ZRV_MPN_FIB_H

#include "zrv-impl.h"

#include <array>

namespace zrv {

// Entry i holds F(i - 1): F(-1) = 1, F(0) = 0, F(1) = 1, ..., F(93).
inline constexpr std::array<limb, 95> fibonacci_table = [] {
  std::array<limb, 95> t{};
  t[0] = 1;
  t[1] = 0;
  for (size_t i = 2; i < t.size(); ++i) t[i] = t[i - 1] + t[i - 2];
  return t;
}();
static_assert(fibonacci_table[94] == 0xa94fad42221f2702);

// The largest n with F(n) in the table, and the largest Lucas number below
// 2^64, L(92).
constexpr unsigned long FIB_TABLE_LIMIT = 93;
constexpr unsigned long LUCNUM_TABLE_LIMIT = 92;
static_assert(u128(fibonacci_table[93]) + 2 * u128(fibonacci_table[92]) <= LIMB_MAX);       // L(92) fits
static_assert(u128(fibonacci_table[94]) + 2 * u128(fibonacci_table[93]) > LIMB_MAX);        // L(93) does not

// Limbs of room for F(n) and F(n - 1): F(n) < phi^n has about 0.694 n bits,
// and 23/(32*64) n limbs is 0.719 n bits, plus slack for the doubling
// steps' carry limbs.
constexpr mp_size_t FIB_PAIR_LIMBS(unsigned long n) { return static_cast<mp_size_t>(n / 32 * 23 / 64 + 4); }

}  // namespace zrv

#endif
