// Reduction driver of the half-GCD: run a half-GCD on the limbs above p and
// apply the resulting matrix to the whole operands.
//
// Below HALFGCD_REDUCE_APPR_MIN limbs the exact half-GCD reduces the high
// part in place and the matrix adjustment finishes the low part.
//
// From HALFGCD_REDUCE_APPR_MIN up, only the matrix is computed, by the
// approximate half-GCD on copies of the high limbs, and then applied to
// the full operands as
//
//   a' = m11 a - m01 b,   b' = m00 b - m10 a.
//
// The results are known to be small: a = m00 a' + m01 b' >= m00 a', so a'
// has at most size(a) - size(m00) + 1 limbs, and likewise for b'.  With
// nn the larger bound, it is enough to compute a' and b' modulo B^k - 1
// for any k > nn: the residue is the value.  Products modulo B^k - 1 cost
// about half a full product (they wrap the high half onto the low half
// through the Chinese remainder split of the wrapped multiplication), and
// operands longer than k are first folded modulo B^k - 1.
//
// Matrices with a zero off-diagonal entry are a single quotient,
// (1, 0; q, 1) or (1, q; 0, 1); they are applied by one product and one
// subtraction.
//
// matrix_apply in order: sizes, single quotient, wrapping size, apply,
// normalise.

#include "mpn/gcd.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// {rp, rn} -= {xp, xn} {yp, yn} where the product is at most {rp, rn};
// returns the new size, lowered while above max(xn, yn) and the top limb
// is zero.
mp_size_t submul(mp_ptr rp, mp_size_t rn, mp_srcptr xp, mp_size_t xn, mp_srcptr yp, mp_size_t yn) {
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, xn + yn);
  mul_any(t, xp, xn, yp, yn);
  mp_size_t tn = xn + yn;
  if (tn > rn) {
    ZRV_ASSERT(mpn_zero_p(t + rn, tn - rn));
    tn = rn;
  }
  [[maybe_unused]] limb bw = mpn_sub(rp, rp, rn, t, tn);
  ZRV_ASSERT(bw == 0);
  while (rn > std::max(xn, yn) && rp[rn - 1] == 0) --rn;
  return rn;
}

// {xp, k} -= {yp, k} modulo B^k - 1; the borrow wraps to the low end.
void sub_mod_bnm1(mp_ptr xp, mp_srcptr yp, mp_size_t k) {
  limb bw = mpn_sub_n(xp, xp, yp, k);
  while (bw) bw = mpn_sub_1(xp, xp, k, 1);
}

// {ap, n} reduced modulo B^k - 1 in place into k limbs (n > k).
void fold_bnm1(mp_ptr ap, mp_size_t n, mp_size_t k) {
  limb cy = 0;
  for (mp_size_t i = k; i < n; i += k) cy += mpn_add(ap, ap, k, ap + i, std::min(k, n - i));
  while (cy) cy = mpn_add_1(ap, ap, k, cy);
}

