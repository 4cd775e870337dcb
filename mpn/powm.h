// powm.h -- pieces shared by the modular-exponentiation files: the window
// size of the sliding-window methods and the exponent's bit length.

#ifndef ZRV_MPN_POWM_H
#define ZRV_MPN_POWM_H

#include "zrv-impl.h"
#include "mpn/thresholds.h"

namespace zrv {

// Window size k for an exponent of eb bits: the smallest k >= 1 with
// eb <= POWM_WINDOW_LIMIT[k] (mpn/thresholds.h).
inline constexpr unsigned powm_window_size(mp_bitcnt_t eb) {
  unsigned k = 1;
  while (eb > POWM_WINDOW_LIMIT[k]) ++k;
  return k;
}

// Bit length of {e, en}, e[en-1] != 0.
inline mp_bitcnt_t exponent_bits(mp_srcptr e, mp_size_t en) {
  return static_cast<mp_bitcnt_t>(en) * LIMB_BITS - static_cast<mp_bitcnt_t>(count_leading_zeros(e[en - 1]));
}

// Bit i of {e, ...}.
inline bool exponent_bit(mp_srcptr e, mp_bitcnt_t i) { return (e[i / LIMB_BITS] >> (i % LIMB_BITS)) & 1; }

// Montgomery reduction of a two-limb value t = (t1, t0) by the one-limb
// odd modulus m with minv = -1/m mod B: returns a value in [0, B) congruent
// to t / B modulo m.  q = t0 minv makes t + q m divisible by B, and
// (t + q m) / B = t1 + high(q m) + (t0 != 0), the last term being the carry
// out of t0 + low(q m) = 0 mod B.  That sum is below (B^2 + B m) / B =
// B + m, so after a carry out of the limb one subtraction of m (modulo B)
// leaves the true value minus m, which is below B.
inline limb redc_limb(limb t1, limb t0, limb m, limb minv) {
  const limb q = t0 * minv;
  limb lo;
  const limb d = umul_ppmm(lo, q, m) + (t0 != 0);
  limb r = t1 + d;
  if (r < d) r -= m;
  return r;
}

}  // namespace zrv

#endif
