// fib.h -- internal pieces of the Fibonacci and Lucas files: the table of
// one-word Fibonacci numbers, the room a Fibonacci pair needs, and the
// kernel entry points (Fibonacci pairs, Fibonacci numbers modulo m, the
// strong Lucas test with P = 1, Q = -1).

#ifndef ZRV_MPN_FIB_H
#define ZRV_MPN_FIB_H

#include "zrv-impl.h"

#include <array>

#define mpn_fib_pair_ui __zrvn_fib_pair_ui
#define mpn_fib2m __zrvn_fib2m
#define mpn_strongfibo __zrvn_strongfibo

extern "C" {

// {fp, size} = F(n), {f1p, size} = F(n - 1) (F(-1) = 1); returns size, fp
// normalised, f1p possibly with a high zero limb.  Each area must hold
// FIB_PAIR_LIMBS(n) limbs and nothing beyond is written.
mp_size_t mpn_fib_pair_ui(mp_ptr fp, mp_ptr f1p, unsigned long n) noexcept;

// {fp, mn} = |F(k)| mod m and {f1p, mn} = |F(k - 1)| mod m up to sign: the
// values stored are residues s with F = +-s.  {kp, kn} normalised (kn >= 1,
// or kn = 0 for k = 0), {mp, mn} normalised; fp and f1p each have room for
// 2 mn + 1 limbs.  Returns 1 if exactly one of the two is stored negated.
int mpn_fib2m(mp_ptr fp, mp_ptr f1p, mp_srcptr kp, mp_size_t kn, mp_srcptr mp, mp_size_t mn) noexcept;

// 1 if {mp, mn} (odd, normalised) passes the strong Lucas probable-prime
// test with P = 1, Q = -1 (D = 5), else 0.  scratch: at least mn limbs.
int mpn_strongfibo(mp_srcptr mp, mp_size_t mn, mp_ptr scratch) noexcept;

}  // extern "C"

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
