// Hensel (2-adic) division: schoolbook and divide-and-conquer forms, the
// single-limb Hensel residue, and the dispatchers.
//
// The method
// ----------
// Hensel division works from the low end.  For an odd divisor D, the limb
// q = ninv * n_0 with ninv = -1/d_0 (mod B) makes N + q D divisible by B:
// adding q D clears the low limb, and the sum moves down one limb.  After
// qn steps the quotient Q (qn limbs) satisfies
//     N + Q D = R B^qn,   that is   Q = -N / D (mod B^qn),
// and R (dn limbs plus a carry of 0 or 1, since R < (B^nn + B^qn D)/B^qn
// < 2 B^dn) is the Hensel remainder.  When D divides N, Q is the negated
// exact quotient modulo B^qn.
//
// Schoolbook: one multiply-accumulate of q * D per quotient limb, the
// carry added into the limb above the window and a running carry for the
// overflow.  The quotient-only form propagates carries through all higher
// limbs (they are dropped at nn) and, once fewer than dn limbs are left,
// lets only the low divisor limbs that still matter take part.
//
// Divide-and-conquer (2dn by dn): the low lo = floor(dn/2) quotient limbs
// from the low 2 lo limbs (recursively from 2 * HENSEL_QR_DC_MIN limbs),
// their product with the divisor's limbs from lo added above position lo
// (with the half's carry), then the hi = dn - lo upper quotient limbs the
// same way.  Longer quotients run in blocks of dn limbs from the low end,
// a first shorter block taking the limbs left over; a pending carry moves
// from each block into the window of the next.  The quotient-only form
// finishes its last dn limbs by halving: half of them by the balanced
// remainder recursion, the effect of that half on the other by one
// low-half product (mpn_mul_low), the rest recursively, schoolbook below
// HENSEL_Q_DC_MIN limbs.

#include "mpn/div.h"

using namespace zrv;

namespace {

// q * D with q the quotient limb for the low limb of the window {w, dn}:
// adds q d to the window and returns the carry out.
inline limb hensel_step(mp_ptr w, mp_srcptr d, mp_size_t dn, limb ninv, limb &q) {
  q = ninv * w[0];
  return mpn_addmul_1(w, d, dn, q);
}

// Quotient-only finish: {q, m} = -{n, m} / {d, m} modulo B^m; n destroyed.
// scratch: m limbs.
void hensel_q_finish(mp_ptr q, mp_ptr n, mp_size_t m, mp_srcptr d, limb ninv, mp_ptr scratch) {
  TmpScope tmp;
  mp_ptr lo = ZRV_TMP_LIMBS(tmp, m - m / 2);
  while (m >= HENSEL_Q_DC_MIN) {
    // Low h limbs with their remainder, then the effect of those limbs on
    // the k = m - h limbs above: low k limbs of Qh * d[h..m), Qh taken
    // with a zero limb on top when k = h + 1.
    const mp_size_t h = m / 2, k = m - h;
    limb cy = mpn_hensel_qr_dc_balanced(q, n, d, h, ninv, scratch);
    mp_ptr qe = scratch;
    mpn_copyi(qe, q, h);
    if (k > h) qe[h] = 0;
    mpn_mul_low(lo, qe, d + h, k);
    mpn_add_n(n + h, n + h, lo, k);                                   // carry out of m dropped
    if (cy && 2 * h < m) mpn_add_1(n + 2 * h, n + 2 * h, m - 2 * h, cy);  // the half's carry
    q += h;
    n += h;
    m = k;
  }
  mpn_hensel_q_schoolbook(q, n, m, d, m, ninv);
}

// The block loop of the remainder-producing divide-and-conquer form over
// qn quotient limbs of {n, qn + dn}; tp has dn limbs.  Returns the carry.
limb hensel_qr_blocks(mp_ptr q, mp_ptr n, mp_size_t qn, mp_srcptr d, mp_size_t dn, limb ninv, mp_ptr tp) {
  // First block: the limbs left over above whole blocks of dn.
  mp_size_t b = qn % dn;
  if (b == 0) b = dn;
  limb cy;
  if (b == dn) {
    cy = mpn_hensel_qr_dc_balanced(q, n, d, dn, ninv, tp);
  } else {
    cy = b < HENSEL_QR_DC_MIN ? mpn_hensel_qr_schoolbook(q, n, 2 * b, d, b, ninv)
                              : mpn_hensel_qr_dc_balanced(q, n, d, b, ninv, tp);
    // The rest of the divisor: q[0..b) * d[b..dn) added above limb b, and
    // the half's carry at limb 2b; the carry out lands at limb b + dn.
    mul_any(tp, d + b, dn - b, q, b);
    limb c = mpn_add_n(n + b, n + b, tp, dn);
    c += mpn_add_1(n + 2 * b, n + 2 * b, dn - b, cy);
    cy = c;
  }
  // Whole blocks; the pending carry sits at the start of each window's
  // upper half.
  for (mp_size_t p = b; p < qn; p += dn) {
    limb c = mpn_add_1(n + p + dn, n + p + dn, dn, cy);
    cy = c + mpn_hensel_qr_dc_balanced(q + p, n + p, d, dn, ninv, tp);
    ZRV_ASSERT(cy <= 1);
  }
  return cy;
}

// The scratch-free dispatch used by inverses and dispatchers: -{n, nn} / d
// modulo B^nn by schoolbook or divide-and-conquer; n destroyed.
void hensel_q_small(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, limb ninv) {
  if (dn < HENSEL_Q_DC_MIN || nn < HENSEL_Q_DC_MIN) {
    mpn_hensel_q_schoolbook(q, n, nn, d, dn, ninv);
  } else {
    TmpScope tmp;
    mpn_hensel_q_dc(q, n, nn, d, dn, ninv, ZRV_TMP_LIMBS(tmp, std::min(dn, nn)));
  }
}

}  // namespace

