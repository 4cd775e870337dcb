// Square root without remainder.
//
// When only floor(sqrt(N)) and whether it is exact are wanted, the low half
// of the root can come from an approximate quotient, and the remainder,
// whose formation costs a square of half the root, is almost never needed.
//
// Setting
// -------
// N' = N 4^k (k = c + 32 when nn is odd) has 2tn limbs and a top limb >=
// 2^62; tn = h + l with l = (tn - 1)/2, so h >= l + 1.  Split
//     N' = A B^(2l) + N1 B^l + N0,   A of 2h limbs.
// The divide-and-conquer root with remainder gives S' and R' for A
// (R' <= 2 S', S' >= 2^63 B^(h-1), so S' is normalized).  As in the
// Karatsuba square root, with U = R' B^l + N1,
//     Q = floor(U / 2S'),  u = U - 2 S' Q,  R = u B^l + N0 - Q^2,
// and the root is S' B^l + Q, or one less when R < 0.
//
// One guard limb
// --------------
// The quotient is taken with one more limb: T = floor(D / S') where
// D = U B + n0t and n0t is the top limb of N0.  Then T >> 65 = Q (the
// extra limb adds less than 1/(2S') to U / 2S', which cannot reach the next
// integer), and the fraction f = T - 2QB = floor((u B + n0t) / S') tells
// how u compares with B^l:
//  (a) f >= 2 gives u B + n0t >= 2 S' >= B^h >= B^(l+1), so u >= B^l,
//      R >= B^2l - Q^2 > 0: the root is S' B^l + Q and it is inexact.
//  (b) A perfect square N' = (S' B^l + x)^2 gives U = 2 S' x +
//      floor(x^2 / B^l) with floor(x^2 / B^l) < B^l <= 2 S', so Q = x and
//      u < B^l; then f < B^(l+1) / S' <= 2, and x has its low k bits zero.
// The approximate division returns T'' with T <= T'' <= T + 1.  Its low
// limb qp[0] and the low k + 1 bits of qp[1] (the halving bit and the k
// bits the final shift drops) decide:
//  - qp[0] >= 8: T and T'' agree above the low limb and f >= 7, case (a).
//  - qp[0] < 8 with the halving bit set: f >= B - 1, case (a).
//  - qp[0] < 8, halving bit clear, one of the low k bits of Q'' = T'' >> 65
//    set: if T = T'' - 1 borrows through the guard limb, Q = Q'' - 1 with
//    f = 2B - 1, case (a); otherwise Q = Q'' and the root's low part is Q''
//    or Q'' - 1.  Both agree above bit k, and by (b) a square would have
//    the root Q itself with its low k bits zero: inexact, and the shifted
//    root is Q'' >> k.
//  - otherwise (rare: a perfect square, or a one in about 2^(67+k)
//    chance) the exact test below runs.
// If the quotient overflows (T'' >= 2 B^(l+1)) the low half is B^l - 1:
// T >= 2 B^(l+1) - 1 gives Q >= B^l - 1, and the root's low part is below
// B^l; such an N' is never a square because (b) bounds T by 2QB + 1.
//
// The exact test
// --------------
// The division has destroyed R' and N1, so the test rebuilds N' from n and
// R' = A - S'^2 (it runs for perfect squares and about one number in
// 2^(67+k) otherwise, so the extra square is cheap on average).
// u = U - 2 S' Q''; if negative, Q'' was one too large (T'' = T + 1
// borrowed through the guard limb): decrement it and add 2 S'.  If
// u >= B^l then R > 0.  Otherwise compare u B^l + N0 with Q^2: equal means
// a perfect square, smaller means the root's low part is Q - 1.
//
// Space
// -----
// Only N' from limb l - 1 up is copied (tn + h + 1 limbs): the root of the
// top 2h limbs runs in place there, and the dividend D is the bottom
// tn + 1 limbs of the same area, divided in place.  With the quotient area
// (shared with the recursive root's quotients) the total is 2tn + 2 limbs.

#include "mpn/sqrt.h"

#include "mpn/div_limb.h"
#include "mpn/thresholds.h"

#include <algorithm>

