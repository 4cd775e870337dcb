// Quotient and remainder of limb vectors: the general entry point.
//
// The algorithms underneath want a normalized divisor (top bit set).  The
// entry point shifts divisor and dividend left by the divisor's leading
// zero count cnt, divides, and shifts the remainder back; the quotient is
// the same for the shifted operands.
//
// Large quotient (nn >= 2 dn, counting the extra limb the shift may need):
// the whole shifted dividend is divided by the whole shifted divisor,
// schoolbook, divide-and-conquer or Newton by the divisor size.
//
// Small quotient (qn < dn quotient limbs): dividing everything would cost
// dn * dn, but the quotient depends almost only on the top limbs.  The top
// 2 qn limbs of the shifted dividend are divided by the top qn limbs of
// the shifted divisor (cost qn * qn); that quotient Q1 is at least the true
// quotient Q and at most two more.  A cheap test with the next divisor limb
// x (x * top limb of Q1 against the top limb of the window remainder R1)
// catches most of the excess: when the high limb of the product exceeds
// R1's top limb, R1 * B + (next limb) < Q1 * x and the remainder would be
// negative.  The remainder is then completed in the unshifted domain:
//     N - Q1 D = R1 2^(64k - cnt) + (N mod 2^(64k - cnt))
//                - Q1 (D mod 2^(64k - cnt)),     k = dn - qn,
// where R1 2^(64k - cnt) is R1 shifted right by cnt and placed at limb k
// (its low cnt bits landing at the top of limb k - 1, under which the low
// bits of the dividend limb that was only partly used are put), and the
// divisor's low part is the partly used limb d[k-1] (low 64 - cnt bits),
// taken off with one multiply-subtract, plus the whole limbs d[0..k-1),
// taken off with one product (cost qn * dn).  A negative result means Q1 was
// too large: the quotient is decremented and d added back until it is not.

#include "mpn/div.h"

using namespace zrv;

namespace {

// Two-limb divisor.
void tdiv_qr_2(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d) {
  TmpScope tmp;
  mp_ptr n2 = ZRV_TMP_LIMBS(tmp, nn + 1);
  if (d[1] & LIMB_HIGHBIT) {
    mpn_copyi(n2, n, nn);
    q[nn - 2] = mpn_divrem_by2(q, 0, n2, nn, d);
    r[0] = n2[0];
    r[1] = n2[1];
    return;
  }
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(d[1]));
  limb d2[2] = {d[0] << cnt, (d[1] << cnt) | (d[0] >> (64 - cnt))};
  limb top = mpn_lshift(n2, n, nn, cnt);
  if (top != 0) {
    // One more dividend limb; its quotient has no separate top limb.
    n2[nn] = top;
    limb qh = mpn_divrem_by2(q, 0, n2, nn + 1, d2);
    ZRV_ASSERT(qh == 0);
    (void)qh;
  } else {
    q[nn - 2] = mpn_divrem_by2(q, 0, n2, nn, d2);
  }
  r[0] = (n2[0] >> cnt) | (n2[1] << (64 - cnt));
  r[1] = n2[1] >> cnt;
}

