// Newton (block) division by a normalized divisor.
//
// The method
// ----------
// The quotient is produced in blocks of `in` limbs from the top, each from
// one approximate reciprocal of the divisor computed once.  Let R < D be
// the partial remainder (dn limbs) and R' = R B^s + (next s dividend
// limbs) for a block of s <= in limbs; the block quotient is floor(R'/D).
//
// The reciprocal.  X = B^in + I with I the top `in` limbs of the
// (in+1)-limb approximate reciprocal of D' = (top in + 1 limbs of D) + 1
// (D B + 1 when dn = in; a carry out of the increment means D' = B^(in+1)
// and I = 0).  D' exceeds D / B^(dn-in-1), and the reciprocal contract
// gives D' (B^(in+1) + I') < B^(2in+2), hence D X < B^(dn+in).  A block
// of s < in limbs uses the top s limbs of I.
//
// The block estimate q = floor(R_top X / B^s) = high(R_top I) + R_top,
// with R_top the top s limbs of R, is never too large, because
// R_top X / B^s <= R X / B^dn < R B^s / D <= R'/D.  It is at most 4 too
// small when s < dn (at most 6 when s = dn): the dropped limbs of R cost
// under one unit plus a fraction, X's own shortfall (one unit of I and the
// +1 in D') at most B^dn/D <= 2 units, the floor one, and the dividend
// limbs of R' that the estimate ignores under 2 B^(s-dn).  The estimate
// fits in s limbs (it is at most the true block quotient, below B^s).
//
// The remainder R' - q D then lies in [0, 7 D): dn + 1 limbs.  The
// product q D has dn + s limbs, but its top s - 1 limbs are known to
// agree with R''s (they cancel), so from block size WRAP_PRODUCT_MIN on
// it is taken modulo B^m - 1 with m >= dn + 1 the wrapping size of
// mpn_mul_wrap: R' - q D is then known modulo B^m - 1 and, being a
// nonnegative value below B^m - 1, is that residue itself.  A few
// subtractions of D (increments of q) finish the block.
//
// Block sizes (mpn_newton_block_size) divide the quotient evenly: qn > dn
// gives ceil(qn/dn) blocks, 3 qn > dn two blocks, otherwise one.
//
// Short quotients (qn + DIV_QR_NEWTON_SKEW < dn) first divide the top
// 2qn + 1 dividend limbs by the top qn + 1 divisor limbs, whose quotient is
// exact or one too large (see div_schoolbook.cpp), then correct with the
// remaining divisor limbs.
//
// Approximate quotient.  All blocks but the lowest are exact.  For the
// lowest block (s limbs) the remainder is only needed to decide the few
// increments, so it is formed from the top s + 2 divisor limbs and the top
// 2s + 2 limbs of R': the truncated quotient is exact or one too large,
// and the s x (s + 2) product replaces the s x dn one.  A result that
// reaches B^s in the block is one too large and is set to B^s - 1.  With
// the remainder argument of div_schoolbook.cpp the whole quotient is exact
// or one too large, also after truncating a long divisor to qn + 1 limbs.
//
// Scratch (mpn_div_qr_newton_scratch): the reciprocal (in limbs), then
// either the reciprocal's working area (3 in + 4) or the product and the
// scratch of mpn_mul_wrap (m + mpn_mul_wrap_scratch(m, dn, in)).

#include "mpn/div.h"

using namespace zrv;

namespace zrv {

// The same from W = q D modulo B^m - 1 in {tp, m}, m < dn + s.
void newton_wrapped_remainder(mp_ptr tp, mp_size_t m, mp_srcptr r, mp_srcptr nb, mp_size_t dn, mp_size_t s) {
  // R' modulo B^m - 1 is its low m limbs plus the limbs above (r's top
  // dn + s - m limbs); borrows and carries out of m limbs come back at the
  // bottom.
  limb b = mpn_sub_n(tp, nb, tp, s);
  b = mpn_sub_nc(tp + s, r, tp + s, m - s, b);
  limb c = mpn_add(tp, tp, m, r + m - s, dn + s - m);
  if (b > c) {
    while (mpn_sub_1(tp, tp, m, 1)) {
    }
  } else if (c > b) {
    if (mpn_add_1(tp, tp, m, 1)) mpn_add_1(tp, tp, m, 1);
  }
  // The remainder is below 7 D < B^m - 1, so the residue is the value
  // (all ones stands for 0).
  if (tp[m - 1] == ~limb(0)) {
    ZRV_ASSERT(tp[dn] == ~limb(0));
    mpn_zero(tp, m);
  }
}

}  // namespace zrv