// (a; b) <- M^-1 (a; b) on n limbs (the whole operands), M computed from
// their high part.  Returns the new size.
mp_size_t matrix_apply(const halfgcd_matrix *M, mp_ptr ap, mp_ptr bp, mp_size_t n) {
  // Sizes: the true sizes of operands and entries.
  mp_size_t an = normalize(ap, n), bn = normalize(bp, n);
  mp_size_t m00 = normalize(M->p00, M->size), m01 = normalize(M->p01, M->size);
  mp_size_t m10 = normalize(M->p10, M->size), m11 = normalize(M->p11, M->size);
  ZRV_ASSERT(an > 0 && bn > 0 && m00 > 0 && m11 > 0);

  // Single quotient: matrices with a zero off-diagonal entry.
  if (m01 == 0) return submul(bp, bn, ap, an, M->p10, m10);  // b <- b - q a
  if (m10 == 0) return submul(ap, an, bp, bn, M->p01, m01);  // a <- a - q b

  // Wrapping size: the result bound nn and k > nn.
  mp_size_t un = std::min(an - m00, bn - m10) + 1;
  mp_size_t vn = std::min(an - m01, bn - m11) + 1;
  mp_size_t nn = std::max(un, vn);
  mp_size_t k = mpn_mul_wrap_size(nn + 1);
  TmpScope tmp;
  mp_size_t wscratch = mpn_mul_wrap_scratch(k, k, M->size);
  mp_ptr tp = ZRV_TMP_LIMBS(tmp, 2 * k + wscratch);
  mp_ptr t = tp, u = tp + k, scratch = tp + 2 * k;
  if (n > k) {
    fold_bnm1(ap, n, k);
    fold_bnm1(bp, n, k);
    n = k;
  }
  an = std::max<mp_size_t>(normalize(ap, n), 1);
  bn = std::max<mp_size_t>(normalize(bp, n), 1);

  // {dst, k} = x m mod (B^k - 1), zero above the true product length.  A
  // product that fits k limbs is formed plainly.
  auto wrap = [&](mp_ptr dst, mp_srcptr xp, mp_size_t xn, mp_srcptr mp_, mp_size_t mn) {
    if (xn + mn <= k) {
      mul_any(dst, xp, xn, mp_, mn);
      mpn_zero(dst + xn + mn, k - xn - mn);
    } else if (xn >= mn) {
      mpn_mul_wrap(dst, k, xp, xn, mp_, mn, scratch);
    } else {
      mpn_mul_wrap(dst, k, mp_, mn, xp, xn, scratch);
    }
  };

  // Apply: a' = m11 a - m01 b, b' = m00 b - m10 a.
  wrap(t, ap, an, M->p11, m11);
  wrap(u, bp, bn, M->p01, m01);
  sub_mod_bnm1(t, u, k);
  wrap(u, ap, an, M->p10, m10);
  mpn_copyi(ap, t, nn);
  wrap(t, bp, bn, M->p00, m00);
  sub_mod_bnm1(t, u, k);
  mpn_copyi(bp, t, nn);

  // Normalise: the common size of the results.
  while (nn > 0 && (ap[nn - 1] | bp[nn - 1]) == 0) --nn;
  return nn;
}

}  // namespace

extern "C" {

// Half-GCD of the limbs of {ap, n}, {bp, n} above p, applied to the whole;
// M is initialised for n - p limbs; tp needs mpn_halfgcd_reduce_itch(n, p)
// limbs.  Returns the new size, or 0 if nothing was reduced.
mp_size_t mpn_halfgcd_reduce(halfgcd_matrix *M, mp_ptr ap, mp_ptr bp, mp_size_t n, mp_size_t p,
                                mp_ptr tp) noexcept {
  ZRV_ASSERT(0 < p && p < n);
  if (n < HALFGCD_REDUCE_APPR_MIN) {
    mp_size_t nn = mpn_halfgcd(ap + p, bp + p, n - p, M, tp);
    if (nn == 0) return 0;
    return mpn_halfgcd_matrix_adjust(M, p + nn, ap, bp, p, tp);
  }
  mpn_copyi(tp, ap + p, n - p);
  mpn_copyi(tp + n - p, bp + p, n - p);
  if (mpn_halfgcd_appr(tp, tp + n - p, n - p, M, tp + 2 * (n - p)) == 0) return 0;
  return matrix_apply(M, ap, bp, n);
}

// Scratch limbs for mpn_halfgcd_reduce(..., n, p, ...).
mp_size_t mpn_halfgcd_reduce_itch(mp_size_t n, mp_size_t p) noexcept {
  if (n < HALFGCD_REDUCE_APPR_MIN) return std::max(mpn_halfgcd_itch(n - p), n + p - 1);
  return 2 * (n - p) + mpn_halfgcd_itch(n - p);
}

}  // extern "C"
