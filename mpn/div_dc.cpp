// Divide-and-conquer division by a normalized divisor.
//
// The method
// ----------
// A 2n-by-n division splits the quotient into a high half of hi = n - lo
// limbs and a low half of lo = floor(n/2) limbs.  For the high half, the
// top 2hi dividend limbs are divided by the top hi divisor limbs (the same
// method recursively, or schoolbook below DIV_QR_DC_MIN limbs).  That
// quotient Qh is at least the true high half and at most two more, since
// the ignored divisor limbs change the ratio by less than two units; its
// product with the ignored low lo divisor limbs is subtracted from the
// partial remainder, and while the result is negative Qh is decremented
// and the divisor added back.  The low half works the same on what is
// left, with the top lo divisor limbs and a multiply-back by the low hi
// limbs.  The two products are the expensive part: with M(n) the cost of
// an n-limb product, D(n) = 2 D(n/2) + 2 M(n/2), which is M(n) log n for
// schoolbook-like products and O(M(n)) once products are faster.
//
// A longer dividend is divided in blocks of n quotient limbs from the top,
// each a 2n-by-n division whose top n limbs are the remainder of the block
// above; a first shorter block takes the quotient limbs left over.  A block
// of b < n quotient limbs divides the top 2b limbs by the top b divisor
// limbs and multiplies back by the other n - b.
//
// Approximate quotient
// --------------------
// When only an approximate quotient is wanted (the caller checks it or
// can live with Q + 1), the lowest half need not be exact: the high half
// is divided exactly as above, and the low lo limbs are computed
// approximately from the top lo + 1 divisor limbs and the matching top of
// the partial remainder (the truncation is explained in
// div_schoolbook.cpp), recursively until schoolbook takes over below
// DIVAPPR_Q_DC_MIN limbs.  Each level's error is a tiny fraction of one
// divisor of the same sign (the remainder it leaves is below the divisor
// and above -eps times it), so the whole quotient is Q or Q + 1.  The cost
// is D(n/2) + M(n/2) plus the same for n/2, about half of D(n).
//
// Scratch: one temporary of dn limbs serves the whole recursion; each
// level uses it for its product only after the recursive call returns.

#include "mpn/div.h"

using namespace zrv;

namespace zrv {

limb div_qr_block(mp_ptr q, mp_ptr w, mp_size_t b, mp_srcptr d, mp_size_t dn, const mpn_div_inverse *inv,
                  mp_ptr t) {
  ZRV_ASSERT(b >= 1 && b <= dn);
  if (b == dn) return mpn_div_qr_dc_balanced(q, w, d, dn, inv, t);
  if (b == 1) return mpn_div_qr_schoolbook(q, w, dn + 1, d, dn, inv->inv32);  // one step, full divisor
  // Top 2b window limbs by the top b divisor limbs.
  mp_ptr wt = w + dn - b;
  mp_srcptr dt = d + dn - b;
  limb qh;
  if (b == 2)
    qh = mpn_divrem_by2(q, 0, wt, 4, dt);
  else if (b < DIV_QR_DC_MIN)
    qh = mpn_div_qr_schoolbook(q, wt, 2 * b, dt, b, inv->inv32);
  else
    qh = mpn_div_qr_dc_balanced(q, wt, dt, b, inv, t);
  // Multiply back by the low dn - b divisor limbs.
  mul_any(t, d, dn - b, q, b);
  limb cy = mpn_sub_n(w, w, t, dn);
  if (qh) cy += mpn_sub_n(w + b, w + b, d, dn - b);
  while (cy) {
    qh -= mpn_sub_1(q, q, b, 1);
    cy -= mpn_add_n(w, w, d, dn);
  }
  return qh;
}

void divappr_q_core(mp_ptr q, mp_ptr w, mp_size_t qa, mp_srcptr d, mp_size_t dn, const mpn_div_inverse *inv,
                    mp_ptr t) {
  ZRV_ASSERT(qa >= 1 && qa <= dn);
  if (qa + 1 < dn) {  // keep the top qa + 1 divisor limbs
    mp_size_t s = dn - qa - 1;
    w += s;
    d += s;
    dn -= s;
  }
  if (geq_n(w + qa, d, dn)) {
    // The truncated window reaches qa limbs of quotient: the truncated
    // quotient is B^qa or more and at most one above the true one, which
    // is below B^qa, so the true quotient is B^qa - 1.
    for (mp_size_t i = 0; i < qa; ++i) q[i] = ~limb(0);
    return;
  }
  if (qa < DIVAPPR_Q_DC_MIN) {
    limb qh = mpn_divappr_q_schoolbook(q, w, qa + dn, d, dn, inv->inv32);
    ZRV_ASSERT(qh == 0);
    (void)qh;
    return;
  }
  const mp_size_t lo = qa / 2, hi = qa - lo;
  limb qh = div_qr_block(q + lo, w + lo, hi, d, dn, inv, t);
  ZRV_ASSERT(qh == 0);
  (void)qh;
  divappr_q_core(q, w, lo, d, dn, inv, t);
}

}  // namespace zrv

