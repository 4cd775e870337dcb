// Quotient without remainder (mpn_div_q) and the division with fraction
// limbs (mpn_divrem).
//
// mpn_div_q.  When the quotient is not much shorter than the divisor
// (qn + DIV_Q_FUDGE >= dn) the whole shifted operands are divided by a
// quotient-only method, which saves the remainder's share of the work
// (the schoolbook and divide-and-conquer forms check a guard limb instead
// of forming the remainder).  A short quotient depends on the top limbs
// only: the top 2qn + 2 limbs of the shifted dividend divided by the top
// qn + 1 limbs of the shifted divisor give an approximate quotient of
// qn + 1 limbs whose lowest limb is a guard.  Truncating the divisor to as
// many limbs as the quotient has moves the ratio by less than two units
// and the approximate methods add at most one more (Newton: see
// div_newton.cpp), so when the guard limb exceeds DIV_Q_GUARD the limbs
// above it are exact; otherwise the candidate is multiplied back.

#include "mpn/div.h"

using namespace zrv;

namespace {

// The approximate quotient of the short-quotient case exceeds the quotient
// of the scaled operands by at most this much (2 from the truncation, 1
// or 2 from the approximate method); a guard limb above it proves the
// candidate exact.
constexpr limb DIV_Q_GUARD = 4;

void set_ones(mp_ptr q, mp_size_t n) {
  for (mp_size_t i = 0; i < n; ++i) q[i] = ~limb(0);
}

}  // namespace

extern "C" {

// {q, nn - dn + 1} = floor({n, nn} / {d, dn}).  nn >= dn >= 1, top limbs
// nonzero.  scratch has nn + 1 limbs and may be n itself (n then needs
// nn + 1 limbs of room and is destroyed).  q must not overlap n or d.
void mpn_div_q(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_ptr scratch) noexcept {
  if (dn == 0) __zrv_divide_by_zero();
  ZRV_ASSERT(nn >= dn && d[dn - 1] != 0 && n[nn - 1] != 0);
  if (dn == 1) {
    mpn_divrem_1(q, 0, n, nn, d[0]);
    return;
  }
  TmpScope tmp;
  const mp_size_t qn = nn - dn + 1;
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(d[dn - 1]));
  const unsigned tnc = 64 - cnt;

  if (qn + DIV_Q_FUDGE >= dn) {
    // Whole operands, normalized into scratch.
    mp_ptr n2 = scratch;
    mp_srcptr d2 = d;
    limb cy = 0;
    if (cnt) {
      mp_ptr dt = ZRV_TMP_LIMBS(tmp, dn);
      mpn_lshift(dt, d, dn, cnt);
      d2 = dt;
      cy = mpn_lshift(n2, n, nn, cnt);
      n2[nn] = cy;
    } else if (n2 != n) {
      mpn_copyi(n2, n, nn);
    }
    const mp_size_t nn2 = nn + (cy != 0);
    const mpn_div_inverse inv{reciprocal_3by2(d2[dn - 1], d2[dn - 2])};
    limb qh;
    if (dn == 2)                                                  // two limbs
      qh = mpn_divrem_by2(q, 0, n2, nn2, d2);
    else if (dn < DIV_Q_DC_MIN || nn2 - dn < DIV_Q_DC_MIN)        // schoolbook
      qh = mpn_div_q_schoolbook(q, n2, nn2, d2, dn, inv.inv32);
    else if (!div_qr_large_quotient_newton(nn, dn))                            // divide-and-conquer
      qh = mpn_div_q_dc(q, n2, nn2, d2, dn, &inv);
    else                                                          // Newton
      qh = mpn_div_q_newton(q, n2, nn2, d2, dn,
                            ZRV_TMP_HEAP_LIMBS(tmp, mpn_div_q_newton_scratch(nn2, dn)));
    if (cy == 0)
      q[qn - 1] = qh;
    else if (qh != 0)  // a quotient of nn2 - dn = qn limbs that overflowed
      set_ones(q, qn);
    return;
  }

  // Short quotient: top 2qn + 2 limbs of n 2^cnt (nn + 1 limbs) by the top
  // qn + 1 limbs of d 2^cnt.  s = dn - qn - 1 >= DIV_Q_FUDGE divisor limbs
  // are ignored, and s - 1 dividend limbs.
  const mp_size_t s = dn - qn - 1;
  mp_ptr w = ZRV_TMP_LIMBS(tmp, 2 * qn + 2);
  mp_ptr dt = ZRV_TMP_LIMBS(tmp, qn + 1);
  if (cnt) {
    mpn_lshift(dt, d + s, qn + 1, cnt);
    dt[0] |= d[s - 1] >> tnc;
    w[2 * qn + 1] = mpn_lshift(w, n + s - 1, 2 * qn + 1, cnt);
    w[0] |= n[s - 2] >> tnc;
  } else {
    mpn_copyi(dt, d + s, qn + 1);
    mpn_copyi(w, n + s - 1, 2 * qn + 1);
    w[2 * qn + 1] = 0;
  }
  mp_ptr qa = ZRV_TMP_LIMBS(tmp, qn + 1);
  limb qh;
  if (qn + 1 == 2) {
    qh = mpn_divrem_by2(qa, 0, w, 4, dt);
  } else {
    const mpn_div_inverse inv{reciprocal_3by2(dt[qn], dt[qn - 1])};
    if (qn + 1 < DIVAPPR_Q_DC_MIN)
      qh = mpn_divappr_q_schoolbook(qa, w, 2 * qn + 2, dt, qn + 1, inv.inv32);
    else if (qn + 1 < DIVAPPR_Q_NEWTON_MIN)
      qh = mpn_divappr_q_dc(qa, w, 2 * qn + 2, dt, qn + 1, &inv);
    else
      qh = mpn_divappr_q_newton(qa, w, 2 * qn + 2, dt, qn + 1,
                                ZRV_TMP_HEAP_LIMBS(tmp, mpn_divappr_q_newton_scratch(2 * qn + 2, qn + 1)));
  }
  if (qh) set_ones(qa, qn + 1);  // the approximation overflowed
  mpn_copyi(q, qa + 1, qn);
  if (qa[0] > DIV_Q_GUARD) return;

  // The candidate is exact or one too large: multiply back.
  mp_ptr p = ZRV_TMP_LIMBS(tmp, nn + 1);
  mpn_mul(p, d, dn, q, qn);
  if (p[nn] != 0 || mpn_cmp(p, n, nn) > 0) mpn_sub_1(q, q, qn, 1);
}

