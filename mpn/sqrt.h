// sqrt.h -- internal pieces of the square-root files (sqrt_rem.cpp,
// sqrt_norem.cpp, sqrt_is_square.cpp).

#ifndef ZRV_MPN_SQRT_H
#define ZRV_MPN_SQRT_H

#include "zrv-impl.h"

namespace zrv {

// 256 + invsqrt_table[a - 128] approximates 2^12 / sqrt(a) to 8 bits for
// the top nine bits a = 128..511 of a normalized limb.
extern const unsigned char invsqrt_table[384];

// floor(sqrt(a)) for a >= 2^62; the remainder a - root^2 (<= 2 root) goes
// to rem.
limb sqrtrem_limb(limb a, limb &rem);

// s[0] = floor(sqrt({n, 2})), n[1] >= 2^62; the remainder's low limb goes
// to r[0] and its high bit (0 or 1) is returned.  r may equal n.
limb sqrtrem_2limb(mp_ptr s, mp_ptr r, mp_srcptr n);

// {s, m} = floor(sqrt({n, 2m})), n[2m-1] >= 2^62, m >= 1.  The remainder
// replaces {n, m}, its top bit (0 or 1) is returned; the rest of n is
// destroyed.  approx != 0 allows an early exit returning 1 (remainder
// unfinished, s possibly one too large) as soon as s[0] & approx != 0,
// which proves the root inexact for the callers that discard the bits in
// approx.  scratch: m/2 + 1 limbs.  s must not overlap n or scratch.
limb sqrtrem_dc(mp_ptr s, mp_ptr n, mp_size_t m, limb approx, mp_ptr scratch);

// {s, tn} = floor(sqrt({n, 2tn - odd})) without the remainder, where the
// top limb shifted left by 2c bits is >= 2^62 (c < 32, odd 0 or 1) and
// tn >= 3.  Returns 1 when the root is inexact, 0 for a perfect square.
// n is not changed; s must not overlap it.
int sqrt_dc(mp_ptr s, mp_srcptr n, mp_size_t tn, unsigned c, int odd);

// Residue filter number which (0..3 for 91, 85, 9, 97) of the perfect-square
// test: false when r (< 2^49) is proved not a square modulo that divisor.
bool square_residue_ok(limb r, int which);

}  // namespace zrv

#endif
