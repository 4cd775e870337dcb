// Balanced 3-way and 4-way Toom-Cook products and squares.
//
// 3-way: a = a0 + a1 X + a2 X^2 (and b likewise), points 0, 1, -1, 2, inf,
// 5-point interpolation.  The values at 1 and -1 come from g = a0 + a2:
// a(1) = g + a1, |a(-1)| = |g - a1|; a(2) = 2 (a2 + a(1)) - a0 by one
// reverse shift-and-subtract.
//
// 4-way: four pieces each, points 0, +-1, +-2, 1/2, inf, 7-point
// interpolation; 8 a(1/2) = ((2 a0 + a1) 2 + a2) 2 + a3.
//
// The pointwise products recurse directly into the 2-way and 3-way
// routines with the scratch area that follows this routine's own buffers,
// so one area obtained by the entry point serves the whole recursion.
//
// P(inf) is computed before P(1): P(1) (2n+2 limbs from r[2n]) overwrites
// the first limbs of P(inf), so the first is saved for the interpolation
// (f0) and the second restored afterwards (P(1)'s top limb is zero).

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

inline void mul_rec3(mp_ptr r, mp_srcptr x, mp_srcptr y, mp_size_t n, mp_ptr ws) {
  if (n >= MUL_TOOM3_MIN)
    mpn_mul_toom3x3(r, x, n, y, n, ws);
  else
    mpn_mul_karatsuba(r, x, n, y, n, ws);
}

inline void sqr_rec3(mp_ptr r, mp_srcptr x, mp_size_t n, mp_ptr ws) {
  if (n >= SQR_TOOM3_MIN)
    mpn_sqr_toom3(r, x, n, ws);
  else
    mpn_sqr_karatsuba(r, x, n, ws);
}

// a(1), |a(-1)| and a(2) of a 3-piece operand (top piece s limbs); returns
// 1 when a(-1) < 0.
inline int eval3(mp_ptr ap1, mp_ptr am1, mp_ptr ap2, mp_srcptr a, mp_size_t n, mp_size_t s) {
  mp_srcptr a0 = a, a1 = a + n, a2 = a + 2 * n;
  ap1[n] = mpn_add(ap1, a0, n, a2, s);  // g = a0 + a2
  int neg;
  if (ap1[n] == 0 && mpn_cmp(ap1, a1, n) < 0) {
    mpn_sub_n(am1, a1, ap1, n);
    am1[n] = 0;
    neg = 1;
  } else {
    am1[n] = ap1[n] - mpn_sub_n(am1, ap1, a1, n);
    neg = 0;
  }
  ap1[n] += mpn_add_n(ap1, ap1, a1, n);
  // a(2) = 2 (a2 + a(1)) - a0
  ap2[n] = ap1[n] + mpn_add(ap2, ap1, n, a2, s);
  ap2[n] = 2 * ap2[n] + limb(mpn_rsblsh1_n(ap2, a0, ap2, n));
  return neg;
}

// a(+-1), a(+-2) and 8 a(1/2) helpers of a 4-piece operand.
inline void eval_half4(mp_ptr ah, mp_srcptr a, mp_size_t n, mp_size_t s) {
  limb top = mpn_addlsh1_n(ah, a + n, a, n);
  top = 2 * top + mpn_addlsh1_n(ah, a + 2 * n, ah, n);
  top = 2 * top + mpn_lshift(ah, ah, n, 1);
  ah[n] = top + mpn_add(ah, ah, n, a + 3 * n, s);
}

}  // namespace

extern "C" {

// {r, an+bn} = {a, an} * {b, bn} by the 3-way split, t <= s.
//
// Layout (limbs):
//   r:       [ |a(-1)| | |b(-1)| | a(2) | b(2) ] (n+1 each) until P(inf)
//   scratch: [ P(-1) 2n+2 | P(2) 2n+2 | a(1) n+1 | b(1) n+1 | recursion ... ]
void mpn_mul_toom3x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = (an + 2) / 3;
  const mp_size_t s = an - 2 * n;
  const mp_size_t t = bn - 2 * n;
  ZRV_ASSERT(0 < t && t <= s && s <= n);
  const mp_size_t n1 = n + 1;
  mp_ptr vm1 = scratch, v2 = scratch + 2 * n1, ap1 = scratch + 4 * n1, bp1 = ap1 + n1, ws = bp1 + n1;
  mp_ptr am1 = r, bm1 = r + n1, ap2 = r + 2 * n1, bp2 = r + 3 * n1;

  int neg = eval3(ap1, am1, ap2, a, n, s) ^ eval3(bp1, bm1, bp2, b, n, t);

  mpn_mul_karatsuba(vm1, am1, n1, bm1, n1, ws);
  mpn_mul_karatsuba(v2, ap2, n1, bp2, n1, ws);
  if (t < s)
    mpn_mul(r + 4 * n, a + 2 * n, s, b + 2 * n, t);
  else
    mpn_mul_karatsuba(r + 4 * n, a + 2 * n, s, b + 2 * n, s, ws);
  limb f0 = r[4 * n], f1 = r[4 * n + 1];
  mpn_mul_karatsuba(r + 2 * n, ap1, n1, bp1, n1, ws);
  r[4 * n + 1] = f1;
  mpn_mul_karatsuba(r, a, n, b, n, ws);

  mpn_toom_interp5(r, v2, vm1, n, s + t, neg, f0);
}

