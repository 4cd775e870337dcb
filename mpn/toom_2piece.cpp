// Toom-Cook products whose second operand is split in two: 3x2 and 4x2.
//
// 3x2.  a = a0 + a1 X + a2 X^2, b = b0 + b1 X (X = B^n), product
// c0 + c1 X + c2 X^2 + c3 X^3.  Four points: 0, +1, -1, inf.
//   P(0) = c0, P(inf) = c3,
//   P(1)  = c0 + c1 + c2 + c3,   P(-1) = c0 - c1 + c2 - c3,
// so e = (P(1) + P(-1))/2 = c0 + c2 and (P(1) - P(-1))/2 = c1 + c3, whence
// c2 = e - P(0) and c1 = (c1 + c3) - P(inf).  The evaluations a(1) (top limb
// 0..2), |a(-1)| (top limb 0..1) and b(1) (top limb 0..1) are multiplied as
// n-limb products plus corrections for their top limbs, so the pointwise
// products stay balanced n x n.
//
// 4x2.  a in four pieces, b in two; five points 0, +1, -1, 2, inf and the
// 5-point interpolation.  The routine obtains its own temporary area.
//
// 3x2 layout (limbs):
//   r:       [ a(1) n | |a(-1)| n | b(1) n | ... ]   evaluations, tops in scalars
//   scratch: [ P(-1) 2n+1 | P(1) 2n+1 | |b(-1)| n ]
//   r:       [ P(0) 2n | -- n | P(inf) s+t ]          then c2, c1 added in

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

// {d, n} += c * {x, n} for a small c (0..3); returns the carry out.
inline limb addmul_small(mp_ptr d, mp_srcptr x, mp_size_t n, limb c) {
  switch (c) {
    case 0: return 0;
    case 1: return mpn_add_n(d, d, x, n);
    case 2: return mpn_addlsh1_n(d, d, x, n);
    default: return mpn_addmul_1(d, x, n, c);
  }
}

// {p, 2n+1} = ({x, n} + xt B^n) * ({y, n} + yt B^n) with small tops.
inline void mul_with_tops(mp_ptr p, mp_srcptr x, limb xt, mp_srcptr y, limb yt, mp_size_t n) {
  mpn_mul_balanced(p, x, y, n);
  limb top = xt * yt;
  top += addmul_small(p + n, y, n, xt);
  top += addmul_small(p + n, x, n, yt);
  p[2 * n] = top;
}

}  // namespace

