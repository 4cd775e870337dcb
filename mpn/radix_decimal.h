// Eight decimal digits at a time in one 64-bit word ("SWAR": several small
// lanes inside one register, each step one multiply, one shift and a mask).
//
// The word holds the digits in memory order: byte 0 is the first (most
// significant) digit, so on a little-endian machine it is the lowest byte;
// big-endian machines swap the bytes on load and store.
//
// Digits -> value (fold8).  Neighbouring lanes are combined in place, each
// step halving the lane count and doubling the lane width:
//
//     bytes   x * 10    + (x >> 8)    keep every other byte   pairs  <= 99
//     16-bit  x * 100   + (x >> 16)   keep every other half   fours  <= 9999
//     32-bit  x * 10000 + (x >> 32)   keep the low half       eight  <= 10^8 - 1
//
// In each step a lane times its factor stays inside its own lane, and the
// neighbour shifted in stays below the factor, so no lane overflows.
//
// Value -> digits (spread8), the same steps backwards: v < 10^8 splits into
// v / 10^4 (low half, it is written first) and v mod 10^4 (high half); then
// every 32-bit lane y < 10^4 into y / 100 and y mod 100, every 16-bit lane
// z < 100 into z / 10 and z mod 10.  The divisions are multiplications by
// rounded-up reciprocals, exact over the range a lane can hold:
// floor(y / 100) = (y * 5243) >> 19 for y < 43699, floor(z / 10) =
// (z * 103) >> 10 for z < 179; the products stay inside their lanes
// (9999 * 5243 < 2^26, 99 * 103 < 2^14), and the shift moves the next
// lane's product bits only above the mask.
//
// Validation (all_decimal8): a byte c is a digit of base b <= 10 when its top
// bit is clear, c + 0x50 reaches 0x80 (c >= '0') and c + 0x50 - b does not
// (c < '0' + b); with the top bits cleared first no sum leaves its byte.

#ifndef ZRV_MPN_RADIX_DECIMAL_H
#define ZRV_MPN_RADIX_DECIMAL_H

#include "zrv-impl.h"

#include <bit>
#include <cstring>

namespace zrv {

constexpr limb SWAR_ONES = 0x0101010101010101ULL;
constexpr limb SWAR_HIGH = 0x8080808080808080ULL;
constexpr limb SWAR_ZEROS = 0x3030303030303030ULL;  // eight '0' characters

inline limb load8(const void *p) {
  limb x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

inline void store8(void *p, limb x) {
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  std::memcpy(p, &x, 8);
}

// True when the eight characters in w are all digits of base (2..10).
constexpr bool all_decimal8(limb w, int base) {
  const limb low = w & ~SWAR_HIGH;
  const limb ge_zero = (low + 0x50 * SWAR_ONES) & SWAR_HIGH;
  const limb ge_end = (low + limb(0x50 - base) * SWAR_ONES) & SWAR_HIGH;
  return ((w & SWAR_HIGH) | ge_end | (ge_zero ^ SWAR_HIGH)) == 0;
}

// Value of the eight digit values (0..9, one per byte) in x.
constexpr limb fold8(limb x) {
  x = (x * 10 + (x >> 8)) & 0x00ff00ff00ff00ffULL;
  x = (x * 100 + (x >> 16)) & 0x0000ffff0000ffffULL;
  return (x * 10000 + (x >> 32)) & 0xffffffffULL;
}

// The eight digit values (0..9, one per byte, leading zeros kept) of v < 10^8.
constexpr limb spread8(limb v) {
  limb hi = v / 10000;
  limb x = hi | ((v - hi * 10000) << 32);
  limb q = ((x * 5243) >> 19) & 0x0000007f0000007fULL;
  x = q | ((x - q * 100) << 16);
  q = ((x * 103) >> 10) & 0x000f000f000f000fULL;
  return q | ((x - q * 10) << 8);
}

static_assert(fold8(0x0807060504030201ULL) == 12345678);
static_assert(spread8(12345678) == 0x0807060504030201ULL && spread8(90000009) == 0x0900000000000009ULL);

}  // namespace zrv

#endif
