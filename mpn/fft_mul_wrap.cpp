// Wrapped products modulo B^m - 1, and the FFT-range product built on them.
//
// Why wrap
// --------
// A product modulo B^m - 1 is the full product with its limbs from m on
// added back at the bottom.  Callers that need only part of a product
// (Newton division and inversion, REDC, the half-GCD) choose m a little
// above the part they need and save the rest of the work; a caller that
// wants the whole product takes m >= an + bn, and then nothing wraps.
//
// The halving step
// ----------------
// For even m = 2n, B^(2n) - 1 = (B^n - 1)(B^n + 1) with coprime factors,
// so the product x is known from
//   xm = x mod (B^n - 1)   (a wrapped product of half size, recursively),
//   xp = x mod (B^n + 1)   (a Fermat product: the FFT of mpn/fft_mul.cpp
//                           for large n, one full product otherwise).
// Operands longer than n limbs are folded first: a0 + a1 for B^n - 1
// (B^n ≡ 1) and a0 - a1 for B^n + 1 (B^n ≡ -1).  The Chinese remainder
// theorem gives
//   x = xp·(-B^n) + (B^n + 1)·y,  y = (xm + xp)/2 mod (B^n - 1),
// which is checked by reducing: modulo B^n + 1 the second term vanishes and
// -B^n ≡ 1; modulo B^n - 1, -xp + 2y = xm.  Halving modulo B^n - 1 is a
// rotation by one bit, since 2·2^(64n-1) = B^n ≡ 1.  Finally x = y + B^n·
// (y - xp), and the borrow of y - xp, worth -B^(2n) ≡ -1, comes off the
// bottom.
//
// Representation
// --------------
// The residue 0 may come out as B^m - 1 (all ones) when the true product is
// a non-zero multiple of B^m - 1; a zero operand gives zero.  When
// an + bn <= m the result is the exact product and only an + bn limbs are
// written.
//
// Scratch layout for the halving step (n = m/2):
//   tp[0..n)         a folded modulo B^n - 1, then xp = tp[0..n] (n + 1)
//   tp[n..2n)        b folded modulo B^n - 1 (when bn > n)
//   above the folds  scratch of the recursive half-size product
//   tp[2n+2..3n+3)   a folded modulo B^n + 1 (when an > n)
//   tp[3n+3..4n+4)   b folded modulo B^n + 1 (when bn > n)
// The fold areas of the second half overlap the recursion's scratch, which
// is dead by then.  Without the FFT the Fermat product is formed in
// tp[0..2n+2), below the folds.  Total: mpn_mul_wrap_scratch.

#include "zrv-impl.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// {r, rn} = a·b mod B^rn - 1 by one full product and one fold; bn <= an <= rn.
void mul_wrap_basecase(mp_ptr r, mp_size_t rn, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                       mp_ptr tp) {
  if (bn >= rn) {
    mpn_mul_balanced(tp, a, b, rn);
    limb cy = mpn_add_n(r, tp, tp + rn, rn);
    incr_u(r, cy);  // B^rn ≡ 1; no further carry since the sum was < 2B^rn - 1
  } else if (an + bn <= rn) {
    mpn_mul(r, a, an, b, bn);
  } else {
    mpn_mul(tp, a, an, b, bn);
    limb cy = mpn_add(r, tp, rn, tp + rn, an + bn - rn);
    incr_u(r, cy);
  }
}

// {r, rn} = a^2 mod B^rn - 1 by one full square and one fold; an <= rn.
void sqr_wrap_basecase(mp_ptr r, mp_size_t rn, mp_srcptr a, mp_size_t an, mp_ptr tp) {
  if (an >= rn) {
    mpn_sqr(tp, a, rn);
    limb cy = mpn_add_n(r, tp, tp + rn, rn);
    incr_u(r, cy);
  } else if (2 * an <= rn) {
    mpn_sqr(r, a, an);
  } else {
    mpn_sqr(tp, a, an);
    limb cy = mpn_add(r, tp, rn, tp + rn, 2 * an - rn);
    incr_u(r, cy);
  }
}

