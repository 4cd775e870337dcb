// 2-adic inverse k-th root, k odd: r with r^k y = 1 mod B^n.
//
// For odd k and odd y the root exists and is unique modulo every power of
// two.  Newton's iteration for y^(-1/k):
//     r' = ((k + 1) r - y r^(k+1)) / k.
// If r^k y = 1 + e then r' = r (1 - e/k) and
//     r'^k y = (1 + e)(1 - e/k)^k = 1 - (k + 1)/(2k) e^2 + O(e^3),
// and (k + 1)/2 is an integer, so every step doubles the number of
// correct bits.  k2 = (k + 1)/2 and r^(k+1) = (r^2)^k2; the division by
// the odd k is a multiplication by kinv = k^-1 mod B (a Hensel division
// by one limb on vectors).
//
// Start.  r0 = y0 xor (((y0 << 1) xor (y0 << 2)) and (k2 << 3) and 8) is
// correct modulo 16 (the tests check every odd y and k modulo 16).  Three
// steps in one limb bring it to 8, 16 and 32 bits, a fourth to 64; the
// power (r^2)^k2 mod 2^b depends only on k2 mod 2^(b - 3) (r^2 = 1 mod 8
// has order dividing 2^(b - 3)), so the first two take k2 masked to 6 and
// 14 bits, which keeps their right-to-left powering short.
//
// Then limb precisions halving from n down to 1 are taken upwards: at s
// limbs, from a root correct to s' = ceil(s/2) limbs,
//     t = r^2,  t2 = k2 r 2 (= (k + 1) r, formed so that k = B - 1 cannot
//     wrap),  p = t^k2 mod B^s (mpn_pow_low),  t2 = t2 - y p mod B^s,
//     r = t2 kinv mod B^s (mpn_divexact_limb_pi).
// Scratch: t (2n), t2 (n + 1), p (n), y p (n) and the power's 2n: 7n + 1
// limbs, within the documented 16n + 64 that the scratch function reports
// (callers size their areas by that bound, which leaves the layout room to
// change without changing any caller).

#include "zrv-impl.h"

using namespace zrv;

namespace {

// b^e mod B by right-to-left binary powering.
limb pow_limb(limb b, limb e) {
  limb r = 1;
  while (e != 0) {
    if (e & 1) r *= b;
    b *= b;
    e >>= 1;
  }
  return r;
}

}  // namespace

extern "C" {

mp_size_t __zrvn_root_inv_2adic_scratch(mp_size_t n) noexcept { return 16 * n + 64; }

void __zrvn_root_inv_2adic(mp_ptr r, mp_srcptr y, mp_size_t n, mp_limb_t k, mp_ptr tmp) noexcept {
  ZRV_ASSERT(n >= 1 && (k & 1) && k >= 3 && (y[0] & 1));
  const limb kinv = mpn_limb_inverse(k);
  const limb k2 = (k >> 1) + 1;
  const limb y0 = y[0];

  limb r0 = y0 ^ (((y0 << 1) ^ (y0 << 2)) & (k2 << 3) & 8);  // 4 bits
  const limb masks[4] = {(limb(1) << 6) - 1, (limb(1) << 14) - 1, ~limb(0), ~limb(0)};
  for (limb mask : masks) r0 = kinv * (2 * k2 * r0 - y0 * pow_limb(r0 * r0, k2 & mask));
  r[0] = r0;
  if (n == 1) return;

  mp_size_t sizes[70];
  int ns = 0;
  for (mp_size_t s = n; s > 1; s = (s + 1) / 2) sizes[ns++] = s;

  mp_ptr t = tmp, t2 = t + 2 * n, p = t2 + n + 1, yp = p + n, ptmp = yp + n;
  mp_size_t prev = 1;
  while (ns > 0) {
    const mp_size_t s = sizes[--ns];
    mpn_sqr(t, r, prev);  // 2 prev >= s limbs
    t2[prev] = mpn_mul_1(t2, r, prev, k2);
    mpn_zero(t2 + prev + 1, s - prev - 1);
    mpn_lshift(t2, t2, s, 1);
    mpn_pow_low(p, t, &k2, 1, s, ptmp);
    mpn_mul_low(yp, y, p, s);
    mpn_sub_n(t2, t2, yp, s);
    mpn_divexact_limb_pi(r, t2, s, k, kinv, 0);
    prev = s;
  }
}

}  // extern "C"
