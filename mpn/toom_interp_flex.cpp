// Toom-Cook interpolation for the flexible 6-way (12 points) and 8-way (16
// points) products.
//
// The points come in pairs +-x, and each pair has been coupled
// (mpn_toom_couple) into one vector of 3n+1 limbs holding
// odd(x)/2^ps + even(x)/2^ns X.  Written with the coefficient pairs
// D(j) = c(2j-1) + c(2j) X, every coupled vector is, after removing the
// contributions of c0 = P(0) (which sits in the even part at X) and of the
// top coefficient P(inf) (only when the degree is odd, "half"), a weighted
// sum of the D(j):
//
//   at x = 2^e:   sum_j 2^(2e(j-1)) D(j)       (+-1, +-2, +-4, +-8)
//   at x = 2^-e:  sum_j 2^(2e(J-j)) D(j)       (scaled by 2^(e deg))
//
// with J = 5 (6-way) or 7 (8-way).  Sums and differences of the mirrored
// pairs (x, 1/x) separate the symmetric and antisymmetric parts, and a
// fixed chain of multiply-subtracts and exact divisions by odd constants
// (with powers of two split off) then isolates each D(j).  Values that go
// negative on the way are kept in two's complement over their 3n+1 limbs:
// the exact divisions are 2-adic (their vacated top bits are refilled from
// the sign), multiply-accumulates are modular, and the final halvings bring
// a wrapped carry back as the top bit, which is cleared.  The magnitudes
// stay within about 2^43 times a coefficient pair, well inside the top limb.
//
// Recombination: D(j) goes to offset (2j-1) n.  The vectors that were
// computed in place (r4, r2 for 6-way; r6, r4, r2 for 8-way) already sit
// there; the gaps between them are cleared and the others are added.

#include "zrv-impl.h"
#include "mpn/mul.h"
#include "mpn/toom_interp.h"

using namespace zrv;
using namespace zrv::interp;

namespace {

// {r, m} -= {s, m} * 2^j modulo B^m, 0 < j < 64.
inline void sub_lsh_n(mp_ptr r, mp_srcptr s, mp_size_t m, unsigned j) {
  limb b = 0, prev = 0;
  for (mp_size_t i = 0; i < m; ++i) {
    limb v = s[i];
    r[i] = subb(r[i], (v << j) | (prev >> (64 - j)), b, b);
    prev = v;
  }
}

// (x, y) = (x + y, y - x) over m limbs, modulo B^m: y - x first, then
// x + y = 2x + (y - x).
inline void sum_diff(mp_ptr sum_into, mp_ptr diff_into, mp_size_t m) {
  mpn_sub_n(diff_into, diff_into, sum_into, m);
  mpn_addlsh1_n(sum_into, diff_into, sum_into, m);
}

}  // namespace

