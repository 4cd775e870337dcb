// Toom-Cook products whose second operand is split in three: 4x3, 5x3 and
// 6x3, for operand ratios from about 7/6 to 5/2.
//
// Each splits a into p pieces and b into 3 pieces of n limbs (tops s and t
// limbs), evaluates both at p + 2 points, multiplies the (n+1)-limb values
// pointwise with mpn_mul_balanced, and interpolates the degree p + 1
// product polynomial:
//
//   4x3: 0, +-1, +-2, inf            6-point interpolation
//   5x3: 0, +-1, +-2, 1/2, inf       7-point interpolation (1/2 scaled by 2^6)
//   6x3: 0, +-1, +-2, +-4, inf       each +-x pair coupled into odd and even
//                                    parts, then 8-point interpolation
//
// The second operand's values are formed directly: b(+-x) = (b0 + x^2 b2)
// +- x b1.  A product at a negative point is negative when exactly one of
// its two evaluations is.

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

// b0 + b1 X + b2 X^2 (top t limbs) at +2^sh and -2^sh (sh = 0: +-1);
// returns 1 when the value at the negative point is negative.
inline int eval_b3(mp_ptr bp, mp_ptr bm, mp_srcptr b, mp_size_t n, mp_size_t t, unsigned sh, mp_ptr tmp) {
  toom_add_shifted(bp, b, n, b + 2 * n, t, 2 * sh, tmp);
  toom_shifted_piece(bm, b + n, n, sh);
  return toom_pm_finish(bp, bm, n + 1) != 0;
}

}  // namespace

extern "C" {

// {r, an+bn} = {a, an} * {b, bn} by the 4x3 split.
//
// Layout (limbs):
//   r:       [ a(2) | |a(-2)| | b(2) | |b(-2)| ]  (n+1 each) while P(+-2) run
//   scratch: [ P(2) | P(-2) | P(-1) ] (2n+2 each) [ a(1) | |a(-1)| | b(1) | |b(-1)| ]
//   r:       [ P(0) 2n | P(1) 2n+1 | .. | P(inf) at 5n ]
void mpn_mul_toom4x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = 1 + (3 * an >= 4 * bn ? (an - 1) / 4 : (bn - 1) / 3);
  const mp_size_t s = an - 3 * n;
  const mp_size_t t = bn - 2 * n;
  ZRV_ASSERT(0 < s && s <= n && 0 < t && t <= n);
  const mp_size_t n1 = n + 1;
  mp_ptr w1 = scratch, w2 = scratch + 2 * n1, w4 = scratch + 4 * n1;
  mp_ptr ap1 = scratch + 6 * n1, am1 = ap1 + n1, bp1 = am1 + n1, bm1 = bp1 + n1;
  mp_ptr ap2 = r, am2 = r + n1, bp2 = r + 2 * n1, bm2 = r + 3 * n1;

  int neg2 = mpn_toom_eval_cubic_pm2(ap2, am2, a, n, s, w4) != 0;
  neg2 ^= eval_b3(bp2, bm2, b, n, t, 1, w4);
  int neg1 = mpn_toom_eval_cubic_pm1(ap1, am1, a, n, s, w4) != 0;
  neg1 ^= eval_b3(bp1, bm1, b, n, t, 0, w4);

  mpn_mul_balanced(w1, ap2, bp2, n1);
  mpn_mul_balanced(w2, am2, bm2, n1);
  mpn_mul_balanced(w4, am1, bm1, n1);
  mpn_mul_balanced(r + 2 * n, ap1, bp1, n1);
  mul_any(r + 5 * n, a + 3 * n, s, b + 2 * n, t);
  mpn_mul_balanced(r, a, b, n);

  mpn_toom_interp6(r, n, (neg2 << 1) | neg1, w4, w2, w1, s + t);
}