// Quotient of {n, nn} B^qxn by {d, dn}: {q, nn - dn + qxn} and the returned
// top limb; the remainder replaces {n, dn}.  d[dn-1] != 0.
mp_limb_t mpn_divrem(mp_ptr q, mp_size_t qxn, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn) noexcept {
  ZRV_ASSERT(nn >= dn && qxn >= 0);
  if (dn == 0) __zrv_divide_by_zero();
  TmpScope tmp;
  if (dn == 1) {
    const mp_size_t qn = nn + qxn;
    mp_ptr qt = ZRV_TMP_LIMBS(tmp, qn);
    n[0] = mpn_divrem_1(qt, qxn, n, nn, d[0]);
    mpn_copyi(q, qt, qn - 1);
    return qt[qn - 1];
  }
  if (dn == 2 && (d[1] & LIMB_HIGHBIT)) return mpn_divrem_by2(q, qxn, n, nn, d);
  // General case (also a two-limb divisor without its top bit set, which
  // the two-limb routine cannot take).
  const mp_size_t nn2 = nn + qxn;
  mp_ptr n2 = n;
  if (qxn > 0) {
    n2 = ZRV_TMP_LIMBS(tmp, nn2);
    mpn_zero(n2, qxn);
    mpn_copyi(n2 + qxn, n, nn);
  }
  mp_ptr qt = ZRV_TMP_LIMBS(tmp, nn2 - dn + 1);
  mpn_tdiv_qr(qt, n, 0, n2, nn2, d, dn);
  mpn_copyi(q, qt, nn2 - dn);
  return qt[nn2 - dn];
}

}  // extern "C"