namespace {

// Scratch after the reciprocal for a divisor of dn limbs and blocks of in.
mp_size_t loop_scratch(mp_size_t dn, mp_size_t in) {
  const mp_size_t m = mpn_mul_wrap_size(dn + 1);
  const mp_size_t local = m + (m / 2 >= dn ? 0 : (m / 2 < in ? m : m / 2)) + 4;
  return std::max(m + local, 3 * in + 4);
}

// {ip, in} = block reciprocal of {d, dn} (see above); tp has 2 in + 2 limbs.
void block_reciprocal(mp_ptr ip, mp_srcptr d, mp_size_t dn, mp_size_t in, mp_ptr tp) {
  mp_ptr dp1 = tp, xp = tp + in + 1;
  if (dn == in) {
    dp1[0] = 1;
    mpn_copyi(dp1 + 1, d, in);
  } else if (mpn_add_1(dp1, d + dn - in - 1, in + 1, 1)) {
    mpn_zero(ip, in);
    return;
  }
  TmpScope tmp;
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_reciprocal_approx_scratch(in + 1));
  mpn_reciprocal_approx(xp, dp1, in + 1, scratch);
  mpn_copyi(ip, xp + 1, in);
}

// rp[0..dn] = low dn + 1 limbs of R' - q D, with R' = {r, dn} B^s + {nb, s}
// and the product {tp, dn + s} = q D already formed.
void remainder_plain(mp_ptr tp, mp_srcptr r, mp_srcptr nb, mp_size_t dn, mp_size_t s) {
  limb b = mpn_sub_n(tp, nb, tp, s);
  mpn_sub_nc(tp + s, r, tp + s, dn + 1 - s, b);
}

// Lowest block of the approximate quotient: {qb, s} holds the estimate
// (never too large); it is raised to floor(R'_top / D_t) with D_t the top
// t = s + 2 divisor limbs and R'_top the top 2s + 2 limbs of
// R' = {r, dn} B^s + {nb, s}: exact or one too large, and below B^s.
void approx_block(mp_ptr qb, mp_size_t s, mp_srcptr r, mp_srcptr nb, mp_srcptr d, mp_size_t dn) {
  TmpScope tmp;
  const mp_size_t t = s + 2, k = dn - t;  // limbs dropped below
  mp_ptr et = ZRV_TMP_LIMBS(tmp, 2 * s + 2);
  mp_ptr pt = ZRV_TMP_LIMBS(tmp, 2 * s + 2);
  if (k >= s) {
    mpn_copyi(et, r + k - s, 2 * s + 2);
  } else {
    mpn_copyi(et, nb + k, s - k);
    mpn_copyi(et + s - k, r, dn);
  }
  mpn_mul(pt, d + k, t, qb, s);
  mpn_sub_n(et, et, pt, t + s);  // never negative: the estimate is not too large
  // E < 7 D_t fits in t + 1 limbs.
  while (et[t] != 0 || geq_n(et, d + k, t)) {
    if (mpn_add_1(qb, qb, s, 1)) {  // reached B^s: one too large
      for (mp_size_t i = 0; i < s; ++i) qb[i] = ~limb(0);
      return;
    }
    et[t] -= mpn_sub_n(et, et, d + k, t);
  }
}