namespace zrv {

namespace {

// Approximate quotient {q, nn - dn} and returned top limb of {n, nn} by the
// normalized {d, dn}, exact or one too large; n is destroyed.  dn >= 2.
limb divappr_q(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn) {
  TmpScope tmp;
  const mpn_div_inverse inv{mpn_reciprocal_3by2(d[dn - 1], d[dn - 2])};
  if (dn < DIVAPPR_Q_DC_MIN)  // schoolbook
    return mpn_divappr_q_schoolbook(q, n, nn, d, dn, inv.inv32);
  if (dn < DIVAPPR_Q_NEWTON_MIN)  // divide and conquer
    return mpn_divappr_q_dc(q, n, nn, d, dn, &inv);
  return mpn_divappr_q_newton(q, n, nn, d, dn,  // Newton
                              ZRV_TMP_HEAP_LIMBS(tmp, mpn_divappr_q_newton_scratch(nn, dn)));
}

// {dst, 2tn - from} = limbs from..2tn-1 of N' = {n, nn} 4^c B^odd, where
// nn = 2tn - odd and c < 32 keeps the top limb within its limb.
void shifted_top(mp_ptr dst, mp_srcptr n, mp_size_t nn, unsigned c, int odd, mp_size_t from) {
  mp_size_t src = from - odd;  // the limb of n that lands at dst[0]
  if (src < 0) {               // dst[0] is the zero limb below n
    *dst++ = 0;
    src = 0;
  }
  if (c == 0) {
    mpn_copyi(dst, n + src, nn - src);
    return;
  }
  mpn_lshift(dst, n + src, nn - src, 2 * c);
  if (src > 0) dst[0] |= n[src - 1] >> (64 - 2 * c);
}

// The exact test of the essay.  {s + l, h} = S', {s, l} = Q'' (adjusted in
// place).  Returns 1 when the root is inexact, 0 when N' is a perfect
// square.
int exact_test(mp_ptr s, mp_srcptr n, mp_size_t nn, unsigned c, int odd, mp_size_t l, mp_size_t h) {
  TmpScope tmp;
  const mp_size_t tn = l + h;
  mp_srcptr sh = s + l;
  // np = N', then R' = A - S'^2 in its limbs from 2l up (R' <= 2 S', so at
  // most h + 1 limbs).  U = R' B^l + N1 is then {np + l, tn + 1}.
  mp_ptr np = ZRV_TMP_LIMBS(tmp, 2 * tn);
  mp_ptr w = ZRV_TMP_LIMBS(tmp, 2 * h);
  shifted_top(np, n, nn, c, odd, 0);
  mpn_sqr(w, sh, h);
  mpn_sub_n(np + 2 * l, np + 2 * l, w, 2 * h);
  mp_ptr u = np + l;
  // w = 2 S' Q'' (tn + 1 <= 2h limbs)
  mpn_mul(w, sh, h, s, l);
  w[tn] = mpn_lshift(w, w, tn, 1);
  if (mpn_cmp(u, w, tn + 1) < 0) {  // Q'' = Q + 1
    mpn_sub_1(s, s, l, 1);
    mpn_sub(w, w, tn + 1, sh, h);
    mpn_sub(w, w, tn + 1, sh, h);
  }
  mpn_sub_n(u, u, w, tn + 1);                          // u >= 0
  if (normalize(u + l, tn + 1 - l) != 0) return 1;  // u >= B^l: R > 0
  // u B^l + N0 is {np, 2l}; compare it with Q^2.
  mpn_sqr(w, s, l);
  const int cmp = mpn_cmp(np, w, 2 * l);
  if (cmp < 0) mpn_sub_1(s, s, l, 1);
  return cmp != 0;
}

}  // namespace

int sqrt_dc(mp_ptr s, mp_srcptr n, mp_size_t tn, unsigned c, int odd) {
  ZRV_ASSERT(tn >= 3 && c < 32 && (odd == 0 || odd == 1));
  const mp_size_t nn = 2 * tn - odd;
  const mp_size_t l = (tn - 1) / 2, h = tn - l;
  const unsigned k = c + 32 * static_cast<unsigned>(odd);
  TmpScope tmp;

  // Scratch layout (limbs):
  //   tp  [0, tn + h + 1)   N' from limb l - 1 up; its top 2h limbs give
  //                         S' and leave R' - rl S' in [l + 1, l + 1 + h);
  //                         then D = [0, tn + 1), destroyed by the division
  //   qp  [0, l + 1)        quotients of the recursive root (h/2 + 1 <= l + 1
  //                         limbs), then T''
  mp_ptr tp = ZRV_TMP_LIMBS(tmp, tn + h + 1);
  mp_ptr qp = ZRV_TMP_LIMBS(tmp, std::max(l + 1, h / 2 + 1));
  shifted_top(tp, n, nn, c, odd, l - 1);

  // S' and R' of the top 2h limbs; a carried R' loses S' (Q2 gains B^(l+1)).
  const limb rl = sqrtrem_dc(s + l, tp + l + 1, h, 0, qp);
  if (rl) {
    limb borrow = mpn_sub_n(tp + l + 1, tp + l + 1, s + l, h);
    ZRV_ASSERT(borrow == 1);
    (void)borrow;
  }

  // T'' = (q B^(l+1) + {qp, l+1}) ~ D / S', D = N' limbs l - 1 .. 2l + h
  // with R' - rl S' on top.
  const limb q = rl + divappr_q(qp, tp, tn + 1, s + l, h);

  int inexact = 1;
  if (q > 1) {  // overflow: the low half is B^l - 1
    for (mp_size_t i = 0; i < l; ++i) s[i] = LIMB_MAX;
  } else {
    mpn_rshift(s, qp + 1, l, 1);
    s[l - 1] |= q << 63;
    const limb low = (limb(2) << k) - 1;  // halving bit and the k dropped bits
    if ((qp[0] >> 3) == 0 && (qp[1] & low) == 0) inexact = exact_test(s, n, nn, c, odd, l, h);
  }
  if (k) mpn_rshift(s, s, tn, k);
  return inexact;
}

}  // namespace zrv
