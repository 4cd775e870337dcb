// 2-way Toom-Cook (Karatsuba) product and square.
//
// Split a = a0 + a1 X and b = b0 + b1 X with X = B^n, n = an - floor(an/2);
// a1 has s = floor(an/2) limbs and b1 has t = bn - n limbs (1 <= t <= s).
// With the three point values
//
//   P(0)   = a0 b0            (2n limbs)
//   P(-1)  = (a0 - a1)(b0 - b1)   held as |a0 - a1| |b0 - b1| and a sign
//   P(inf) = a1 b1            (s + t limbs)
//
// the product is P(0) + (P(0) + P(inf) - P(-1)) X + P(inf) X^2.
//
// Layout during the product (blocks of n limbs; L/H are low/high halves):
//
//   r:       [ |a0-a1| | |b0-b1| |                ]   evaluations
//   scratch: [ P(-1), 2n limbs | scratch of the recursive products ... ]
//   r:       [ L0 | H0 | Li | Hi ]                     after P(inf), P(0)
//
// Recombination in place: with S = H0 + Li, the middle blocks become
// r[n..2n) = S + L0 and r[2n..3n) = S + Hi (S is formed once), then P(-1)
// is added or subtracted over r[n..3n).  The pending carries c2 (out of
// block n) and c (out of block 2n, possibly -1 after the subtraction) are
// finally added at limbs 2n and 3n.  The total is the exact product, which
// is non-negative and fits, so every propagation stops inside r.
//
// The square is the same with b = a: P(-1) = (a0 - a1)^2 is never negative
// and is always subtracted.

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

// {r + 2n, rn - 2n} += c2 at limb 2n and c (a signed limb: -1 .. 3) at
// limb 3n; the exact result guarantees both propagations stop inside r.
inline void add_pending(mp_ptr r, mp_size_t n, mp_size_t rn, limb c2, limb c) {
  if (c2) mpn_add_1(r + 2 * n, r + 2 * n, rn - 2 * n, c2);
  if (rn > 3 * n) {
    if (c == LIMB_MAX)
      mpn_sub_1(r + 3 * n, r + 3 * n, rn - 3 * n, 1);
    else if (c)
      mpn_add_1(r + 3 * n, r + 3 * n, rn - 3 * n, c);
  }
}

// Balanced n-limb product inside the 2-way recursion.
inline void mul_n_rec(mp_ptr r, mp_srcptr a, mp_srcptr b, mp_size_t n, mp_ptr ws) {
  if (n >= MUL_KARATSUBA_MIN)
    mpn_mul_karatsuba(r, a, n, b, n, ws);
  else
    mpn_mul_schoolbook(r, a, n, b, n);
}

inline void sqr_rec(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr ws) {
  if (n >= SQR_KARATSUBA_MIN)
    mpn_sqr_karatsuba(r, a, n, ws);
  else
    mpn_sqr_schoolbook(r, a, n);
}

}  // namespace

extern "C" {

// {r, an+bn} = {a, an} * {b, bn}; an >= bn, with 1 <= bn - ceil(an/2) <=
// floor(an/2).  Scratch: 2n limbs plus what the recursive products use.
void mpn_mul_karatsuba(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                          mp_ptr scratch) noexcept {
  const mp_size_t s = an >> 1;
  const mp_size_t n = an - s;
  const mp_size_t t = bn - n;
  ZRV_ASSERT(0 < t && t <= s);
  mp_srcptr a0 = a, a1 = a + n, b0 = b, b1 = b + n;

  // Evaluations at -1, kept in r until P(0) overwrites them.
  int neg = toom_abs_sub(r, a0, n, a1, s) ^ toom_abs_sub(r + n, b0, n, b1, t);

  mp_ptr vm1 = scratch;
  mp_ptr ws = scratch + 2 * n;
  mul_n_rec(vm1, r, r + n, n, ws);

  // P(inf) = a1 * b1 at r[2n..).
  mp_ptr vinf = r + 2 * n;
  if (s > t) {
    if (t < MUL_KARATSUBA_MIN)
      mpn_mul_schoolbook(vinf, a1, s, b1, t);
    else if (4 * s < 5 * t)
      mpn_mul_karatsuba(vinf, a1, s, b1, t, ws);
    else
      mpn_mul_toom3x2(vinf, a1, s, b1, t, ws);
  } else {
    mul_n_rec(vinf, a1, b1, s, ws);
  }

  mul_n_rec(r, a0, b0, n, ws);

  // Recombination (see the layout above).
  limb c = mpn_add_n(r + 2 * n, r + 2 * n, r + n, n);
  limb c2 = c + mpn_add_n(r + n, r + 2 * n, r, n);
  if (s + t > n) c += mpn_add(r + 2 * n, r + 2 * n, n, r + 3 * n, s + t - n);
  if (neg)
    c += mpn_add_n(r + n, r + n, vm1, 2 * n);
  else
    c -= mpn_sub_n(r + n, r + n, vm1, 2 * n);
  add_pending(r, n, an + bn, c2, c);
}

// {r, 2an} = {a, an}^2, an >= 2.  Scratch as for the product.
void mpn_sqr_karatsuba(mp_ptr r, mp_srcptr a, mp_size_t an, mp_ptr scratch) noexcept {
  const mp_size_t s = an >> 1;
  const mp_size_t n = an - s;
  ZRV_ASSERT(s >= 1);
  mp_srcptr a0 = a, a1 = a + n;

  toom_abs_sub(r, a0, n, a1, s);
  mp_ptr vm1 = scratch;
  mp_ptr ws = scratch + 2 * n;
  sqr_rec(vm1, r, n, ws);
  sqr_rec(r + 2 * n, a1, s, ws);
  sqr_rec(r, a0, n, ws);

  limb c = mpn_add_n(r + 2 * n, r + 2 * n, r + n, n);
  limb c2 = c + mpn_add_n(r + n, r + 2 * n, r, n);
  if (2 * s > n) c += mpn_add(r + 2 * n, r + 2 * n, n, r + 3 * n, 2 * s - n);
  c -= mpn_sub_n(r + n, r + n, vm1, 2 * n);
  add_pending(r, n, 2 * an, c2, c);
}

}  // extern "C"
