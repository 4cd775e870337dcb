// Product of 2x2 matrices of limb vectors, R <- R M.
//
// Classical form: eight products, two per entry.  Seven-product form, for
// entries of at least MATRIX2X2_STRASSEN_MIN limbs on both sides: with
//
//   S1 = r1 + r3            T1 = m1 + m3
//   S2 = r3 - r2            T2 = m3 - m2
//   S3 = r1 - r2 + r3       T3 = m1 - m2 + m3
//   S4 = r1 - r0 - r2 + r3  T6 = m1 - m0 - m2 + m3
//
//   P0 = r0 m0   P1 = S1 T1   P2 = S2 T2   P3 = S3 T3
//   P4 = S4 m1   P5 = r1 m2   P6 = r2 T6
//
// the product is
//
//   R0 = P0 + P5             R1 = P3 - P2 - P4 + P5
//   R2 = P1 - P3 - P5 - P6   R3 = P1 + P2 - P3 - P5.
//
// The S and T values are built from each other (S3 = S2 + r1,
// S4 = S3 - r0, S1 = S4 + r0 + r2; T3 = T2 + m1, T6 = T3 - m0), which is
// what lets r3 die early and the whole computation run in R's four entries
// plus two product areas U0, U1 and one S and one T operand.  Values carry
// a sign flag next to their magnitude; a signed sum adds magnitudes when
// the signs agree and otherwise subtracts the smaller from the larger.
//
// Schedule (N = rn + mn + 1; every intermediate is below 10 B^(N-1), so
// it fits N limbs):
//
//   step  writes                 live afterwards
//   1     s = S2, t = T2, U0 = P2          r0 r1 r2 [r3 dead] P2
//   2     A3 = S3, t = T3, U1 = P3         r0 r1 r2 S3 P2 P3
//   3     t = T6, s = S4                   r0 r1 r2 S4 T6 P2 P3
//   4     A3 = P6; U0 = P3 - P2 (D); U1 = P3 + P6 (E)
//   5     A3 = P4; s = S1                  r0 r1 [r2 dead] D E P4 S1
//   6     t = T1, A2 = P1
//   7     U1 = P1 - E (= R2 + P5), U0 = P1 - D (= R3 + P5),
//         A2 = P1 - P4 - U0 (= R1 - P5)
//   8     A3 = P5; A1 = A2 + P5; A2 = U1 - P5; U1 = P0; A0 = U1 + P5;
//         A3 = U0 - P5
//
// S1 T1 and S3 T3 have (rn + 1)(mn + 1)-limb operands; P3 goes to U1,
// which has the extra limb, and P1 is formed from the low parts plus the
// top-limb corrections so that it fits A2.

#include "mpn/gcd.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// {rp, n} = (-1)^as {ap, n} + (-1)^bs {bp, m}, n >= m; returns the sign
// of the result.  The magnitude must fit n limbs; rp may equal ap or bp.
int add_signed(mp_ptr rp, mp_srcptr ap, mp_size_t n, int as, mp_srcptr bp, mp_size_t m, int bs) {
  if (as == bs) {
    [[maybe_unused]] limb cy = mpn_add(rp, ap, n, bp, m);
    ZRV_ASSERT(cy == 0);
    return as && !mpn_zero_p(rp, n);  // no negative zero
  }
  bool a_ge = !mpn_zero_p(ap + m, n - m) || mpn_cmp(ap, bp, m) >= 0;
  if (a_ge) {
    mpn_sub(rp, ap, n, bp, m);
    return mpn_zero_p(rp, n) ? 0 : as;
  }
  mpn_sub_n(rp, bp, ap, m);
  mpn_zero(rp + m, n - m);
  return bs;
}

// {rp, sn + tn + 1} = {sp, sn + 1} {tp, tn + 1}, where the product fits
// sn + tn + 1 limbs (small top limbs): the low parts are multiplied and the
// top limbs added in as corrections.
void mul_small_tops(mp_ptr rp, mp_srcptr sp, mp_size_t sn, mp_srcptr tp, mp_size_t tn) {
  mul_any(rp, sp, sn, tp, tn);
  limb c = mpn_addmul_1(rp + sn, tp, tn, sp[sn]);
  c += mpn_addmul_1(rp + tn, sp, sn, tp[tn]);
  rp[sn + tn] = c + sp[sn] * tp[tn];
}

// {rp, N} = {xp, xn} {yp, yn}, zero-padded to N.
void mul_pad(mp_ptr rp, mp_size_t N, mp_srcptr xp, mp_size_t xn, mp_srcptr yp, mp_size_t yn) {
  mul_any(rp, xp, xn, yp, yn);
  mpn_zero(rp + xn + yn, N - xn - yn);
}

void mul_classical(mp_ptr r0, mp_ptr r1, mp_ptr r2, mp_ptr r3, mp_size_t rn, mp_srcptr m0, mp_srcptr m1,
                   mp_srcptr m2, mp_srcptr m3, mp_size_t mn, mp_ptr tp) {
  mp_ptr x = tp, p = tp + rn, q = p + rn + mn;
  mp_ptr rows[2][2] = {{r0, r1}, {r2, r3}};
  for (auto &row : rows) {
    // (x, y) <- (x m0 + y m2, x m1 + y m3)
    mp_ptr a = row[0], b = row[1];
    mpn_copyi(x, a, rn);
    mul_any(p, x, rn, m0, mn);
    mul_any(q, b, rn, m2, mn);
    a[rn + mn] = mpn_add_n(a, p, q, rn + mn);
    mul_any(p, x, rn, m1, mn);
    mul_any(q, b, rn, m3, mn);
    b[rn + mn] = mpn_add_n(b, p, q, rn + mn);
  }
}