extern "C" {

// {q, dn} and the returned top limb = {n, 2dn} / {d, dn}; remainder left in
// {n, dn}.  d normalized, dn >= 6; tmp has dn limbs.
mp_limb_t mpn_div_qr_dc_balanced(mp_ptr q, mp_ptr n, mp_srcptr d, mp_size_t dn, const mpn_div_inverse *inv,
                                    mp_ptr tmp) noexcept {
  ZRV_ASSERT(dn >= 6 && (d[dn - 1] & LIMB_HIGHBIT));
  const mp_size_t lo = dn / 2, hi = dn - lo;

  // High half: n[2lo..2dn) by d[lo..dn), then the product with d[0..lo)
  // off the window n[lo..lo+dn).
  limb qh = hi < DIV_QR_DC_MIN ? mpn_div_qr_schoolbook(q + lo, n + 2 * lo, 2 * hi, d + lo, hi, inv->inv32)
                               : mpn_div_qr_dc_balanced(q + lo, n + 2 * lo, d + lo, hi, inv, tmp);
  mpn_mul(tmp, q + lo, hi, d, lo);
  limb cy = mpn_sub_n(n + lo, n + lo, tmp, dn);
  if (qh) cy += mpn_sub_n(n + dn, n + dn, d, lo);
  while (cy) {
    qh -= mpn_sub_1(q + lo, q + lo, hi, 1);
    cy -= mpn_add_n(n + lo, n + lo, d, dn);
  }

  // Low half: n[hi..hi+2lo) by d[hi..dn), then the product with d[0..hi)
  // off n[0..dn).  The remainder above is below d, so this half's own top
  // limb vanishes once the add-back loop is done.
  limb ql = lo < DIV_QR_DC_MIN ? mpn_div_qr_schoolbook(q, n + hi, 2 * lo, d + hi, lo, inv->inv32)
                               : mpn_div_qr_dc_balanced(q, n + hi, d + hi, lo, inv, tmp);
  mpn_mul(tmp, d, hi, q, lo);
  cy = mpn_sub_n(n, n, tmp, dn);
  if (ql) cy += mpn_sub_n(n + lo, n + lo, d, hi);
  while (cy) {
    ql -= mpn_sub_1(q, q, lo, 1);
    cy -= mpn_add_n(n, n, d, dn);
  }
  ZRV_ASSERT(ql == 0);
  return qh;
}

// {q, nn - dn} and the returned top limb = {n, nn} / {d, dn}; remainder left
// in {n, dn}.  d normalized, nn >= dn >= 6, inv->inv32 the 3/2 reciprocal
// of d's top limbs.
mp_limb_t mpn_div_qr_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                           const mpn_div_inverse *inv) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 6 && (d[dn - 1] & LIMB_HIGHBIT));
  mp_size_t qn = nn - dn;
  if (qn == 0) {
    limb qh = geq_n(n, d, dn);
    if (qh) mpn_sub_n(n, n, d, dn);
    return qh;
  }
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, dn);
  // First block: the quotient limbs left over above whole blocks of dn.
  mp_size_t b = qn % dn;
  if (b == 0) b = dn;
  qn -= b;
  limb qh = div_qr_block(q + qn, n + qn, b, d, dn, inv, t);
  // Whole blocks below it; their windows start below the divisor.
  while (qn > 0) {
    qn -= dn;
    limb h = mpn_div_qr_dc_balanced(q + qn, n + qn, d, dn, inv, t);
    ZRV_ASSERT(h == 0);
    (void)h;
  }
  return qh;
}