namespace zrv {

void hensel_q_dispatch_small(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, limb ninv) {
  hensel_q_small(q, n, nn, d, dn, ninv);
}

}  // namespace zrv

extern "C" {

// r with (a - c) + r B^k = 0 (mod d), 0 <= r <= d (k = n or n - 1, see
// the method); d odd, n >= 1, c < d.  r is 0 or d exactly when d divides
// a - c.
mp_limb_t mpn_hensel_residue_limb(mp_srcptr a, mp_size_t n, mp_limb_t d, mp_limb_t c) noexcept {
  ZRV_ASSERT(n >= 1 && (d & 1) && c < d);
  if (n == 1) {
    limb s = a[0];
    if (s > c) {
      limb h = (s - c) % d;
      return h ? d - h : 0;
    }
    return (c - s) % d;
  }
  // Each step: l = a_i - c (borrow b), l * inv(d) is the limb whose
  // multiple of d matches l modulo B, and its high part plus the borrow is
  // the carry into the next limb: a_i - c = q d - (high(q d) + b) B.
  const limb x = mpn_limb_inverse(d);
  for (mp_size_t i = 0; i < n - 1; ++i) {
    limb b;
    limb l = subb(a[i], c, 0, b);
    l *= x;
    limb lo;
    c = umul_ppmm(lo, l, d) + b;
  }
  limb s = a[n - 1];
  if (s <= d) {  // the short last step: c - s, in [0, d]
    limb r = c - s;
    if (c < s) r += d;
    return r;
  }
  limb b;
  limb l = subb(s, c, 0, b);
  l *= x;
  limb lo;
  return umul_ppmm(lo, l, d) + b;
}

// Hensel quotient and remainder: {q, nn - dn} = -{n, nn} / {d, dn} modulo
// B^(nn - dn); the remainder is left in {n + nn - dn, dn} and its carry
// (0 or 1) returned.  d odd, ninv = -1/d[0] mod B, nn >= dn.
mp_limb_t mpn_hensel_qr_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                      mp_limb_t ninv) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 1 && (d[0] & 1));
  limb cy = 0;
  for (mp_size_t i = 0; i < nn - dn; ++i) {
    limb c = hensel_step(n + i, d, dn, ninv, q[i]);
    // c + cy <= B, so the limb above takes it with at most one carry out.
    limb t = n[i + dn];
    limb s = t + c;
    limb c1 = s < c;
    limb s2 = s + cy;
    limb c2 = s2 < cy;
    n[i + dn] = s2;
    cy = c1 + c2;
  }
  return cy;
}

// Hensel quotient only: {q, nn} = -{n, nn} / {d, dn} modulo B^nn; n is
// destroyed.  d odd; any nn >= 1 (divisor limbs above nn do not matter).
void mpn_hensel_q_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                mp_limb_t ninv) noexcept {
  ZRV_ASSERT(nn >= 1 && dn >= 1 && (d[0] & 1));
  if (dn > nn) dn = nn;
  mp_size_t i = 0;
  for (; i < nn - dn; ++i) {
    limb c = hensel_step(n + i, d, dn, ninv, q[i]);
    mpn_add_1(n + i + dn, n + i + dn, nn - i - dn, c);  // carry out of nn dropped
  }
  // Fewer than dn limbs left: only d's low nn - i limbs matter.
  for (; i < nn - 1; ++i) hensel_step(n + i, d, nn - i, ninv, q[i]);
  q[nn - 1] = ninv * n[nn - 1];
}