// nn + adjust >= 2 dn: divide the whole (shifted) operands.
void tdiv_qr_large(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, limb adjust) {
  TmpScope tmp;
  q[nn - dn] = 0;
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(d[dn - 1]));
  mp_ptr n2 = ZRV_TMP_LIMBS(tmp, nn + 1);
  mp_srcptr d2 = d;
  if (cnt) {
    mp_ptr dt = ZRV_TMP_LIMBS(tmp, dn);
    mpn_lshift(dt, d, dn, cnt);
    d2 = dt;
    n2[nn] = mpn_lshift(n2, n, nn, cnt);
  } else {
    mpn_copyi(n2, n, nn);
    n2[nn] = 0;
  }
  // With adjust = 0 the top dividend limb is below the top divisor limb,
  // so the shifted-out limb is 0 and the quotient fits in nn - dn limbs;
  // with adjust = 1 the shifted-out limb is below the top divisor limb and
  // the quotient of nn + 1 limbs fits in nn - dn + 1.  Either way the
  // returned top quotient limb is 0.
  const mp_size_t nn2 = nn + static_cast<mp_size_t>(adjust);
  const mpn_div_inverse inv{reciprocal_3by2(d2[dn - 1], d2[dn - 2])};
  mp_srcptr rem = n2;
  limb qh;
  if (dn < DIV_QR_DC_MIN) {                   // schoolbook
    qh = mpn_div_qr_schoolbook(q, n2, nn2, d2, dn, inv.inv32);
  } else if (!div_qr_large_quotient_newton(nn2, dn)) {  // divide-and-conquer
    qh = mpn_div_qr_dc(q, n2, nn2, d2, dn, &inv);
  } else {                                       // Newton, remainder to r
    mp_ptr scratch = ZRV_TMP_HEAP_LIMBS(tmp, mpn_div_qr_newton_scratch(nn2, dn, 0));
    qh = mpn_div_qr_newton(q, r, n2, nn2, d2, dn, scratch);
    rem = r;
  }
  ZRV_ASSERT(qh == 0);
  (void)qh;
  if (cnt)
    mpn_rshift(r, rem, dn, cnt);
  else if (rem != r)
    mpn_copyi(r, rem, dn);
}

