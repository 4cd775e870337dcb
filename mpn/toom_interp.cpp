// Toom-Cook interpolation for 5, 6, 7 and 8 points.
//
// A Toom product ends with the values of the product polynomial
// c(x) = c0 + c1 x + ... + cD x^D at a few points, each a vector of 2n+1
// limbs (n+1 x n+1 pointwise products have a top limb that is known to be
// zero).  Interpolation recovers the coefficients by a fixed sequence of
// subtractions, halvings and exact divisions by small odd constants, then
// adds them up at limb offsets 0, n, 2n, ... (X = B^n).  The sequences below
// are written beside the coefficient combination each vector holds after
// the step.  Divisions by 3, 15, 255 use mpn_divexact_dbm1, by other odd
// constants the 2-adic exact division with a precomputed inverse; both are
// exact modulo B^len, so intermediate values that go negative are simply
// kept in two's complement.  A halving of such a value (rsh1add/rsh1sub)
// brings the lost carry back as the top bit, which the caller's knowledge
// that the result is non-negative and small lets us clear.
//
// Recombination: P(0) = c0 sits at r[0..2n) and P(inf) = cD at r[D n..)
// from the start; the routines place the remaining coefficients, zero the
// gaps between them, and add the rest at their offsets.  Every partial sum
// is at most the final product, which fits in r, so no carry leaves r.

#include "zrv-impl.h"
#include "mpn/mul.h"
#include "mpn/toom_interp.h"

using namespace zrv;
using namespace zrv::interp;