// {r, 2an} = {a, an}^2 by the 3-way split; every square by the 2-way one.
void mpn_sqr_toom3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_ptr scratch) noexcept {
  const mp_size_t n = (an + 2) / 3;
  const mp_size_t s = an - 2 * n;
  const mp_size_t n1 = n + 1;
  mp_ptr vm1 = scratch, v2 = scratch + 2 * n1, ap1 = scratch + 4 * n1, ws = ap1 + n1;
  mp_ptr am1 = r, ap2 = r + n1;

  eval3(ap1, am1, ap2, a, n, s);
  mpn_sqr_karatsuba(vm1, am1, n1, ws);
  mpn_sqr_karatsuba(v2, ap2, n1, ws);
  mpn_sqr_karatsuba(r + 4 * n, a + 2 * n, s, ws);
  limb f0 = r[4 * n], f1 = r[4 * n + 1];
  mpn_sqr_karatsuba(r + 2 * n, ap1, n1, ws);
  r[4 * n + 1] = f1;
  mpn_sqr_karatsuba(r, a, n, ws);

  mpn_toom_interp5(r, v2, vm1, n, 2 * s, 0, f0);
}

// {r, an+bn} = {a, an} * {b, bn} by the 4-way split, t <= s.
//
// Layout (limbs):
//   scratch: [ P(-2) | P(-1) | P(2) | 64 P(1/2) ] (2n+2 each) [ recursion ... ]
//   r at +-2:  [ a(2) | |a(-2)| | b(2) | |b(-2)| ]
//   r at 1/2:  [ 8a(1/2) | 8b(1/2) ]
//   r at +-1:  [ a(1) | |a(-1)| | .. P(1) lands at 2n .. | b(1) at 4n+2 | |b(-1)| ]
//   r at the end: [ P(0) 2n | P(1) 2n+1 | .. | P(inf) at 6n ]
void mpn_mul_toom4x4(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = (an + 3) / 4;
  const mp_size_t s = an - 3 * n;
  const mp_size_t t = bn - 3 * n;
  ZRV_ASSERT(0 < t && t <= s && s <= n);
  const mp_size_t n1 = n + 1;
  mp_ptr w1 = scratch, w3 = scratch + 2 * n1, w4 = scratch + 4 * n1, w5 = scratch + 6 * n1;
  mp_ptr ws = scratch + 8 * n1;
  int flags;

  {  // +-2
    mp_ptr ap = r, am = r + n1, bp = r + 2 * n1, bm = r + 3 * n1;
    int neg = mpn_toom_eval_cubic_pm2(ap, am, a, n, s, ws) != 0;
    neg ^= mpn_toom_eval_cubic_pm2(bp, bm, b, n, t, ws) != 0;
    mul_rec3(w4, ap, bp, n1, ws);
    mul_rec3(w1, am, bm, n1, ws);
    flags = neg;
  }
  {  // 1/2
    mp_ptr ah = r, bh = r + n1;
    eval_half4(ah, a, n, s);
    eval_half4(bh, b, n, t);
    mul_rec3(w5, ah, bh, n1, ws);
  }
  {  // +-1
    mp_ptr ap = r, am = r + n1, bp = r + 4 * n + 2, bm = bp + n1;
    int neg = mpn_toom_eval_cubic_pm1(ap, am, a, n, s, ws) != 0;
    neg ^= mpn_toom_eval_cubic_pm1(bp, bm, b, n, t, ws) != 0;
    mul_rec3(w3, am, bm, n1, ws);
    mul_rec3(r + 2 * n, ap, bp, n1, ws);
    flags |= neg << 1;
  }
  if (t < s)
    mpn_mul(r + 6 * n, a + 3 * n, s, b + 3 * n, t);
  else
    mul_rec3(r + 6 * n, a + 3 * n, b + 3 * n, s, ws);
  mul_rec3(r, a, b, n, ws);

  mpn_toom_interp7(r, n, flags, w1, w3, w4, w5, s + t, nullptr);
}

// {r, 2an} = {a, an}^2 by the 4-way split.
void mpn_sqr_toom4(mp_ptr r, mp_srcptr a, mp_size_t an, mp_ptr scratch) noexcept {
  const mp_size_t n = (an + 3) / 4;
  const mp_size_t s = an - 3 * n;
  const mp_size_t n1 = n + 1;
  mp_ptr w1 = scratch, w3 = scratch + 2 * n1, w4 = scratch + 4 * n1, w5 = scratch + 6 * n1;
  mp_ptr ws = scratch + 8 * n1;
  mp_ptr ap = r, am = r + n1;

  mpn_toom_eval_cubic_pm2(ap, am, a, n, s, ws);
  sqr_rec3(w4, ap, n1, ws);
  sqr_rec3(w1, am, n1, ws);
  eval_half4(ap, a, n, s);
  sqr_rec3(w5, ap, n1, ws);
  mpn_toom_eval_cubic_pm1(ap, am, a, n, s, ws);
  sqr_rec3(w3, am, n1, ws);
  sqr_rec3(r + 2 * n, ap, n1, ws);
  sqr_rec3(r + 6 * n, a + 3 * n, s, ws);
  sqr_rec3(r, a, n, ws);

  mpn_toom_interp7(r, n, 0, w1, w3, w4, w5, 2 * s, nullptr);
}

}  // extern "C"
