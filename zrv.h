/* zrv.h -- public interface of the Zorvan multiple-precision library.

   Compiles as C (C99 or later) and as C++.  Every function is exported
   with C linkage under its symbol name (mpn_add_n is __zrvn_add_n, mpz_add
   is __zrvz_add, mpf_add is __zrvf_add); the public names are macros that
   map onto those symbols.  Each declaration carries its contract in one
   comment; "x = ..." means the destination record receives the value, and
   any destination record may also be a source.  The algorithm-level kernel
   routines behind these entry points are internal (mpn/kernel.h).  */

#ifndef ZRV_H
#define ZRV_H

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

#define ZRV_VERSION_MAJOR 6
#define ZRV_VERSION_MINOR 2
#define ZRV_VERSION_PATCHLEVEL 1

#define ZRV_LIMB_BITS 64
#define ZRV_NUMB_BITS 64

#ifdef __cplusplus
#define ZRV_EXTERN_C_BEGIN extern "C" {
#define ZRV_EXTERN_C_END }
#define ZRV_NOEXCEPT noexcept
#else
#define ZRV_EXTERN_C_BEGIN
#define ZRV_EXTERN_C_END
#define ZRV_NOEXCEPT
#endif

#if defined(__GNUC__) || defined(__clang__)
#define ZRV_NORETURN __attribute__((__noreturn__))
#else
#define ZRV_NORETURN
#endif

/* ------------------------------------------------------------------ */
/* Basic types                                                          */

typedef unsigned long int mp_limb_t;        /* 64-bit limb */
typedef long int mp_limb_signed_t;
typedef long int mp_size_t;                 /* limb counts and indices */
typedef unsigned long int mp_bitcnt_t;      /* bit counts */
typedef long int mp_exp_t;                  /* float exponents, in limbs */

typedef mp_limb_t *mp_ptr;
typedef const mp_limb_t *mp_srcptr;

/* Integer record.  _mp_alloc limbs are owned at _mp_d (0: owns nothing and
   _mp_d addresses a shared read-only limb or caller-owned limbs); the sign of
   _mp_size is the sign of the value and its magnitude the limbs in use. */
typedef struct {
  int _mp_alloc;
  int _mp_size;
  mp_limb_t *_mp_d;
} mpz_struct;

typedef mpz_struct mpz_t[1];
typedef mpz_struct *mpz_ptr;
typedef const mpz_struct *mpz_srcptr;

/* Rational record: numerator and denominator in canonical form (positive
   denominator, coprime, zero as 0/1). */
typedef struct {
  mpz_struct _mp_num;
  mpz_struct _mp_den;
} mpq_struct;

typedef mpq_struct mpq_t[1];
typedef mpq_struct *mpq_ptr;
typedef const mpq_struct *mpq_srcptr;

#define mpq_numref(Q) (&((Q)->_mp_num))
#define mpq_denref(Q) (&((Q)->_mp_den))

/* Float record: value = sign * 0.d[n-1]...d[0] (base 2^64) * (2^64)^_mp_exp,
   with n = |_mp_size| <= _mp_prec + 1; the block holds _mp_prec + 1 limbs. */
typedef struct {
  int _mp_prec;
  int _mp_size;
  mp_exp_t _mp_exp;
  mp_limb_t *_mp_d;
} mpf_struct;

typedef mpf_struct mpf_t[1];
typedef mpf_struct *mpf_ptr;
typedef const mpf_struct *mpf_srcptr;

ZRV_EXTERN_C_BEGIN

/* ------------------------------------------------------------------ */
/* Runtime support: allocation hooks and version                         */

/* The library version, "MAJOR.MINOR.PATCHLEVEL". */
extern const char *const zrv_version;

/* Replaces the allocation hooks (a null pointer restores that default); call before creating
   records.  realloc_func and free_func receive the block's exact byte size. */
void zrv_set_memory_functions(void *(*alloc_func)(size_t),
                              void *(*realloc_func)(void *, size_t, size_t),
                              void (*free_func)(void *, size_t)) ZRV_NOEXCEPT;
/* Stores the current hooks through the non-null pointers. */
void zrv_get_memory_functions(void *(**alloc_func)(size_t),
                              void *(**realloc_func)(void *, size_t, size_t),
                              void (**free_func)(void *, size_t)) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Natural-number kernel                                                 */
/*                                                                       */
/* {p, n} is the number held in the n limbs at p, least significant      */
/* first.  Unless a contract says otherwise, a destination may coincide  */
/* exactly with a source of the same size but must not overlap one       */
/* partially, and n >= 1.                                                */

/* Addition and subtraction. */
#define mpn_add_n __zrvn_add_n
/* {rp, n} = {up, n} + {vp, n}; returns the carry (0 or 1). */
mp_limb_t mpn_add_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_add_nc __zrvn_add_nc
/* {rp, n} = {up, n} + {vp, n} + ci (ci 0 or 1); returns the carry. */
mp_limb_t mpn_add_nc(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, mp_limb_t ci) ZRV_NOEXCEPT;
#define mpn_sub_n __zrvn_sub_n
/* {rp, n} = {up, n} - {vp, n} modulo B^n; returns the borrow (0 or 1). */
mp_limb_t mpn_sub_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_sub_nc __zrvn_sub_nc
/* {rp, n} = {up, n} - {vp, n} - bi (bi 0 or 1) modulo B^n; returns the borrow. */
mp_limb_t mpn_sub_nc(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, mp_limb_t bi) ZRV_NOEXCEPT;
#define mpn_add __zrvn_add
/* {rp, un} = {up, un} + {vp, vn}, un >= vn >= 0; returns the carry. */
mp_limb_t mpn_add(mp_ptr rp, mp_srcptr up, mp_size_t un, mp_srcptr vp, mp_size_t vn) ZRV_NOEXCEPT;
#define mpn_sub __zrvn_sub
/* {rp, un} = {up, un} - {vp, vn} modulo B^un, un >= vn >= 0; returns the borrow. */
mp_limb_t mpn_sub(mp_ptr rp, mp_srcptr up, mp_size_t un, mp_srcptr vp, mp_size_t vn) ZRV_NOEXCEPT;
#define mpn_add_1 __zrvn_add_1
/* {rp, n} = {up, n} + v, n >= 0; returns the carry. */
mp_limb_t mpn_add_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) ZRV_NOEXCEPT;
#define mpn_sub_1 __zrvn_sub_1
/* {rp, n} = {up, n} - v modulo B^n, n >= 0; returns the borrow. */
mp_limb_t mpn_sub_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) ZRV_NOEXCEPT;
#define mpn_neg __zrvn_neg
/* {rp, n} = B^n - {up, n} (0 for 0); returns 1 when {up, n} was non-zero. */
mp_limb_t mpn_neg(mp_ptr rp, mp_srcptr up, mp_size_t n) ZRV_NOEXCEPT;

/* Products and sums of products by one limb. */
#define mpn_mul_1 __zrvn_mul_1
/* {rp, n} = low n limbs of {up, n} * v; returns the high limb. */
mp_limb_t mpn_mul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) ZRV_NOEXCEPT;
#define mpn_mul_1c __zrvn_mul_1c
/* {rp, n} = low n limbs of {up, n} * v + c; returns the high limb. */
mp_limb_t mpn_mul_1c(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v, mp_limb_t c) ZRV_NOEXCEPT;
#define mpn_addmul_1 __zrvn_addmul_1
/* {rp, n} += {up, n} * v; returns the carry limb.  rp must not overlap up. */
mp_limb_t mpn_addmul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) ZRV_NOEXCEPT;
#define mpn_submul_1 __zrvn_submul_1
/* {rp, n} -= {up, n} * v; returns the borrow limb.  rp must not overlap up. */
mp_limb_t mpn_submul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) ZRV_NOEXCEPT;

/* Shifts by 1 to 63 bits. */
#define mpn_lshift __zrvn_lshift
/* {rp, n} = low n limbs of {up, n} << cnt, 0 < cnt < 64; returns the bits shifted out.  rp may start at or above up. */
mp_limb_t mpn_lshift(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) ZRV_NOEXCEPT;
#define mpn_rshift __zrvn_rshift
/* {rp, n} = {up, n} >> cnt, 0 < cnt < 64; returns the bits shifted out, in the high bits.
   rp may start at or below up. */
mp_limb_t mpn_rshift(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) ZRV_NOEXCEPT;