// {t, n} = {a, an} mod B^n - 1, n < an <= 2n.
inline void fold_minus(mp_ptr t, mp_srcptr a, mp_size_t an, mp_size_t n) {
  limb cy = mpn_add(t, a, n, a + n, an - n);
  incr_u(t, cy);  // B^n ≡ 1; cannot carry out again
}

// {t, n+1} = {a, an} mod B^n + 1, n < an <= 2n; returns the length n or
// n + 1 (n + 1 only for the value B^n).
inline mp_size_t fold_plus(mp_ptr t, mp_srcptr a, mp_size_t an, mp_size_t n) {
  limb bw = mpn_sub(t, a, n, a + n, an - n);
  t[n] = 0;
  incr_u(t, bw);  // B^n ≡ -1: a borrow is worth +1
  return n + t[n];
}

// xp = {a, an}·{b, bn} mod B^n + 1 without the FFT (n + 1 limbs); the
// full product, at most 2n + 2 limbs, is formed in xp itself, so the
// operands must lie above xp + 2n + 2 or outside the scratch.
void mul_fermat_basecase(mp_ptr xp, mp_size_t n, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn) {
  if (bn <= n) {
    // b was not folded: the product has an + bn <= 2n + 1 limbs, and with
    // an = n + 1 (a = B^n) its top limb is zero.
    mpn_mul(xp, a, an, b, bn);
    mp_size_t h = an + bn - n;
    if (h > n) --h;
    limb bw = mpn_sub(xp, xp, n, xp + n, h);
    xp[n] = 0;
    incr_u(xp, bw);  // B^n ≡ -1: a borrow is worth +1
  } else {
    // Both folded: (n+1)-limb operands, each at most B^n, so the product is
    // at most B^(2n): the limb at 2n is 0 or 1 and the one above it zero.
    mpn_mul_balanced(xp, a, b, n + 1);
    limb top = xp[2 * n];
    limb bw = mpn_sub_n(xp, xp, xp + n, n);
    xp[n] = 0;
    incr_u(xp, bw + top);
  }
}

// xp = {a, an}^2 mod B^n + 1 without the FFT.
void sqr_fermat_basecase(mp_ptr xp, mp_size_t n, mp_srcptr a, mp_size_t an) {
  if (an <= n) {
    mpn_sqr(xp, a, an);
    limb bw = mpn_sub(xp, xp, n, xp + n, 2 * an - n);
    xp[n] = 0;
    incr_u(xp, bw);
  } else {
    mpn_sqr(xp, a, n + 1);
    limb top = xp[2 * n];
    limb bw = mpn_sub_n(xp, xp, xp + n, n);
    xp[n] = 0;
    incr_u(xp, bw + top);
  }
}

// The depth for a product modulo B^n + 1: the table's choice, lowered until
// 2^k divides n; 0 below the FFT range.
inline int fermat_depth(mp_size_t n, int sqr) {
  if (n < MUL_FERMAT_FFT_MIN) return 0;
  int k = mpn_fft_choose_k(n, sqr);
  while (k > 0 && (n & ((mp_size_t(1) << k) - 1)) != 0) --k;
  return k;
}

