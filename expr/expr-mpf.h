// expr-mpf.h -- the float front end's adapters, which fit library routines
// to the calling styles of the operator table and to the type operations,
// and its literal reader.

#ifndef ZRV_EXPR_MPF_H
#define ZRV_EXPR_MPF_H

#include "zrv.h"

#include <cstddef>

extern "C" {

// Truth value and "sgn": -1, 0 or 1 by the sign of x.
int expr_mpf_sgn(mpf_srcptr x) noexcept;
// An unsigned long argument: an integer from 0 to 2^64 - 1.
int expr_mpf_fits_ulong(mpf_srcptr x) noexcept;
// The result takes the final value: by exchange when the precisions agree
// (nothing to round), else by mpf_set, which truncates to dst's precision.
void expr_mpf_set_or_swap(mpf_ptr dst, mpf_ptr src) noexcept;
// Reads the float literal at text (at most len characters) into x: digits
// with at most one ".", an exponent after "@" (or "e"/"E" in bases from
// -10 to 10), and in base 0 an optional "0x"/"0X" prefix for hexadecimal.
// Returns the characters consumed, 0 when no literal stands there.
size_t expr_mpf_read_number(mpf_ptr x, const char *text, size_t len, int base) noexcept;

}  // extern "C"

#endif  // ZRV_EXPR_MPF_H
