// Montgomery reduction (REDC) and conversion into Montgomery form.
//
// For an odd modulus m of n limbs and R = B^n, REDC maps u < m R (or any
// 2n-limb u, for the word-by-word form) to u R^-1 mod m.  Modular
// exponentiation keeps every value x as x R mod m; a product of two such
// values reduced by REDC is again in that form, and no division is needed
// inside the exponentiation.
//
// Word-by-word form (mpn_redc_single)
// -----------------------------------
// With minv = -1/m0 mod B, q = u0 minv makes u + q m divisible by B; n such
// steps clear the low n limbs, leaving (u + Q m) / R with Q < R.  Each step
// adds q m into the n limbs from the current one; its carry limb belongs at
// position i + n, but instead of rippling it through u it is parked in the
// limb just cleared, and all n carries are added at the end in one
// mpn_add_n.  Since u < B^2n and Q m < R m, the result is below B^n + m: a
// returned carry means one subtraction of m brings it below B^n.
//
// Full-inverse form (mpn_redc_full)
// ---------------------------------
// With I = m^-1 mod R, q = u I mod R (one low-half product) makes q m = u
// modulo R, so u - q m = (u_hi - (q m)_hi) R exactly and the result is
// u_hi - (q m)_hi, plus m when that is negative (|u - q m| < m R).  Only the
// high half of q m is needed, and its low half is known (it equals u's low
// half), so q m is formed modulo B^k - 1 with k = mpn_mul_wrap_size(n),
// n <= k < 2n.  The wrapped value y (0 <= y < B^k; a residue 0 may come out
// as all ones) satisfies q m = y + j (B^k - 1) for an integer j, and
// 0 <= j < B^h with h = 2n - k because q m <= (R - 1)^2 < B^2n - B^h.
// Modulo B^h, where B^k vanishes (k >= h), this reads q m = y - j, and q m
// equals u there, so j = y - u mod B^h.  Then
//     q m = y - j + j B^k,
// so placing j at limbs k .. 2n and taking its borrow off y from limb h
// upward (all modulo B^2n) reproduces q m exactly on limbs h .. 2n; the
// low h limbs stay y's and are not needed, since the wanted high half
// starts at n >= h.  The method needs k < 2n, the one
// check kept in release builds.

#include "zrv-impl.h"
#include "mpn/kernel_select.h"
#include "mpn/thresholds.h"

using namespace zrv;

extern "C" {

// {r, n} + carry B^n = {u, 2n} R^-1 modulo m, the sum below B^n + m;
// minv = -1/m[0] mod B.  u is destroyed; r must not overlap u's low n
// limbs or m (r = u + n is allowed).
// This is the portable form; mpn_redc_single runs it or an x86-64 kernel
// (mpn/kernel_select.cpp).
mp_limb_t mpn_portable_redc_single(mp_ptr r, mp_ptr u, mp_srcptr m, mp_size_t n, mp_limb_t minv) noexcept {
  ZRV_ASSERT(n >= 1 && (m[0] & 1));
  for (mp_size_t i = 0; i < n; ++i) {
    const limb q = u[i] * minv;
    u[i] = mpn_portable_addmul_1(u + i, m, n, q);  // u[i] became zero; park the carry there
  }
  return mpn_portable_add_n(r, u + n, u, n);
}

// {r, n} = {u, 2n} R^-1 mod m, fully reduced, for u < m R; I = m^-1 mod R
// (n limbs).  r must not overlap u, m or I.
void mpn_redc_full(mp_ptr r, mp_srcptr u, mp_srcptr m, mp_size_t n, mp_srcptr I) noexcept {
  ZRV_ASSERT(n >= 1 && (m[0] & 1));
  TmpScope tmp;
  const mp_size_t rn = mpn_mul_wrap_size(n);
  ZRV_ASSERT_ALWAYS(2 * n > rn);
  // Scratch: q (n limbs) | y (rn limbs, extended to 2n) | wrap scratch.
  // The extension y[rn..2n) is written after the wrapped product, over the
  // start of its dead scratch (2n - rn <= n <= rn + 4 limbs).
  mp_ptr q = ZRV_TMP_LIMBS(tmp, n + rn + mpn_mul_wrap_scratch(rn, n, n));
  mp_ptr y = q + n;
  mpn_mul_low(q, u, I, n);
  mpn_mul_wrap(y, rn, q, n, m, n, y + rn);
  // j = y - u on the low 2n - rn limbs, stored at y[rn..2n); its borrow
  // comes off y from limb 2n - rn up (modulo B^2n).
  const mp_size_t h = 2 * n - rn;
  const limb bw = mpn_sub_n(y + rn, y, u, h);
  mpn_sub_1(y + h, y + h, rn, bw);
  if (mpn_sub_n(r, u + n, y + n, n)) mpn_add_n(r, r, m, n);
}

// {r, n} = {b, bn} R mod m: the remainder of b B^n divided by m (m[n-1]
// != 0, bn >= 1).  r must not overlap b or m.
void mpn_to_montgomery(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_srcptr m, mp_size_t n) noexcept {
  ZRV_ASSERT(bn >= 1 && n >= 1 && m[n - 1] != 0);
  TmpScope tmp;
  mp_ptr np = ZRV_TMP_LIMBS(tmp, bn + n + (bn + 1));
  mp_ptr qp = np + bn + n;
  mpn_zero(np, n);
  mpn_copyi(np + n, b, bn);
  mpn_tdiv_qr(qp, r, 0, np, bn + n, m, n);
}

}  // extern "C"
