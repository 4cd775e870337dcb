// The Lehmer step: a 2x2 reduction matrix from the two leading limbs of
// both operands, and the products that apply such a matrix to vectors.
//
// Method.  Let a, b be the top 128 bits of the operands, taken at one bit
// position.  Euclid's quotients of (a, b) are the quotients of the full
// operands as long as the remainders stay large compared with the bits
// that were cut off.  The step therefore runs Euclid on (a, b), recording
// each quotient in M column by column (reducing a by q b adds q times
// column 0 to column 1; reducing b adds q times column 1 to column 0), and
// stops before a remainder falls below the safe bound: a high limb below 2
// while both numbers fill two limbs, below 2^33 once they fit in one limb
// (after a 32-bit shift, which keeps 96 significant bits).  The last
// quotient is recorded one short when the full quotient would cross the
// bound, so both reduced operands stay above it.  M then satisfies
// (A; B) = M (a'; b') with det M = 1 and non-negative entries, and the
// reduced operands are M^-1 (A; B).
//
// The step runs in two phases: the two-limb phase while both numbers fill
// two limbs, whose quotients are formed bit by bit (they are almost always
// tiny, so a shift-and-subtract loop beats a 128-bit division), then the
// one-limb phase on the top 96 bits with hardware division.

#include "mpn/halfgcd_steps.h"

using namespace zrv;

extern "C" {

// Fills M and returns 1 when a reduction of (ah:al, bh:bl) is safe, else 0.
// The step itself is lehmer_step (mpn/halfgcd_steps.h), shared with the
// symbol-tracking step of mpn/halfgcd_jacobi.cpp.
int mpn_halfgcd_2limb(mp_limb_t ah, mp_limb_t al, mp_limb_t bh, mp_limb_t bl, halfgcd_matrix1 *M) noexcept {
  gcd_steps steps;
  return lehmer_step(ah, al, bh, bl, M, steps);
}

// (r; b) <- (u00 a + u10 b; u01 a + u11 b) on n limbs; rp and bp need n + 1
// limbs, rp distinct from ap and bp.  Returns n + 1 if a carry limb is
// non-zero, else n.
//
// Both rows in one pass: each product pair is summed with two carry limbs
// (u a + c fits 128 bits, and so does u' b + low + c'), which halves the
// memory traffic of four separate multiply passes.
mp_size_t mpn_matrix1_mul_vector(const halfgcd_matrix1 *M, mp_ptr rp, mp_srcptr ap, mp_ptr bp,
                                    mp_size_t n) noexcept {
  const limb u00 = M->u00, u01 = M->u01, u10 = M->u10, u11 = M->u11;
  limb cr0 = 0, cr1 = 0, cb0 = 0, cb1 = 0;
  for (mp_size_t i = 0; i < n; ++i) {
    limb a = ap[i], b = bp[i];
    u128 r = u128(u00) * a + cr0;
    cr0 = limb(r >> 64);
    r = u128(u10) * b + limb(r) + cr1;
    cr1 = limb(r >> 64);
    u128 t = u128(u01) * a + cb0;
    cb0 = limb(t >> 64);
    t = u128(u11) * b + limb(t) + cb1;
    cb1 = limb(t >> 64);
    rp[i] = limb(r);
    bp[i] = limb(t);
  }
  limb h0 = cr0 + cr1, h1 = cb0 + cb1;
  rp[n] = h0;
  bp[n] = h1;
  return n + ((h0 | h1) != 0);
}

// (r; b) <- M^-1 (a; b) = (u11 a - u01 b; u00 b - u10 a) on n limbs; rp
// distinct from ap and bp.  The results are non-negative and below B^n,
// so the high words cancel.  Returns n - 1 if both top limbs are zero.
//
// One pass: each result limb is the low word of the first product minus
// the low word of the second, with the two high words carried separately
// and a borrow between them.
mp_size_t mpn_matrix1_inverse_mul_vector(const halfgcd_matrix1 *M, mp_ptr rp, mp_srcptr ap, mp_ptr bp,
                                            mp_size_t n) noexcept {
  const limb u00 = M->u00, u01 = M->u01, u10 = M->u10, u11 = M->u11;
  limb pr = 0, qr = 0, br = 0, pb = 0, qb = 0, bb = 0;
  for (mp_size_t i = 0; i < n; ++i) {
    limb a = ap[i], b = bp[i];
    u128 p = u128(u11) * a + pr;
    u128 q = u128(u01) * b + qr;
    pr = limb(p >> 64);
    qr = limb(q >> 64);
    rp[i] = subb(limb(p), limb(q), br, br);
    p = u128(u00) * b + pb;
    q = u128(u10) * a + qb;
    pb = limb(p >> 64);
    qb = limb(q >> 64);
    bp[i] = subb(limb(p), limb(q), bb, bb);
  }
  ZRV_ASSERT(pr - qr - br == 0);
  ZRV_ASSERT(pb - qb - bb == 0);
  return n - ((rp[n - 1] | bp[n - 1]) == 0);
}

}  // extern "C"
