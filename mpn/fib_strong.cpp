// The strong Lucas probable-prime test with P = 1, Q = -1 (D = 5), through
// Fibonacci and Lucas numbers.
//
// For P = 1, Q = -1 the Lucas sequences are U(k) = F(k) and V(k) = L(k).
// Write m + 1 = 2^s d with d odd.  m passes when
//     F(d) = 0 (mod m), or V(2^r d) = 0 (mod m) for some 0 <= r < s.
// V(d) = L(d) = F(d) + 2 F(d - 1), and doubling the index gives
//     V(2k) = V(k)^2 - 2 Q^k,
// so V(2d) = L(d)^2 + 2 (d is odd, Q^d = -1) and every later term is
// V^2 - 2 (Q^(2^r d) = 1).
//
// Method.
//   1. s = the number of trailing one bits of m; d = (m >> s) with its low
//      bit set.
//   2. (F(d), F(d - 1)) modulo m from mpn_fib2m.  F(d) = 0 passes.
//   3. L(d) = F(d) + 2 F(d - 1) when the two stored residues have one sign,
//      2 F(d - 1) - F(d) (plus m if that is negative) when one of them is
//      stored negated (only L's square and whether it is zero matter, so
//      its sign may be dropped); then brought below m.  L(d) = 0 passes
//      (r = 0).
//   4. r = 1: V = L^2 + 2 (bit 1 of a square is clear, so setting it adds 2),
//      reduced; 0 passes.
//   5. r = 2 .. s - 1, one term each: V <- V^2 mod m; the next term V^2 - 2
//      is 0 exactly when the square is 2.  A square below 5 other than 2
//      makes every later term -2, -1, 1 or 2, never 0 for m > 4, so the test
//      ends there.  Otherwise V <- V^2 - 2.
// Step 5 takes every index up to s - 1: stopping one term early would call
// primes composite whose only zero is the last term, V((m + 1)/2) (7, 23,
// 47 and 2^31 - 1 among them).
//
// Areas: one temporary of 4 mn + 6 limbs in two halves of 2 mn + 3; the
// square of the current term goes into one half and is reduced in place,
// the quotient of the reduction into the other, and the halves swap roles
// each term.

#include "mpn/fib.h"

#include <utility>

using namespace zrv;

extern "C" {

int mpn_strongfibo(mp_srcptr mp, mp_size_t mn, mp_ptr scratch) noexcept {
  // 1. m + 1 = 2^s d.
  mp_size_t i = 0;
  while (i < mn && mp[i] == LIMB_MAX) ++i;
  mp_bitcnt_t s = 64 * static_cast<mp_bitcnt_t>(i);
  mp_size_t dn;
  if (i == mn) {  // m = 2^s - 1: d = 1
    scratch[0] = 1;
    dn = 1;
  } else {
    const unsigned sh = static_cast<unsigned>(count_trailing_zeros(~mp[i]));
    s += sh;
    dn = mn - i;
    if (sh != 0)
      mpn_rshift(scratch, mp + i, dn, sh);
    else
      mpn_copyi(scratch, mp + i, dn);
    scratch[0] |= 1;
    dn = normalize(scratch, dn);
  }

  // 2. F(d) and F(d - 1) modulo m.
  TmpScope tmp;
  const mp_size_t half = 2 * mn + 3;
  mp_ptr area = ZRV_TMP_LIMBS(tmp, 2 * half);
  mp_ptr v = area, w = area + half;  // v: F(d), then the terms; w: L(d), then the squares
  const int negated = mpn_fib2m(v, w, scratch, dn, mp, mn);
  if (mpn_zero_p(v, mn)) return 1;

  // 3. L(d) = V(d).
  mp_limb_signed_t c;
  if (!negated) {
    c = static_cast<mp_limb_signed_t>(mpn_addlsh1_n(w, v, w, mn));
  } else {
    c = mpn_rsblsh1_n(w, v, w, mn);
    if (c < 0) c += static_cast<mp_limb_signed_t>(mpn_add_n(w, w, mp, mn));
  }
  while (c != 0 || mpn_cmp(w, mp, mn) >= 0) c -= static_cast<mp_limb_signed_t>(mpn_sub_n(w, w, mp, mn));
  mp_size_t ln = normalize(w, mn);
  if (ln == 0) return 1;
  if (--s == 0) return 0;

  // 4. V(2d) = L(d)^2 + 2.
  mpn_sqr(v, w, ln);
  v[0] |= 2;
  mp_size_t vn = 2 * ln;
  if (vn >= mn) {
    mpn_tdiv_qr(w, v, 0, v, vn, mp, mn);
    vn = mn;
  }
  vn = normalize(v, vn);
  if (vn == 0) return 1;
  if (--s == 0) return 0;

  // 5. The later terms V^2 - 2.
  for (; s > 0; --s) {
    mpn_sqr(w, v, vn);
    vn = 2 * vn;
    if (vn >= mn) {
      mpn_tdiv_qr(v, w, 0, w, vn, mp, mn);
      vn = mn;
    }
    std::swap(v, w);
    vn = normalize(v, vn);
    if (vn <= 1 && (vn == 0 || v[0] < 5)) return vn == 1 && v[0] == 2;
    mpn_sub_1(v, v, vn, 2);
    vn = normalize(v, vn);
  }
  return 0;
}

}  // extern "C"
