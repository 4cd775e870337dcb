// Divide-and-conquer radix conversion on a table of powers of the base.
//
// Both directions use the table P_k = b^d_k built by compute_powtab
// (radix_powtab.cpp): P_0 = bb = b^c (c = digits_per_limb), each P_k about the
// square of P_(k-1), with d_k <= 2 d_(k-1), i.e. P_(k-1)^2 >= P_k.  A
// power's low zero limbs are stripped: P_k = {limbs, size} * B^shift.
//
// Output (get_str_dc).  A number N < b P_k^2 splits as
//
//     N = q P_k + r,   0 <= r < P_k,
//
// by one division of N's limbs above the shift by P_k's stored limbs (the
// low `shift` limbs of N are not touched and end up as the low limbs of r).
// The digits of q come first, at their own length, then those of r padded
// with zeros to exactly d_k digits.  Both satisfy the bound one level down:
// q < b P_k <= b P_(k-1)^2 and r < P_k <= P_(k-1)^2.  A number below P_k
// goes straight to the next level.  Below GET_STR_DC_MIN limbs the
// schoolbook method (radix_get_str.cpp) takes over, with the padding passed down
// as a minimum length.  At the top the table is built for the digit
// estimate of the whole number, so N < b P_t^2 holds there; by induction it
// holds everywhere, and at level 0 N < b bb^2 has three limbs at most, far
// below GET_STR_DC_MIN, so the recursion never runs out of levels.
//
// Inner pieces keep their leading zeros: a remainder is always written as
// d_k digits, while the leading piece of the whole number is written with
// no minimum length and so without leading zeros.  Remainders may have
// zero top limbs; every step works on unnormalized numbers.
//
// Input (set_str_dc).  The digits split into a high part (all but the
// last d_k) and a low part (the last d_k):
//
//     value = high * P_k + low.
//
// Both parts are converted with P_(k-1); the product by P_k is one mpn_mul
// into rp at a limb offset of P_k's shift, and the low part is added.  A
// part shorter than SET_STR_DC_MIN digits goes to the schoolbook method; a
// part not longer than d_k moves down a level without splitting.  The table
// is built for len / c + 1 limbs, so len <= 2 d_t at the top, and
// d_(k-1) >= d_k / 2 keeps a part within twice the level's power below.
//
// Scratch for the input direction, per level:
//
//     tp            high part (its recursion uses rp as scratch: rp is
//                   not needed before the product)
//     rp            high * P_k, low `shift` limbs zeroed
//     tp            low part, overwriting the high part (its recursion
//                   uses tp + size + shift + 1)
//
// so the scratch is a sum over the levels of one power's size, a little
// above len / c limbs in all; mpn_set_str allocates len / c + 65 limbs.
// The output direction needs room for the quotients along one chain of
// recursion, un + 64 limbs for an un-limb number.
//
// Cost: one division (output) or product (input) of each size per level,
// O(M(n) log n) with the subquadratic products and divisions of the kernel.

#include "mpn/radix.h"
#include "mpn/thresholds.h"

#include <cstring>

using namespace zrv;

namespace zrv {

// Contract in radix.h; the method is at the top of this file.
unsigned char *get_str_dc(unsigned char *str, size_t len, mp_ptr up, mp_size_t un, const radix_power *pw,
                              mp_ptr tmp) noexcept {
  if (un < GET_STR_DC_MIN) {
    if (un != 0) return get_str_schoolbook(str, len, up, un, pw->base);
    std::memset(str, 0, len);
    return str + len;
  }
  mp_srcptr pwp = pw->limbs;
  mp_size_t pwn = pw->size;
  mp_size_t sn = pw->shift;
  if (un < pwn + sn || (un - sn == pwn && mpn_cmp(up + sn, pwp, pwn) < 0))
    return get_str_dc(str, len, up, un, pw - 1, tmp);  // N < P_k

  // N = q P_k + r: the quotient goes to tmp, the remainder stays in place
  // as the low pwn + sn limbs (the low sn limbs are untouched).
  mp_ptr qp = tmp;
  mpn_tdiv_qr(qp, up + sn, 0, up + sn, un - sn, pwp, pwn);
  mp_size_t qn = un - sn - pwn;
  qn += qp[qn] != 0;
  if (len != 0) len -= pw->digits;
  str = get_str_dc(str, len, qp, qn, pw - 1, tmp + qn);
  return get_str_dc(str, pw->digits, up, pwn + sn, pw - 1, tmp);
}

// Contract in radix.h; the method is at the top of this file.
mp_size_t set_str_dc(mp_ptr rp, const unsigned char *str, size_t len, const radix_power *pw,
                         mp_ptr tp) noexcept {
  const size_t len_lo = pw->digits;
  if (len <= len_lo) {
    if (len < SET_STR_DC_MIN) return set_str_schoolbook(rp, str, len, pw->base);
    return set_str_dc(rp, str, len, pw - 1, tp);
  }
  const size_t len_hi = len - len_lo;
  const mp_size_t pn = pw->size;
  const mp_size_t sn = pw->shift;

  // High part into tp (rp serves as the recursion's scratch).
  mp_size_t hn = len_hi < SET_STR_DC_MIN ? set_str_schoolbook(tp, str, len_hi, pw->base)
                                         : set_str_dc(tp, str, len_hi, pw - 1, rp);
  // rp = high * P_k, the power's stripped zero limbs as an offset of sn.
  if (hn == 0) {
    mpn_zero(rp, pn + sn + 1);
  } else {
    mul_any(rp + sn, pw->limbs, pn, tp, hn);
    mpn_zero(rp, sn);
  }

  // Low part into tp, scratch after the largest size it can have.
  str += len_hi;
  mp_size_t ln = len_lo < SET_STR_DC_MIN ? set_str_schoolbook(tp, str, len_lo, pw->base)
                                         : set_str_dc(tp, str, len_lo, pw - 1, tp + pn + sn + 1);
  if (ln != 0) {
    limb cy = mpn_add_n(rp, rp, tp, ln);
    incr_u(rp + ln, cy);
  }
  mp_size_t n = hn + pn + sn;
  return n - (rp[n - 1] == 0);
}

}  // namespace zrv