// Blocks of quotient limbs: {q, nn - dn} and the returned top limb for
// {n, nn} / {d, dn}, remainder to {r, dn}, with the block reciprocal
// {ip, in}.  With approx set, the lowest block is approximate (exact or
// one too large) and r is left undefined.  tp: loop_scratch(dn, in).
limb div_preinv(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_srcptr ip,
                mp_size_t in, mp_ptr tp, bool approx) {
  mp_size_t qn = nn - dn;
  mpn_copyi(r, n + qn, dn);
  limb qh = geq_n(r, d, dn);
  if (qh) mpn_sub_n(r, r, d, dn);
  const mp_size_t m = mpn_mul_wrap_size(dn + 1);
  mp_ptr ws = tp + m;  // wrap scratch above the product
  while (qn > 0) {
    const mp_size_t s = std::min(in, qn);
    qn -= s;
    mp_ptr qb = q + qn;
    mp_srcptr rt = r + dn - s;
    mp_srcptr nb = n + qn;

    // Block estimate: high(R_top I) + R_top, never above the true block.
    mpn_mul_balanced(tp, rt, ip + in - s, s);
    limb cy = mpn_add_n(qb, tp + s, rt, s);
    ZRV_ASSERT_ALWAYS(cy == 0);

    if (approx && qn == 0 && s + 2 < dn) {
      approx_block(qb, s, r, nb, d, dn);
      break;
    }

    // R'' = R' - q D, dn + 1 limbs in tp.
    if (s < WRAP_PRODUCT_MIN || m >= dn + s) {
      mpn_mul(tp, d, dn, qb, s);
      remainder_plain(tp, r, nb, dn, s);
    } else {
      mpn_mul_wrap(tp, m, d, dn, qb, s, ws);
      newton_wrapped_remainder(tp, m, r, nb, dn, s);
    }
    // The estimate was at most a few units short.
    while (tp[dn] != 0) {
      mpn_add_1(qb, qb, s, 1);
      tp[dn] -= mpn_sub_n(tp, tp, d, dn);
    }
    if (geq_n(tp, d, dn)) {
      mpn_add_1(qb, qb, s, 1);
      mpn_sub_n(tp, tp, d, dn);
    }
    mpn_copyi(r, tp, dn);
  }
  return qh;
}

// Reciprocal and blocks for {n, nn} / {d, dn}: the full-divisor case.
limb div_newton_full(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_ptr scratch,
                     bool approx) {
  const mp_size_t in = mpn_newton_block_size(nn - dn, dn, 0);
  mp_ptr ip = scratch, tp = scratch + in;
  block_reciprocal(ip, d, dn, in, tp);
  return div_preinv(q, r, n, nn, d, dn, ip, in, tp, approx);
}

}  // namespace

extern "C" {

// Block size for a quotient of qn limbs by a divisor of dn limbs; k != 0
// asks for k blocks of the shorter of the two.
mp_size_t mpn_newton_block_size(mp_size_t qn, mp_size_t dn, int k) noexcept {
  if (k != 0) return (std::min(dn, qn) - 1) / k + 1;
  if (qn > dn) {
    mp_size_t b = (qn - 1) / dn + 1;
    return (qn - 1) / b + 1;
  }
  if (3 * qn > dn) return (qn - 1) / 2 + 1;
  return qn;
}

// Scratch limbs of mpn_div_qr_newton for an nn by dn division.
mp_size_t mpn_div_qr_newton_scratch(mp_size_t nn, mp_size_t dn, int k) noexcept {
  const mp_size_t in = mpn_newton_block_size(nn - dn, dn, k);
  return in + loop_scratch(dn, in);
}

// Scratch limbs of mpn_divappr_q_newton: the divisor counts with at most
// qn + 1 limbs.
mp_size_t mpn_divappr_q_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept {
  const mp_size_t qn = nn - dn;
  const mp_size_t dn2 = std::min(qn + 1, dn);
  const mp_size_t in = mpn_newton_block_size(qn, dn2, 0);
  return in + loop_scratch(dn2, in);
}

// Scratch limbs of mpn_div_q_newton.
mp_size_t mpn_div_q_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept {
  return mpn_divappr_q_newton_scratch(nn + 1, dn);
}

// {q, nn - dn} and the returned top limb = {n, nn} / {d, dn}, remainder to
// {r, dn}.  d normalized, nn >= dn >= 2; scratch from
// mpn_div_qr_newton_scratch(nn, dn, 0).  r must not overlap n.
mp_limb_t mpn_div_qr_newton(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                               mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 2 && (d[dn - 1] & LIMB_HIGHBIT));
  const mp_size_t qn = nn - dn;
  if (qn == 0) {
    limb qh = geq_n(n, d, dn);
    if (qh)
      mpn_sub_n(r, n, d, dn);
    else
      mpn_copyi(r, n, dn);
    return qh;
  }
  if (qn + DIV_QR_NEWTON_SKEW >= dn) return div_newton_full(q, r, n, nn, d, dn, scratch, false);

  // Short quotient: the top 2qn + 1 limbs by the top qn + 1 divisor limbs
  // (exact or one too large), then the low s divisor limbs.
  TmpScope tmp;
  const mp_size_t s = dn - qn - 1;
  mp_ptr rt = ZRV_TMP_LIMBS(tmp, qn + 1);
  limb qh = div_newton_full(q, rt, n + s, 2 * qn + 1, d + s, qn + 1, scratch, false);
  mpn_copyi(r, n, s);
  mpn_copyi(r + s, rt, qn + 1);
  mp_ptr p = ZRV_TMP_LIMBS(tmp, dn);
  mul_any(p, q, qn, d, s);
  p[dn - 1] = 0;
  if (qh) mpn_add(p + qn, p + qn, s + 1, d, s);
  if (mpn_sub_n(r, r, p, dn)) {
    qh -= mpn_sub_1(q, q, qn, 1);
    mpn_add_n(r, r, d, dn);
  }
  return qh;
}

