// Jacobi symbols of one- and two-limb operands by the binary method.
//
// For odd b > 1 the symbol (a/b) changes only through three rules:
//   - taking a factor 2 out of a flips it when b = 3 or 5 (mod 8);
//   - exchanging two odd operands flips it when both are 3 (mod 4);
//   - replacing a by a - b (or a mod b) leaves it unchanged.
// The binary method keeps both operands odd, subtracts the smaller from the
// larger (exchanging first when b is the larger, which is the reciprocity
// case), strips the factors of two of the difference, and stops when b
// reaches 1 (the sign so far is the symbol) or the two become equal (a
// common factor: the symbol is 0).  Every round at least halves one
// operand, so one limb needs at most about 128 rounds and two limbs 256.
//
// The one-limb loop works on a' = (a - 1)/2 and b' = (b - 1)/2: the
// difference a - b is then 2 (a' - b'), the low bit of a' and b' is the
// bit the reciprocity rule tests, and b' mod 4 in {1, 2} is b mod 8 in
// {3, 5}, the rule for factors of two.

#include "mpn/jacobi.h"

using namespace zrv;

extern "C" {

// (a/b) for b odd, b > 1, any a; bit 1 of bit is a sign to multiply in.
int mpn_jacobi_base(mp_limb_t a, mp_limb_t b, int bit) noexcept {
  ZRV_ASSERT((b & 1) && b > 1);
  if (a == 0) return 0;
  unsigned s = (static_cast<unsigned>(bit) >> 1) & 1;
  b >>= 1;  // b'
  int c = count_trailing_zeros(a);
  s ^= static_cast<unsigned>(c) & static_cast<unsigned>(b ^ (b >> 1));
  a = (a >> c) >> 1;  // a', two shifts since c + 1 may be 64
  while (b != 0) {
    limb t = a - b;
    if (t == 0) return 0;  // a = b > 1
    if (a < b) {
      s ^= static_cast<unsigned>(a & b);  // both 3 (mod 4)
      b = a;
      t = -t;
    }
    // t = (a - b)/2 with the larger a; its factors of two plus the one
    // already divided out.
    c = count_trailing_zeros(t) + 1;
    s ^= static_cast<unsigned>(c) & static_cast<unsigned>(b ^ (b >> 1));
    a = t >> c;
  }
  return 1 - 2 * static_cast<int>(s & 1);
}

// (a/b) for two-limb a and b, b odd; bit 0 of bit is a sign to multiply
// in.
int mpn_jacobi_2(mp_srcptr ap, mp_srcptr bp, unsigned bit) noexcept {
  ZRV_ASSERT(bp[0] & 1);
  u128 a = (u128(ap[1]) << 64) | ap[0];
  u128 b = (u128(bp[1]) << 64) | bp[0];
  unsigned s = (bit & 1) << 1;  // sign in bit 1
  if (b == 1) return 1 - static_cast<int>(s);
  if (a == 0) return 0;

  // Factors of two of a, a whole zero low limb counting 64 of them.
  auto strip = [&](u128 &x) {
    limb lo = limb(x);
    unsigned c = lo != 0 ? count_trailing_zeros(lo) : 64 + count_trailing_zeros(limb(x >> 64));
    x >>= c;
    s ^= jacobi_twos_bit1(c, limb(b));
  };
  strip(a);

  // Both odd from here.  Subtract the smaller from the larger while either
  // needs two limbs.
  while ((a >> 64) != 0 || (b >> 64) != 0) {
    if (a == b) return 0;  // b > 1 here, else a would fit one limb
    if (a < b) {
      std::swap(a, b);
      s ^= jacobi_recip_bit1(limb(a), limb(b));
    }
    a -= b;
    strip(a);
  }
  if (limb(b) == 1) return 1 - static_cast<int>(s);
  return mpn_jacobi_base(limb(a), limb(b), static_cast<int>(s));
}

}  // extern "C"