// nn + adjust < 2 dn: divide the top limbs, then correct with the rest.
void tdiv_qr_small(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, limb adjust) {
  mp_size_t qn = nn - dn;
  q[qn] = 0;
  qn += static_cast<mp_size_t>(adjust);
  if (qn == 0) {  // n < d
    if (r != n) mpn_copyi(r, n, dn);
    return;
  }
  TmpScope tmp;
  const mp_size_t k = dn - qn;  // divisor limbs below the window, >= 1
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(d[dn - 1]));
  const unsigned tnc = 64 - cnt;

  // The window: 2qn limbs of the shifted dividend from limb k (with the
  // shifted-out limb on top when adjust is set), and the top qn limbs of
  // the shifted divisor.  One spare limb for the add-back carry below.
  mp_ptr w = ZRV_TMP_LIMBS(tmp, 2 * qn + 1);
  mp_srcptr dt = d + k;
  if (cnt) {
    mp_ptr t = ZRV_TMP_LIMBS(tmp, qn);
    mpn_lshift(t, d + k, qn, cnt);
    t[0] |= d[k - 1] >> tnc;
    dt = t;
    limb out = mpn_lshift(w, n + k, nn - k, cnt);
    w[0] |= n[k - 1] >> tnc;
    if (adjust) w[nn - k] = out;
  } else {
    mpn_copyi(w, n + k, nn - k);
    if (adjust) w[nn - k] = 0;
  }

  // 2qn / qn division of the window; its top quotient limb is 0 because
  // the window's top limb is below the divisor's.
  if (qn == 1) {
    q[0] = div_2by1_plain(w[0], w[1], w[0], dt[0]);
  } else if (qn == 2) {
    mpn_divrem_by2(q, 0, w, 4, dt);
  } else {
    const mpn_div_inverse inv{reciprocal_3by2(dt[qn - 1], dt[qn - 2])};
    if (qn < DIV_QR_DC_MIN) {
      mpn_div_qr_schoolbook(q, w, 2 * qn, dt, qn, inv.inv32);
    } else if (qn < DIV_QR_NEWTON_MIN) {
      mpn_div_qr_dc(q, w, 2 * qn, dt, qn, &inv);
    } else {
      mp_ptr rt = ZRV_TMP_HEAP_LIMBS(tmp, qn);
      mp_ptr scratch = ZRV_TMP_HEAP_LIMBS(tmp, mpn_div_qr_newton_scratch(2 * qn, qn, 0));
      mpn_div_qr_newton(q, rt, w, 2 * qn, dt, qn, scratch);
      mpn_copyi(w, rt, qn);
    }
  }
  mp_size_t wn = qn;  // R1 = w[0..wn)

  // Cheap test with the next divisor limb x: if high(x * q_top) exceeds
  // R1's top limb the remainder is surely negative.
  {
    limb x = (d[k - 1] << cnt) | (cnt && k >= 2 ? d[k - 2] >> tnc : 0);
    limb lo;
    limb hi = umul_ppmm(lo, x, q[qn - 1]);
    if (hi > w[qn - 1]) {
      mpn_sub_1(q, q, qn, 1);
      limb cy = mpn_add_n(w, w, dt, qn);
      if (cy) w[wn++] = cy;  // the remainder extends by a limb
    }
  }

  // Assemble N - Q1 D in r (dn limbs) with the count of borrows in top.
  limb top = 0;
  mp_size_t in;  // low divisor limbs still to multiply
  if (cnt) {
    const limb mask = (limb(1) << tnc) - 1;
    const limb nk = n[k - 1];  // read before r (which may be n) is written
    limb lowbits = mpn_rshift(w, w, wn, cnt);
    if (r != n) mpn_copyi(r, n, k - 1);
    mp_ptr n2p = r + k - 1;  // qn + 1 limbs: the shifted-back partial remainder
    mpn_copyi(n2p + 1, w, qn);
    n2p[0] = lowbits | (nk & mask);
    limb cy2 = mpn_submul_1(n2p, q, qn, d[k - 1] & mask);
    if (wn > qn) {
      // After the add-back R1 >= B^qn, far above what the product can take.
      ZRV_ASSERT_ALWAYS(n2p[qn] >= cy2);
      n2p[qn] -= cy2;
    } else {
      limb t = n2p[qn];
      n2p[qn] = t - cy2;
      top = -limb(t < cy2);
    }
    in = k - 1;
    if (in == 0) {
      mp_size_t rn = k - 1 + qn + 1;
      ZRV_ASSERT_ALWAYS(rn == dn);
    }
  } else {
    if (r != n) mpn_copyi(r, n, k);
    mpn_copyi(r + k, w, qn);
    top = wn > qn ? w[qn] : 0;
    in = k;
  }
  if (in > 0) {
    mp_ptr p = ZRV_TMP_LIMBS(tmp, qn + in);
    mul_any(p, q, qn, d, in);
    top -= mpn_sub(r, r, dn, p, qn + in);
  }
  while (static_cast<mp_limb_signed_t>(top) < 0) {
    mpn_sub_1(q, q, qn, 1);
    top += mpn_add_n(r, r, d, dn);
  }
}

}  // namespace

extern "C" {

// {q, nn - dn + 1} = {n, nn} / {d, dn}, {r, dn} = remainder.  qxn must be 0;
// nn >= dn >= 1, d[dn-1] != 0 (dn = 0 is a division by zero).  r may equal
// n; q must not overlap n, d or r.
void mpn_tdiv_qr(mp_ptr q, mp_ptr r, mp_size_t qxn, mp_srcptr n, mp_size_t nn, mp_srcptr d,
                    mp_size_t dn) noexcept {
  ZRV_ASSERT_ALWAYS(qxn == 0);
  if (dn == 0) __zrv_divide_by_zero();
  ZRV_ASSERT(nn >= dn && d[dn - 1] != 0);
  if (dn == 1) {
    r[0] = mpn_divrem_1(q, 0, n, nn, d[0]);
    return;
  }
  if (dn == 2) {
    tdiv_qr_2(q, r, n, nn, d);
    return;
  }
  const limb adjust = n[nn - 1] >= d[dn - 1];
  if (nn + static_cast<mp_size_t>(adjust) >= 2 * dn)
    tdiv_qr_large(q, r, n, nn, d, dn, adjust);
  else
    tdiv_qr_small(q, r, n, nn, d, dn, adjust);
}

}  // extern "C"