// Approximate {q, nn - dn} and top limb of {n, nn} / {d, dn}: exact or one
// too large (and never overflowing).  n is not changed; d normalized,
// nn >= dn >= 2; scratch from mpn_divappr_q_newton_scratch(nn, dn).
mp_limb_t mpn_divappr_q_newton(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                  mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 2 && (d[dn - 1] & LIMB_HIGHBIT));
  truncate_divisor(n, nn, d, dn);  // keep the top qn + 1 divisor limbs
  TmpScope tmp;
  mp_ptr r = ZRV_TMP_LIMBS(tmp, dn);
  return div_newton_full(q, r, n, nn, d, dn, scratch, true);
}

// Exact {q, nn - dn} and top limb of {n, nn} / {d, dn} from the approximate
// quotient with one guard limb below.  n is not changed; d normalized,
// nn >= dn >= 2; scratch from mpn_div_q_newton_scratch(nn, dn).
mp_limb_t mpn_div_q_newton(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                              mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 2 && (d[dn - 1] & LIMB_HIGHBIT));
  const mp_size_t qn = nn - dn;
  if (qn == 0) return geq_n(n, d, dn);
  TmpScope tmp;
  mp_ptr qa = ZRV_TMP_HEAP_LIMBS(tmp, qn + 1);
  limb qh;
  limb guard_min;
  if (qn >= dn) {
    // n B / d: the full divisor, error at most one.
    mp_ptr tp = ZRV_TMP_HEAP_LIMBS(tmp, nn + 1);
    tp[0] = 0;
    mpn_copyi(tp + 1, n, nn);
    qh = mpn_divappr_q_newton(qa, tp, nn + 1, d, dn, scratch);
    guard_min = 5;
  } else {
    // Top 2qn + 2 limbs (a zero limb below n when it is shorter) by the top
    // qn + 1 divisor limbs: truncation adds at most two.
    mp_ptr tp = ZRV_TMP_HEAP_LIMBS(tmp, 2 * qn + 2);
    const mp_size_t s = dn - qn - 1;  // divisor limbs dropped
    if (s >= 1) {
      mpn_copyi(tp, n + s - 1, 2 * qn + 2);
    } else {
      tp[0] = 0;
      mpn_copyi(tp + 1, n, nn);
    }
    qh = mpn_divappr_q_newton(qa, tp, 2 * qn + 2, d + s, qn + 1, scratch);
    guard_min = 7;
  }
  mpn_copyi(q, qa + 1, qn);
  if (qa[0] >= guard_min) return qh;
  // The candidate is exact or one too large: multiply back.
  mp_ptr p = ZRV_TMP_HEAP_LIMBS(tmp, nn + 1);
  mul_any(p, d, dn, q, qn);
  p[nn] = qh ? mpn_add_n(p + qn, p + qn, d, dn) : 0;
  if (p[nn] != 0 || mpn_cmp(p, n, nn) > 0) qh -= mpn_sub_1(q, q, qn, 1);
  return qh;
}

}  // extern "C"