// Steps c and d of the halving: combine xm (in {r, n}) and xp ({xp, n+1})
// into {r, min(2n, pn)}, where pn = an + bn (or 2an) is the product length.
void wrap_recombine(mp_ptr r, mp_size_t n, mp_ptr xp, mp_size_t pn) {
  // c. y = (xm + xp)/2 mod B^n - 1; xp = xp_lo + xp[n] ≡ xp_lo + xp[n].
  limb c = xp[n] + mpn_rsh1add_n(r, r, xp, n);
  // Half of an odd remainder: 1/2 ≡ 2^(64n-1) (top bit); its carry joins c/2.
  limb hi = r[n - 1] + (c << 63);
  limb cy = hi < r[n - 1];
  r[n - 1] = hi;
  // No overflow: c/2 = 1 needs an odd sum, so r <= B^n - 2; a carry out of
  // the top limb leaves r below B^n/2.
  incr_u(r, (c >> 1) + cy);

  // d. x = y + B^n·(y - xp_full).
  if (pn < 2 * n) {
    // The product fits in pn limbs: form only them.  The borrow of the full
    // n-limb subtraction is needed, so the upper limbs of xp are subtracted
    // in xp's own area, for the borrow alone.
    const mp_size_t h = pn - n;
    limb bw = mpn_sub_n(r + n, r, xp, h);
    bw = xp[n] + mpn_sub_nc(xp + h, r + h, xp + h, n - h, bw);
    mpn_sub_1(r, r, pn, bw);
  } else {
    limb bw = xp[n] + mpn_sub_n(r + n, r, xp, n);
    // -bw·B^(2n) ≡ -bw; a borrow out of the 2n limbs is worth -1 again.
    if (mpn_sub_1(r, r, 2 * n, bw)) mpn_sub_1(r, r, 2 * n, 1);
  }
}

}  // namespace

