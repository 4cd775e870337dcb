// div.h -- internal pieces shared by the multi-limb division files.

#ifndef ZRV_MPN_DIV_H
#define ZRV_MPN_DIV_H

#include "mpn/div_limb.h"
#include "mpn/thresholds.h"

namespace zrv {

// One schoolbook step.  The partial remainder is the window w[0..dw] whose
// top limb n1 the caller keeps in a register (w[dw] itself is not read);
// dd is a normalized divisor of dw >= 2 limbs with top limbs d1, d0 and 3/2
// reciprocal inv; the window must be below dd * B.  Returns the quotient
// limb; the remainder is left in w[0..dw) and its top limb also in n1.
inline limb div_sb_step(mp_ptr w, mp_srcptr dd, mp_size_t dw, limb d1, limb d0, limb inv, limb &n1) {
  limb n0 = w[dw - 1];
  if (ZRV_UNLIKELY(n1 == d1 && n0 == d0)) {
    // (n1, n0) = (d1, d0) with window < dd * B: the quotient limb is B - 1
    // and the remainder fits in dw limbs (the borrow cancels n1).
    mpn_submul_1(w, dd, dw, ~limb(0));
    n1 = w[dw - 1];
    return ~limb(0);
  }
  limb r1, r0;
  limb q = div_3by2(r1, r0, n1, n0, w[dw - 2], d1, d0, inv);
  if (dw > 2) {
    // The 3/2 step has subtracted q * (d1, d0); the rest of q * dd comes off
    // the lower limbs, and its borrow off r0 and then r1.
    limb cy = mpn_submul_1(w, dd, dw - 2, q);
    limb cy1 = r0 < cy;
    r0 -= cy;
    cy = r1 < cy1;
    r1 -= cy1;
    w[dw - 2] = r0;
    if (ZRV_UNLIKELY(cy != 0)) {  // q was one too large
      r1 += d1 + mpn_add_n(w, w, dd, dw - 1);
      --q;
    }
  } else {
    w[0] = r0;
  }
  w[dw - 1] = r1;
  n1 = r1;
  return q;
}

// Exact division of the window w[0..b+dn) by the normalized {d, dn},
// b <= dn quotient limbs to q, top quotient limb (0/1) returned, remainder
// left in w[0..dn).  t is scratch of dn limbs.  The top 2b window limbs are
// divided by the top b divisor limbs; the low divisor limbs are then
// multiplied back with the add-back loop.
limb div_qr_block(mp_ptr q, mp_ptr w, mp_size_t b, mp_srcptr d, mp_size_t dn, const mpn_div_inverse *inv,
                  mp_ptr t);

// Approximate quotient of the window w[0..qa+dn) by the normalized {d, dn},
// qa <= dn quotient limbs, the top dn window limbs below d.  The result Q''
// satisfies Q <= Q'' <= Q + 1 (Q the exact quotient) and Q'' < B^qa.
// w is destroyed; t is scratch of dn limbs.
void divappr_q_core(mp_ptr q, mp_ptr w, mp_size_t qa, mp_srcptr d, mp_size_t dn, const mpn_div_inverse *inv,
                    mp_ptr t);

// Newton division step: {tp, dn + 1} = R' - P for R' = {r, dn} B^s +
// {nb, s} and P = {tp, m} given modulo B^m - 1 (dn < m < dn + s), when the
// true difference is known to lie in [0, 8 B^dn).  The limbs of tp from
// dn + 1 up are zero on return.
void newton_wrapped_remainder(mp_ptr tp, mp_size_t m, mp_srcptr r, mp_srcptr nb, mp_size_t dn, mp_size_t s);

// -{n, nn} / {d, dn} modulo B^nn by Hensel schoolbook or divide-and-conquer
// (no caller scratch); d odd, ninv = -1/d[0]; n destroyed.
void hensel_q_dispatch_small(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, limb ninv);

// An approximate quotient of qn = nn - dn limbs needs only the top qn + 1
// limbs of a longer divisor and the matching top limbs of the dividend
// (mpn/div_schoolbook.cpp bounds the error this adds): drop the
// dn - qn - 1 low limbs of both, the limb counts following.
inline void truncate_divisor(mp_ptr &n, mp_size_t &nn, mp_srcptr &d, mp_size_t &dn) {
  const mp_size_t qn = nn - dn;
  if (qn + 1 < dn) {
    const mp_size_t s = dn - qn - 1;
    n += s;
    d += s;
    nn -= s;
    dn -= s;
  }
}

// Does a remainder division of nn limbs by a normalized dn-limb divisor
// (dn >= DIV_QR_DC_MIN) pay for the Newton method?  Only when both the
// divisor and the dividend are long and the dividend is long against the
// divisor: DIV_QR_NEWTON_BALANCE dn + DIV_QR_NEWTON_PREINV_MIN nn <= dn nn.
inline bool div_qr_large_quotient_newton(mp_size_t nn, mp_size_t dn) {
  if (dn < DIV_QR_NEWTON_PREINV_MIN) return false;
  if (nn < 2 * DIV_QR_NEWTON_MIN) return false;
  double a = DIV_QR_NEWTON_BALANCE * double(dn) + double(DIV_QR_NEWTON_PREINV_MIN) * double(nn);
  return !(a > double(dn) * double(nn));
}

// Is {a, n} >= {b, n}?
inline bool geq_n(mp_srcptr a, mp_srcptr b, mp_size_t n) { return mpn_cmp(a, b, n) >= 0; }

}  // namespace zrv

#endif