void mul_seven(mp_ptr A0, mp_ptr A1, mp_ptr A2, mp_ptr A3, mp_size_t rn, mp_srcptr m0, mp_srcptr m1,
               mp_srcptr m2, mp_srcptr m3, mp_size_t mn, mp_ptr tp) {
  const mp_size_t N = rn + mn + 1;
  mp_ptr s = tp;             // rn + 1
  mp_ptr t = s + rn + 1;     // mn + 1
  mp_ptr U0 = t + mn + 1;    // N
  mp_ptr U1 = U0 + N;        // N + 1
  int ss, ts, u0s, u1s, a2s, a3s;

  // Step 1: P2 = (r3 - r2)(m3 - m2).
  ss = add_signed(s, A3, rn, 0, A2, rn, 1);
  s[rn] = 0;
  ts = add_signed(t, m3, mn, 0, m2, mn, 1);
  t[mn] = 0;
  mul_pad(U0, N, s, rn, t, mn);
  u0s = ss ^ ts;

  // Step 2: P3 = (S2 + r1)(T2 + m1); S3 overwrites r3.
  a3s = add_signed(A3, s, rn + 1, ss, A1, rn, 0);
  ts = add_signed(t, t, mn + 1, ts, m1, mn, 0);
  mul_any(U1, A3, rn + 1, t, mn + 1);
  u1s = a3s ^ ts;

  // Step 3: T6 = T3 - m0, S4 = S3 - r0.
  ts = add_signed(t, t, mn + 1, ts, m0, mn, 1);
  ss = add_signed(s, A3, rn + 1, a3s, A0, rn, 1);

  // Step 4: P6 = r2 T6; D = P3 - P2 in U0, E = P3 + P6 in U1.
  mul_any(A3, A2, rn, t, mn + 1);
  a3s = ts;
  u0s = add_signed(U0, U1, N, u1s, U0, N, u0s ^ 1);
  u1s = add_signed(U1, U1, N, u1s, A3, N, a3s);

  // Step 5: P4 = S4 m1, then S1 = S4 + r0 + r2 (r2 dies here).
  mul_any(A3, s, rn + 1, m1, mn);
  a3s = ss;
  ss = add_signed(s, s, rn + 1, ss, A0, rn, 0);
  ss = add_signed(s, s, rn + 1, ss, A2, rn, 0);
  ZRV_ASSERT(ss == 0);

  // Step 6: P1 = S1 T1 into r2's entry.
  t[mn] = mpn_add_n(t, m1, m3, mn);
  mul_small_tops(A2, s, rn, t, mn);
  a2s = 0;

  // Step 7: U1 = P1 - E, U0 = P1 - D, A2 = P1 - P4 - U0.
  u1s = add_signed(U1, A2, N, a2s, U1, N, u1s ^ 1);
  u0s = add_signed(U0, A2, N, a2s, U0, N, u0s ^ 1);
  a2s = add_signed(A2, A2, N, a2s, A3, N, a3s ^ 1);
  a2s = add_signed(A2, A2, N, a2s, U0, N, u0s ^ 1);

  // Step 8: P5 = r1 m2 and the four results.
  mul_pad(A3, N, A1, rn, m2, mn);
  [[maybe_unused]] int r;
  r = add_signed(A1, A2, N, a2s, A3, N, 0);
  ZRV_ASSERT(r == 0);
  r = add_signed(A2, U1, N, u1s, A3, N, 1);
  ZRV_ASSERT(r == 0);
  mul_pad(U1, N, A0, rn, m0, mn);
  mpn_add_n(A0, U1, A3, N);
  r = add_signed(A3, U0, N, u0s, A3, N, 1);
  ZRV_ASSERT(r == 0);
}

}  // namespace

extern "C" {

// Scratch limbs for mpn_matrix2x2_mul(..., rn, ..., mn, tp).
mp_size_t mpn_matrix2x2_mul_itch(mp_size_t rn, mp_size_t mn) noexcept {
  if (rn < MATRIX2X2_STRASSEN_MIN || mn < MATRIX2X2_STRASSEN_MIN) return 3 * rn + 2 * mn;
  return 3 * (rn + mn) + 5;
}

// (r0, r1; r2, r3) <- (r0, r1; r2, r3) (m0, m1; m2, m3); r entries hold rn
// limbs and need room for rn + mn + 1, m entries hold mn limbs.  tp needs
// mpn_matrix2x2_mul_itch(rn, mn) limbs; no overlap between R, M and tp.
void mpn_matrix2x2_mul(mp_ptr r0, mp_ptr r1, mp_ptr r2, mp_ptr r3, mp_size_t rn, mp_srcptr m0, mp_srcptr m1,
                          mp_srcptr m2, mp_srcptr m3, mp_size_t mn, mp_ptr tp) noexcept {
  ZRV_ASSERT(rn >= 1 && mn >= 1);
  if (rn < MATRIX2X2_STRASSEN_MIN || mn < MATRIX2X2_STRASSEN_MIN)
    mul_classical(r0, r1, r2, r3, rn, m0, m1, m2, m3, mn, tp);
  else
    mul_seven(r0, r1, r2, r3, rn, m0, m1, m2, m3, mn, tp);
}

}  // extern "C"
