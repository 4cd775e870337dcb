// Jacobi and Kronecker symbols of integers.
//
// The kernel wants b odd and positive and both operands non-negative, so
// the entry points first deal with what the Kronecker extension adds:
//   (a/0) = [a = +-1],  (0/b) = [b = +-1],
//   (a/-1) = -1 exactly when a < 0,
//   (a/2) = 0 for even a, else +1 for a = +-1 (mod 8) and -1 for a = +-3,
// which for odd a is the same sign as (2/a).  Every such factor, and the
// reciprocity flip when the operands are exchanged, goes into a sign bit
// kept in bit 1 of r.  Whole zero limbs at the low end are 64 factors of
// two, an even count that never changes the symbol, and are skipped.
//
// Then b is one limb (a is reduced modulo it and the one-limb binary
// routine finishes) or longer (a mod b and the odd part of b go to
// mpn_jacobi_n).  Reducing modulo b before removing b's factors of two is
// fine: subtracting multiples of 2^t b' is subtracting multiples of b'.
//
// Below JACOBI_MOD_1_MIN limbs the one-limb reduction is the Hensel
// residue r, with a = -r B^k (mod b): B^k is a square, so (a/b) =
// (-1/b) (r/b), which costs one more flip by bit 1 of b.
//
// mpz_jacobi in order: zeros, common two, sign of b, twos of b, sign of a,
// order, one limb, reduce, kernel.

#include "mpn/jacobi.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// r ^ bit 1 of the symbol (a/b) = +-1 from bit 1.
inline int bit1_to_pm(unsigned r) { return 1 - static_cast<int>(r & 2); }

// The sign bit of (|{ap, an}| / b) for odd b > 1, folded with r.
int jacobi_mod_limb(mp_srcptr ap, mp_size_t an, limb b, unsigned r) {
  limb rem;
  if (an == 1) {
    rem = ap[0];
  } else if (an < JACOBI_MOD_1_MIN) {
    rem = mpn_hensel_residue_limb(ap, an, b, 0);
    r ^= static_cast<unsigned>(b & 2);
  } else {
    rem = mpn_mod_1(ap, an, b);
  }
  return mpn_jacobi_base(rem, b, static_cast<int>(r));
}

}  // namespace

extern "C" {

// The Kronecker symbol (a/b): -1, 0 or 1.
int mpz_jacobi(mpz_srcptr a, mpz_srcptr b) noexcept {
  mp_size_t asize = SIZ(a), bsize = SIZ(b);
  mp_srcptr asrc = PTR(a), bsrc = PTR(b);

  // Zeros: zero operands.
  if (bsize == 0) return (asize == 1 || asize == -1) && asrc[0] == 1;
  if (asize == 0) return (bsize == 1 || bsize == -1) && bsrc[0] == 1;
  limb alow = asrc[0], blow = bsrc[0];

  // Common two: a common factor 2.
  if (((alow | blow) & 1) == 0) return 0;

  // Sign of b: (a/-1).
  unsigned r = 0;
  if (bsize < 0) {
    r = asize < 0 ? 2 : 0;
    bsize = -bsize;
  }

  // Twos of b: skip b's zero limbs and shift its low limb odd.
  while (blow == 0) {
    ++bsrc;
    --bsize;
    blow = bsrc[0];
  }
  unsigned btwos = static_cast<unsigned>(count_trailing_zeros(blow));
  blow >>= btwos;
  if (bsize > 1 && btwos > 0) {
    limb b1 = bsrc[1];
    blow |= b1 << (LIMB_BITS - btwos);
    if (bsize == 2 && (b1 >> btwos) == 0) bsize = 1;
  }

  // Sign of a: (-1/b) and a's zero limbs.
  if (asize < 0) {
    r ^= static_cast<unsigned>(blow & 2);
    asize = -asize;
  }
  while (alow == 0) {
    ++asrc;
    --asize;
    alow = asrc[0];
  }

  // Order: a at least as long as b.  Here b is odd, or else a is: when
  // the exchange makes b even, a (the old b) is odd and its shifted low
  // limb is its low limb.
  if (asize < bsize) {
    std::swap(asrc, bsrc);
    std::swap(asize, bsize);
    std::swap(alow, blow);
    btwos = static_cast<unsigned>(count_trailing_zeros(blow));
    blow >>= btwos;
    if (bsize > 1 && btwos > 0) {
      limb b1 = bsrc[1];
      blow |= b1 << (LIMB_BITS - btwos);
      if (bsize == 2 && (b1 >> btwos) == 0) bsize = 1;
    }
    r ^= jacobi_recip_bit1(alow, blow);
  }

  // One limb: b fits one limb.
  if (bsize == 1) {
    r ^= jacobi_twos_bit1(btwos, alow);
    if (blow == 1) return bit1_to_pm(r);
    return jacobi_mod_limb(asrc, asize, blow, r);
  }

  // Reduce: a mod b and the odd part of b.  The quotient area later holds
  // the working copy of b.
  TmpScope tmp;
  mp_ptr ap = ZRV_TMP_LIMBS(tmp, bsize);
  mp_ptr bp = ZRV_TMP_LIMBS(tmp, std::max(asize - bsize + 1, bsize));
  if (asize > bsize)
    mpn_tdiv_qr(bp, ap, 0, asrc, asize, bsrc, bsize);
  else
    mpn_copyi(ap, asrc, bsize);
  if (btwos > 0) {
    r ^= jacobi_twos_bit1(btwos, alow);
    mpn_rshift(bp, bsrc, bsize, btwos);
    bsize -= (ap[bsize - 1] | bp[bsize - 1]) == 0;
  } else {
    mpn_copyi(bp, bsrc, bsize);
  }
  ZRV_ASSERT(bp[0] == blow);

  // Kernel: mpn_jacobi_n on the equal-size operands.
  return mpn_jacobi_n(ap, bp, bsize, jacobi_init(ap[0], blow, (r >> 1) & 1));
}

// The Kronecker symbol (a/b) for an unsigned one-limb b.
int mpz_kronecker_ui(mpz_srcptr a, unsigned long b) noexcept {
  mp_size_t asize = SIZ(a);
  if (asize == 0) return b == 1;
  limb alow = PTR(a)[0];
  unsigned r = 0;
  if ((b & 1) == 0) {
    if ((alow & 1) == 0) return 0;
    if (b == 0) return (asize == 1 || asize == -1) && alow == 1;
    // (a/2)^t, the same sign as (2/|a|)^t for odd a.
    unsigned t = static_cast<unsigned>(count_trailing_zeros(b));
    b >>= t;
    r = jacobi_twos_bit1(t, alow);
  }
  if (asize < 0) {
    r ^= static_cast<unsigned>(b & 2);
    asize = -asize;
  }
  if (b == 1) return bit1_to_pm(r);
  return jacobi_mod_limb(PTR(a), asize, b, r);
}

}  // extern "C"