extern "C" {

// 12 points (6-way).  r4 = r[3n..), r2 = r[7n..) and r1, r3, r5 (3n+1
// limbs each) hold the couples of +-1/4, +-2, +-4, +-1, +-1/2; P(0) at
// r[0..2n); when half, P(inf) (spt limbs) at r[11n..).  The product has
// (10 + half) n + spt limbs.
void mpn_toom_interp12(mp_ptr r, mp_ptr r1, mp_ptr r3, mp_ptr r5, mp_size_t n, mp_size_t spt, int half,
                          mp_ptr) noexcept {
  const mp_size_t m = 3 * n + 1, rn = (10 + half) * n + spt;
  mp_ptr r4 = r + 3 * n, r2 = r + 7 * n, r0 = r + 11 * n;
  mp_srcptr p0 = r;
  if (half) {
    sub_in(r3, m, r0, spt);
    sub_lsh(r2, m, r0, spt, 10);
    sub_rsh(r5, m, r0, spt, 2);
    sub_lsh(r1, m, r0, spt, 20);
    sub_rsh(r4, m, r0, spt, 4);
  }
  // r1 = sum 16^(j-1) D(j), r4 = sum 16^(5-j) D(j); then (r1 + r4, r4 - r1).
  sub_lsh(r4 + n, m - n, p0, 2 * n, 20);
  sub_rsh(r1 + n, m - n, p0, 2 * n, 4);
  sum_diff(r1, r4, m);
  // r2 = sum 4^(j-1) D(j), r5 = sum 4^(5-j) D(j); then (r5 - r2, r2 + r5).
  sub_lsh(r5 + n, m - n, p0, 2 * n, 10);
  sub_rsh(r2 + n, m - n, p0, 2 * n, 2);
  sum_diff(r2, r5, m);
  sub_in(r3 + n, m - n, p0, 2 * n);  // r3 = sum D(j)

  // r4 = (r4 - 257 r5) / (2835 * 4) = D4 - D2
  mpn_submul_1(r4, r5, m, 257);
  divexact_signed(r4, m, 2835, BINV_2835, 2);
  // r5 = (r5 + 60 r4) / 255 = D1 - D5
  mpn_addmul_1(r5, r4, m, 60);
  mpn_divexact_dbm1(r5, r5, m, DBM1_255, 0);
  // r2 = r2 - 32 r3 = 225 (D1 + D5) + 36 (D2 + D4)
  sub_lsh_n(r2, r3, m, 5);
  // r1 = (r1 - 100 r2 - 512 r3) / 42525 = D1 + D5
  mpn_submul_1(r1, r2, m, 100);
  sub_lsh_n(r1, r3, m, 9);
  mpn_divexact_limb_pi(r1, r1, m, 42525, BINV_42525, 0);
  // r2 = (r2 - 225 r1) / 36 = D2 + D4;  r3 = r3 - r2 = D1 + D3 + D5
  mpn_submul_1(r2, r1, m, 225);
  mpn_divexact_limb_pi(r2, r2, m, 9, BINV_9, 2);
  mpn_sub_n(r3, r3, r2, m);
  // r4 = (r2 - r4)/2 = D2;  r2 = r2 - r4 = D4
  mpn_rsh1sub_n(r4, r2, r4, m);
  r4[m - 1] &= LIMB_MAX >> 1;
  mpn_sub_n(r2, r2, r4, m);
  // r5 = (r5 + r1)/2 = D1;  r3 = r3 - r1 = D3;  r1 = r1 - r5 = D5
  mpn_rsh1add_n(r5, r5, r1, m);
  r5[m - 1] &= LIMB_MAX >> 1;
  mpn_sub_n(r3, r3, r1, m);
  mpn_sub_n(r1, r1, r5, m);

  // D1 at n, D2 = r4 at 3n (in place), D3 at 5n, D4 = r2 at 7n (in place),
  // D5 at 9n, P(inf) at 11n.
  mpn_zero(r + 2 * n, n);
  mpn_zero(r + 6 * n + 1, n - 1);
  // Above D4: up to P(inf), or to the end when there is none.
  mpn_zero(r + 10 * n + 1, (half ? 11 * n : rn) - (10 * n + 1));
  add_at(r, rn, n, r5, m);
  add_at(r, rn, 5 * n, r3, m);
  add_at(r, rn, 9 * n, r1, m);
}

// 16 points (8-way).  r6 = r[3n..), r4 = r[7n..), r2 = r[11n..) and r1, r3,
// r5, r7 (3n+1 limbs each) hold the couples of +-1/2, +-1, +-4, +-8, +-2,
// +-1/4, +-1/8; P(0) at r[0..2n); when half, P(inf) (spt limbs) at
// r[15n..).  The product has (14 + half) n + spt limbs.
void mpn_toom_interp16(mp_ptr r, mp_ptr r1, mp_ptr r3, mp_ptr r5, mp_ptr r7, mp_size_t n, mp_size_t spt,
                          int half, mp_ptr) noexcept {
  const mp_size_t m = 3 * n + 1, rn = (14 + half) * n + spt;
  mp_ptr r6 = r + 3 * n, r4 = r + 7 * n, r2 = r + 11 * n, r0 = r + 15 * n;
  mp_srcptr p0 = r;
  if (half) {
    sub_in(r4, m, r0, spt);
    sub_lsh(r3, m, r0, spt, 14);
    sub_rsh(r6, m, r0, spt, 2);
    sub_lsh(r2, m, r0, spt, 28);
    sub_rsh(r5, m, r0, spt, 4);
    sub_lsh(r1, m, r0, spt, 42);
    sub_rsh(r7, m, r0, spt, 6);
  }
  // Mirrored pairs: (r5, r2) = (r5 - r2, r2 + r5) from +-1/4 and +-4,
  // (r3, r6) = (r3 + r6, r6 - r3) from +-2 and +-1/2,
  // (r7, r1) = (r7 - r1, r1 + r7) from +-1/8 and +-8.
  sub_lsh(r5 + n, m - n, p0, 2 * n, 28);
  sub_rsh(r2 + n, m - n, p0, 2 * n, 4);
  sum_diff(r2, r5, m);
  sub_lsh(r6 + n, m - n, p0, 2 * n, 14);
  sub_rsh(r3 + n, m - n, p0, 2 * n, 2);
  sum_diff(r3, r6, m);
  sub_lsh(r7 + n, m - n, p0, 2 * n, 42);
  sub_rsh(r1 + n, m - n, p0, 2 * n, 6);
  sum_diff(r1, r7, m);
  sub_in(r4 + n, m - n, p0, 2 * n);  // r4 = sum D(j)

  // Antisymmetric parts: r7 -> D1 - D7, r6 -> D2 - D6, r5 -> D5 - D3.
  mpn_submul_1(r5, r6, m, 1028);
  mpn_submul_1(r7, r5, m, 1300);
  mpn_submul_1(r7, r6, m, 1052688);
  mpn_divexact_limb_pi(r7, r7, m, 48070897875ull, BINV_48070897875, 0);
  mpn_submul_1(r5, r7, m, 12567555);
  divexact_signed(r5, m, 2835, BINV_2835, 6);
  mpn_submul_1(r6, r7, m, 4095);
  mpn_addmul_1(r6, r5, m, 240);
  divexact_signed(r6, m, 255, BINV_255, 2);
  // Symmetric parts: r1 -> D1 + D7, r2 -> D2 + D6, r3 -> D3 + D5.
  sub_lsh_n(r3, r4, m, 7);
  sub_lsh_n(r2, r4, m, 13);
  mpn_submul_1(r2, r3, m, 400);
  sub_lsh_n(r1, r4, m, 19);
  mpn_submul_1(r1, r2, m, 1428);
  mpn_submul_1(r1, r3, m, 112896);
  mpn_divexact_limb_pi(r1, r1, m, 46591793325ull, BINV_46591793325, 0);
  mpn_submul_1(r2, r1, m, 15181425);
  mpn_divexact_limb_pi(r2, r2, m, 42525, BINV_42525, 4);
  mpn_submul_1(r3, r1, m, 3969);
  mpn_submul_1(r3, r2, m, 900);
  mpn_divexact_limb_pi(r3, r3, m, 9, BINV_9, 4);
  // r4 = D4;  then each pair split by a halving (top bit: the wrapped carry).
  mpn_sub_n(r4, r4, r1, m);
  mpn_sub_n(r4, r4, r3, m);
  mpn_sub_n(r4, r4, r2, m);
  mpn_rsh1add_n(r6, r2, r6, m);
  r6[m - 1] &= LIMB_MAX >> 1;
  mpn_sub_n(r2, r2, r6, m);
  mpn_rsh1sub_n(r5, r3, r5, m);
  r5[m - 1] &= LIMB_MAX >> 1;
  mpn_sub_n(r3, r3, r5, m);
  mpn_rsh1add_n(r7, r1, r7, m);
  r7[m - 1] &= LIMB_MAX >> 1;
  mpn_sub_n(r1, r1, r7, m);

  // D1 at n, D2 = r6 at 3n, D3 at 5n, D4 = r4 at 7n, D5 at 9n, D6 = r2 at
  // 11n, D7 at 13n (r6, r4, r2 in place), P(inf) at 15n.
  mpn_zero(r + 2 * n, n);
  mpn_zero(r + 6 * n + 1, n - 1);
  mpn_zero(r + 10 * n + 1, n - 1);
  // Above D6: up to P(inf), or to the end when there is none.
  mpn_zero(r + 14 * n + 1, (half ? 15 * n : rn) - (14 * n + 1));
  add_at(r, rn, n, r7, m);
  add_at(r, rn, 5 * n, r5, m);
  add_at(r, rn, 9 * n, r3, m);
  add_at(r, rn, 13 * n, r1, m);
}

}  // extern "C"