extern "C" {

// {r, an+bn} = {a, an} * {b, bn} by the 3x2 split; see above.
void mpn_mul_toom3x2(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = 1 + (2 * an >= 3 * bn ? (an - 1) / 3 : (bn - 1) / 2);
  const mp_size_t s = an - 2 * n;
  const mp_size_t t = bn - n;
  ZRV_ASSERT(0 < s && s <= n && 0 < t && t <= n);
  mp_srcptr a0 = a, a1 = a + n, a2 = a + 2 * n, b0 = b, b1 = b + n;

  mp_ptr ap1 = r, am1 = r + n, bp1 = r + 2 * n;
  mp_ptr vm1 = scratch, vp1 = scratch + 2 * n + 1, bm1 = scratch + 4 * n + 2;

  // a(1) and |a(-1)| from g = a0 + a2.
  limb g_top = mpn_add(ap1, a0, n, a2, s);
  limb am1_top;
  int neg;
  if (g_top == 0 && mpn_cmp(ap1, a1, n) < 0) {
    mpn_sub_n(am1, a1, ap1, n);
    am1_top = 0;
    neg = 1;
  } else {
    am1_top = g_top - mpn_sub_n(am1, ap1, a1, n);
    neg = 0;
  }
  limb ap1_top = g_top + mpn_add_n(ap1, ap1, a1, n);

  // b(1) and |b(-1)|.
  limb bp1_top = mpn_add(bp1, b0, n, b1, t);
  neg ^= toom_abs_sub(bm1, b0, n, b1, t);

  mul_with_tops(vm1, am1, am1_top, bm1, 0, n);
  mul_with_tops(vp1, ap1, ap1_top, bp1, bp1_top, n);

  // vm1 = c1 + c3 = (P(1) - P(-1))/2, vp1 = c0 + c2 = P(1) - (c1 + c3).
  if (neg)
    mpn_rsh1add_n(vm1, vp1, vm1, 2 * n + 1);
  else
    mpn_rsh1sub_n(vm1, vp1, vm1, 2 * n + 1);
  mpn_sub_n(vp1, vp1, vm1, 2 * n + 1);

  mpn_mul_balanced(r, a0, b0, n);
  mp_ptr vinf = r + 3 * n;
  mul_any(vinf, a2, s, b1, t);

  mpn_sub(vp1, vp1, 2 * n + 1, r, 2 * n);  // c2
  mpn_sub(vm1, vm1, 2 * n + 1, vinf, s + t);  // c1

  // c2 at X^2: limbs of c2 above n + s + t are zero since the product fits.
  mpn_copyi(r + 2 * n, vp1, n);
  mp_size_t m2 = std::min<mp_size_t>(n + 1, s + t);
  mpn_add(vinf, vinf, s + t, vp1 + n, m2);
  // c1 at X.
  mpn_add(r + n, r + n, 2 * n + s + t, vm1, 2 * n + 1);
}

// {r, an+bn} = {a, an} * {b, bn} by the 4x2 split: a in four pieces of n
// limbs (top s), b in two (top t), points 0, 1, -1, 2, inf.
//
// Layout (limbs):
//   own temporary: [ a(1) | |a(-1)| | a(2) | b(1) | b(2) | |b(-1)| ]   5(n+1) + n
//   scratch:       [ P(-1) 2n+2 | P(2) 2n+2 ]
//   r:             [ P(0) 2n | P(1) 2n+1 | P(inf) s+t, its first limb saved ]
void mpn_mul_toom4x2(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                        mp_ptr scratch) noexcept {
  const mp_size_t n = an >= 2 * bn ? (an + 3) / 4 : (bn + 1) / 2;
  const mp_size_t s = an - 3 * n;
  const mp_size_t t = bn - n;
  ZRV_ASSERT(0 < s && s <= n && 0 < t && t <= n);
  mp_srcptr a0 = a, a1 = a + n, a2 = a + 2 * n, a3 = a + 3 * n, b0 = b, b1 = b + n;

  TmpScope tmp;
  mp_ptr ev = ZRV_TMP_LIMBS(tmp, 6 * n + 5);
  mp_ptr ap1 = ev, am1 = ev + (n + 1), ap2 = ev + 2 * (n + 1), bp1 = ev + 3 * (n + 1), bp2 = ev + 4 * (n + 1),
         bm1 = ev + 5 * (n + 1);
  mp_ptr vm1 = scratch, v2 = scratch + 2 * n + 2;

  int neg = mpn_toom_eval_cubic_pm1(ap1, am1, a, n, s, v2) != 0;
  // a(2) = a0 + 2 (a1 + 2 (a2 + 2 a3))
  limb c1 = mpn_addlsh1_n(ap2, a2, a3, s);
  if (s < n) c1 = mpn_add_1(ap2 + s, a2 + s, n - s, c1);
  limb c2 = mpn_addlsh1_n(ap2, a1, ap2, n);
  limb c3 = mpn_addlsh1_n(ap2, a0, ap2, n);
  ap2[n] = 2 * (2 * c1 + c2) + c3;

  bp1[n] = mpn_add(bp1, b0, n, b1, t);
  neg ^= toom_abs_sub(bm1, b0, n, b1, t);
  bp2[n] = bp1[n] + mpn_add(bp2, bp1, n, b1, t);

  // P(-1): |a(-1)| has a top limb of 0 or 1.
  mpn_mul_balanced(vm1, am1, bm1, n);
  vm1[2 * n] = am1[n] ? mpn_add_n(vm1 + n, vm1 + n, bm1, n) : 0;
  mpn_mul_balanced(v2, ap2, bp2, n + 1);
  mul_any(r + 4 * n, a3, s, b1, t);
  limb f0 = r[4 * n];
  mul_with_tops(r + 2 * n, ap1, ap1[n], bp1, bp1[n], n);
  mpn_mul_balanced(r, a0, b0, n);

  mpn_toom_interp5(r, v2, vm1, n, s + t, neg, f0);
}

}  // extern "C"