// {r, an+bn} = {a, an} * {b, bn} by the 5x3 split.
//
// Layout (limbs):
//   own temporary: [ a(1) |a(-1)| a(2) |a(-2)| 16a(1/2) b(1) |b(-1)| b(2) |b(-2)| 4b(1/2) ]
//   scratch:       [ P(2) | P(-2) | 64 P(1/2) | P(-1) ] (2n+2 each)
//   r:             [ P(0) 2n | P(1) 2n+1 | .. | P(inf) at 6n ]
void mpn_mul_toom5x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = 1 + (3 * an >= 5 * bn ? (an - 1) / 5 : (bn - 1) / 3);
  const mp_size_t s = an - 4 * n;
  const mp_size_t t = bn - 2 * n;
  ZRV_ASSERT(0 < s && s <= n && 0 < t && t <= n);
  const mp_size_t n1 = n + 1;
  TmpScope tmpscope;
  mp_ptr ev = ZRV_TMP_LIMBS(tmpscope, 10 * n1);
  mp_ptr ap1 = ev, am1 = ev + n1, ap2 = ev + 2 * n1, am2 = ev + 3 * n1, ah = ev + 4 * n1;
  mp_ptr bp1 = ev + 5 * n1, bm1 = ev + 6 * n1, bp2 = ev + 7 * n1, bm2 = ev + 8 * n1, bh = ev + 9 * n1;
  mp_ptr w4 = scratch, w1 = scratch + 2 * n1, w5 = scratch + 4 * n1, w3 = scratch + 6 * n1;
  mp_ptr tmp = r;  // r is free until the products land

  int neg1 = mpn_toom_eval_pm1(ap1, am1, 4, a, n, s, tmp) != 0;
  int neg2 = mpn_toom_eval_pm2(ap2, am2, 4, a, n, s, tmp) != 0;
  // 16 a(1/2) = a4 + 2 (a3 + 2 (a2 + 2 (a1 + 2 a0)))
  limb top = mpn_addlsh1_n(ah, a + n, a, n);
  top = 2 * top + mpn_addlsh1_n(ah, a + 2 * n, ah, n);
  top = 2 * top + mpn_addlsh1_n(ah, a + 3 * n, ah, n);
  top = 2 * top + mpn_lshift(ah, ah, n, 1);
  ah[n] = top + mpn_add(ah, ah, n, a + 4 * n, s);

  neg1 ^= eval_b3(bp1, bm1, b, n, t, 0, tmp);
  neg2 ^= eval_b3(bp2, bm2, b, n, t, 1, tmp);
  // 4 b(1/2) = b2 + 2 (b1 + 2 b0)
  top = mpn_addlsh1_n(bh, b + n, b, n);
  top = 2 * top + mpn_lshift(bh, bh, n, 1);
  bh[n] = top + mpn_add(bh, bh, n, b + 2 * n, t);

  mpn_mul_balanced(w4, ap2, bp2, n1);
  mpn_mul_balanced(w1, am2, bm2, n1);
  mpn_mul_balanced(w5, ah, bh, n1);
  // At +-1 the top limbs are usually zero: then an n-limb product will do.
  if (am1[n] | bm1[n]) {
    mpn_mul_balanced(w3, am1, bm1, n1);
  } else {
    mpn_mul_balanced(w3, am1, bm1, n);
    w3[2 * n] = 0;
  }
  if (ap1[n] | bp1[n]) {
    mpn_mul_balanced(r + 2 * n, ap1, bp1, n1);
  } else {
    mpn_mul_balanced(r + 2 * n, ap1, bp1, n);
    r[4 * n] = 0;
  }
  mpn_mul_balanced(r, a, b, n);
  mul_any(r + 6 * n, a + 4 * n, s, b + 2 * n, t);

  mpn_toom_interp7(r, n, (neg1 << 1) | neg2, w1, w3, w4, w5, s + t, nullptr);
}

// {r, an+bn} = {a, an} * {b, bn} by the 6x3 split.
//
// Layout (limbs):
//   scratch: [ r7 3n+1 | r3 3n+1 | |b(-2)| n+1 | m 2n+2 ]
//   r, points +-4 and +-1: [ a(x) | |a(-x)| | b(x) | |b(-x)| | m 2n+2 ]
//   r, point +-2:          [ a(2) | |a(-2)| | .. | r5 = r[3n..6n+1) | b(2) ]
//   r at the end:          [ P(0) 2n | .. | r5 | .. | P(inf) at 7n ]
// m receives the product at the negative point, which mpn_toom_couple
// folds into the positive one; the evaluation temporary shares m's space.
void mpn_mul_toom6x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = 1 + (an >= 2 * bn ? (an - 1) / 6 : (bn - 1) / 3);
  const mp_size_t s = an - 5 * n;
  const mp_size_t t = bn - 2 * n;
  ZRV_ASSERT(0 < s && s <= n && 0 < t && t <= n);
  const mp_size_t n1 = n + 1, len = 2 * n + 1;
  mp_ptr r7 = scratch, r3 = scratch + 3 * n + 1;
  mp_ptr ext = scratch + 6 * n + 2;

  // +-4 and +-1: everything in r.
  {
    mp_ptr ap = r, am = r + n1, bp = r + 2 * n1, bm = r + 3 * n1, m = r + 4 * n1;
    int neg = mpn_toom_eval_pm_pow2(ap, am, 5, a, n, s, 2, m) != 0;
    neg ^= eval_b3(bp, bm, b, n, t, 2, m);
    mpn_mul_balanced(r3, ap, bp, n1);
    mpn_mul_balanced(m, am, bm, n1);
    mpn_toom_couple(r3, len, m, neg, n, 2, 4);

    neg = mpn_toom_eval_pm1(ap, am, 5, a, n, s, m) != 0;
    neg ^= eval_b3(bp, bm, b, n, t, 0, m);
    mpn_mul_balanced(r7, ap, bp, n1);
    mpn_mul_balanced(m, am, bm, n1);
    mpn_toom_couple(r7, len, m, neg, n, 0, 0);
  }
  // +-2 into r5 = r[3n..).
  {
    mp_ptr r5 = r + 3 * n;
    mp_ptr ap = r, am = r + n1, bp = r + 6 * n + 1, bm = ext, m = ext + n1;
    int neg = mpn_toom_eval_pm2(ap, am, 5, a, n, s, m) != 0;
    neg ^= eval_b3(bp, bm, b, n, t, 1, m);
    mpn_mul_balanced(r5, ap, bp, n1);
    mpn_mul_balanced(m, am, bm, n1);
    mpn_toom_couple(r5, len, m, neg, n, 1, 2);
  }
  mpn_mul_balanced(r, a, b, n);
  mul_any(r + 7 * n, a + 5 * n, s, b + 2 * n, t);

  mpn_toom_interp8(r, n, r3, r7, s + t, ext);
}

}  // extern "C"
