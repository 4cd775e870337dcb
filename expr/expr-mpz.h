// expr-mpz.h -- the integer front end's routines that other front ends and
// the tests reuse: the adapters that fit library routines to the calling
// styles of the operator table, and the integer literal reader.

#ifndef ZRV_EXPR_MPZ_H
#define ZRV_EXPR_MPZ_H

#include "zrv.h"

#include <cstddef>

extern "C" {

// Truth value and "sgn": -1, 0 or 1 by the sign of x.
int expr_mpz_sgn(mpz_srcptr x) noexcept;
// 1 when x is even (0 is even) / odd, else 0.
int expr_mpz_even_p(mpz_srcptr x) noexcept;
int expr_mpz_odd_p(mpz_srcptr x) noexcept;
// Bit counts and scans, stored as unsigned long values (the all-ones value
// where the library reports "no such bit" or an unbounded count).
void expr_mpz_popcount(mpz_ptr r, mpz_srcptr x) noexcept;
void expr_mpz_hamdist(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) noexcept;
void expr_mpz_scan0(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept;
void expr_mpz_scan1(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept;
// r = x with bit i set / cleared (two's-complement view).
void expr_mpz_setbit(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept;
void expr_mpz_clrbit(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept;
// "probab_prime_p": mpz_probab_prime_p with a fixed repetition count.
int expr_mpz_probab_prime_p(mpz_srcptr x) noexcept;
// Value slot initialisation; integers have no precision.
void expr_mpz_init(mpz_ptr x, unsigned long precision) noexcept;
// Reads the integer literal at text (at most len characters) into x in the
// given base (0: the prefix decides, as mpz_set_str does).  Returns the
// characters consumed, 0 when no literal stands there (x then unchanged).
size_t expr_mpz_read_number(mpz_ptr x, const char *text, size_t len, int base) noexcept;

}  // extern "C"

#endif  // ZRV_EXPR_MPZ_H
