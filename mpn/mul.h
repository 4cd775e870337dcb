// Internal interface of the multiplication family: the Toom-Cook products
// and squares, their evaluation and interpolation helpers, the low-half
// building blocks, and the scratch sizes the entry points hand down.
//
// Every routine has C linkage under the kernel prefix (mpn_mul_toom3x3 is
// __zrvn_mul_toom3x3) so that tests and the other kernel families can call
// them, but none is part of the public header.

#ifndef ZRV_MPN_MUL_H
#define ZRV_MPN_MUL_H

#include "zrv-impl.h"
#include "mpn/thresholds.h"

#define mpn_mul_karatsuba __zrvn_mul_karatsuba
#define mpn_mul_toom3x2 __zrvn_mul_toom3x2
#define mpn_mul_toom4x2 __zrvn_mul_toom4x2
#define mpn_mul_toom3x3 __zrvn_mul_toom3x3
#define mpn_mul_toom4x3 __zrvn_mul_toom4x3
#define mpn_mul_toom5x3 __zrvn_mul_toom5x3
#define mpn_mul_toom6x3 __zrvn_mul_toom6x3
#define mpn_mul_toom4x4 __zrvn_mul_toom4x4
#define mpn_mul_toom6_flex __zrvn_mul_toom6_flex
#define mpn_mul_toom8_flex __zrvn_mul_toom8_flex
#define mpn_sqr_karatsuba __zrvn_sqr_karatsuba
#define mpn_sqr_toom3 __zrvn_sqr_toom3
#define mpn_sqr_toom4 __zrvn_sqr_toom4
#define mpn_sqr_toom6 __zrvn_sqr_toom6
#define mpn_sqr_toom8 __zrvn_sqr_toom8
#define mpn_toom_eval_cubic_pm1 __zrvn_toom_eval_cubic_pm1
#define mpn_toom_eval_cubic_pm2 __zrvn_toom_eval_cubic_pm2
#define mpn_toom_eval_pm1 __zrvn_toom_eval_pm1
#define mpn_toom_eval_pm2 __zrvn_toom_eval_pm2
#define mpn_toom_eval_pm_pow2 __zrvn_toom_eval_pm_pow2
#define mpn_toom_eval_pm_invpow2 __zrvn_toom_eval_pm_invpow2
#define mpn_toom_couple __zrvn_toom_couple
#define mpn_toom_interp5 __zrvn_toom_interp5
#define mpn_toom_interp6 __zrvn_toom_interp6
#define mpn_toom_interp7 __zrvn_toom_interp7
#define mpn_toom_interp8 __zrvn_toom_interp8
#define mpn_toom_interp12 __zrvn_toom_interp12
#define mpn_toom_interp16 __zrvn_toom_interp16
#define mpn_mul_low_schoolbook __zrvn_mul_low_schoolbook
#define mpn_sqr_low_schoolbook __zrvn_sqr_low_schoolbook
#define mpn_mul_low_split __zrvn_mul_low_split
#define mpn_sqr_low_split __zrvn_sqr_low_split

