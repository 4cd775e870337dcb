// expr-mpq.h -- the rational front end's adapters, which fit library
// routines to the calling styles of the operator table, and its literal
// reader.

#ifndef ZRV_EXPR_MPQ_H
#define ZRV_EXPR_MPQ_H

#include "zrv.h"

#include <cstddef>

extern "C" {

// Truth value and "sgn": -1, 0 or 1 by the sign of the numerator.
int expr_mpq_sgn(mpq_srcptr x) noexcept;
// "==" and "!=": 1 or 0 by the identity of the (canonical) parts.
int expr_mpq_equal(mpq_srcptr x, mpq_srcptr y) noexcept;
int expr_mpq_unequal(mpq_srcptr x, mpq_srcptr y) noexcept;
// "num" and "den": r = the numerator / denominator of x, over 1.  r may be x.
void expr_mpq_num(mpq_ptr r, mpq_srcptr x) noexcept;
void expr_mpq_den(mpq_ptr r, mpq_srcptr x) noexcept;
// "**": r = x^n, numerator and denominator raised separately.  r may be x.
void expr_mpq_pow_ui(mpq_ptr r, mpq_srcptr x, unsigned long n) noexcept;
// An unsigned long argument: an integer (denominator 1) in 0 .. 2^64-1.
int expr_mpq_fits_ulong(mpq_srcptr x) noexcept;
unsigned long expr_mpq_get_ulong(mpq_srcptr x) noexcept;
// Value slot initialisation (rationals have no precision) and x = n/1.
void expr_mpq_init(mpq_ptr x, unsigned long precision) noexcept;
void expr_mpq_set_si(mpq_ptr x, long n) noexcept;
// Reads the integer literal at text (at most len characters) into x as
// x/1; rationals have no literal of their own, fractions are built with
// "/".  Returns the characters consumed, 0 when no literal stands there.
size_t expr_mpq_read_number(mpq_ptr x, const char *text, size_t len, int base) noexcept;

}  // extern "C"

#endif  // ZRV_EXPR_MPQ_H