// Balanced Hensel division: {q, dn} = -{n, 2dn} / {d, dn} modulo B^dn,
// remainder in {n + dn, dn}, carry returned.  tp has dn limbs.
mp_limb_t mpn_hensel_qr_dc_balanced(mp_ptr q, mp_ptr n, mp_srcptr d, mp_size_t dn, mp_limb_t ninv,
                                       mp_ptr tp) noexcept {
  ZRV_ASSERT(dn >= 2 && (d[0] & 1));
  const mp_size_t lo = dn / 2, hi = dn - lo;

  // Low half: n[0..2lo) by d[0..lo), then q[0..lo) * d[lo..dn) added at
  // limb lo and the half's carry at limb 2lo; carry out at limb lo + dn.
  limb c1 = lo < HENSEL_QR_DC_MIN ? mpn_hensel_qr_schoolbook(q, n, 2 * lo, d, lo, ninv)
                                  : mpn_hensel_qr_dc_balanced(q, n, d, lo, ninv, tp);
  mpn_mul(tp, d + lo, hi, q, lo);
  limb ca = mpn_add_n(n + lo, n + lo, tp, dn);
  ca += mpn_add_1(n + 2 * lo, n + 2 * lo, dn - lo, c1);
  limb cout = mpn_add_1(n + lo + dn, n + lo + dn, dn - lo, ca);

  // High half: n[lo..lo+2hi) by d[0..hi), then q[lo..dn) * d[hi..dn) added
  // at limb dn and the half's carry at limb dn + hi.
  limb c2 = hi < HENSEL_QR_DC_MIN ? mpn_hensel_qr_schoolbook(q + lo, n + lo, 2 * hi, d, hi, ninv)
                                  : mpn_hensel_qr_dc_balanced(q + lo, n + lo, d, hi, ninv, tp);
  mpn_mul(tp, q + lo, hi, d + hi, lo);
  limb cb = mpn_add_n(n + dn, n + dn, tp, dn);
  cb += mpn_add_1(n + dn + hi, n + dn + hi, lo, c2);
  return cb + cout;
}

// Hensel quotient and remainder by blocks: as mpn_hensel_qr_schoolbook.
// tp has dn limbs.
mp_limb_t mpn_hensel_qr_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_limb_t ninv,
                              mp_ptr tp) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 1 && (d[0] & 1));
  if (dn < 2 || nn == dn) return mpn_hensel_qr_schoolbook(q, n, nn, d, dn, ninv);
  return hensel_qr_blocks(q, n, nn - dn, d, dn, ninv, tp);
}

// Hensel quotient only by blocks: as mpn_hensel_q_schoolbook; tp has
// min(dn, nn) limbs.
void mpn_hensel_q_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_limb_t ninv,
                        mp_ptr tp) noexcept {
  ZRV_ASSERT(nn >= 1 && dn >= 1 && (d[0] & 1));
  if (dn > nn) dn = nn;
  if (dn < 2) {
    mpn_hensel_q_schoolbook(q, n, nn, d, dn, ninv);
    return;
  }
  if (nn > dn) {
    // The low nn - dn quotient limbs with their remainder; the carry out of
    // nn limbs does not matter.
    hensel_qr_blocks(q, n, nn - dn, d, dn, ninv, tp);
    q += nn - dn;
    n += nn - dn;
  }
  hensel_q_finish(q, n, dn, d, ninv, tp);
}

// Scratch limbs of mpn_hensel_q.
mp_size_t mpn_hensel_q_scratch(mp_size_t nn, mp_size_t dn) noexcept {
  if (dn < HENSEL_Q_NEWTON_MIN) return nn;
  return mpn_hensel_q_newton_scratch(nn, dn);
}

// Scratch limbs of mpn_hensel_qr.
mp_size_t mpn_hensel_qr_scratch(mp_size_t nn, mp_size_t dn) noexcept {
  if (dn < HENSEL_QR_NEWTON_MIN) return nn;
  return mpn_hensel_qr_newton_scratch(nn, dn);
}

// {q, nn} = -{n, nn} / {d, dn} modulo B^nn.  d odd; n is not changed.
// scratch: mpn_hensel_q_scratch(nn, dn) limbs.
void mpn_hensel_q(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn >= 1 && dn >= 1 && (d[0] & 1));
  if (dn < HENSEL_Q_NEWTON_MIN) {  // schoolbook or divide-and-conquer on a copy
    mpn_copyi(scratch, n, nn);
    hensel_q_small(q, scratch, nn, d, dn, -mpn_limb_inverse(d[0]));
    return;
  }
  mpn_hensel_q_newton(q, n, nn, d, dn, scratch);  // Newton
}

// {q, nn - dn} = -{n, nn} / {d, dn} modulo B^(nn - dn), remainder to
// {r, dn}, its carry returned.  d odd, nn >= dn; n is not changed.
// scratch: mpn_hensel_qr_scratch(nn, dn) limbs.
mp_limb_t mpn_hensel_qr(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                           mp_ptr scratch) noexcept {
  ZRV_ASSERT(nn >= dn && dn >= 1 && (d[0] & 1));
  const mp_size_t qn = nn - dn;
  if (dn >= HENSEL_QR_NEWTON_MIN && qn >= HENSEL_QR_DC_MIN)  // Newton
    return mpn_hensel_qr_newton(q, r, n, nn, d, dn, scratch);
  mpn_copyi(scratch, n, nn);
  const limb ninv = -mpn_limb_inverse(d[0]);
  limb cy;
  if (dn < HENSEL_QR_DC_MIN || qn < HENSEL_QR_DC_MIN) {  // schoolbook
    cy = mpn_hensel_qr_schoolbook(q, scratch, nn, d, dn, ninv);
  } else {  // divide-and-conquer
    TmpScope tmp;
    cy = mpn_hensel_qr_dc(q, scratch, nn, d, dn, ninv, ZRV_TMP_LIMBS(tmp, dn));
  }
  mpn_copyi(r, scratch + qn, dn);
  return cy;
}

}  // extern "C"