// Approximate {q, dn} and top limb of {n, 2dn} / {d, dn}: Q <= Q'' <= Q + 1.
// n is destroyed; tmp has dn limbs.
mp_limb_t mpn_divappr_q_dc_balanced(mp_ptr q, mp_ptr n, mp_srcptr d, mp_size_t dn,
                                       const mpn_div_inverse *inv, mp_ptr tmp) noexcept {
  ZRV_ASSERT(dn >= 6 && (d[dn - 1] & LIMB_HIGHBIT));
  limb qh = geq_n(n + dn, d, dn);
  if (qh) mpn_sub_n(n + dn, n + dn, d, dn);
  divappr_q_core(q, n, dn, d, dn, inv, tmp);
  return qh;
}

// Approximate {q, nn - dn} and top limb of {n, nn} / {d, dn}: exact or one
// too large.  n is destroyed.  d normalized, dn >= 6.
mp_limb_t mpn_divappr_q_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                              const mpn_div_inverse *inv) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 6 && (d[dn - 1] & LIMB_HIGHBIT));
  const mp_size_t qn = nn - dn;
  truncate_divisor(n, nn, d, dn);  // keep the top qn + 1 divisor limbs
  if (dn < 6 || qn < DIVAPPR_Q_DC_MIN) return mpn_divappr_q_schoolbook(q, n, nn, d, dn, inv->inv32);
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, dn);
  // Quotient limbs above the last dn - 1 exactly, the rest approximately.
  const mp_size_t qa = dn - 1;
  limb qh;
  if (qn > qa) {
    qh = dn < DIV_QR_DC_MIN ? mpn_div_qr_schoolbook(q + qa, n + qa, nn - qa, d, dn, inv->inv32)
                            : mpn_div_qr_dc(q + qa, n + qa, nn - qa, d, dn, inv);
  } else {
    qh = geq_n(n + qa, d, dn);
    if (qh) mpn_sub_n(n + qa, n + qa, d, dn);
  }
  divappr_q_core(q, n, qa, d, dn, inv, t);
  return qh;
}

// Exact {q, nn - dn} and top limb of {n, nn} / {d, dn}, from the approximate
// quotient of n B: its low limb is a guard; unless it is 0 the limbs above
// it are exact.  n is not changed.  d normalized, dn >= 6.
mp_limb_t mpn_div_q_dc(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                          const mpn_div_inverse *inv) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 6 && (d[dn - 1] & LIMB_HIGHBIT));
  const mp_size_t qn = nn - dn;
  if (qn == 0) return geq_n(n, d, dn);
  TmpScope tmp;
  mp_ptr nb = ZRV_TMP_LIMBS(tmp, nn + 1);
  mp_ptr qa = ZRV_TMP_LIMBS(tmp, qn + 1);
  nb[0] = 0;
  mpn_copyi(nb + 1, n, nn);
  limb qh = mpn_divappr_q_dc(qa, nb, nn + 1, d, dn, inv);
  mpn_copyi(q, qa + 1, qn);
  if (qa[0] != 0) return qh;
  // Candidate at most one too large: multiply back and compare.
  mp_ptr p = nb;  // nn + 1 limbs
  mul_any(p, d, dn, q, qn);
  p[nn] = qh ? mpn_add_n(p + qn, p + qn, d, dn) : 0;
  if (p[nn] != 0 || mpn_cmp(p, n, nn) > 0) qh -= mpn_sub_1(q, q, qn, 1);
  return qh;
}

}  // extern "C"
