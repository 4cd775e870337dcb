// Integer powers: mpz_pow_ui and its engine mpz_pow_limbs_ui.
//
// Method.  b = 2^t' b_odd where t' counts the whole zero limbs (64 bits
// each) and the trailing zero bits t of the lowest nonzero limb.  Then
//     b^e = 2^(64 z) 2^s b_odd^e,   64 z + s = e t'.
// The power of two costs nothing: z zero limbs below the result and one
// final shift by s < 64.  Only the odd part is powered.
//
// A one-limb odd part below 2^32 is first powered inside a limb: the low
// bits of e are consumed (multiply the accumulator by the base for a set
// bit, square the base) while the squared base still fits in 32 bits, so
// the products never overflow.  What is left of e is then applied by
// left-to-right binary powering on limb vectors (square, and multiply by
// the base for each set bit), and the accumulated limb multiplies the
// result at the end.  The shift s is folded into the accumulator when its
// leading zeros allow.
//
// Buffers.  Each squaring (and each multiplication by a multi-limb base)
// writes into the other of two buffers, the destination and a temporary;
// the powering starts in whichever one makes the last step land in the
// destination, decided by the parity of the number of swapping steps.
// A one-limb base is multiplied in place (mpn_mul_1), so only the
// squarings swap.
//
// Sizes.  The odd part of e * bitlen(base) bits plus the accumulator, the
// shift and a product's full width all fit in bits/64 + 5 limbs above the z
// zero limbs.  Every count (z, e t, e * bitlen) is formed in 128 bits: one
// that cannot be represented ends in the integer-overflow report instead
// of wrapping.

#include "zrv-impl.h"

using namespace zrv;

namespace {

constexpr mp_size_t MPZ_MAX_ALLOC = 2147483647;

// The size of a record that no integer can have: the record's growth
// routine reports "zrv: overflow in mpz type" and aborts.
[[noreturn]] void overflow(mpz_ptr r) {
  __zrvz_realloc(r, MPZ_MAX_ALLOC + 1);
  __builtin_unreachable();
}

// A count beyond every record size (in limbs, or 64 times that in bits).
inline bool too_big(u128 limbs) { return limbs > u128(MPZ_MAX_ALLOC); }

inline mp_bitcnt_t bit_length(mp_srcptr p, mp_size_t n) {
  return static_cast<mp_bitcnt_t>(n) * LIMB_BITS - static_cast<mp_bitcnt_t>(count_leading_zeros(p[n - 1]));
}

}  // namespace

extern "C" {

// r = (signed {bp, |bsize|})^e, 0^0 = 1.  bp may be r's own limbs.
void __zrvz_pow_limbs_ui(mpz_ptr r, mp_srcptr bp, mp_size_t bsize, unsigned long e) noexcept {
  if (e == 0) {
    MPZ_ENSURE_ALLOC(r, 1)[0] = 1;
    r->_mp_size = 1;
    return;
  }
  if (bsize == 0) {
    r->_mp_size = 0;
    return;
  }
  const bool negative = bsize < 0 && (e & 1);
  mp_size_t bn = bsize < 0 ? -bsize : bsize;

  // Whole zero limbs and the trailing bits of the lowest nonzero limb.
  mp_size_t zl = 0;
  while (bp[zl] == 0) ++zl;
  bp += zl;
  bn -= zl;
  const unsigned t = static_cast<unsigned>(count_trailing_zeros(bp[0]));
  const u128 et = u128(e) * t;
  if (et >> 64) overflow(r);
  const u128 z128 = u128(zl) * e + (et >> 6);  // zl < 2^63 and e < 2^64: no wrap in 128 bits
  if (too_big(z128)) overflow(r);
  const mp_size_t z = static_cast<mp_size_t>(z128);
  unsigned s = static_cast<unsigned>(et & 63);

  // The odd part of the base, copied (r may be the base's record).
  TmpScope tmp;
  mp_ptr base = ZRV_TMP_LIMBS(tmp, bn);
  if (t != 0) {
    mpn_rshift(base, bp, bn, t);
    bn -= base[bn - 1] == 0;
  } else {
    mpn_copyi(base, bp, bn);
  }

  // A small one-limb base: consume the low bits of e inside a limb.
  limb acc = 1;
  if (bn == 1) {
    limb b0 = base[0];
    while (b0 < (limb(1) << 32)) {
      if (e & 1) acc *= b0;
      e >>= 1;
      if (e == 0) break;
      b0 *= b0;
    }
    base[0] = b0;
    if (acc != 1 && count_leading_zeros(acc) >= static_cast<int>(s)) {
      acc <<= s;
      s = 0;
    }
  }

  const u128 bits = u128(e) * bit_length(base, bn);
  if (bits >> 64) overflow(r);
  const u128 need = (bits >> 6) + 5 + u128(z);
  if (too_big(need)) overflow(r);
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, static_cast<mp_size_t>(need));
  mpn_zero(rp, z);
  mp_ptr dst = rp + z;
  mp_size_t xn;

  if (e == 0) {
    dst[0] = acc;
    xn = 1;
  } else {
    mp_ptr other = ZRV_TMP_LIMBS(tmp, static_cast<mp_size_t>(bits >> 6) + 3);
    const int top = LIMB_BITS - 1 - count_leading_zeros(e);  // bits of e below its top one
    int swaps = top;
    if (bn > 1) swaps += popcount(e) - 1;
    mp_ptr x = (swaps & 1) ? other : dst;
    mp_ptr y = (swaps & 1) ? dst : other;
    mpn_copyi(x, base, bn);
    xn = bn;
    for (int i = top - 1; i >= 0; --i) {
      mpn_sqr(y, x, xn);
      xn = 2 * xn - (y[2 * xn - 1] == 0);
      std::swap(x, y);
      if ((e >> i) & 1) {
        if (bn == 1) {
          const limb cy = mpn_mul_1(x, x, xn, base[0]);
          x[xn] = cy;
          xn += cy != 0;
        } else {
          mpn_mul(y, x, xn, base, bn);
          xn = xn + bn - (y[xn + bn - 1] == 0);
          std::swap(x, y);
        }
      }
    }
    ZRV_ASSERT(x == dst);
    if (acc != 1) {
      const limb cy = mpn_mul_1(dst, dst, xn, acc);
      dst[xn] = cy;
      xn += cy != 0;
    }
  }
  if (s != 0) {
    const limb cy = mpn_lshift(dst, dst, xn, s);
    dst[xn] = cy;
    xn += cy != 0;
  }
  const mp_size_t size = z + xn;
  r->_mp_size = static_cast<int>(negative ? -size : size);
}

// r = b^e, 0^0 = 1.
void __zrvz_pow_ui(mpz_ptr r, mpz_srcptr b, unsigned long e) noexcept {
  switch (e) {
    case 0:
      mpz_set_ui(r, 1);
      return;
    case 1:
      mpz_set(r, b);
      return;
    case 2:
      mpz_mul(r, b, b);
      return;
    default:
      __zrvz_pow_limbs_ui(r, b->_mp_d, b->_mp_size, e);
  }
}

}  // extern "C"