extern "C" {

// Toom products: {r, an + bn} = {a, an} * {b, bn}, an >= bn, sizes inside
// the variant's range; r must not overlap a, b or scratch.
void mpn_mul_karatsuba(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom3x2(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom4x2(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom3x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom4x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom5x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom6x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom4x4(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom6_flex(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
void mpn_mul_toom8_flex(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;

// Toom squares: {r, 2n} = {a, n}^2; r must not overlap a or scratch.
void mpn_sqr_karatsuba(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
void mpn_sqr_toom3(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
void mpn_sqr_toom4(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
void mpn_sqr_toom6(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
void mpn_sqr_toom8(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;

// Evaluation of a split operand (pieces of n limbs at xp, top piece hn <= n
// limbs) at +x and -x: {xp1, n+1} = value at +x, {xm1, n+1} = |value at -x|;
// returns all ones when the value at -x is negative, else 0.  tmp holds n+1
// limbs.  Outputs must not overlap the pieces or each other.
mp_limb_t mpn_toom_eval_cubic_pm1(mp_ptr xp1, mp_ptr xm1, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                                  mp_ptr tmp) noexcept;
mp_limb_t mpn_toom_eval_cubic_pm2(mp_ptr xp2, mp_ptr xm2, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                                  mp_ptr tmp) noexcept;
// k + 1 pieces (degree k >= 2).
mp_limb_t mpn_toom_eval_pm1(mp_ptr xp1, mp_ptr xm1, unsigned k, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                            mp_ptr tmp) noexcept;
mp_limb_t mpn_toom_eval_pm2(mp_ptr xp2, mp_ptr xm2, unsigned k, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                            mp_ptr tmp) noexcept;
mp_limb_t mpn_toom_eval_pm_pow2(mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr ap, mp_size_t n, mp_size_t hn,
                                unsigned shift, mp_ptr tmp) noexcept;
mp_limb_t mpn_toom_eval_pm_invpow2(mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr ap, mp_size_t n, mp_size_t hn,
                                   unsigned shift, mp_ptr tmp) noexcept;

// Combines the products at +x ({p, len}) and -x ({m, len}, negative when neg
// is set) into {p, len + off} = odd part / 2^ps + even part / 2^ns * B^off.
// m is clobbered.
void mpn_toom_couple(mp_ptr p, mp_size_t len, mp_ptr m, int neg, mp_size_t off, unsigned ps,
                     unsigned ns) noexcept;

// Interpolations; argument conventions are described beside each routine.
void mpn_toom_interp5(mp_ptr r, mp_ptr v2, mp_ptr vm1, mp_size_t n, mp_size_t sinf, int sign,
                      mp_limb_t f0) noexcept;
void mpn_toom_interp6(mp_ptr r, mp_size_t n, int flags, mp_ptr w4, mp_ptr w2, mp_ptr w1, mp_size_t w0n) noexcept;
void mpn_toom_interp7(mp_ptr r, mp_size_t n, int flags, mp_ptr w1, mp_ptr w3, mp_ptr w4, mp_ptr w5,
                      mp_size_t w6n, mp_ptr tmp) noexcept;
void mpn_toom_interp8(mp_ptr r, mp_size_t n, mp_ptr r3, mp_ptr r7, mp_size_t spt, mp_ptr tmp) noexcept;
void mpn_toom_interp12(mp_ptr r, mp_ptr r1, mp_ptr r3, mp_ptr r5, mp_size_t n, mp_size_t spt, int half,
                       mp_ptr tmp) noexcept;
void mpn_toom_interp16(mp_ptr r, mp_ptr r1, mp_ptr r3, mp_ptr r5, mp_ptr r7, mp_size_t n, mp_size_t spt,
                       int half, mp_ptr tmp) noexcept;

// Low halves: {r, n} = low n limbs of {u, n} * {v, n} (or {u, n}^2); r must
// not overlap the sources.
void mpn_mul_low_schoolbook(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept;
void mpn_sqr_low_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept;
void mpn_mul_low_split(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept;
void mpn_sqr_low_split(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept;

}  // extern "C"

namespace zrv {

// Scratch sizes (limbs) the entry points hand to the Toom routines.  Tests
// run each routine on exactly these sizes, guarded by canary limbs.

// mpn_mul, 2-piece range (vn < MUL_TOOM3_MIN): stack.
constexpr mp_size_t mul_toom2_scratch(mp_size_t vn) { return 9 * vn / 2 + 128; }
// mpn_mul, 3-piece range: temporary.
constexpr mp_size_t mul_toom3_scratch(mp_size_t vn) { return 4 * vn + 64; }
// mpn_mul, 4-way: stack.
constexpr mp_size_t mul_toom4_scratch(mp_size_t un) { return 3 * un + 64; }
// mpn_mul, flexible 6-way: stack.
constexpr mp_size_t mul_toom6_scratch(mp_size_t un, mp_size_t vn) { return ((un + vn) / 10) * 12 + 396; }
// mpn_mul, flexible 8-way: temporary.
constexpr mp_size_t mul_toom8_scratch(mp_size_t un, mp_size_t vn) {
  return ((((un + vn) / 14) * 120 + 120) >> 3) + 414;
}
// mpn_mul_balanced.
constexpr mp_size_t BALANCED_TOOM2_SCRATCH = 2 * (48 + 64);  // fixed stack array below 3-way
constexpr mp_size_t balanced_toom3_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t balanced_toom4_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t balanced_toom6_scratch(mp_size_t n) { return 2 * n + 384; }
constexpr mp_size_t balanced_toom8_scratch(mp_size_t n) { return ((15 * n) >> 3) + 414; }
// mpn_sqr.
constexpr mp_size_t SQR_TOOM2_SCRATCH = 2 * (66 + 64);  // fixed stack array below 3-way
constexpr mp_size_t sqr_toom3_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t sqr_toom4_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t sqr_toom6_scratch(mp_size_t n) { return 2 * n + 384; }
constexpr mp_size_t sqr_toom8_scratch(mp_size_t n) { return ((15 * n) >> 3) + 426; }

// Helpers shared by the Toom routines.

// {d, n} = |{x, n} - {y, m}|, m <= n; returns 1 when x < y.  When the limbs
// of x above m are zero only the low m limbs need comparing.
inline int toom_abs_sub(mp_ptr d, mp_srcptr x, mp_size_t n, mp_srcptr y, mp_size_t m) {
  if (m == n) {
    if (__zrvn_cmp(x, y, n) < 0) {
      __zrvn_sub_n(d, y, x, n);
      return 1;
    }
    __zrvn_sub_n(d, x, y, n);
    return 0;
  }
  if (__zrvn_zero_p(x + m, n - m) && __zrvn_cmp(x, y, m) < 0) {
    __zrvn_sub_n(d, y, x, m);
    __zrvn_zero(d + m, n - m);
    return 1;
  }
  __zrvn_sub(d, x, n, y, m);
  return 0;
}

// From E in xp and O in xm (n1 limbs each): xp = E + O, xm = |E - O|;
// returns all ones when E < O.
//   E >= O:  xp = E + O,  xm = (E + O) - 2 O
//   E <  O:  xm = O - E,  xp = 2 E + (O - E)
inline mp_limb_t toom_pm_finish(mp_ptr xp, mp_ptr xm, mp_size_t n1) {
  if (__zrvn_cmp(xp, xm, n1) < 0) {
    __zrvn_sub_n(xm, xm, xp, n1);
    __zrvn_addlsh1_n(xp, xm, xp, n1);
    return LIMB_MAX;
  }
  __zrvn_add_n(xp, xp, xm, n1);
  __zrvn_sublsh1_n(xm, xp, xm, n1);
  return 0;
}

// {d, n+1} = {x, n} + c * {y, m} for the b-side evaluations, c = 2^sh
// (sh = 0 adds plainly), m <= n.
inline void toom_add_shifted(mp_ptr d, mp_srcptr x, mp_size_t n, mp_srcptr y, mp_size_t m, unsigned sh, mp_ptr tmp) {
  limb cy;
  if (sh == 0) {
    cy = __zrvn_add(d, x, n, y, m);
  } else if (sh == 1) {
    cy = __zrvn_addlsh1_n(d, x, y, m);
    if (m < n) cy = __zrvn_add_1(d + m, x + m, n - m, cy);
  } else if (sh == 2) {
    cy = __zrvn_addlsh2_n(d, x, y, m);
    if (m < n) cy = __zrvn_add_1(d + m, x + m, n - m, cy);
  } else {
    tmp[m] = __zrvn_lshift(tmp, y, m, sh);
    if (m < n) {
      cy = __zrvn_add(d, x, n, tmp, m + 1);
    } else {
      cy = __zrvn_add_n(d, x, tmp, n) + tmp[n];
    }
  }
  d[n] = cy;
}

// {d, n+1} = {x, n} << sh (sh < 64; 0 copies).
inline void toom_shifted_piece(mp_ptr d, mp_srcptr x, mp_size_t n, unsigned sh) {
  if (sh == 0) {
    __zrvn_copyi(d, x, n);
    d[n] = 0;
  } else {
    d[n] = __zrvn_lshift(d, x, n, sh);
  }
}

// Product of the top pieces of an unbalanced split, longer piece first.
inline void toom_mul_top(mp_ptr r, mp_srcptr a, mp_size_t s, mp_srcptr b, mp_size_t t) {
  if (s >= t)
    __zrvn_mul(r, a, s, b, t);
  else
    __zrvn_mul(r, b, t, a, s);
}

}  // namespace zrv

#endif
