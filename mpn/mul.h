// Internal pieces of the multiplication family: the scratch sizes the
// entry points hand to the Toom-Cook routines (declared in mpn/kernel.h)
// and small helpers shared by the Toom evaluations.

#ifndef ZRV_MPN_MUL_H
#define ZRV_MPN_MUL_H

#include "zrv-impl.h"
#include "mpn/thresholds.h"

namespace zrv {

// Scratch sizes (limbs) the entry points hand to the Toom routines.  Tests
// run each routine on exactly these sizes, guarded by canary limbs.
//
// Where the terms come from.  One level of a k-way product keeps the
// values at its points in scratch (the layouts at the top of each
// toom_*.cpp file: a few buffers of 2n/k + 2 or 3n/k + 1 limbs for n-limb
// operands) and hands the rest of the area to the recursive products on
// pieces of about n/k limbs.  Summed over the levels this is a geometric
// series, which gives the linear term: 2n for Karatsuba (2 ceil(n/2) +
// 2 ceil(n/4) + ...), about 3n for the 3- and 4-way splits, and the
// fractions of un + vn written out for the flexible 6- and 8-way splits
// (their buffers are 3n/k + 1 limbs for k pieces of the longer operand).
// The constant is the slack the linear term rounds away: the ceilings of
// the piece sizes (under one limb per buffer), the one to three carry
// limbs per buffer, and the recursion's own constant, summed over the at
// most nine levels below MUL_FFT_MIN.  Each constant is a round bound above
// that sum, not a tight count; the canary tests at every boundary check it.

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
constexpr mp_size_t BALANCED_TOOM2_SCRATCH = 2 * (MUL_TOOM3_MIN - 1 + 64);  // fixed stack array below 3-way
constexpr mp_size_t balanced_toom3_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t balanced_toom4_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t balanced_toom6_scratch(mp_size_t n) { return 2 * n + 384; }
constexpr mp_size_t balanced_toom8_scratch(mp_size_t n) { return ((15 * n) >> 3) + 414; }
// mpn_sqr.
constexpr mp_size_t SQR_TOOM2_SCRATCH = 2 * (SQR_TOOM3_MIN - 1 + 64);  // fixed stack array below 3-way
constexpr mp_size_t sqr_toom3_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t sqr_toom4_scratch(mp_size_t n) { return 3 * n + 64; }
constexpr mp_size_t sqr_toom6_scratch(mp_size_t n) { return 2 * n + 384; }
constexpr mp_size_t sqr_toom8_scratch(mp_size_t n) { return ((15 * n) >> 3) + 426; }

// Helpers shared by the Toom routines.

// {d, n} = |{x, n} - {y, m}|, m <= n; returns 1 when x < y.  When the limbs
// of x above m are zero only the low m limbs need comparing.
inline int toom_abs_sub(mp_ptr d, mp_srcptr x, mp_size_t n, mp_srcptr y, mp_size_t m) {
  if (m == n) {
    if (mpn_cmp(x, y, n) < 0) {
      mpn_sub_n(d, y, x, n);
      return 1;
    }
    mpn_sub_n(d, x, y, n);
    return 0;
  }
  if (mpn_zero_p(x + m, n - m) && mpn_cmp(x, y, m) < 0) {
    mpn_sub_n(d, y, x, m);
    mpn_zero(d + m, n - m);
    return 1;
  }
  mpn_sub(d, x, n, y, m);
  return 0;
}

// From E in xp and O in xm (n1 limbs each): xp = E + O, xm = |E - O|;
// returns all ones when E < O.
//   E >= O:  xp = E + O,  xm = (E + O) - 2 O
//   E <  O:  xm = O - E,  xp = 2 E + (O - E)
inline mp_limb_t toom_pm_finish(mp_ptr xp, mp_ptr xm, mp_size_t n1) {
  if (mpn_cmp(xp, xm, n1) < 0) {
    mpn_sub_n(xm, xm, xp, n1);
    mpn_addlsh1_n(xp, xm, xp, n1);
    return LIMB_MAX;
  }
  mpn_add_n(xp, xp, xm, n1);
  mpn_sublsh1_n(xm, xp, xm, n1);
  return 0;
}

// {d, n+1} = {x, n} + c * {y, m} for the b-side evaluations, c = 2^sh
// (sh = 0 adds plainly), m <= n.
inline void toom_add_shifted(mp_ptr d, mp_srcptr x, mp_size_t n, mp_srcptr y, mp_size_t m, unsigned sh, mp_ptr tmp) {
  limb cy;
  if (sh == 0) {
    cy = mpn_add(d, x, n, y, m);
  } else if (sh == 1) {
    cy = mpn_addlsh1_n(d, x, y, m);
    if (m < n) cy = mpn_add_1(d + m, x + m, n - m, cy);
  } else if (sh == 2) {
    cy = mpn_addlsh2_n(d, x, y, m);
    if (m < n) cy = mpn_add_1(d + m, x + m, n - m, cy);
  } else {
    tmp[m] = mpn_lshift(tmp, y, m, sh);
    if (m < n) {
      cy = mpn_add(d, x, n, tmp, m + 1);
    } else {
      cy = mpn_add_n(d, x, tmp, n) + tmp[n];
    }
  }
  d[n] = cy;
}

// {d, n+1} = {x, n} << sh (sh < 64; 0 copies).
inline void toom_shifted_piece(mp_ptr d, mp_srcptr x, mp_size_t n, unsigned sh) {
  if (sh == 0) {
    mpn_copyi(d, x, n);
    d[n] = 0;
  } else {
    d[n] = mpn_lshift(d, x, n, sh);
  }
}

}  // namespace zrv

#endif