/* Copies, comparisons and logic. */
#define mpn_copyi __zrvn_copyi
/* {rp, n} = {up, n}, copying upward (rp <= up may overlap), n >= 0. */
void mpn_copyi(mp_ptr rp, mp_srcptr up, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_copyd __zrvn_copyd
/* {rp, n} = {up, n}, copying downward (rp >= up may overlap), n >= 0. */
void mpn_copyd(mp_ptr rp, mp_srcptr up, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_zero __zrvn_zero
/* {rp, n} = 0, n >= 0. */
void mpn_zero(mp_ptr rp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_cmp __zrvn_cmp
/* Sign of {up, n} - {vp, n}: -1, 0 or 1; n >= 0. */
int mpn_cmp(mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_zero_p __zrvn_zero_p
/* 1 when {up, n} is zero, else 0; n >= 0. */
int mpn_zero_p(mp_srcptr up, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_com __zrvn_com
/* {rp, n} = bitwise complement of {up, n}. */
void mpn_com(mp_ptr rp, mp_srcptr up, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_and_n __zrvn_and_n
/* {rp, n} = {up, n} AND {vp, n}. */
void mpn_and_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_andn_n __zrvn_andn_n
/* {rp, n} = {up, n} AND NOT {vp, n}. */
void mpn_andn_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_ior_n __zrvn_ior_n
/* {rp, n} = {up, n} OR {vp, n}. */
void mpn_ior_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_xor_n __zrvn_xor_n
/* {rp, n} = {up, n} XOR {vp, n}. */
void mpn_xor_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_popcount __zrvn_popcount
/* Number of one bits in {up, n}, n >= 0. */
mp_bitcnt_t mpn_popcount(mp_srcptr up, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_hamdist __zrvn_hamdist
/* Number of bit positions where {up, n} and {vp, n} differ, n >= 0. */
mp_bitcnt_t mpn_hamdist(mp_srcptr up, mp_srcptr vp, mp_size_t n) ZRV_NOEXCEPT;

/* Multiplication; the method is chosen by operand size. */
#define mpn_mul __zrvn_mul
/* {r, un + vn} = {u, un} * {v, vn}, un >= vn >= 1; returns r[un + vn - 1].  r must not overlap u or v. */
mp_limb_t mpn_mul(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) ZRV_NOEXCEPT;
#define mpn_mul_balanced __zrvn_mul_balanced
/* {r, 2n} = {u, n} * {v, n}, n >= 1.  r must not overlap u or v. */
void mpn_mul_balanced(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_sqr __zrvn_sqr
/* {r, 2n} = {u, n}^2, n >= 1.  r must not overlap u. */
void mpn_sqr(mp_ptr r, mp_srcptr u, mp_size_t n) ZRV_NOEXCEPT;

/* Division.  A divisor's top limb must be non-zero; a zero divisor is a
   division by zero. */
#define mpn_tdiv_qr __zrvn_tdiv_qr
/* {q, nn - dn + 1} = {n, nn} / {d, dn}, {r, dn} = remainder; qxn = 0, nn >= dn >= 1.
   r may equal n; q must not overlap n, d or r. */
void mpn_tdiv_qr(mp_ptr q, mp_ptr r, mp_size_t qxn, mp_srcptr n, mp_size_t nn, mp_srcptr d,
                 mp_size_t dn) ZRV_NOEXCEPT;
#define mpn_div_q __zrvn_div_q
/* {q, nn - dn + 1} = floor({n, nn} / {d, dn}), nn >= dn >= 1; scratch has nn + 1 limbs and may be n
   (then destroyed).  q must not overlap n or d. */
void mpn_div_q(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_ptr scratch) ZRV_NOEXCEPT;
#define mpn_divrem __zrvn_divrem
/* {q, nn - dn + qxn} and the returned top limb = {n, nn} B^qxn / {d, dn}; the remainder
   replaces {n, dn}.  nn >= dn >= 1. */
mp_limb_t mpn_divrem(mp_ptr q, mp_size_t qxn, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn) ZRV_NOEXCEPT;
#define mpn_divrem_1 __zrvn_divrem_1
/* {q, un + qxn} = {u, un} B^qxn / d, d != 0; returns the remainder.  q may equal u when qxn = 0. */
mp_limb_t mpn_divrem_1(mp_ptr q, mp_size_t qxn, mp_srcptr u, mp_size_t un, mp_limb_t d) ZRV_NOEXCEPT;
#define mpn_mod_1 __zrvn_mod_1
/* {a, n} mod b, b != 0, n >= 0. */
mp_limb_t mpn_mod_1(mp_srcptr a, mp_size_t n, mp_limb_t b) ZRV_NOEXCEPT;
#define mpn_divexact_limb __zrvn_divexact_limb
/* {q, nn} = {n, nn} / d where d != 0 divides {n, nn} exactly; q may equal n. */
void mpn_divexact_limb(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_limb_t d) ZRV_NOEXCEPT;
#define mpn_div_exact __zrvn_div_exact
/* {q, nn - dn + 1} = {n, nn} / {d, dn} when the division is exact (else unspecified), nn >= dn.
   q must not overlap n or d. */
void mpn_div_exact(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn) ZRV_NOEXCEPT;
#define mpn_is_divisible __zrvn_is_divisible
/* 1 when {d, dn} divides {a, an}, else 0; an = 0 or a[an - 1] != 0. */
int mpn_is_divisible(mp_srcptr a, mp_size_t an, mp_srcptr d, mp_size_t dn) ZRV_NOEXCEPT;

/* Radix conversion: digit values 0..base-1, most significant first, base 2..256. */
#define mpn_get_str __zrvn_get_str
/* Digits of {up, un} at str (one 0 digit for un = 0); returns their count.  up[un - 1] != 0;
   {up, un} is destroyed unless base is a power of two. */
size_t mpn_get_str(unsigned char *str, int base, mp_ptr up, mp_size_t un) ZRV_NOEXCEPT;
#define mpn_set_str __zrvn_set_str
/* {rp, result} = the number whose len >= 1 digit values are at str; returns the limb count.  rp has
   room for floor(len log2(base) / 64) + 2 limbs. */
mp_size_t mpn_set_str(mp_ptr rp, const unsigned char *str, size_t len, int base) ZRV_NOEXCEPT;

/* Roots. */
#define mpn_sqrtrem __zrvn_sqrtrem
/* {s, (nn + 1)/2} = floor(sqrt({n, nn})), remainder to {r, nn} unless r is null; returns the
   remainder's size (0 for a perfect square).  n[nn - 1] != 0; s must not overlap n or r. */
mp_size_t mpn_sqrtrem(mp_ptr s, mp_ptr r, mp_srcptr n, mp_size_t nn) ZRV_NOEXCEPT;
#define mpn_is_square __zrvn_is_square
/* 1 when {a, n} is a perfect square, else 0; n >= 1, a[n - 1] != 0. */
int mpn_is_square(mp_srcptr a, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_rootrem __zrvn_rootrem
/* {root, ceil(un/k)} = floor({u, un}^(1/k)), k >= 2, remainder to {rem, un} unless rem is null;
   returns the remainder's size (with rem null: non-zero iff inexact).  root, rem must not overlap u. */
mp_size_t mpn_rootrem(mp_ptr root, mp_ptr rem, mp_srcptr u, mp_size_t un, mp_limb_t k) ZRV_NOEXCEPT;

/* Greatest common divisors. */
#define mpn_gcd __zrvn_gcd
/* {gp, result} = gcd({up, un}, {vp, n}), un >= n >= 1, vp[n - 1] != 0, one operand odd; returns the
   size.  Both operands are destroyed; gp has n limbs and may equal vp. */
mp_size_t mpn_gcd(mp_ptr gp, mp_ptr up, mp_size_t un, mp_ptr vp, mp_size_t n) ZRV_NOEXCEPT;
#define mpn_gcd_1 __zrvn_gcd_1
/* gcd({up, n}, v), n >= 1, {up, n} != 0, v != 0. */
mp_limb_t mpn_gcd_1(mp_srcptr up, mp_size_t n, mp_limb_t v) ZRV_NOEXCEPT;
#define mpn_gcdext __zrvn_gcdext
/* {gp, result} = gcd({ap, an}, {bp, n}), an >= n >= 1, bp[n - 1] != 0, and a cofactor S with
   G = S A (mod B) at up, signed size in *usize.  gp has n limbs, up n + 1; a and b are destroyed. */
mp_size_t mpn_gcdext(mp_ptr gp, mp_ptr up, mp_size_t *usize, mp_ptr ap, mp_size_t an, mp_ptr bp,
                     mp_size_t n) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Integers                                                              */

/* Records: initialisation, growth, assignment. */
#define mpz_init __zrvz_init
/* x = 0, owning no limbs. */
void mpz_init(mpz_ptr x) ZRV_NOEXCEPT;
#define mpz_init2 __zrvz_init2
/* x = 0 with room for bits bits. */
void mpz_init2(mpz_ptr x, mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpz_init_set __zrvz_init_set
/* Initialises x to u. */
void mpz_init_set(mpz_ptr x, mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_init_set_ui __zrvz_init_set_ui
/* Initialises x to v. */
void mpz_init_set_ui(mpz_ptr x, unsigned long int v) ZRV_NOEXCEPT;
#define mpz_init_set_si __zrvz_init_set_si
/* Initialises x to v. */
void mpz_init_set_si(mpz_ptr x, signed long int v) ZRV_NOEXCEPT;
#define mpz_clear __zrvz_clear
/* Releases the limbs of x; x must be initialised again before further use. */
void mpz_clear(mpz_ptr x) ZRV_NOEXCEPT;
#define mpz_realloc __zrvz_realloc
/* Resizes x to exactly max(n, 1) limbs (a value that no longer fits becomes 0); returns the limbs. */
mp_ptr mpz_realloc(mpz_ptr x, mp_size_t n) ZRV_NOEXCEPT;
#define _mpz_realloc __zrvz_realloc
#define mpz_roinit_n __zrvz_roinit_n
/* Makes x a read-only view of the caller's limbs {limbs, |n|} with the sign of n; returns x. */
mpz_srcptr mpz_roinit_n(mpz_ptr x, mp_srcptr limbs, mp_size_t n) ZRV_NOEXCEPT;

#define mpz_set __zrvz_set
/* w = u. */
void mpz_set(mpz_ptr w, mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_set_ui __zrvz_set_ui
/* w = v. */
void mpz_set_ui(mpz_ptr w, unsigned long int v) ZRV_NOEXCEPT;
#define mpz_set_si __zrvz_set_si
/* w = v. */
void mpz_set_si(mpz_ptr w, signed long int v) ZRV_NOEXCEPT;
#define mpz_swap __zrvz_swap
/* Exchanges the values (and limb blocks) of x and y. */
void mpz_swap(mpz_ptr x, mpz_ptr y) ZRV_NOEXCEPT;
#define mpz_get_ui __zrvz_get_ui
/* The low limb of |u|. */
unsigned long int mpz_get_ui(mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_fits_ulong_p __zrvz_fits_ulong_p
/* 1 when 0 <= u < 2^64, else 0. */
int mpz_fits_ulong_p(mpz_srcptr u) ZRV_NOEXCEPT;

/* Sign, comparison, addition, products by small values. */
#define mpz_abs __zrvz_abs
/* w = |u|. */
void mpz_abs(mpz_ptr w, mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_neg __zrvz_neg
/* w = -u. */
void mpz_neg(mpz_ptr w, mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_cmp __zrvz_cmp
/* Negative, zero or positive as u <, =, > v. */
int mpz_cmp(mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpz_cmp_ui __zrvz_cmp_ui
/* Negative, zero or positive as u <, =, > v. */
int mpz_cmp_ui(mpz_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpz_cmpabs __zrvz_cmpabs
/* Negative, zero or positive as |u| <, =, > |v|. */
int mpz_cmpabs(mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpz_cmpabs_ui __zrvz_cmpabs_ui
/* Negative, zero or positive as |u| <, =, > v. */
int mpz_cmpabs_ui(mpz_srcptr u, unsigned long int v) ZRV_NOEXCEPT;

#define mpz_add __zrvz_add
/* w = u + v. */
void mpz_add(mpz_ptr w, mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpz_sub __zrvz_sub
/* w = u - v. */
void mpz_sub(mpz_ptr w, mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpz_add_ui __zrvz_add_ui
/* w = u + v. */
void mpz_add_ui(mpz_ptr w, mpz_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpz_sub_ui __zrvz_sub_ui
/* w = u - v. */
void mpz_sub_ui(mpz_ptr w, mpz_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpz_addmul_ui __zrvz_addmul_ui
/* w = w + x * y. */
void mpz_addmul_ui(mpz_ptr w, mpz_srcptr x, unsigned long int y) ZRV_NOEXCEPT;
#define mpz_submul_ui __zrvz_submul_ui
/* w = w - x * y. */
void mpz_submul_ui(mpz_ptr w, mpz_srcptr x, unsigned long int y) ZRV_NOEXCEPT;
#define mpz_mul_ui __zrvz_mul_ui
/* w = u * v. */
void mpz_mul_ui(mpz_ptr w, mpz_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpz_mul_si __zrvz_mul_si
/* w = u * v. */
void mpz_mul_si(mpz_ptr w, mpz_srcptr u, long int v) ZRV_NOEXCEPT;
#define mpz_mul_2exp __zrvz_mul_2exp
/* w = u * 2^cnt. */
void mpz_mul_2exp(mpz_ptr w, mpz_srcptr u, mp_bitcnt_t cnt) ZRV_NOEXCEPT;

/* Multiplication. */
#define mpz_mul __zrvz_mul
/* w = u * v. */
void mpz_mul(mpz_ptr w, mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;

/* Text and binary conversion.  Output radix: 2..36 lower-case digits, -2..-36 upper case,
   37..62 digits 0-9, A-Z, a-z; -1..1 mean 10. */
#define mpz_set_str __zrvz_set_str
/* x = the integer in text (base 2..62, or 0 for a 0x/0b/0 prefix); 0 on success, -1 with x unchanged. */
int mpz_set_str(mpz_ptr x, const char *text, int base) ZRV_NOEXCEPT;
#define mpz_init_set_str __zrvz_init_set_str
/* Initialises x, then as mpz_set_str (x is 0 on failure). */
int mpz_init_set_str(mpz_ptr x, const char *text, int base) ZRV_NOEXCEPT;
#define mpz_get_str __zrvz_get_str
/* Digits of x in radix, '-' first when negative, terminated; into buf, or a block from the
   allocation hook when buf is null.  Null for an invalid radix. */
char *mpz_get_str(char *buf, int radix, mpz_srcptr x) ZRV_NOEXCEPT;
#define mpz_out_str __zrvz_out_str
/* Writes x in base to stream (standard output when null); returns the bytes written, 0 on error. */
size_t mpz_out_str(FILE *stream, int base, mpz_srcptr x) ZRV_NOEXCEPT;
#define mpz_sizeinbase __zrvz_sizeinbase
/* Digits of |x| in base 2..62: exact for powers of two, at most one too many otherwise; 1 for 0. */
size_t mpz_sizeinbase(mpz_srcptr x, int base) ZRV_NOEXCEPT;
#define mpz_import __zrvz_import
/* x = the non-negative integer held in count words of size bytes at data (order 1: most
   significant word first, -1 least; endian 1 big, -1 little, 0 native; nails bits unused per word). */
void mpz_import(mpz_ptr x, size_t count, int order, size_t size, int endian, size_t nails,
                const void *data) ZRV_NOEXCEPT;
#define mpz_export __zrvz_export
/* Writes |x| as words to out (a block from the allocation hook when null), word count to
   *count_out when non-null; returns the data pointer.  Word layout as mpz_import. */
void *mpz_export(void *out, size_t *count_out, int order, size_t size, int endian, size_t nails,
                 mpz_srcptr x) ZRV_NOEXCEPT;

/* Division: t rounds the quotient toward zero, f toward minus infinity, c toward plus
   infinity; the remainder takes the sign that makes n = q d + r.  d = 0 is a division by
   zero.  In the qr forms q and r must be distinct records. */
#define mpz_tdiv_q __zrvz_tdiv_q
/* q = trunc(n / d). */
void mpz_tdiv_q(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_tdiv_r __zrvz_tdiv_r
/* r = n - trunc(n / d) d. */
void mpz_tdiv_r(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_tdiv_qr __zrvz_tdiv_qr
/* q = trunc(n / d), r = n - q d. */
void mpz_tdiv_qr(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_fdiv_q __zrvz_fdiv_q
/* q = floor(n / d). */
void mpz_fdiv_q(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_fdiv_r __zrvz_fdiv_r
/* r = n - floor(n / d) d (sign of d). */
void mpz_fdiv_r(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_fdiv_qr __zrvz_fdiv_qr
/* q = floor(n / d), r = n - q d. */
void mpz_fdiv_qr(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_cdiv_q __zrvz_cdiv_q
/* q = ceil(n / d). */
void mpz_cdiv_q(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_cdiv_r __zrvz_cdiv_r
/* r = n - ceil(n / d) d (opposite sign to d). */
void mpz_cdiv_r(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_cdiv_qr __zrvz_cdiv_qr
/* q = ceil(n / d), r = n - q d. */
void mpz_cdiv_qr(mpz_ptr q, mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_mod __zrvz_mod
/* r = n mod |d|, 0 <= r < |d|. */
void mpz_mod(mpz_ptr r, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;

/* By an unsigned long d: each returns |remainder|. */
#define mpz_tdiv_ui __zrvz_tdiv_ui
/* |n - trunc(n / d) d|. */
unsigned long int mpz_tdiv_ui(mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_tdiv_q_ui __zrvz_tdiv_q_ui
/* q = trunc(n / d). */
unsigned long int mpz_tdiv_q_ui(mpz_ptr q, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_tdiv_r_ui __zrvz_tdiv_r_ui
/* r = n - trunc(n / d) d. */
unsigned long int mpz_tdiv_r_ui(mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_tdiv_qr_ui __zrvz_tdiv_qr_ui
/* q = trunc(n / d), r = n - q d. */
unsigned long int mpz_tdiv_qr_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_fdiv_ui __zrvz_fdiv_ui
/* |n - floor(n / d) d|. */
unsigned long int mpz_fdiv_ui(mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_fdiv_q_ui __zrvz_fdiv_q_ui
/* q = floor(n / d). */
unsigned long int mpz_fdiv_q_ui(mpz_ptr q, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_fdiv_r_ui __zrvz_fdiv_r_ui
/* r = n - floor(n / d) d. */
unsigned long int mpz_fdiv_r_ui(mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_fdiv_qr_ui __zrvz_fdiv_qr_ui
/* q = floor(n / d), r = n - q d. */
unsigned long int mpz_fdiv_qr_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_cdiv_ui __zrvz_cdiv_ui
/* |n - ceil(n / d) d|. */
unsigned long int mpz_cdiv_ui(mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_cdiv_q_ui __zrvz_cdiv_q_ui
/* q = ceil(n / d). */
unsigned long int mpz_cdiv_q_ui(mpz_ptr q, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_cdiv_r_ui __zrvz_cdiv_r_ui
/* r = n - ceil(n / d) d. */
unsigned long int mpz_cdiv_r_ui(mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_cdiv_qr_ui __zrvz_cdiv_qr_ui
/* q = ceil(n / d), r = n - q d. */
unsigned long int mpz_cdiv_qr_ui(mpz_ptr q, mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_mod_ui __zrvz_mod_ui
/* r = n mod d (non-negative); returns r. */
unsigned long int mpz_mod_ui(mpz_ptr r, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;

/* By 2^cnt. */
#define mpz_tdiv_q_2exp __zrvz_tdiv_q_2exp
/* q = trunc(n / 2^cnt). */
void mpz_tdiv_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;
#define mpz_tdiv_r_2exp __zrvz_tdiv_r_2exp
/* r = n - trunc(n / 2^cnt) 2^cnt. */
void mpz_tdiv_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;
#define mpz_fdiv_q_2exp __zrvz_fdiv_q_2exp
/* q = floor(n / 2^cnt). */
void mpz_fdiv_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;
#define mpz_fdiv_r_2exp __zrvz_fdiv_r_2exp
/* r = n mod 2^cnt, non-negative. */
void mpz_fdiv_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;
#define mpz_cdiv_q_2exp __zrvz_cdiv_q_2exp
/* q = ceil(n / 2^cnt). */
void mpz_cdiv_q_2exp(mpz_ptr q, mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;
#define mpz_cdiv_r_2exp __zrvz_cdiv_r_2exp
/* r = n - ceil(n / 2^cnt) 2^cnt, not positive. */
void mpz_cdiv_r_2exp(mpz_ptr r, mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;

/* Exact division and divisibility. */
#define mpz_divexact __zrvz_divexact
/* q = n / d where d divides n (otherwise q is unspecified). */
void mpz_divexact(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_divexact_ui __zrvz_divexact_ui
/* q = n / d where d divides n. */
void mpz_divexact_ui(mpz_ptr q, mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_divexact_by_gcd __zrvz_divexact_by_gcd
/* q = n / d for a positive d known to divide n (a common factor already found). */
void mpz_divexact_by_gcd(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_divisible_p __zrvz_divisible_p
/* 1 when d divides n (d = 0: only n = 0), else 0. */
int mpz_divisible_p(mpz_srcptr n, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_divisible_ui_p __zrvz_divisible_ui_p
/* 1 when d divides n (d = 0: only n = 0), else 0. */
int mpz_divisible_ui_p(mpz_srcptr n, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_divisible_2exp_p __zrvz_divisible_2exp_p
/* 1 when 2^cnt divides n, else 0. */
int mpz_divisible_2exp_p(mpz_srcptr n, mp_bitcnt_t cnt) ZRV_NOEXCEPT;
#define mpz_congruent_p __zrvz_congruent_p
/* 1 when a = c (mod d) (d = 0: a = c), else 0. */
int mpz_congruent_p(mpz_srcptr a, mpz_srcptr c, mpz_srcptr d) ZRV_NOEXCEPT;
#define mpz_congruent_ui_p __zrvz_congruent_ui_p
/* 1 when n = c (mod d) (d = 0: n = c), else 0. */
int mpz_congruent_ui_p(mpz_srcptr n, unsigned long int c, unsigned long int d) ZRV_NOEXCEPT;
#define mpz_congruent_2exp_p __zrvz_congruent_2exp_p
/* 1 when a = c (mod 2^cnt), else 0. */
int mpz_congruent_2exp_p(mpz_srcptr a, mpz_srcptr c, mp_bitcnt_t cnt) ZRV_NOEXCEPT;

/* Bits, on the two's complement of negative values. */
#define mpz_and __zrvz_and
/* r = a AND b. */
void mpz_and(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) ZRV_NOEXCEPT;
#define mpz_ior __zrvz_ior
/* r = a OR b. */
void mpz_ior(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) ZRV_NOEXCEPT;
#define mpz_xor __zrvz_xor
/* r = a XOR b. */
void mpz_xor(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) ZRV_NOEXCEPT;
#define mpz_com __zrvz_com
/* r = NOT a = -a - 1. */
void mpz_com(mpz_ptr r, mpz_srcptr a) ZRV_NOEXCEPT;
#define mpz_setbit __zrvz_setbit
/* Sets bit number bit of x. */
void mpz_setbit(mpz_ptr x, mp_bitcnt_t bit) ZRV_NOEXCEPT;
#define mpz_clrbit __zrvz_clrbit
/* Clears bit number bit of x. */
void mpz_clrbit(mpz_ptr x, mp_bitcnt_t bit) ZRV_NOEXCEPT;
#define mpz_tstbit __zrvz_tstbit
/* Bit number bit of x, 0 or 1. */
int mpz_tstbit(mpz_srcptr x, mp_bitcnt_t bit) ZRV_NOEXCEPT;
#define mpz_scan0 __zrvz_scan0
/* Index of the first 0 bit at or above start; ~0 when there is none (x < 0 past its top). */
mp_bitcnt_t mpz_scan0(mpz_srcptr x, mp_bitcnt_t start) ZRV_NOEXCEPT;
#define mpz_scan1 __zrvz_scan1
/* Index of the first 1 bit at or above start; ~0 when there is none (x >= 0 past its top). */
mp_bitcnt_t mpz_scan1(mpz_srcptr x, mp_bitcnt_t start) ZRV_NOEXCEPT;
#define mpz_popcount __zrvz_popcount
/* Number of 1 bits of x >= 0; ~0 for a negative x. */
mp_bitcnt_t mpz_popcount(mpz_srcptr x) ZRV_NOEXCEPT;
#define mpz_hamdist __zrvz_hamdist
/* Number of differing bits of a and b of the same sign; ~0 for opposite signs. */
mp_bitcnt_t mpz_hamdist(mpz_srcptr a, mpz_srcptr b) ZRV_NOEXCEPT;

/* GCD, LCM and inverse. */
#define mpz_gcd __zrvz_gcd
/* g = gcd(u, v) >= 0 (0 when both are 0). */
void mpz_gcd(mpz_ptr g, mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpz_lcm __zrvz_lcm
/* r = lcm(u, v) >= 0 (0 when either is 0). */
void mpz_lcm(mpz_ptr r, mpz_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpz_gcdext __zrvz_gcdext
/* g = gcd(|a|, |b|) = s a + t b; g, s and t may each be null. */
void mpz_gcdext(mpz_ptr g, mpz_ptr s, mpz_ptr t, mpz_srcptr a, mpz_srcptr b) ZRV_NOEXCEPT;
#define mpz_invert __zrvz_invert
/* inv = x^-1 mod |n| in [0, |n|) and 1, or 0 (inv unchanged) when no inverse exists. */
int mpz_invert(mpz_ptr inv, mpz_srcptr x, mpz_srcptr n) ZRV_NOEXCEPT;

/* Integer powers, modular powers and roots. */
#define mpz_pow_ui __zrvz_pow_ui
/* r = b^e (0^0 = 1); a result too large for any record reports the integer overflow and aborts. */
void mpz_pow_ui(mpz_ptr r, mpz_srcptr b, unsigned long int e) ZRV_NOEXCEPT;
#define mpz_pow_limbs_ui __zrvz_pow_limbs_ui
/* r = (bp as an integer of signed size bsize)^e; bp may be r's own limbs (the engine of mpz_pow_ui). */
void mpz_pow_limbs_ui(mpz_ptr r, mp_srcptr bp, mp_size_t bsize, unsigned long int e) ZRV_NOEXCEPT;
#define mpz_powm __zrvz_powm
/* r = b^e mod |m| in [0, |m|), as Python's pow(b, e, abs(m)); e < 0 inverts b; m = 0 or no inverse: division by zero. */
void mpz_powm(mpz_ptr r, mpz_srcptr b, mpz_srcptr e, mpz_srcptr m) ZRV_NOEXCEPT;
#define mpz_powm_ui __zrvz_powm_ui
/* r = b^e mod |m| in [0, |m|) for a word exponent; m = 0 raises division by zero. */
void mpz_powm_ui(mpz_ptr r, mpz_srcptr b, unsigned long int e, mpz_srcptr m) ZRV_NOEXCEPT;
#define mpz_sqrt __zrvz_sqrt
/* r = floor(sqrt(u)); u < 0 raises the square-root-of-negative error. */
void mpz_sqrt(mpz_ptr r, mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_root __zrvz_root
/* r (may be null) = n-th root of u truncated towards zero; 1 when exact; n = 0: division by zero; even root of u < 0: square-root-of-negative. */
int mpz_root(mpz_ptr r, mpz_srcptr u, unsigned long int n) ZRV_NOEXCEPT;
#define mpz_perfect_square_p __zrvz_perfect_square_p
/* 1 when u is the square of an integer (0 is), else 0. */
int mpz_perfect_square_p(mpz_srcptr u) ZRV_NOEXCEPT;
#define mpz_perfect_power_p __zrvz_perfect_power_p
/* 1 when u = x^k for integers x and k >= 2 (0, 1 and -1 are; a negative u needs an odd k), else 0. */
int mpz_perfect_power_p(mpz_srcptr u) ZRV_NOEXCEPT;

/* Jacobi, Legendre and Kronecker symbols. */
#define mpz_jacobi __zrvz_jacobi
/* The Kronecker symbol (a/b): -1, 0 or 1; the Jacobi symbol for odd positive b. */
int mpz_jacobi(mpz_srcptr a, mpz_srcptr b) ZRV_NOEXCEPT;
/* The Legendre and Kronecker symbols are the same routine: it computes the
   Kronecker symbol, which is the Jacobi symbol for odd positive b and the
   Legendre symbol for odd prime b. */
#define mpz_legendre __zrvz_jacobi
#define mpz_kronecker __zrvz_jacobi
#define mpz_kronecker_ui __zrvz_kronecker_ui
/* The Kronecker symbol (a/b). */
int mpz_kronecker_ui(mpz_srcptr a, unsigned long b) ZRV_NOEXCEPT;

/* @@ mpz: factorials, binomials, Fibonacci and Lucas numbers @@ */
/* r = n!. */
#define mpz_fac_ui __zrvz_fac_ui
void mpz_fac_ui(mpz_ptr r, unsigned long int n) ZRV_NOEXCEPT;
/* r = binomial(n, k); for n < 0 it is (-1)^k binomial(-n + k - 1, k), and 0
   for 0 <= n < k.  r may be n. */
#define mpz_bin_ui __zrvz_bin_ui
void mpz_bin_ui(mpz_ptr r, mpz_srcptr n, unsigned long int k) ZRV_NOEXCEPT;
/* r = F(n), the n-th Fibonacci number (F(0) = 0, F(1) = 1). */
#define mpz_fib_ui __zrvz_fib_ui
void mpz_fib_ui(mpz_ptr r, unsigned long int n) ZRV_NOEXCEPT;
/* r = L(n), the n-th Lucas number (L(0) = 2, L(1) = 1). */
#define mpz_lucnum_ui __zrvz_lucnum_ui
void mpz_lucnum_ui(mpz_ptr r, unsigned long int n) ZRV_NOEXCEPT;

/* @@ mpz: probable primes @@ */
/* 2 if n is certainly prime, 1 if it is probably prime, 0 if it is
   composite (the sign of n is ignored).  Exact for |n| <= 1000000; above,
   trial division, the Baillie-PSW test, and reps - 24 further Miller-Rabin
   rounds with pseudo-random bases. */
#define mpz_probab_prime_p __zrvz_probab_prime_p
int mpz_probab_prime_p(mpz_srcptr n, int reps) ZRV_NOEXCEPT;
/* p = the smallest probable prime greater than n (2 for n < 2).  p may be
   n. */
#define mpz_nextprime __zrvz_nextprime
void mpz_nextprime(mpz_ptr p, mpz_srcptr n) ZRV_NOEXCEPT;

/* Record accessors as macros (no function call). */
#define mpz_sgn(Z) ((Z)->_mp_size < 0 ? -1 : (Z)->_mp_size > 0)
#define mpz_size(Z) ((size_t)((Z)->_mp_size < 0 ? -(Z)->_mp_size : (Z)->_mp_size))
#define mpz_limbs_read(Z) ((mp_srcptr)(Z)->_mp_d)

/* ------------------------------------------------------------------ */
/* Rationals: every result is canonical (see mpq_canonicalize)          */

#define mpq_init __zrvq_init
/* q = 0/1. */
void mpq_init(mpq_ptr q) ZRV_NOEXCEPT;
#define mpq_clear __zrvq_clear
/* Releases both parts of q. */
void mpq_clear(mpq_ptr q) ZRV_NOEXCEPT;
#define mpq_set __zrvq_set
/* dst = src. */
void mpq_set(mpq_ptr dst, mpq_srcptr src) ZRV_NOEXCEPT;
#define mpq_set_ui __zrvq_set_ui
/* q = n/d as given (d != 0; call mpq_canonicalize when n/d may share factors). */
void mpq_set_ui(mpq_ptr q, unsigned long int n, unsigned long int d) ZRV_NOEXCEPT;
#define mpq_set_si __zrvq_set_si
/* q = n/d as given (d != 0; call mpq_canonicalize when n/d may share factors). */
void mpq_set_si(mpq_ptr q, signed long int n, unsigned long int d) ZRV_NOEXCEPT;
#define mpq_set_z __zrvq_set_z
/* q = z/1. */
void mpq_set_z(mpq_ptr q, mpz_srcptr z) ZRV_NOEXCEPT;
#define mpq_set_str __zrvq_set_str
/* q = "num" or "num/den" in base as mpz_set_str, not canonicalised; 0 on success, -1 on failure
   (a part that did not parse is unchanged). */
int mpq_set_str(mpq_ptr q, const char *str, int base) ZRV_NOEXCEPT;
#define mpq_swap __zrvq_swap
/* Exchanges a and b. */
void mpq_swap(mpq_ptr a, mpq_ptr b) ZRV_NOEXCEPT;
#define mpq_get_str __zrvq_get_str
/* "num/den" (or "num" when den is 1) in base as mpz_get_str; into buf or a new block. */
char *mpq_get_str(char *buf, int base, mpq_srcptr q) ZRV_NOEXCEPT;
#define mpq_out_str __zrvq_out_str
/* Writes q as mpq_get_str to stream (standard output when null); returns the bytes written. */
size_t mpq_out_str(FILE *stream, int base, mpq_srcptr q) ZRV_NOEXCEPT;
#define mpq_canonicalize __zrvq_canonicalize
/* Removes common factors and makes the denominator positive; zero denominator: division by zero. */
void mpq_canonicalize(mpq_ptr q) ZRV_NOEXCEPT;
#define mpq_neg __zrvq_neg
/* dst = -src. */
void mpq_neg(mpq_ptr dst, mpq_srcptr src) ZRV_NOEXCEPT;
#define mpq_abs __zrvq_abs
/* dst = |src|. */
void mpq_abs(mpq_ptr dst, mpq_srcptr src) ZRV_NOEXCEPT;
#define mpq_inv __zrvq_inv
/* r = 1/a; a = 0 is a division by zero. */
void mpq_inv(mpq_ptr r, mpq_srcptr a) ZRV_NOEXCEPT;
#define mpq_add __zrvq_add
/* r = a + b. */
void mpq_add(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) ZRV_NOEXCEPT;
#define mpq_sub __zrvq_sub
/* r = a - b. */
void mpq_sub(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) ZRV_NOEXCEPT;
#define mpq_mul __zrvq_mul
/* r = a * b. */
void mpq_mul(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) ZRV_NOEXCEPT;
#define mpq_div __zrvq_div
/* r = a / b; b = 0 is a division by zero. */
void mpq_div(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) ZRV_NOEXCEPT;
#define mpq_mul_2exp __zrvq_mul_2exp
/* r = a * 2^n. */
void mpq_mul_2exp(mpq_ptr r, mpq_srcptr a, mp_bitcnt_t n) ZRV_NOEXCEPT;
#define mpq_div_2exp __zrvq_div_2exp
/* r = a / 2^n. */
void mpq_div_2exp(mpq_ptr r, mpq_srcptr a, mp_bitcnt_t n) ZRV_NOEXCEPT;
#define mpq_cmp __zrvq_cmp
/* Negative, zero or positive as a <, =, > b. */
int mpq_cmp(mpq_srcptr a, mpq_srcptr b) ZRV_NOEXCEPT;
#define mpq_cmp_z __zrvq_cmp_z
/* Negative, zero or positive as a <, =, > z. */
int mpq_cmp_z(mpq_srcptr a, mpz_srcptr z) ZRV_NOEXCEPT;
#define mpq_equal __zrvq_equal
/* 1 when a = b, else 0. */
int mpq_equal(mpq_srcptr a, mpq_srcptr b) ZRV_NOEXCEPT;
#define mpq_sgn(Q) mpz_sgn(mpq_numref(Q))

/* ------------------------------------------------------------------ */
/* Floats                                                                */

/* A float of precision p limbs keeps at most p + 1 limbs of mantissa; a
   precision of b bits gives p = floor((max(b, 53) + 127) / 64) limbs, read
   back as 64 p - 64 bits.  Results are truncated (never rounded) to the
   destination's precision; any destination may also be a source.  A float
   exponent that leaves the range of mp_exp_t stops the program with
   "zrv: overflow in mpf exponent". */
struct zrv_randstate;

/* Precision, initialisation and release. */
#define mpf_set_default_prec __zrvf_set_default_prec
/* Precision of later initialisations without one: bits. */
void mpf_set_default_prec(mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpf_get_default_prec __zrvf_get_default_prec
/* The default precision in bits (64 p - 64). */
mp_bitcnt_t mpf_get_default_prec(void) ZRV_NOEXCEPT;
#define mpf_init __zrvf_init
/* x = 0 at the default precision. */
void mpf_init(mpf_ptr x) ZRV_NOEXCEPT;
#define mpf_init2 __zrvf_init2
/* x = 0 at a precision of bits. */
void mpf_init2(mpf_ptr x, mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpf_inits __zrvf_inits
/* mpf_init on each record of a list ended by a null pointer. */
void mpf_inits(mpf_ptr x, ...) ZRV_NOEXCEPT;
#define mpf_clear __zrvf_clear
/* Releases x's limbs. */
void mpf_clear(mpf_ptr x) ZRV_NOEXCEPT;
#define mpf_clears __zrvf_clears
/* mpf_clear on each record of a list ended by a null pointer. */
void mpf_clears(mpf_ptr x, ...) ZRV_NOEXCEPT;
#define mpf_get_prec __zrvf_get_prec
/* Precision of x in bits (64 p - 64). */
mp_bitcnt_t mpf_get_prec(mpf_srcptr x) ZRV_NOEXCEPT;
#define mpf_set_prec __zrvf_set_prec
/* New precision of bits for x, keeping the most significant limbs of its value. */
void mpf_set_prec(mpf_ptr x, mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpf_set_prec_raw __zrvf_set_prec_raw
/* Precision field only; bits must not need more limbs than x was made with. */
void mpf_set_prec_raw(mpf_ptr x, mp_bitcnt_t bits) ZRV_NOEXCEPT;

/* Assignment and conversion. */
#define mpf_set __zrvf_set
/* r = u, truncated to r's precision. */
void mpf_set(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_set_ui __zrvf_set_ui
/* r = v. */
void mpf_set_ui(mpf_ptr r, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_set_si __zrvf_set_si
/* r = v. */
void mpf_set_si(mpf_ptr r, signed long int v) ZRV_NOEXCEPT;
#define mpf_set_d __zrvf_set_d
/* r = d exactly; a NaN or an infinity signals an invalid operation. */
void mpf_set_d(mpf_ptr r, double d) ZRV_NOEXCEPT;
#define mpf_set_z __zrvf_set_z
/* r = z, truncated to r's precision. */
void mpf_set_z(mpf_ptr r, mpz_srcptr z) ZRV_NOEXCEPT;
#define mpf_set_q __zrvf_set_q
/* r = the quotient of q, truncated to r's precision. */
void mpf_set_q(mpf_ptr r, mpq_srcptr q) ZRV_NOEXCEPT;
#define mpf_init_set __zrvf_init_set
/* mpf_init(r), then r = u. */
void mpf_init_set(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_init_set_ui __zrvf_init_set_ui
/* mpf_init(r), then r = v. */
void mpf_init_set_ui(mpf_ptr r, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_init_set_si __zrvf_init_set_si
/* mpf_init(r), then r = v. */
void mpf_init_set_si(mpf_ptr r, signed long int v) ZRV_NOEXCEPT;
#define mpf_init_set_d __zrvf_init_set_d
/* mpf_init(r), then r = d. */
void mpf_init_set_d(mpf_ptr r, double d) ZRV_NOEXCEPT;
#define mpf_swap __zrvf_swap
/* Exchanges every field of u and v (precisions included). */
void mpf_swap(mpf_ptr u, mpf_ptr v) ZRV_NOEXCEPT;
#define mpf_get_d __zrvf_get_d
/* u as a double, truncated toward zero (an infinity from 2^1024 up). */
double mpf_get_d(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_get_d_2exp __zrvf_get_d_2exp
/* d with 0.5 <= |d| < 1 (0 for u = 0) and *exp such that u = d 2^*exp, d truncated. */
double mpf_get_d_2exp(long int *exp, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_get_ui __zrvf_get_ui
/* The limb of weight 1 of u's integer part (u's magnitude mod 2^64). */
unsigned long int mpf_get_ui(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_get_si __zrvf_get_si
/* u truncated toward zero when that fits a signed long (else its low bits). */
signed long int mpf_get_si(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_fits_ulong_p __zrvf_fits_ulong_p
/* 1 when u truncated toward zero fits an unsigned long, else 0. */
int mpf_fits_ulong_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_fits_slong_p __zrvf_fits_slong_p
/* 1 when u truncated toward zero fits a signed long, else 0. */
int mpf_fits_slong_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_fits_uint_p __zrvf_fits_uint_p
/* 1 when u truncated toward zero fits an unsigned int, else 0. */
int mpf_fits_uint_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_fits_sint_p __zrvf_fits_sint_p
/* 1 when u truncated toward zero fits a signed int, else 0. */
int mpf_fits_sint_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_fits_ushort_p __zrvf_fits_ushort_p
/* 1 when u truncated toward zero fits an unsigned short, else 0. */
int mpf_fits_ushort_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_fits_sshort_p __zrvf_fits_sshort_p
/* 1 when u truncated toward zero fits a signed short, else 0. */
int mpf_fits_sshort_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_integer_p __zrvf_integer_p
/* 1 when u is an integer, else 0. */
int mpf_integer_p(mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_size __zrvf_size
/* Number of limbs u holds. */
size_t mpf_size(mpf_srcptr u) ZRV_NOEXCEPT;
/* -1, 0 or 1 by the sign of F. */
#define mpf_sgn(F) ((F)->_mp_size < 0 ? -1 : (F)->_mp_size > 0)

/* Arithmetic. */
#define mpf_add __zrvf_add
/* r = u + v from the top p limbs of each (p + 1 limbs at most). */
void mpf_add(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_add_ui __zrvf_add_ui
/* r = u + v. */
void mpf_add_ui(mpf_ptr r, mpf_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_sub __zrvf_sub
/* r = u - v from the top p + 1 limbs of each, leading cancelling limbs first stripped. */
void mpf_sub(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_sub_ui __zrvf_sub_ui
/* r = u - v. */
void mpf_sub_ui(mpf_ptr r, mpf_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_ui_sub __zrvf_ui_sub
/* r = u - v. */
void mpf_ui_sub(mpf_ptr r, unsigned long int u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_mul __zrvf_mul
/* r = u v from the top p limbs of each, the top p + 1 limbs of the product kept. */
void mpf_mul(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_mul_ui __zrvf_mul_ui
/* r = u v, the top p + 1 limbs of the exact product kept. */
void mpf_mul_ui(mpf_ptr r, mpf_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_div __zrvf_div
/* r = u / v in p + 1 quotient limbs (p when the top one is 0); v = 0 signals division by zero. */
void mpf_div(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_div_ui __zrvf_div_ui
/* r = u / v as mpf_div; v = 0 signals division by zero. */
void mpf_div_ui(mpf_ptr r, mpf_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_ui_div __zrvf_ui_div
/* r = u / v as mpf_div; v = 0 signals division by zero. */
void mpf_ui_div(mpf_ptr r, unsigned long int u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_pow_ui __zrvf_pow_ui
/* r = b^e by squaring and multiplying at a precision raised by log2 e bits. */
void mpf_pow_ui(mpf_ptr r, mpf_srcptr b, unsigned long int e) ZRV_NOEXCEPT;
#define mpf_neg __zrvf_neg
/* r = -u, truncated to r's precision. */
void mpf_neg(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_abs __zrvf_abs
/* r = |u|, truncated to r's precision. */
void mpf_abs(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_mul_2exp __zrvf_mul_2exp
/* r = u 2^bits. */
void mpf_mul_2exp(mpf_ptr r, mpf_srcptr u, mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpf_div_2exp __zrvf_div_2exp
/* r = u / 2^bits. */
void mpf_div_2exp(mpf_ptr r, mpf_srcptr u, mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpf_sqrt __zrvf_sqrt
/* r = sqrt(u) in exactly p limbs, truncated; u < 0 signals the root of a negative number. */
void mpf_sqrt(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_sqrt_ui __zrvf_sqrt_ui
/* r = sqrt(v) in exactly p limbs (one for 0 and 1), truncated. */
void mpf_sqrt_ui(mpf_ptr r, unsigned long int v) ZRV_NOEXCEPT;

/* Comparison and rounding. */
#define mpf_cmp __zrvf_cmp
/* -1, 0 or 1 as u <, =, > v. */
int mpf_cmp(mpf_srcptr u, mpf_srcptr v) ZRV_NOEXCEPT;
#define mpf_cmp_d __zrvf_cmp_d
/* -1, 0 or 1 as u <, =, > v; u's signed size for v = 0.0; a NaN signals an invalid operation. */
int mpf_cmp_d(mpf_srcptr u, double v) ZRV_NOEXCEPT;
#define mpf_cmp_si __zrvf_cmp_si
/* -1, 0 or 1 as u <, =, > v. */
int mpf_cmp_si(mpf_srcptr u, signed long int v) ZRV_NOEXCEPT;
#define mpf_cmp_ui __zrvf_cmp_ui
/* -1, 0 or 1 as u <, =, > v. */
int mpf_cmp_ui(mpf_srcptr u, unsigned long int v) ZRV_NOEXCEPT;
#define mpf_cmp_z __zrvf_cmp_z
/* -1, 0 or 1 as u <, =, > v. */
int mpf_cmp_z(mpf_srcptr u, mpz_srcptr v) ZRV_NOEXCEPT;
#define mpf_eq __zrvf_eq
/* 1 when u and v have one sign and exponent and agree in n_bits bits from each leading one, else 0. */
int mpf_eq(mpf_srcptr u, mpf_srcptr v, mp_bitcnt_t n_bits) ZRV_NOEXCEPT;
#define mpf_reldiff __zrvf_reldiff
/* r = |x - y| / x (1 for x = 0 and y != 0, 0 for both zero). */
void mpf_reldiff(mpf_ptr r, mpf_srcptr x, mpf_srcptr y) ZRV_NOEXCEPT;
#define mpf_ceil __zrvf_ceil
/* r = u rounded up to an integer (at most p + 1 limbs of it). */
void mpf_ceil(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_floor __zrvf_floor
/* r = u rounded down to an integer (at most p + 1 limbs of it). */
void mpf_floor(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_trunc __zrvf_trunc
/* r = u rounded toward zero to an integer (at most p + 1 limbs of it). */
void mpf_trunc(mpf_ptr r, mpf_srcptr u) ZRV_NOEXCEPT;

/* Text.  A float text is optional white space and "-", digits with at most
   one radix point (the locale's decimal point) and white space anywhere
   among them, then optionally "@" (or "e"/"E" in bases up to 10) and a
   signed exponent in the base; a negative base -b reads the digits in base
   b and the exponent in decimal.  Output bases are 2 to 62, -2 to -36
   (upper-case digits) and -1 to 1 (decimal). */
#define mpf_set_str __zrvf_set_str
/* x = the float in text; 0, or -1 (x unchanged) for a malformed text or a base above 62. */
int mpf_set_str(mpf_ptr x, const char *text, int base) ZRV_NOEXCEPT;
#define mpf_init_set_str __zrvf_init_set_str
/* mpf_init(x), then mpf_set_str's result (x stays initialised on failure). */
int mpf_init_set_str(mpf_ptr x, const char *text, int base) ZRV_NOEXCEPT;
#define mpf_get_str __zrvf_get_str
/* Digits of u = 0.DIGITS base^*exp (n_digits, 0: all significant; rounded; "-" first when u < 0) in buf of n_digits + 2 bytes or a new block; null for a bad base. */
char *mpf_get_str(char *buf, mp_exp_t *exp, int base, size_t n_digits, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_out_str __zrvf_out_str
/* Writes [-]0.DIGITSeEXP ("@" above base 10) to stream (null: stdout); characters written, 0 on error. */
size_t mpf_out_str(FILE *stream, int base, size_t n_digits, mpf_srcptr u) ZRV_NOEXCEPT;
#define mpf_inp_str __zrvf_inp_str
/* x = the next white-space delimited word of stream (null: stdin); characters read, 0 on a parse error. */
size_t mpf_inp_str(mpf_ptr x, FILE *stream, int base) ZRV_NOEXCEPT;
#define mpf_dump __zrvf_dump
/* Prints u in decimal as [-]0.DIGITSeEXP and a newline on standard output. */
void mpf_dump(mpf_srcptr u) ZRV_NOEXCEPT;

/* Random floats. */
#define mpf_urandomb __zrvf_urandomb
/* r = uniform in [0, 1) with bits random bits from state (0 or more than r holds: p + 1 limbs of them). */
void mpf_urandomb(mpf_ptr r, struct zrv_randstate *state, mp_bitcnt_t bits) ZRV_NOEXCEPT;
#define mpf_random2 __zrvf_random2
/* r = min(|max_size|, p + 1) limbs with long runs of ones and zeros, max_size's sign, exponent in [-|max_exp|, |max_exp|]. */
void mpf_random2(mpf_ptr r, mp_size_t max_size, mp_exp_t max_exp) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Random numbers                                                        */

/* Random state: a generator's private data behind an integer-record
   header, and the generator's table of operations.  The caller owns the
   record; one of the zrv_randinit_* functions fills it and zrv_randclear
   releases it. */
struct rand_ops;
typedef struct zrv_randstate {
  mpz_struct seed_header;        /* _mp_d: private data; _mp_alloc: its size */
  int algorithm;                 /* not read by any operation */
  const struct rand_ops *ops;    /* the generator's operations */
} zrv_randstate;
typedef zrv_randstate zrv_randstate_t[1];

/* Operations of a generator.  get writes nbits random bits at dest, least
   significant limb first, and clears the bits above nbits in the last limb.
   A state without a seed operation (null) cannot be reseeded. */
typedef struct rand_ops {
  void (*seed)(zrv_randstate *, mpz_srcptr);
  void (*get)(zrv_randstate *, mp_ptr, unsigned long int);
  void (*clear)(zrv_randstate *);
  void (*iset)(zrv_randstate *, const zrv_randstate *);
} rand_ops;

/* Initialise state with the default generator (the Mersenne Twister). */
void zrv_randinit_default(zrv_randstate *state) ZRV_NOEXCEPT;
/* Initialise state with the Mersenne Twister (MT19937) in its fixed starting state. */
void zrv_randinit_mt(zrv_randstate *state) ZRV_NOEXCEPT;
/* Initialise state with X := (a X + c) mod 2^m2exp, m2exp >= 1; each step hands out the high half of X. */
void zrv_randinit_lc_2exp(zrv_randstate *state, mpz_srcptr a, unsigned long int c, mp_bitcnt_t m2exp) ZRV_NOEXCEPT;
/* Initialise state with a tabled linear congruential generator of at least size bits of
   quality; 1 on success, 0 (state untouched) for size > 128. */
int zrv_randinit_lc_2exp_size(zrv_randstate *state, mp_bitcnt_t size) ZRV_NOEXCEPT;
/* Initialise dst as a copy of src (same generator and position). */
void zrv_randinit_set(zrv_randstate *dst, const zrv_randstate *src) ZRV_NOEXCEPT;
/* Reseeds state with seed. */
void zrv_randseed(zrv_randstate *state, mpz_srcptr seed) ZRV_NOEXCEPT;
/* Reseeds state with seed. */
void zrv_randseed_ui(zrv_randstate *state, unsigned long int seed) ZRV_NOEXCEPT;
/* Releases state. */
void zrv_randclear(zrv_randstate *state) ZRV_NOEXCEPT;
/* A random value in [0, n) from state; n = 0 is a division by zero. */
unsigned long int zrv_urandomm_ui(zrv_randstate *state, unsigned long int n) ZRV_NOEXCEPT;

#define mpz_urandomb __zrvz_urandomb
/* rop = a uniform value in [0, 2^nbits). */
void mpz_urandomb(mpz_ptr rop, zrv_randstate *state, mp_bitcnt_t nbits) ZRV_NOEXCEPT;
#define mpz_urandomm __zrvz_urandomm
/* rop = a uniform value in [0, n), n > 0. */
void mpz_urandomm(mpz_ptr rop, zrv_randstate *state, mpz_srcptr n) ZRV_NOEXCEPT;
#define mpz_rrandomb __zrvz_rrandomb
/* rop = a random value below 2^nbits with long runs of ones and zeros (for tests). */
void mpz_rrandomb(mpz_ptr rop, zrv_randstate *state, mp_bitcnt_t nbits) ZRV_NOEXCEPT;
#define mpn_random2 __zrvn_random2
/* {rp, n} = random limbs with long runs of ones and zeros, rp[n-1] != 0
   (n >= 1), drawn from the global random state. */
void mpn_random2(mp_ptr rp, mp_size_t n) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Formatted output                                                      */

/* The printf family understands, besides every conversion of the C
   library's printf, the library's own types as type modifiers: Z (mpz_t),
   Q (mpq_t) and N (a limb pointer followed by a signed mp_size_t size)
   with the integer conversions d i u o x X, F (mpf_t) with the float
   conversions f e E g G a A, and M (an mp_limb_t) with any integer
   conversion.  "%n" stores the count so far through an int, a mpz_t (Z),
   an mpq_t (Q), a mpf_t (F) or a limb vector and its size (N) as well.
   Floats round half up on their digit string; "%Fa" prints every
   significant hexadecimal digit after "0x" with a binary exponent.
   Each returns the number of characters produced, or -1 when the output
   fails (a stream error, a sink error) or the count does not fit an int.
   Malformed conversions (an unknown or incomplete one, positional
   arguments) are written out as literal text and consume no argument. */

/* An output sink: the destination of the format engine.  Each routine
   takes the sink's data pointer first and returns the number of characters
   it wrote, or -1 on error. */
typedef struct format_sink {
  /* Prints a stretch of format text holding only C-library conversions. */
  int (*sink_vformat)(void *data, const char *format, va_list args);
  /* Writes length bytes of text. */
  int (*sink_write)(void *data, const char *text, size_t length);
  /* Writes the character count times. */
  int (*sink_repeat)(void *data, int character, size_t count);
  /* Called once when the engine has written everything; may be null. */
  int (*sink_finish)(void *data);
} format_sink;

/* Float styles, alignments and base-prefix rules of a conversion. */
enum { STYLE_FIXED = 1, STYLE_SCIENTIFIC = 2, STYLE_GENERAL = 3 };
enum { ALIGN_NONE = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_INTERNAL = 3 };
enum { PREFIX_YES = 1, PREFIX_NO = 2, PREFIX_NONZERO = 3 };

/* Parameters of one conversion of a library type. */
typedef struct format_spec {
  int radix;              /* output radix; negative: upper-case digits */
  int style;              /* STYLE_* (floats) */
  const char *exp_format; /* exponent text from the sign character and |exponent| */
  int exp_times4;         /* non-zero: the printed exponent is multiplied by 4 */
  char pad_char;          /* padding character */
  int align;              /* ALIGN_* */
  int prec_digits;        /* precision in digits, -1 for all digits */
  int base_prefix;        /* PREFIX_* */
  int force_point;        /* non-zero: always print the radix point */
  int keep_trailing;      /* non-zero: pad the fraction with zeros to the precision */
  char sign_char;         /* '+' or ' ' before non-negative values, 0 for none */
  int min_width;          /* field width */
} format_spec;

/* Writes format with its arguments through sink; returns the total of the
   sink results, or -1 (the first sink error ends the call). */
int zrv_vformat(const format_sink *sink, void *data, const char *format, va_list args) ZRV_NOEXCEPT;
/* Writes digits (optional '-', the digits of an integer or "num/den" of a
   rational) with the width, sign, prefix and precision of fspec. */
int zrv_format_integer(const format_sink *sink, void *data, const format_spec *fspec,
                       const char *digits) ZRV_NOEXCEPT;
/* Writes f in fspec's style (fixed, scientific or general), radix, width,
   sign, precision and exponent format, with point as the radix point. */
int zrv_format_float(const format_sink *sink, void *data, const format_spec *fspec, const char *point,
                     mpf_srcptr f) ZRV_NOEXCEPT;

/* Formatted output to standard output. */
int zrv_printf(const char *format, ...) ZRV_NOEXCEPT;
int zrv_vprintf(const char *format, va_list args) ZRV_NOEXCEPT;
/* Formatted output to stream. */
int zrv_fprintf(FILE *stream, const char *format, ...) ZRV_NOEXCEPT;
int zrv_vfprintf(FILE *stream, const char *format, va_list args) ZRV_NOEXCEPT;
/* Writes at most size - 1 characters and a terminator (when size > 0) to
   buffer; returns the length the whole output has. */
int zrv_snprintf(char *buffer, size_t size, const char *format, ...) ZRV_NOEXCEPT;
int zrv_vsnprintf(char *buffer, size_t size, const char *format, va_list args) ZRV_NOEXCEPT;
/* *result := the output in a block from the allocation hook, to be freed
   with the free hook at strlen + 1 bytes; returns its strlen, or -1 with
   *result null. */
int zrv_asprintf(char **result, const char *format, ...) ZRV_NOEXCEPT;
int zrv_vasprintf(char **result, const char *format, va_list args) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Expression evaluation front ends                                      */

/* Operator and function table of the expression evaluator.  One entry per
   operator or function; a table ends at the first entry with a null name.
   fn is the library routine the entry applies, stored under a generic
   function type; its real signature follows from kind (argument count,
   calling style, flags and special code).  prec is the precedence, higher
   binding tighter; 0 marks a function written with parentheses.  A chain
   entry (kind EXPR_KIND_CHAIN) continues the table at the expr_op array
   that its name field points to. */
typedef void (*expr_fn_t)(void);

typedef struct {
  const char *name;
  expr_fn_t fn;
  unsigned int kind;
  int prec;
} expr_op;

/* Fields of the kind word. */
#define EXPR_NARGS_MASK 0x0F00    /* argument count: 0x000 .. 0x300 */
#define EXPR_PAIRWISE 0x0080      /* two-argument function folding any count */
#define EXPR_PREFIX 0x0040        /* prefix / right-assoc. / constant without () */
#define EXPR_INT_RESULT 0x0020    /* routine returns int, stored as the value */
#define EXPR_LAST_ULONG 0x0010    /* last argument passed as unsigned long */
#define EXPR_COMPARE 0x0008       /* three-way comparison; bits 1, 2, 4: <, ==, > */
#define EXPR_SPECIAL_MASK 0x000F  /* special code, read with the argument count */
#define EXPR_WORD_OP 0x1000       /* operator matching a whole word only */
#define EXPR_PREFIX_NAME 0x2000   /* function name may start a longer word */

/* Whole kind values with a meaning of their own. */
#define EXPR_KIND_CHAIN 0x101
#define EXPR_KIND_END 0x102
#define EXPR_KIND_VAR 0x103
#define EXPR_KIND_CLOSE 0x105
#define EXPR_KIND_OPEN 0x145
#define EXPR_KIND_COMMA 0x203
#define EXPR_KIND_QUERY 0x204
#define EXPR_KIND_NOT 0x144
#define EXPR_KIND_AND 0x201
#define EXPR_KIND_OR 0x202
#define EXPR_KIND_COLON 0x205
#define EXPR_KIND_MAX 0x286
#define EXPR_KIND_MIN 0x287
#define EXPR_KIND_LT 0x209
#define EXPR_KIND_EQ 0x20A
#define EXPR_KIND_LE 0x20B
#define EXPR_KIND_GT 0x20C
#define EXPR_KIND_NE 0x20D
#define EXPR_KIND_GE 0x20E

/* Result codes of the evaluator and its front ends. */
#define EXPR_OK 0
#define EXPR_ERR_VAR 1     /* unknown variable, bad "$", more than 26 variables */
#define EXPR_ERR_TABLE 2   /* table entry of a kind the evaluator does not know */
#define EXPR_ERR_SYNTAX 3  /* any parse error */
#define EXPR_ERR_RANGE 4   /* argument that must be an unsigned long is not one */

/* Integer front end: evaluates text in signed integers.  mpz_expr takes
   the variables "a", "b", ... as integer pointers ended by a null pointer;
   mpz_expr_ex takes an explicit table, text length and 26 variables (null
   entries are undefined).  Both return an EXPR_* code; result is written
   only on EXPR_OK. */
#define mpz_expr_ops __zrvz_expr_ops
extern const expr_op *const mpz_expr_ops;
#define mpz_expr __zrvz_expr
int mpz_expr(mpz_ptr result, int base, const char *text, ...) ZRV_NOEXCEPT;
#define mpz_expr_ex __zrvz_expr_ex
int mpz_expr_ex(const expr_op *table, mpz_ptr result, int base, const char *text, size_t len,
                mpz_srcptr const vars[26]) ZRV_NOEXCEPT;

/* Rational front end: evaluates text in rationals kept in lowest terms
   ("/" is exact division, literals are integers).  mpq_expr and
   mpq_expr_ex work as mpz_expr and mpz_expr_ex, with rational records. */
#define mpq_expr_ops __zrvq_expr_ops
extern const expr_op *const mpq_expr_ops;
#define mpq_expr __zrvq_expr
int mpq_expr(mpq_ptr result, int base, const char *text, ...) ZRV_NOEXCEPT;
#define mpq_expr_ex __zrvq_expr_ex
int mpq_expr_ex(const expr_op *table, mpq_ptr result, int base, const char *text, size_t len,
                mpq_srcptr const vars[26]) ZRV_NOEXCEPT;

/* Float front end: evaluates text in floats, every value at one precision
   (mpf_expr: the result's; mpf_expr_ex: the one given, in bits), results
   truncated as the float operations truncate.  Literals have a radix point
   and an exponent after "@" (or "e"/"E" in bases -10 to 10); in base 0 a
   "0x" prefix makes a literal hexadecimal.  Otherwise as mpz_expr and
   mpz_expr_ex, with float records. */
#define mpf_expr_ops __zrvf_expr_ops
extern const expr_op *const mpf_expr_ops;
#define mpf_expr __zrvf_expr
int mpf_expr(mpf_ptr result, int base, const char *text, ...) ZRV_NOEXCEPT;
#define mpf_expr_ex __zrvf_expr_ex
int mpf_expr_ex(const expr_op *table, mpf_ptr result, int base, unsigned long int precision, const char *text,
                size_t len, mpf_srcptr const vars[26]) ZRV_NOEXCEPT;

ZRV_EXTERN_C_END

#endif /* ZRV_H */
