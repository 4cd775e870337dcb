// Approximate reciprocal of a normalized n-limb D:
//     I (n limbs) with  D (B^n + I) < B^(2n) <= D (B^n + I + 1 + e),
// e = 0: I = floor((B^(2n) - 1)/D) - B^n exactly; e = 1: I may be one less.
//
// Schoolbook form (n < RECIPROCAL_NEWTON_MIN)
// -------------------------------------------
// B^(2n) - 1 - D B^n is the n-limb complement of D followed by n limbs of
// ones; its quotient by D is exactly I.  One limb is the limb reciprocal,
// two limbs one 3/2 division; longer divisors take the approximate
// schoolbook quotient (exact or one too large) minus one, flag 1.
//
// Newton form
// -----------
// Precisions n = h_0 > h_1 > ... with h_(j+1) = floor(h_j / 2) + 1, down to
// the first below RECIPROCAL_NEWTON_MIN, where the schoolbook form gives
// the reciprocal of the top limbs of D.  One step goes from precision h to
// n (writing D for the top n limbs of the divisor at that step):
//
//  1. X = B^h + I_h, the reciprocal of D's top h limbs, is close to
//     B^(n+h)/D: the residue R = B^(n+h) - D X lies in (-2 B^n, 3 B^n).
//     Only the low n + 1 limbs of D X are unknown, so the product is taken
//     modulo B^m - 1 with m >= n + 1 (mpn_mul_wrap), which skips the top
//     h limbs: B^(n+h) = B^(n+h-m) modulo B^m - 1, and a residue this small
//     is determined by its class modulo B^m - 1 (its top limb tells the
//     sign: small means positive, all ones negative).
//  2. X is moved by one at a time, R by D, until 0 <= R < D.  Then
//     X = floor(B^(n+h)/D) exactly, the top h + 1 limbs of the answer.
//  3. B^(2n)/D = X B^(n-h) + R B^(n-h)/D, and with 1/D ~ X/B^(n+h) the low
//     part is R X / B^(2h).  Computed from R's top n - h + 1 limbs with
//     one extra low (guard) limb f: C' = floor(R_top X / B^h) = C B + f.
//     Every approximation here errs downwards, by less than 4 units of
//     the guard limb in total (X below B^(n+h)/D: under one unit since
//     2h >= n + 1; the dropped limbs of R: under two; the floor: one).  So
//     C is floor(R B^(n-h)/D) unless f >= B - 4, and then it is at most
//     one below.
//  4. I = (C below X's low h limbs), and e = 1 when f > B - 8 (a
//     conservative carry test), else 0.
// The exact value floor(B^(2n)/D) can reach B^n + I with I = B^n only for
// D = B^n / 2, where X = 2 B^h comes out of step 2; the answer is then
// B^n - 1 (all ones), exactly.
//
// Cost: one wrapped n x h product and one h x h product per step, so about
// two products of n/2 limbs for the whole reciprocal of n limbs.

#include "mpn/div.h"

using namespace zrv;