extern "C" {

// 5 points: 0, 1, -1, 2, inf; D = 4.  r holds P(0) at r[0..2n), P(1) at
// r[2n..4n] and P(inf) (sinf limbs) at r[4n..) whose first limb, f0, was
// overwritten by P(1)'s top; v2 = P(2), vm1 = |P(-1)| (negative when sign),
// 2n+1 limbs each, clobbered.
void mpn_toom_interp5(mp_ptr r, mp_ptr v2, mp_ptr vm1, mp_size_t n, mp_size_t sinf, int sign,
                         mp_limb_t f0) noexcept {
  const mp_size_t m = 2 * n + 1, rn = 4 * n + sinf;
  mp_ptr v1 = r + 2 * n, vinf = r + 4 * n;
  // (1) v2 = (P(2) - P(-1))/3 = c1 + c2 + 3c3 + 5c4
  if (sign)
    mpn_add_n(v2, v2, vm1, m);
  else
    mpn_sub_n(v2, v2, vm1, m);
  mpn_divexact_dbm1(v2, v2, m, DBM1_3, 0);
  // (2) vm1 = (P(1) - P(-1))/2 = c1 + c3
  if (sign)
    mpn_rsh1add_n(vm1, v1, vm1, m);
  else
    mpn_rsh1sub_n(vm1, v1, vm1, m);
  // (3) v1 = P(1) - P(0) = c1 + c2 + c3 + c4
  mpn_sub(v1, v1, m, r, 2 * n);
  // (4) v2 = (v2 - v1)/2 = c3 + 2c4
  mpn_rsh1sub_n(v2, v2, v1, m);
  // (5) v1 = v1 - vm1 = c2 + c4
  mpn_sub_n(v1, v1, vm1, m);
  // (6) with P(inf) whole again: v2 = c3
  limb v1_top = vinf[0];
  vinf[0] = f0;
  limb b = mpn_sublsh1_n(v2, v2, vinf, sinf);
  mpn_sub_1(v2 + sinf, v2 + sinf, m - sinf, b);
  // (7) c2 = (c2 + c4) - c4, its top limb kept apart; c1 = (c1 + c3) - c3.
  limb c2_top = v1_top - mpn_sub(v1, v1, 2 * n, vinf, sinf);
  mpn_sub_n(vm1, vm1, v2, m);
  // (8) Recombination: c1 at n, c3 at 3n, c2's top limb at 4n.
  add_at(r, rn, n, vm1, m);
  add_at(r, rn, 3 * n, v2, m);
  if (c2_top) mpn_add_1(vinf, vinf, sinf, c2_top);
}

// 6 points: 0, 1, -1, 2, -2, inf; D = 5.  r holds w5 = P(0) at r[0..2n),
// w3 = P(1) at r[2n..4n] and w0 = P(inf) (w0n limbs) at r[5n..); w4 =
// |P(-1)|, w2 = |P(-2)|, w1 = P(2), 2n+1 limbs each, clobbered.  flags bit
// 0: P(-1) negative, bit 1: P(-2) negative.
void mpn_toom_interp6(mp_ptr r, mp_size_t n, int flags, mp_ptr w4, mp_ptr w2, mp_ptr w1,
                         mp_size_t w0n) noexcept {
  const mp_size_t m = 2 * n + 1, rn = 5 * n + w0n;
  mp_ptr w5 = r, w3 = r + 2 * n, w0 = r + 5 * n;
  // w2 = (P(2) - P(-2))/4 = c1 + 4c3 + 16c5
  if (flags & 2)
    mpn_add_n(w2, w1, w2, m);
  else
    mpn_sub_n(w2, w1, w2, m);
  mpn_rshift(w2, w2, m, 2);
  // w1 = (P(2) - c0)/2 = c1 + 2c2 + 4c3 + 8c4 + 16c5, then (w1 - w2)/2 = c2 + 4c4
  mpn_sub(w1, w1, m, w5, 2 * n);
  mpn_rshift(w1, w1, m, 1);
  mpn_rsh1sub_n(w1, w1, w2, m);
  // w4 = (P(1) - P(-1))/2 = c1 + c3 + c5
  if (flags & 1)
    mpn_rsh1add_n(w4, w3, w4, m);
  else
    mpn_rsh1sub_n(w4, w3, w4, m);
  // w2 = (w2 - w4)/3 = c3 + 5c5
  mpn_sub_n(w2, w2, w4, m);
  mpn_divexact_dbm1(w2, w2, m, DBM1_3, 0);
  // w3 = P(1) - w4 - c0 = c2 + c4
  mpn_sub_n(w3, w3, w4, m);
  mpn_sub(w3, w3, m, w5, 2 * n);
  // w1 = (w1 - w3)/3 = c4
  mpn_sub_n(w1, w1, w3, m);
  mpn_divexact_dbm1(w1, w1, m, DBM1_3, 0);
  // c3 + c5 = w2 - 4c5, c1 = w4 - (c3 + c5), c3 = (c3 + c5) - c5, c2 = w3 - c4.
  submul_in(w2, m, w0, w0n, 4);
  mpn_sub_n(w4, w4, w2, m);
  sub_in(w2, m, w0, w0n);
  mpn_sub_n(w3, w3, w1, m);
  // Recombination: c2 occupies r[2n..4n]; clear the gap up to c5 at 5n.
  mpn_zero(r + 4 * n + 1, n - 1);
  add_at(r, rn, n, w4, m);
  add_at(r, rn, 3 * n, w2, m);
  add_at(r, rn, 4 * n, w1, m);
}

// 7 points: 0, 1, -1, 2, -2, 1/2, inf; D = 6.  r holds w0 = P(0) at
// r[0..2n), w2 = P(1) at r[2n..4n] and w6 = P(inf) (w6n limbs) at r[6n..);
// w1 = |P(-2)|, w3 = |P(-1)|, w4 = P(2), w5 = 64 P(1/2), 2n+1 limbs each,
// clobbered.  flags bit 0: P(-2) negative, bit 1: P(-1) negative.  The
// steps work in place; the temporary is not used.
void mpn_toom_interp7(mp_ptr r, mp_size_t n, int flags, mp_ptr w1, mp_ptr w3, mp_ptr w4, mp_ptr w5,
                         mp_size_t w6n, mp_ptr) noexcept {
  const mp_size_t m = 2 * n + 1, rn = 6 * n + w6n;
  mp_ptr w0 = r, w2 = r + 2 * n, w6 = r + 6 * n;
  // w5 = 64 P(1/2) + P(2) = 65c0 + 34c1 + 20c2 + 16c3 + 20c4 + 34c5 + 65c6
  mpn_add_n(w5, w5, w4, m);
  // w1 = (P(2) - P(-2))/2 = 2c1 + 8c3 + 32c5
  if (flags & 1)
    mpn_rsh1add_n(w1, w4, w1, m);
  else
    mpn_rsh1sub_n(w1, w4, w1, m);
  // w4 = (P(2) - c0 - w1)/4 - 16c6 = c2 + 4c4
  mpn_sub(w4, w4, m, w0, 2 * n);
  mpn_sub_n(w4, w4, w1, m);
  mpn_rshift(w4, w4, m, 2);
  submul_in(w4, m, w6, w6n, 16);
  // w3 = (P(1) - P(-1))/2 = c1 + c3 + c5;  w2 = P(1) - w3 = c0 + c2 + c4 + c6
  if (flags & 2)
    mpn_rsh1add_n(w3, w2, w3, m);
  else
    mpn_rsh1sub_n(w3, w2, w3, m);
  mpn_sub_n(w2, w2, w3, m);
  // w5 = w5 - 65 w2 = 34c1 - 45c2 + 16c3 - 45c4 + 34c5 (may be negative)
  mpn_submul_1(w5, w2, m, 65);
  // w2 = w2 - c6 - c0 = c2 + c4
  sub_in(w2, m, w6, w6n);
  mpn_sub(w2, w2, m, w0, 2 * n);
  // w5 = (w5 + 45 w2)/2 = 17c1 + 8c3 + 17c5
  mpn_addmul_1(w5, w2, m, 45);
  mpn_rshift(w5, w5, m, 1);
  // w4 = (w4 - w2)/3 = c4;  w2 = w2 - w4 = c2
  mpn_sub_n(w4, w4, w2, m);
  mpn_divexact_dbm1(w4, w4, m, DBM1_3, 0);
  mpn_sub_n(w2, w2, w4, m);
  // w1 = w5 - w1 = 15c1 - 15c5 (may be negative)
  mpn_sub_n(w1, w5, w1, m);
  // w5 = (w5 - 8 w3)/9 = c1 + c5;  w3 = w3 - w5 = c3
  mpn_submul_1(w5, w3, m, 8);
  mpn_divexact_limb_pi(w5, w5, m, 9, BINV_9, 0);
  mpn_sub_n(w3, w3, w5, m);
  // w1 = (w1/15 + w5)/2 = c1 (the top bit holds the sign carry: cleared);
  // w5 = w5 - w1 = c5
  mpn_divexact_dbm1(w1, w1, m, DBM1_15, 0);
  mpn_rsh1add_n(w1, w1, w5, m);
  w1[m - 1] &= LIMB_MAX >> 1;
  mpn_sub_n(w5, w5, w1, m);
  // Recombination: c2 occupies r[2n..4n]; clear the gap up to c6 at 6n.
  mpn_zero(r + 4 * n + 1, 2 * n - 1);
  add_at(r, rn, n, w1, m);
  add_at(r, rn, 3 * n, w3, m);
  add_at(r, rn, 4 * n, w4, m);
  add_at(r, rn, 5 * n, w5, m);
}

// 8 points: 0, +-1, +-2, +-4, inf; D = 7.  The pairs arrive coupled
// (3n+1 limbs): r7 from +-1 (odd + even X), r5 = r[3n..) from +-2
// (odd/2 + even/4 X), r3 from +-4 (odd/4 + even/16 X); P(0) at r[0..2n),
// P(inf) (spt limbs) at r[7n..).  With D(j) = c(2j-1) + c(2j) X the steps
// reach r7 = D1 + D2 + D3, r5 = D2 + D3, r3 = D3.  The shifted subtractions
// are fused loops, so the temporary is not used.
void mpn_toom_interp8(mp_ptr r, mp_size_t n, mp_ptr r3, mp_ptr r7, mp_size_t spt, mp_ptr) noexcept {
  const mp_size_t m = 3 * n + 1, rn = 7 * n + spt;
  mp_ptr r5 = r + 3 * n, r1 = r + 7 * n;
  // Remove c0 (at X, truncated like the couple's even part) and c7.
  sub_rsh(r3 + n, m - n, r, 2 * n, 4);
  sub_lsh(r3, m, r1, spt, 12);  // r3 = D1 + 16 D2 + 256 D3
  sub_rsh(r5 + n, m - n, r, 2 * n, 2);
  sub_lsh(r5, m, r1, spt, 6);  // r5 = D1 + 4 D2 + 16 D3
  sub_in(r7 + n, m - n, r, 2 * n);
  sub_in(r7, m, r1, spt);  // r7 = D1 + D2 + D3
  // r3 = (r3 - r5)/4 = 3 D2 + 60 D3;  r5 = r5 - r7 = 3 D2 + 15 D3
  mpn_sub_n(r3, r3, r5, m);
  mpn_rshift(r3, r3, m, 2);
  mpn_sub_n(r5, r5, r7, m);
  // r3 = (r3 - r5)/45 = D3;  r5 = r5/3 - 4 r3 = D2 + D3
  mpn_sub_n(r3, r3, r5, m);
  mpn_divexact_limb_pi(r3, r3, m, 45, BINV_45, 0);
  mpn_divexact_dbm1(r5, r5, m, DBM1_3, 0);
  mpn_sublsh2_n(r5, r5, r3, m);
  // D1 = r7 - r5 at n, D2 = r5 - r3 in place at 3n, D3 = r3 at 5n.
  mpn_sub_n(r7, r7, r5, m);
  mpn_sub_n(r5, r5, r3, m);
  mpn_zero(r + 2 * n, n);
  mpn_zero(r + 6 * n + 1, n - 1);
  add_at(r, rn, n, r7, m);
  add_at(r, rn, 5 * n, r3, m);
}

}  // extern "C"
