// double.h -- limb vectors to and from IEEE doubles (mpn/get_d.cpp), for
// the float layer.

#ifndef ZRV_MPN_DOUBLE_H
#define ZRV_MPN_DOUBLE_H

#include "zrv-impl.h"

extern "C" {

// sign(sn) * {up, n} * 2^exp, truncated toward zero to a double: 53
// significant bits for normal results, fewer for subnormal ones (which are
// multiples of 2^-1074; anything smaller gives a zero of that sign), and an
// infinity of that sign from 2^1024 up.  Any n >= 0 and any exp; zero top
// limbs are skipped.  Only the top two non-zero limbs are read.
double __zrvn_get_d(mp_srcptr up, mp_size_t n, mp_size_t sn, long exp) noexcept;

// The two limbs {rp, 2} and the exponent x with 0.{rp, 2} * B^x = |d| for a
// finite non-zero d; rp[1] != 0 and rp[0] holds the bits below (often 0).
// d = 0 gives two zero limbs and 0.
long __zrv_extract_double(mp_ptr rp, double d) noexcept;

}  // extern "C"

#define mpn_get_d __zrvn_get_d

#endif  // ZRV_MPN_DOUBLE_H