extern "C" {

// Scratch limbs for mpn_mul_wrap(r, m, a, an, b, bn).
mp_size_t mpn_mul_wrap_scratch(mp_size_t m, mp_size_t an, mp_size_t bn) noexcept {
  return m + 4 + (an > m / 2 ? (bn > m / 2 ? m : m / 2) : 0);
}

// Scratch limbs for mpn_sqr_wrap(r, m, a, an).
mp_size_t mpn_sqr_wrap_scratch(mp_size_t m, mp_size_t an) noexcept {
  return m + 3 + (an > m / 2 ? an : 0);
}

// The smallest size m >= rn that mpn_mul_wrap handles well: even enough to
// halve a few times, and twice an FFT size at the top.
mp_size_t mpn_mul_wrap_size(mp_size_t rn) noexcept {
  if (rn < MUL_WRAP_RECURSE_MIN) return rn;
  if (rn < MUL_WRAP_ALIGN4_MIN) return (rn + 1) & -mp_size_t(2);
  if (rn < MUL_WRAP_ALIGN8_MIN) return (rn + 3) & -mp_size_t(4);
  const mp_size_t n = (rn + 1) >> 1;
  if (n >= MUL_FERMAT_FFT_MIN) return 2 * mpn_fft_next_size(n, mpn_fft_choose_k(n, 0));
  return (rn + 7) & -mp_size_t(8);
}

// The same for mpn_sqr_wrap.
mp_size_t mpn_sqr_wrap_size(mp_size_t rn) noexcept {
  if (rn < SQR_WRAP_RECURSE_MIN) return rn;
  if (rn < SQR_WRAP_ALIGN4_MIN) return (rn + 1) & -mp_size_t(2);
  if (rn < SQR_WRAP_ALIGN8_MIN) return (rn + 3) & -mp_size_t(4);
  const mp_size_t n = (rn + 1) >> 1;
  if (n >= SQR_FERMAT_FFT_MIN) return 2 * mpn_fft_next_size(n, mpn_fft_choose_k(n, 1));
  return (rn + 7) & -mp_size_t(8);
}

// {r, min(rn, an+bn)} = a·b mod B^rn - 1; 0 < bn <= an <= rn; tp has
// mpn_mul_wrap_scratch(rn, an, bn) limbs.  No overlap.
void mpn_mul_wrap(mp_ptr r, mp_size_t rn, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                     mp_ptr tp) noexcept {
  ZRV_ASSERT(0 < bn && bn <= an && an <= rn);
  // A product of at most rn/2 limbs is just the plain product (the halving
  // below needs a product longer than the half size).
  if ((rn & 1) != 0 || rn < MUL_WRAP_RECURSE_MIN || an + bn <= rn / 2) {
    mul_wrap_basecase(r, rn, a, an, b, bn, tp);
    return;
  }
  const mp_size_t n = rn >> 1;

  // a. x mod B^n - 1, into r.
  {
    mp_srcptr am = a, bm = b;
    mp_size_t amn = an, bmn = bn;
    mp_ptr sp = tp;
    if (an > n) {
      fold_minus(tp, a, an, n);
      am = tp;
      amn = n;
      sp = tp + n;
      if (bn > n) {
        fold_minus(tp + n, b, bn, n);
        bm = tp + n;
        bmn = n;
        sp = tp + 2 * n;
      }
    }
    mpn_mul_wrap(r, n, am, amn, bm, bmn, sp);
  }

  // b. x mod B^n + 1, into xp = tp[0..n].
  mp_ptr xp = tp;
  mp_srcptr ap = a, bp = b;
  mp_size_t apn = an, bpn = bn;
  if (an > n) {
    mp_ptr t = tp + 2 * n + 2;
    apn = fold_plus(t, a, an, n);
    ap = t;
    if (bn > n) {
      mp_ptr u = tp + 3 * n + 3;
      bpn = fold_plus(u, b, bn, n);
      bp = u;
    }
  }
  const int k = fermat_depth(n, 0);
  if (k >= FFT_FIRST_K)
    xp[n] = mpn_fft_mul_mod(xp, n, ap, apn, bp, bpn, k);
  else
    mul_fermat_basecase(xp, n, ap, apn, bp, bn > n ? n + 1 : bpn);

  wrap_recombine(r, n, xp, an + bn);
}

// {r, min(rn, 2an)} = a^2 mod B^rn - 1; 0 < an <= rn; tp has
// mpn_sqr_wrap_scratch(rn, an) limbs.  No overlap.
void mpn_sqr_wrap(mp_ptr r, mp_size_t rn, mp_srcptr a, mp_size_t an, mp_ptr tp) noexcept {
  ZRV_ASSERT(0 < an && an <= rn);
  if ((rn & 1) != 0 || rn < SQR_WRAP_RECURSE_MIN || 2 * an <= rn / 2) {
    sqr_wrap_basecase(r, rn, a, an, tp);
    return;
  }
  const mp_size_t n = rn >> 1;

  if (an > n) {
    fold_minus(tp, a, an, n);
    mpn_sqr_wrap(r, n, tp, n, tp + n);
  } else {
    mpn_sqr_wrap(r, n, a, an, tp);
  }

  mp_ptr xp = tp;
  mp_srcptr ap = a;
  mp_size_t apn = an;
  if (an > n) {
    mp_ptr t = tp + 2 * n + 2;
    apn = fold_plus(t, a, an, n);
    ap = t;
  }
  const int k = fermat_depth(n, 1);
  if (k >= FFT_FIRST_K)
    xp[n] = mpn_fft_mul_mod(xp, n, ap, apn, ap, apn, k);
  else
    sqr_fermat_basecase(xp, n, ap, an > n ? n + 1 : an);

  wrap_recombine(r, n, xp, 2 * an);
}

// {r, an+bn} = {a, an}·{b, bn}, an >= bn >= 1, through a wrapped product
// of size >= an + bn (so nothing wraps); a square when a and b are the same
// vector with an = bn.  r must not overlap a or b.
void mpn_mul_fft_product(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn) noexcept {
  ZRV_ASSERT(an >= bn && bn >= 1);
  TmpScope tmp;
  if (a == b && an == bn) {
    const mp_size_t m = mpn_sqr_wrap_size(2 * an);
    mp_ptr tp = ZRV_TMP_LIMBS(tmp, mpn_sqr_wrap_scratch(m, an));
    mpn_sqr_wrap(r, m, a, an, tp);
  } else {
    const mp_size_t m = mpn_mul_wrap_size(an + bn);
    mp_ptr tp = ZRV_TMP_LIMBS(tmp, mpn_mul_wrap_scratch(m, an, bn));
    mpn_mul_wrap(r, m, a, an, b, bn, tp);
  }
}

}  // extern "C"