namespace {

limb reciprocal_schoolbook(mp_ptr ip, mp_srcptr dp, mp_size_t n, mp_ptr xp) {
  if (n == 1) {
    ip[0] = limb_reciprocal(dp[0]);
    return 0;
  }
  // xp = B^(2n) - 1 - D B^n: n limbs of ones below the complement of D.
  for (mp_size_t i = 0; i < n; ++i) xp[i] = ~limb(0);
  mpn_com(xp + n, dp, n);
  if (n == 2) {
    mpn_divrem_by2(ip, 0, xp, 4, dp);
    return 0;
  }
  mpn_divappr_q_schoolbook(ip, xp, 2 * n, dp, n, reciprocal_3by2(dp[n - 1], dp[n - 2]));
  mpn_sub_1(ip, ip, n, 1);  // I >= 1 (D < B^n), so no borrow out
  return 1;
}

// One Newton step: {ip, n}'s top h limbs hold the reciprocal of {dp, n}'s
// top h limbs; on return {ip, n} is the reciprocal of {dp, n}.  Returns e.
limb newton_step(mp_ptr ip, mp_srcptr dp, mp_size_t n, mp_size_t h) {
  TmpScope tmp;
  mp_ptr xp = ZRV_TMP_LIMBS(tmp, h + 1);
  mp_ptr rp = ZRV_TMP_LIMBS(tmp, n + 1);
  mpn_copyi(xp, ip + n - h, h);
  xp[h] = 1;

  // Residue (step 1 above): R = B^(n+h) - D X, as an (n+1)-limb two's complement value.
  const mp_size_t m = mpn_mul_wrap_size(n + 1);
  if (m > n + h) {  // no wrap would happen: the plain product
    mp_ptr pp = ZRV_TMP_LIMBS(tmp, n + h + 1);
    mpn_mul(pp, dp, n, xp, h + 1);
    mpn_neg(rp, pp, n + 1);
  } else {
    mp_ptr wp = ZRV_TMP_LIMBS(tmp, m);
    mp_ptr ws = ZRV_TMP_LIMBS(tmp, mpn_mul_wrap_scratch(m, n, h + 1));
    mpn_mul_wrap(wp, m, dp, n, xp, h + 1, ws);
    // V = B^(n+h-m) - W modulo B^m - 1: the complement is -W, and a carry
    // out of the m limbs comes back at the bottom.
    mpn_com(wp, wp, m);
    const mp_size_t k = n + h - m;
    if (mpn_add_1(wp + k, wp + k, m - k, 1)) mpn_add_1(wp, wp, m, 1);
    mpn_copyi(rp, wp, n + 1);
    // A negative R appears as B^m - 1 + R (top limb all ones); its low
    // n + 1 limbs are those of R + B^m - 1, so add the 1 back.  The value
    // 0 written as all ones comes out as 0 the same way.
    if (wp[m - 1] & LIMB_HIGHBIT) mpn_add_1(rp, rp, n + 1, 1);
  }

  // Adjust (step 2): 0 <= R < D, X = floor(B^(n+h)/D).
  while (rp[n] & LIMB_HIGHBIT) {
    mpn_sub_1(xp, xp, h + 1, 1);
    rp[n] += mpn_add_n(rp, rp, dp, n);
  }
  while (rp[n] != 0 || geq_n(rp, dp, n)) {
    mpn_add_1(xp, xp, h + 1, 1);
    rp[n] -= mpn_sub_n(rp, rp, dp, n);
  }
  if (xp[h] == 2) {  // D = B^n / 2
    for (mp_size_t i = 0; i < n; ++i) ip[i] = ~limb(0);
    return 0;
  }

  // Correction (step 3): C' = floor(R_top X / B^h), R_top = R's limbs h-1 .. n-1.
  mp_ptr cp = ZRV_TMP_LIMBS(tmp, n + 2);
  mul_any(cp, rp + h - 1, n - h + 1, xp, h + 1);
  ZRV_ASSERT(cp[n + 1] == 0);
  const limb f = cp[h];

  // Assemble (step 4): I from C and X's low limbs, and the flag.
  mpn_copyi(ip, cp + h + 1, n - h);
  mpn_copyi(ip + n - h, xp, h);
  return f > ~limb(0) - 7;
}

}  // namespace

extern "C" {

// Scratch limbs for mpn_reciprocal_approx of n limbs.
mp_size_t mpn_reciprocal_approx_scratch(mp_size_t n) noexcept {
  return 2 * std::min(n, RECIPROCAL_NEWTON_MIN);
}

// {ip, n} = approximate reciprocal of the normalized {dp, n}, flag e
// returned (see above).  scratch: mpn_reciprocal_approx_scratch(n) limbs.
// ip must not overlap dp or scratch.
mp_limb_t mpn_reciprocal_approx(mp_ptr ip, mp_srcptr dp, mp_size_t n, mp_ptr scratch) noexcept {
  ZRV_ASSERT(n >= 1 && (dp[n - 1] & LIMB_HIGHBIT));
  if (n < RECIPROCAL_NEWTON_MIN) return reciprocal_schoolbook(ip, dp, n, scratch);
  mp_size_t sizes[64];
  int k = 0;
  mp_size_t rn = n;
  do {
    sizes[k++] = rn;
    rn = (rn >> 1) + 1;
  } while (rn >= RECIPROCAL_NEWTON_MIN);
  // Base precision rn: the top rn limbs, written to the top of ip.
  reciprocal_schoolbook(ip + n - rn, dp + n - rn, rn, scratch);
  limb e = 0;
  while (k > 0) {
    mp_size_t np = sizes[--k];
    e = newton_step(ip + n - np, dp + n - np, np, rn);
    rn = np;
  }
  return e;
}

}  // extern "C"
