// Schoolbook division by a normalized divisor of dn >= 2 limbs.
//
// The method
// ----------
// The quotient is developed one limb at a time from the top.  At each step
// the partial remainder R (dn + 1 limbs, below D*B) is divided by D: the
// 3/2 step divides R's top three limbs by D's top two limbs (d1, d0) with a
// precomputed reciprocal, which gives a quotient limb q that is exact or
// one too large for the full divisor; q*D's lower limbs are subtracted with
// one multiply-subtract pass, and a borrow out of the two top limbs proves
// q one too large, which a single add-back repairs.  When R's top two limbs
// equal (d1, d0) the 3/2 step cannot be used (its quotient would be B); the
// quotient limb is then exactly B - 1 (div_sb_step in div.h).
//
// Quotient only, truncated divisor
// --------------------------------
// When the quotient has qn limbs and qn + 1 < dn, the low s = dn - qn - 1
// divisor limbs hardly matter: dividing the top 2qn + 1 dividend limbs by
// the top qn + 1 divisor limbs gives Q1 with Q <= Q1 <= Q + 1, because
// N'/D' - N/D < N'/(D'(D' + 1)) < 4 B^(qn - dn') with dn' = qn + 1.  The
// quotient-only form checks Q1 against the ignored limbs: the remainder of
// the truncated division, extended by the ignored dividend limbs, minus
// Q1 times the ignored divisor limbs is negative exactly when Q1 = Q + 1.
//
// Approximate quotient (the triangle)
// -----------------------------------
// The last dn - 1 quotient limbs can be had for about half the work by
// letting the divisor shrink: the step for quotient limb i uses only the
// divisor limbs that land at or above limb position dn - 2 of the
// dividend, so the step for the lowest limb uses just (d1, d0).  Tracked
// in units U = B^(dn-2), each step is an exact schoolbook step on the
// truncated values; the dropped products make the tracked remainder too
// large by less than (number of steps) * B units, which is below 2(dn)/B of
// one divisor, and the dropped dividend limbs make it too small by less
// than one unit.  Hence the computed quotient Q'' satisfies
//     -eps D < N - Q'' D < D,   eps < 2(dn + 2)/B,
// so Q'' is exact or one too large.  Once the divisor is truncated a
// partial remainder can reach B times the truncated divisor (the true
// quotient limbs are then all close to B - 1); the step detects it when
// subtracting (B - 1) times the window divisor leaves a nonzero top limb,
// and all remaining quotient limbs are set to B - 1.  The same bound then
// shows the result is at most one too large, and it never overflows.
// Together with the truncation above (whose error has the same sign and
// is as small) the approximate quotient of the whole division is Q or
// Q + 1.

#include "mpn/div.h"

using namespace zrv;

namespace {

// Triangle: approximate quotient limbs qp[0..dn-1) of the window
// np[0..2dn-1) by {d, dn}, dn >= 2, with the top dn window limbs below d.
// Only np[dn-2..) is read or written.
void divappr_triangle(mp_ptr qp, mp_ptr np, mp_srcptr d, mp_size_t dn, limb inv) {
  const mp_size_t qa = dn - 1;
  if (qa == 0) return;
  const limb d1 = d[dn - 1], d0 = d[dn - 2];
  // Window base at limb qa - 1, fixed; the divisor and window top shrink.
  np += qa - 1;
  limb n1 = np[dn];
  mp_size_t dw = dn;  // divisor window d[dn-dw..dn)
  for (mp_size_t i = qa - 1; i >= 0; --i, --dw) {
    mp_srcptr dd = d + (dn - dw);
    limb n0 = np[dw - 1];
    if (ZRV_UNLIKELY(n1 > d1 || (n1 == d1 && n0 >= d0))) {
      limb cy = mpn_submul_1(np, dd, dw, ~limb(0));
      qp[i] = ~limb(0);
      if (n1 != cy) {
        // The window was at least B times the window divisor: every
        // remaining quotient limb is B - 1.
        for (mp_size_t j = i - 1; j >= 0; --j) qp[j] = ~limb(0);
        return;
      }
      n1 = np[dw - 1];
      continue;
    }
    qp[i] = div_sb_step(np, dd, dw, d1, d0, inv, n1);
  }
  // The loop ends with the two-limb divisor window; the register copy of
  // the remainder's top limb must agree with memory.
  ZRV_ASSERT_ALWAYS(np[1] == n1);
}

}  // namespace

