// 2-adic inverse square root: r with r^2 y = 1 mod 2^(bits + 1).
//
// An odd y has such roots exactly when y = 1 mod 8 (for bits = 1 only
// y = 1 mod 4 is needed); there are then four roots modulo 2^(bits + 1),
// +-r and +-r + 2^bits, which agree modulo 2^bits up to sign.
//
// Newton's iteration for 1/sqrt(y): r' = (3 r - y r^3)/2.  If
// r^2 y = 1 + e, then r'^2 y = (1 + e)(1 - e/2)^2 = 1 - 3e^2/4 + e^3/4,
// so a root correct modulo 2^(b + 1) becomes one correct modulo 2^(2b).
// With "precision b" meaning correct modulo 2^(b + 1), the step goes from
// b to 2b - 1.  The precisions are therefore planned from the top down:
// bits, then (b + 2)/2 repeatedly until b <= 2, where r = 1 is correct
// (r^2 y = y = 1 mod 8).
//
// One step at precision b works modulo B^ln, ln = 1 + (b + 1)/64 limbs:
// t = r^2, t2 = r t, u = y t2 (low halves), r = (3 r - u)/2 by one
// subtract-and-halve.  Halving loses the top bit, so the new r is exact
// modulo 2^(64 ln - 1), which is at least 2^(b + 1).
//
// Scratch: y padded to the widest ln, t, t2 and u: 4 ln limbs, ln <=
// bits/64 + 2, so 4 (bits/64) + 8.  The size reported to callers is the
// documented bound 8 (bits/64 + 1) + 64, twice that plus a constant: callers
// size their areas by it, and it leaves the layout room to change without
// changing any caller.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

mp_size_t __zrvn_sqrt_inv_2adic_scratch(mp_bitcnt_t bits) noexcept {
  return static_cast<mp_size_t>(8 * (bits / 64 + 1) + 64);
}

int __zrvn_sqrt_inv_2adic(mp_ptr r, mp_srcptr y, mp_bitcnt_t bits, mp_ptr tmp) noexcept {
  ZRV_ASSERT(bits >= 1 && (y[0] & 1));
  if ((y[0] & (bits == 1 ? 3 : 7)) != 1) return 0;

  // Precisions from the top: at most 66 of them for any 64-bit count.
  mp_bitcnt_t prec[70];
  int np = 0;
  for (mp_bitcnt_t b = bits; b > 2; b = (b + 2) / 2) prec[np++] = b;

  const mp_size_t lmax = 1 + static_cast<mp_size_t>((bits + 1) / 64);
  const mp_size_t yl = static_cast<mp_size_t>((bits + 1 + 63) / 64);
  mp_ptr yb = tmp, t = tmp + lmax, t2 = t + lmax, u = t2 + lmax;
  mpn_copyi(yb, y, yl);
  mpn_zero(yb + yl, lmax - yl);
  r[0] = 1;
  mpn_zero(r + 1, lmax - 1);

  while (np > 0) {
    const mp_bitcnt_t b = prec[--np];
    const mp_size_t ln = 1 + static_cast<mp_size_t>((b + 1) / 64);
    mpn_sqr_low(t, r, ln);
    mpn_mul_low(t2, r, t, ln);
    mpn_mul_low(u, yb, t2, ln);
    mpn_mul_1(t, r, ln, 3);
    mpn_rsh1sub_n(r, t, u, ln);
  }
  return 1;
}

}  // extern "C"