extern "C" {

// {q, nn - dn} = quotient of {n, nn} by {d, dn}, top quotient limb (0/1)
// returned, remainder left in {n, dn}.  d normalized, dn >= 2, nn >= dn;
// inv32 = mpn_reciprocal_3by2(d[dn-1], d[dn-2]).  q must not overlap n.
mp_limb_t mpn_div_qr_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                   mp_limb_t inv32) noexcept {
  ZRV_ASSERT(dn >= 2 && nn >= dn && (d[dn - 1] & LIMB_HIGHBIT));
  mp_ptr top = n + nn - dn;
  limb qh = geq_n(top, d, dn);
  if (qh) mpn_sub_n(top, top, d, dn);
  const limb d1 = d[dn - 1], d0 = d[dn - 2];
  limb n1 = n[nn - 1];
  for (mp_size_t i = nn - dn - 1; i >= 0; --i) q[i] = div_sb_step(n + i, d, dn, d1, d0, inv32, n1);
  return qh;
}

// Approximate quotient: {q, nn - dn} and the returned top limb form Q'' with
// Q <= Q'' <= Q + 1.  Same arguments as mpn_div_qr_schoolbook; n is
// destroyed (no remainder).
mp_limb_t mpn_divappr_q_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                      mp_limb_t inv32) noexcept {
  ZRV_ASSERT(dn >= 2 && nn >= dn && (d[dn - 1] & LIMB_HIGHBIT));
  mp_size_t qn = nn - dn;
  truncate_divisor(n, nn, d, dn);  // keep the top qn + 1 divisor limbs
  mp_ptr top = n + nn - dn;
  limb qh = geq_n(top, d, dn);
  if (qh) mpn_sub_n(top, top, d, dn);
  if (qn == 0) return qh;
  // Exact steps down to quotient limb dn - 1, then the triangle.
  const limb d1 = d[dn - 1], d0 = d[dn - 2];
  limb n1 = n[nn - 1];
  for (mp_size_t i = qn - 1; i >= dn - 1; --i) q[i] = div_sb_step(n + i, d, dn, d1, d0, inv32, n1);
  divappr_triangle(q, n, d, dn, inv32);
  return qh;
}

// Exact quotient {q, nn - dn} and returned top limb; n is destroyed.  Same
// arguments as mpn_div_qr_schoolbook.
mp_limb_t mpn_div_q_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                  mp_limb_t inv32) noexcept {
  ZRV_ASSERT(dn >= 2 && nn >= dn && (d[dn - 1] & LIMB_HIGHBIT));
  const mp_size_t qn = nn - dn;
  if (qn + 1 >= dn) return mpn_div_qr_schoolbook(q, n, nn, d, dn, inv32);
  if (qn == 0) return geq_n(n + nn - dn, d, dn);

  // Divide the top 2qn + 1 limbs by the top qn + 1 divisor limbs; the
  // remainder R1 lands in n[s..dn).
  const mp_size_t s = dn - qn - 1;
  limb qh = qn == 1 ? mpn_divrem_by2(q, 0, n + s, 3, d + s)
                    : mpn_div_qr_schoolbook(q, n + s, 2 * qn + 1, d + s, qn + 1, inv32);

  // The ignored divisor limbs: P = (qh B^qn + q) * d[0..s), dn limbs, taken
  // off the dn-limb remainder {n, dn}; a borrow shows Q1 = Q + 1.
  TmpScope tmp;
  mp_ptr p = ZRV_TMP_LIMBS(tmp, dn);
  mul_any(p, q, qn, d, s);
  p[dn - 1] = 0;
  if (qh) {
    limb cy = mpn_add(p + qn, p + qn, s + 1, d, s);
    ZRV_ASSERT_ALWAYS(cy == 0);
  }
  if (mpn_sub_n(n, n, p, dn)) qh -= mpn_sub_1(q, q, qn, 1);
  return qh;
}

}  // extern "C"
