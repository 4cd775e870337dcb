/* zrv.h -- public interface of the Zorvan multiple-precision library.

   Compiles as C (C99 or later) and as C++.  Every function is exported
   with C linkage under its symbol name (mpn_add_n is __zrvn_add_n, mpz_add
   is __zrvz_add, mpf_add is __zrvf_add); the public names are macros that
   map onto those symbols.  */

#ifndef ZRV_H
#define ZRV_H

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
/* Runtime support: allocation hooks, errors, version                   */

extern const char *const zrv_version;

void zrv_set_memory_functions(void *(*alloc_func)(size_t),
                              void *(*realloc_func)(void *, size_t, size_t),
                              void (*free_func)(void *, size_t)) ZRV_NOEXCEPT;
void zrv_get_memory_functions(void *(**alloc_func)(size_t),
                              void *(**realloc_func)(void *, size_t, size_t),
                              void (**free_func)(void *, size_t)) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Natural-number kernel: limb-vector primitives                        */

#define mpn_add_n __zrvn_add_n
mp_limb_t mpn_add_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_add_nc __zrvn_add_nc
mp_limb_t mpn_add_nc(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_sub_n __zrvn_sub_n
mp_limb_t mpn_sub_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sub_nc __zrvn_sub_nc
mp_limb_t mpn_sub_nc(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_add __zrvn_add
mp_limb_t mpn_add(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sub __zrvn_sub
mp_limb_t mpn_sub(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_add_1 __zrvn_add_1
mp_limb_t mpn_add_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_sub_1 __zrvn_sub_1
mp_limb_t mpn_sub_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_mul_1 __zrvn_mul_1
mp_limb_t mpn_mul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_mul_1c __zrvn_mul_1c
mp_limb_t mpn_mul_1c(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_addmul_1 __zrvn_addmul_1
mp_limb_t mpn_addmul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_submul_1 __zrvn_submul_1
mp_limb_t mpn_submul_1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_lshift __zrvn_lshift
mp_limb_t mpn_lshift(mp_ptr, mp_srcptr, mp_size_t, unsigned int) ZRV_NOEXCEPT;
#define mpn_rshift __zrvn_rshift
mp_limb_t mpn_rshift(mp_ptr, mp_srcptr, mp_size_t, unsigned int) ZRV_NOEXCEPT;
#define mpn_copyi __zrvn_copyi
void mpn_copyi(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_copyd __zrvn_copyd
void mpn_copyd(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_zero __zrvn_zero
void mpn_zero(mp_ptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_neg __zrvn_neg
mp_limb_t mpn_neg(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_com __zrvn_com
void mpn_com(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_cmp __zrvn_cmp
int mpn_cmp(mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_zero_p __zrvn_zero_p
int mpn_zero_p(mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_and_n __zrvn_and_n
void mpn_and_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_andn_n __zrvn_andn_n
void mpn_andn_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_ior_n __zrvn_ior_n
void mpn_ior_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_xor_n __zrvn_xor_n
void mpn_xor_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_popcount __zrvn_popcount
mp_bitcnt_t mpn_popcount(mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_hamdist __zrvn_hamdist
mp_bitcnt_t mpn_hamdist(mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_addlsh1_n __zrvn_addlsh1_n
mp_limb_t mpn_addlsh1_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sublsh1_n __zrvn_sublsh1_n
mp_limb_t mpn_sublsh1_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_rsblsh1_n __zrvn_rsblsh1_n
mp_limb_signed_t mpn_rsblsh1_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_addlsh2_n __zrvn_addlsh2_n
mp_limb_t mpn_addlsh2_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sublsh2_n __zrvn_sublsh2_n
mp_limb_t mpn_sublsh2_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_rsblsh2_n __zrvn_rsblsh2_n
mp_limb_signed_t mpn_rsblsh2_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_rsh1add_n __zrvn_rsh1add_n
mp_limb_t mpn_rsh1add_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_rsh1sub_n __zrvn_rsh1sub_n
mp_limb_t mpn_rsh1sub_n(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;

/* @@ mpn: multiplication (products, Toom-Cook, FFT) @@ */
#define mpn_mul __zrvn_mul
mp_limb_t mpn_mul(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_mul_balanced __zrvn_mul_balanced
void mpn_mul_balanced(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sqr __zrvn_sqr
void mpn_sqr(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_mul_schoolbook __zrvn_mul_schoolbook
void mpn_mul_schoolbook(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sqr_schoolbook __zrvn_sqr_schoolbook
void mpn_sqr_schoolbook(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sqr_diag_double __zrvn_sqr_diag_double
void mpn_sqr_diag_double(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_mul_low __zrvn_mul_low
void mpn_mul_low(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sqr_low __zrvn_sqr_low
void mpn_sqr_low(mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_limb_inverse __zrvn_limb_inverse
mp_limb_t mpn_limb_inverse(mp_limb_t) ZRV_NOEXCEPT;
#define mpn_divexact_limb __zrvn_divexact_limb
void mpn_divexact_limb(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_divexact_limb_pi __zrvn_divexact_limb_pi
void mpn_divexact_limb_pi(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t, int) ZRV_NOEXCEPT;
#define mpn_divexact_dbm1 __zrvn_divexact_dbm1
mp_limb_t mpn_divexact_dbm1(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
/* FFT products and wrapped products modulo B^m - 1 and B^n + 1. */
#define mpn_mul_fft_product __zrvn_mul_fft_product
void mpn_mul_fft_product(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_mul_wrap __zrvn_mul_wrap
void mpn_mul_wrap(mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_sqr_wrap __zrvn_sqr_wrap
void mpn_sqr_wrap(mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_mul_wrap_size __zrvn_mul_wrap_size
mp_size_t mpn_mul_wrap_size(mp_size_t) ZRV_NOEXCEPT;
#define mpn_sqr_wrap_size __zrvn_sqr_wrap_size
mp_size_t mpn_sqr_wrap_size(mp_size_t) ZRV_NOEXCEPT;
#define mpn_mul_wrap_scratch __zrvn_mul_wrap_scratch
mp_size_t mpn_mul_wrap_scratch(mp_size_t, mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_sqr_wrap_scratch __zrvn_sqr_wrap_scratch
mp_size_t mpn_sqr_wrap_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_fft_mul_mod __zrvn_fft_mul_mod
mp_limb_t mpn_fft_mul_mod(mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, int) ZRV_NOEXCEPT;
#define mpn_fft_next_size __zrvn_fft_next_size
mp_size_t mpn_fft_next_size(mp_size_t, int) ZRV_NOEXCEPT;
#define mpn_fft_choose_k __zrvn_fft_choose_k
int mpn_fft_choose_k(mp_size_t, int) ZRV_NOEXCEPT;
#define mpn_fermat_mul_2exp __zrvn_fermat_mul_2exp
void mpn_fermat_mul_2exp(mp_ptr, mp_srcptr, mp_bitcnt_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_fermat_div_2exp __zrvn_fermat_div_2exp
void mpn_fermat_div_2exp(mp_ptr, mp_srcptr, mp_bitcnt_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_fermat_add __zrvn_fermat_add
void mpn_fermat_add(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_fermat_sub __zrvn_fermat_sub
void mpn_fermat_sub(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_fermat_normalize __zrvn_fermat_normalize
void mpn_fermat_normalize(mp_ptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_fermat_reduce __zrvn_fermat_reduce
mp_limb_t mpn_fermat_reduce(mp_ptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_lshift_com __zrvn_lshift_com
mp_limb_t mpn_lshift_com(mp_ptr, mp_srcptr, mp_size_t, unsigned int) ZRV_NOEXCEPT;

/* @@ mpn: division @@ */
#define mpn_limb_reciprocal __zrvn_limb_reciprocal
mp_limb_t mpn_limb_reciprocal(mp_limb_t) ZRV_NOEXCEPT;
#define mpn_reciprocal_3by2 __zrvn_reciprocal_3by2
mp_limb_t mpn_reciprocal_3by2(mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_divrem_1 __zrvn_divrem_1
mp_limb_t mpn_divrem_1(mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_divrem_by2 __zrvn_divrem_by2
mp_limb_t mpn_divrem_by2(mp_ptr, mp_size_t, mp_ptr, mp_size_t, mp_srcptr) ZRV_NOEXCEPT;
#define mpn_mod_1 __zrvn_mod_1
mp_limb_t mpn_mod_1(mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_mod_1_preinv __zrvn_mod_1_preinv
mp_limb_t mpn_mod_1_preinv(mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_mod_34lsub1 __zrvn_mod_34lsub1
mp_limb_t mpn_mod_34lsub1(mp_srcptr, mp_size_t) ZRV_NOEXCEPT;

/* The 3/2 reciprocal of a divisor's top two limbs, handed down the
   divide-and-conquer recursion. */
typedef struct {
  mp_limb_t inv32;
} mpn_div_inverse;

#define mpn_tdiv_qr __zrvn_tdiv_qr
void mpn_tdiv_qr(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_div_q __zrvn_div_q
void mpn_div_q(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_divrem __zrvn_divrem
mp_limb_t mpn_divrem(mp_ptr, mp_size_t, mp_ptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_div_qr_schoolbook __zrvn_div_qr_schoolbook
mp_limb_t mpn_div_qr_schoolbook(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_div_q_schoolbook __zrvn_div_q_schoolbook
mp_limb_t mpn_div_q_schoolbook(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_divappr_q_schoolbook __zrvn_divappr_q_schoolbook
mp_limb_t mpn_divappr_q_schoolbook(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_div_qr_dc __zrvn_div_qr_dc
mp_limb_t mpn_div_qr_dc(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, const mpn_div_inverse *) ZRV_NOEXCEPT;
#define mpn_div_qr_dc_balanced __zrvn_div_qr_dc_balanced
mp_limb_t mpn_div_qr_dc_balanced(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, const mpn_div_inverse *,
                                 mp_ptr) ZRV_NOEXCEPT;
#define mpn_div_q_dc __zrvn_div_q_dc
mp_limb_t mpn_div_q_dc(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, const mpn_div_inverse *) ZRV_NOEXCEPT;
#define mpn_divappr_q_dc __zrvn_divappr_q_dc
mp_limb_t mpn_divappr_q_dc(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, const mpn_div_inverse *) ZRV_NOEXCEPT;
#define mpn_divappr_q_dc_balanced __zrvn_divappr_q_dc_balanced
mp_limb_t mpn_divappr_q_dc_balanced(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, const mpn_div_inverse *,
                                    mp_ptr) ZRV_NOEXCEPT;
#define mpn_div_qr_newton __zrvn_div_qr_newton
mp_limb_t mpn_div_qr_newton(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_div_qr_newton_scratch __zrvn_div_qr_newton_scratch
mp_size_t mpn_div_qr_newton_scratch(mp_size_t, mp_size_t, int) ZRV_NOEXCEPT;
#define mpn_div_q_newton __zrvn_div_q_newton
mp_limb_t mpn_div_q_newton(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_div_q_newton_scratch __zrvn_div_q_newton_scratch
mp_size_t mpn_div_q_newton_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_divappr_q_newton __zrvn_divappr_q_newton
mp_limb_t mpn_divappr_q_newton(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_divappr_q_newton_scratch __zrvn_divappr_q_newton_scratch
mp_size_t mpn_divappr_q_newton_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_newton_block_size __zrvn_newton_block_size
mp_size_t mpn_newton_block_size(mp_size_t, mp_size_t, int) ZRV_NOEXCEPT;
#define mpn_reciprocal_approx __zrvn_reciprocal_approx
mp_limb_t mpn_reciprocal_approx(mp_ptr, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_reciprocal_approx_scratch __zrvn_reciprocal_approx_scratch
mp_size_t mpn_reciprocal_approx_scratch(mp_size_t) ZRV_NOEXCEPT;
#define mpn_hensel_residue_limb __zrvn_hensel_residue_limb
mp_limb_t mpn_hensel_residue_limb(mp_srcptr, mp_size_t, mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_hensel_q_schoolbook __zrvn_hensel_q_schoolbook
void mpn_hensel_q_schoolbook(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_hensel_qr_schoolbook __zrvn_hensel_qr_schoolbook
mp_limb_t mpn_hensel_qr_schoolbook(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_hensel_q_dc __zrvn_hensel_q_dc
void mpn_hensel_q_dc(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_qr_dc __zrvn_hensel_qr_dc
mp_limb_t mpn_hensel_qr_dc(mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_size_t, mp_limb_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_qr_dc_balanced __zrvn_hensel_qr_dc_balanced
mp_limb_t mpn_hensel_qr_dc_balanced(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_q_newton __zrvn_hensel_q_newton
void mpn_hensel_q_newton(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_q_newton_scratch __zrvn_hensel_q_newton_scratch
mp_size_t mpn_hensel_q_newton_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_hensel_qr_newton __zrvn_hensel_qr_newton
mp_limb_t mpn_hensel_qr_newton(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_qr_newton_scratch __zrvn_hensel_qr_newton_scratch
mp_size_t mpn_hensel_qr_newton_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_hensel_q __zrvn_hensel_q
void mpn_hensel_q(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_q_scratch __zrvn_hensel_q_scratch
mp_size_t mpn_hensel_q_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_hensel_qr __zrvn_hensel_qr
mp_limb_t mpn_hensel_qr(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_hensel_qr_scratch __zrvn_hensel_qr_scratch
mp_size_t mpn_hensel_qr_scratch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_inverse_mod_bpow __zrvn_inverse_mod_bpow
void mpn_inverse_mod_bpow(mp_ptr, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_inverse_mod_bpow_scratch __zrvn_inverse_mod_bpow_scratch
mp_size_t mpn_inverse_mod_bpow_scratch(mp_size_t) ZRV_NOEXCEPT;
#define mpn_div_exact __zrvn_div_exact
void mpn_div_exact(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_is_divisible __zrvn_is_divisible
int mpn_is_divisible(mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;

/* @@ mpn: radix conversion @@ */
#define mpn_get_str __zrvn_get_str
size_t mpn_get_str(unsigned char *, int, mp_ptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_set_str __zrvn_set_str
mp_size_t mpn_set_str(mp_ptr, const unsigned char *, size_t, int) ZRV_NOEXCEPT;

/* @@ mpn: square roots @@ */
#define mpn_sqrtrem __zrvn_sqrtrem
mp_size_t mpn_sqrtrem(mp_ptr, mp_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_is_square __zrvn_is_square
int mpn_is_square(mp_srcptr, mp_size_t) ZRV_NOEXCEPT;

/* @@ mpn: higher roots @@ */
#define mpn_rootrem __zrvn_rootrem
mp_size_t mpn_rootrem(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_pow_limb_vec __zrvn_pow_limb_vec
mp_size_t mpn_pow_limb_vec(mp_ptr, mp_srcptr, mp_size_t, mp_limb_t, mp_ptr) ZRV_NOEXCEPT;

/* @@ mpn: gcd @@ */

/* A two-limb value: d0 low, d1 high. */
typedef struct {
  mp_limb_t d0;
  mp_limb_t d1;
} mp_double_limb_t;

/* GCD reduction matrices, (A; B) = M (a; b) with determinant 1 and
   non-negative entries: single-limb entries, and limb-vector entries of
   alloc limbs each (size is the largest entry's size). */
typedef struct {
  mp_limb_t u00, u01, u10, u11;
} halfgcd_matrix1;

typedef struct {
  mp_size_t alloc;
  mp_size_t size;
  mp_ptr p00, p01, p10, p11;
} halfgcd_matrix;

/* Called by the subtract-and-divide step with either a GCD {gp, gn} or a
   quotient {qp, qn}; d tells which operand was reduced (-1: equal). */
typedef void gcd_step_hook(void *ctx, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d);

#define mpn_gcd_odd_1 __zrvn_gcd_odd_1
mp_limb_t mpn_gcd_odd_1(mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_gcd_odd_2 __zrvn_gcd_odd_2
mp_double_limb_t mpn_gcd_odd_2(mp_limb_t, mp_limb_t, mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_gcd_1 __zrvn_gcd_1
mp_limb_t mpn_gcd_1(mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_halfgcd_2limb __zrvn_halfgcd_2limb
int mpn_halfgcd_2limb(mp_limb_t, mp_limb_t, mp_limb_t, mp_limb_t, halfgcd_matrix1 *) ZRV_NOEXCEPT;
#define mpn_matrix1_mul_vector __zrvn_matrix1_mul_vector
mp_size_t mpn_matrix1_mul_vector(const halfgcd_matrix1 *, mp_ptr, mp_srcptr, mp_ptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_matrix1_inverse_mul_vector __zrvn_matrix1_inverse_mul_vector
mp_size_t mpn_matrix1_inverse_mul_vector(const halfgcd_matrix1 *, mp_ptr, mp_srcptr, mp_ptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_gcd_subtract_divide_step __zrvn_gcd_subtract_divide_step
mp_size_t mpn_gcd_subtract_divide_step(mp_ptr, mp_ptr, mp_size_t, mp_size_t, gcd_step_hook *, void *, mp_ptr) ZRV_NOEXCEPT;
#define mpn_gcd __zrvn_gcd
mp_size_t mpn_gcd(mp_ptr, mp_ptr, mp_size_t, mp_ptr, mp_size_t) ZRV_NOEXCEPT;

#define mpn_halfgcd_matrix_init __zrvn_halfgcd_matrix_init
void mpn_halfgcd_matrix_init(halfgcd_matrix *, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_matrix_update_q __zrvn_halfgcd_matrix_update_q
void mpn_halfgcd_matrix_update_q(halfgcd_matrix *, mp_srcptr, mp_size_t, unsigned, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_matrix_mul_1 __zrvn_halfgcd_matrix_mul_1
void mpn_halfgcd_matrix_mul_1(halfgcd_matrix *, const halfgcd_matrix1 *, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_matrix_mul __zrvn_halfgcd_matrix_mul
void mpn_halfgcd_matrix_mul(halfgcd_matrix *, const halfgcd_matrix *, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_matrix_adjust __zrvn_halfgcd_matrix_adjust
mp_size_t mpn_halfgcd_matrix_adjust(const halfgcd_matrix *, mp_size_t, mp_ptr, mp_ptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_matrix2x2_mul __zrvn_matrix2x2_mul
void mpn_matrix2x2_mul(mp_ptr, mp_ptr, mp_ptr, mp_ptr, mp_size_t, mp_srcptr, mp_srcptr, mp_srcptr, mp_srcptr,
                       mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_matrix2x2_mul_itch __zrvn_matrix2x2_mul_itch
mp_size_t mpn_matrix2x2_mul_itch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;
#define mpn_halfgcd_step __zrvn_halfgcd_step
mp_size_t mpn_halfgcd_step(mp_size_t, mp_ptr, mp_ptr, mp_size_t, halfgcd_matrix *, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd __zrvn_halfgcd
mp_size_t mpn_halfgcd(mp_ptr, mp_ptr, mp_size_t, halfgcd_matrix *, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_itch __zrvn_halfgcd_itch
mp_size_t mpn_halfgcd_itch(mp_size_t) ZRV_NOEXCEPT;
#define mpn_halfgcd_appr __zrvn_halfgcd_appr
int mpn_halfgcd_appr(mp_ptr, mp_ptr, mp_size_t, halfgcd_matrix *, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_appr_itch __zrvn_halfgcd_appr_itch
mp_size_t mpn_halfgcd_appr_itch(mp_size_t) ZRV_NOEXCEPT;
#define mpn_halfgcd_reduce __zrvn_halfgcd_reduce
mp_size_t mpn_halfgcd_reduce(halfgcd_matrix *, mp_ptr, mp_ptr, mp_size_t, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_halfgcd_reduce_itch __zrvn_halfgcd_reduce_itch
mp_size_t mpn_halfgcd_reduce_itch(mp_size_t, mp_size_t) ZRV_NOEXCEPT;

#define mpn_gcdext_limb __zrvn_gcdext_limb
mp_limb_t mpn_gcdext_limb(mp_limb_signed_t *, mp_limb_signed_t *, mp_limb_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_gcdext_lehmer __zrvn_gcdext_lehmer
mp_size_t mpn_gcdext_lehmer(mp_ptr, mp_ptr, mp_size_t *, mp_ptr, mp_ptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_gcdext __zrvn_gcdext
mp_size_t mpn_gcdext(mp_ptr, mp_ptr, mp_size_t *, mp_ptr, mp_size_t, mp_ptr, mp_size_t) ZRV_NOEXCEPT;

/* @@ mpn: modular exponentiation @@ */
#define mpn_getbits __zrvn_getbits
mp_limb_t mpn_getbits(mp_srcptr, mp_bitcnt_t, unsigned int) ZRV_NOEXCEPT;
#define mpn_redc_single __zrvn_redc_single
mp_limb_t mpn_redc_single(mp_ptr, mp_ptr, mp_srcptr, mp_size_t, mp_limb_t) ZRV_NOEXCEPT;
#define mpn_redc_full __zrvn_redc_full
void mpn_redc_full(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_srcptr) ZRV_NOEXCEPT;
#define mpn_to_montgomery __zrvn_to_montgomery
void mpn_to_montgomery(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;
#define mpn_powm_odd __zrvn_powm_odd
void mpn_powm_odd(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_powm_odd_scratch __zrvn_powm_odd_scratch
mp_size_t mpn_powm_odd_scratch(mp_size_t) ZRV_NOEXCEPT;
#define mpn_pow_low __zrvn_pow_low
void mpn_pow_low(mp_ptr, mp_srcptr, mp_srcptr, mp_size_t, mp_size_t, mp_ptr) ZRV_NOEXCEPT;
#define mpn_pow_low_scratch __zrvn_pow_low_scratch
mp_size_t mpn_pow_low_scratch(mp_size_t) ZRV_NOEXCEPT;
#define mpn_powm_even_combine __zrvn_powm_even_combine
void mpn_powm_even_combine(mp_ptr, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t, mp_srcptr, mp_size_t,
                           mp_ptr) ZRV_NOEXCEPT;
#define mpn_powm_even_combine_scratch __zrvn_powm_even_combine_scratch
mp_size_t mpn_powm_even_combine_scratch(mp_srcptr, mp_size_t) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Integers                                                             */

#define mpz_init __zrvz_init
void mpz_init(mpz_ptr) ZRV_NOEXCEPT;
#define mpz_init2 __zrvz_init2
void mpz_init2(mpz_ptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_init_set __zrvz_init_set
void mpz_init_set(mpz_ptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_init_set_ui __zrvz_init_set_ui
void mpz_init_set_ui(mpz_ptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_init_set_si __zrvz_init_set_si
void mpz_init_set_si(mpz_ptr, signed long int) ZRV_NOEXCEPT;
#define mpz_clear __zrvz_clear
void mpz_clear(mpz_ptr) ZRV_NOEXCEPT;
#define mpz_realloc __zrvz_realloc
mp_ptr mpz_realloc(mpz_ptr, mp_size_t) ZRV_NOEXCEPT;
#define _mpz_realloc __zrvz_realloc
#define mpz_roinit_n __zrvz_roinit_n
mpz_srcptr mpz_roinit_n(mpz_ptr, mp_srcptr, mp_size_t) ZRV_NOEXCEPT;

#define mpz_set __zrvz_set
void mpz_set(mpz_ptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_set_ui __zrvz_set_ui
void mpz_set_ui(mpz_ptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_set_si __zrvz_set_si
void mpz_set_si(mpz_ptr, signed long int) ZRV_NOEXCEPT;
#define mpz_swap __zrvz_swap
void mpz_swap(mpz_ptr, mpz_ptr) ZRV_NOEXCEPT;
#define mpz_get_ui __zrvz_get_ui
unsigned long int mpz_get_ui(mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_fits_ulong_p __zrvz_fits_ulong_p
int mpz_fits_ulong_p(mpz_srcptr) ZRV_NOEXCEPT;

#define mpz_abs __zrvz_abs
void mpz_abs(mpz_ptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_neg __zrvz_neg
void mpz_neg(mpz_ptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_cmp __zrvz_cmp
int mpz_cmp(mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_cmp_ui __zrvz_cmp_ui
int mpz_cmp_ui(mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_cmpabs __zrvz_cmpabs
int mpz_cmpabs(mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_cmpabs_ui __zrvz_cmpabs_ui
int mpz_cmpabs_ui(mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;

#define mpz_add __zrvz_add
void mpz_add(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_sub __zrvz_sub
void mpz_sub(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_add_ui __zrvz_add_ui
void mpz_add_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_sub_ui __zrvz_sub_ui
void mpz_sub_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_addmul_ui __zrvz_addmul_ui
void mpz_addmul_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_submul_ui __zrvz_submul_ui
void mpz_submul_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_mul_ui __zrvz_mul_ui
void mpz_mul_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_mul_si __zrvz_mul_si
void mpz_mul_si(mpz_ptr, mpz_srcptr, long int) ZRV_NOEXCEPT;
#define mpz_mul_2exp __zrvz_mul_2exp
void mpz_mul_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;

/* @@ mpz: multiplication @@ */
#define mpz_mul __zrvz_mul
void mpz_mul(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;

/* @@ mpz: string conversion @@ */
#define mpz_set_str __zrvz_set_str
int mpz_set_str(mpz_ptr, const char *, int) ZRV_NOEXCEPT;
#define mpz_init_set_str __zrvz_init_set_str
int mpz_init_set_str(mpz_ptr, const char *, int) ZRV_NOEXCEPT;
#define mpz_get_str __zrvz_get_str
char *mpz_get_str(char *, int, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_out_str __zrvz_out_str
size_t mpz_out_str(FILE *, int, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_sizeinbase __zrvz_sizeinbase
size_t mpz_sizeinbase(mpz_srcptr, int) ZRV_NOEXCEPT;
#define mpz_import __zrvz_import
void mpz_import(mpz_ptr, size_t, int, size_t, int, size_t, const void *) ZRV_NOEXCEPT;
#define mpz_export __zrvz_export
void *mpz_export(void *, size_t *, int, size_t, int, size_t, mpz_srcptr) ZRV_NOEXCEPT;

/* @@ mpz: division @@ */
#define mpz_tdiv_q __zrvz_tdiv_q
void mpz_tdiv_q(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_tdiv_r __zrvz_tdiv_r
void mpz_tdiv_r(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_tdiv_qr __zrvz_tdiv_qr
void mpz_tdiv_qr(mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_fdiv_q __zrvz_fdiv_q
void mpz_fdiv_q(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_fdiv_r __zrvz_fdiv_r
void mpz_fdiv_r(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_fdiv_qr __zrvz_fdiv_qr
void mpz_fdiv_qr(mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_cdiv_q __zrvz_cdiv_q
void mpz_cdiv_q(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_cdiv_r __zrvz_cdiv_r
void mpz_cdiv_r(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_cdiv_qr __zrvz_cdiv_qr
void mpz_cdiv_qr(mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_mod __zrvz_mod
void mpz_mod(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;

#define mpz_tdiv_ui __zrvz_tdiv_ui
unsigned long int mpz_tdiv_ui(mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_tdiv_q_ui __zrvz_tdiv_q_ui
unsigned long int mpz_tdiv_q_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_tdiv_r_ui __zrvz_tdiv_r_ui
unsigned long int mpz_tdiv_r_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_tdiv_qr_ui __zrvz_tdiv_qr_ui
unsigned long int mpz_tdiv_qr_ui(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_fdiv_ui __zrvz_fdiv_ui
unsigned long int mpz_fdiv_ui(mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_fdiv_q_ui __zrvz_fdiv_q_ui
unsigned long int mpz_fdiv_q_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_fdiv_r_ui __zrvz_fdiv_r_ui
unsigned long int mpz_fdiv_r_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_fdiv_qr_ui __zrvz_fdiv_qr_ui
unsigned long int mpz_fdiv_qr_ui(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_cdiv_ui __zrvz_cdiv_ui
unsigned long int mpz_cdiv_ui(mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_cdiv_q_ui __zrvz_cdiv_q_ui
unsigned long int mpz_cdiv_q_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_cdiv_r_ui __zrvz_cdiv_r_ui
unsigned long int mpz_cdiv_r_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_cdiv_qr_ui __zrvz_cdiv_qr_ui
unsigned long int mpz_cdiv_qr_ui(mpz_ptr, mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_mod_ui __zrvz_mod_ui
unsigned long int mpz_mod_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;

#define mpz_tdiv_q_2exp __zrvz_tdiv_q_2exp
void mpz_tdiv_q_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_tdiv_r_2exp __zrvz_tdiv_r_2exp
void mpz_tdiv_r_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_fdiv_q_2exp __zrvz_fdiv_q_2exp
void mpz_fdiv_q_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_fdiv_r_2exp __zrvz_fdiv_r_2exp
void mpz_fdiv_r_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_cdiv_q_2exp __zrvz_cdiv_q_2exp
void mpz_cdiv_q_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_cdiv_r_2exp __zrvz_cdiv_r_2exp
void mpz_cdiv_r_2exp(mpz_ptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;

#define mpz_divexact __zrvz_divexact
void mpz_divexact(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_divexact_ui __zrvz_divexact_ui
void mpz_divexact_ui(mpz_ptr, mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
/* Exact division by a positive divisor (a common factor already found),
   used by the rational layer. */
#define mpz_divexact_by_gcd __zrvz_divexact_by_gcd
void mpz_divexact_by_gcd(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;

#define mpz_divisible_p __zrvz_divisible_p
int mpz_divisible_p(mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_divisible_ui_p __zrvz_divisible_ui_p
int mpz_divisible_ui_p(mpz_srcptr, unsigned long int) ZRV_NOEXCEPT;
#define mpz_divisible_2exp_p __zrvz_divisible_2exp_p
int mpz_divisible_2exp_p(mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_congruent_p __zrvz_congruent_p
int mpz_congruent_p(mpz_srcptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_congruent_ui_p __zrvz_congruent_ui_p
int mpz_congruent_ui_p(mpz_srcptr, unsigned long int, unsigned long int) ZRV_NOEXCEPT;
#define mpz_congruent_2exp_p __zrvz_congruent_2exp_p
int mpz_congruent_2exp_p(mpz_srcptr, mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;

/* @@ mpz: bits @@ */
#define mpz_and __zrvz_and
void mpz_and(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_ior __zrvz_ior
void mpz_ior(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_xor __zrvz_xor
void mpz_xor(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_com __zrvz_com
void mpz_com(mpz_ptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_setbit __zrvz_setbit
void mpz_setbit(mpz_ptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_clrbit __zrvz_clrbit
void mpz_clrbit(mpz_ptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_tstbit __zrvz_tstbit
int mpz_tstbit(mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_scan0 __zrvz_scan0
mp_bitcnt_t mpz_scan0(mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_scan1 __zrvz_scan1
mp_bitcnt_t mpz_scan1(mpz_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_popcount __zrvz_popcount
mp_bitcnt_t mpz_popcount(mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_hamdist __zrvz_hamdist
mp_bitcnt_t mpz_hamdist(mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;

/* @@ mpz: gcd @@ */
#define mpz_gcd __zrvz_gcd
void mpz_gcd(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_lcm __zrvz_lcm
void mpz_lcm(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_gcdext __zrvz_gcdext
void mpz_gcdext(mpz_ptr, mpz_ptr, mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_invert __zrvz_invert
int mpz_invert(mpz_ptr, mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;

/* @@ mpz: jacobi @@ */
#define mpn_jacobi_base __zrvn_jacobi_base
int mpn_jacobi_base(mp_limb_t, mp_limb_t, int) ZRV_NOEXCEPT;
#define mpn_jacobi_2 __zrvn_jacobi_2
int mpn_jacobi_2(mp_srcptr, mp_srcptr, unsigned) ZRV_NOEXCEPT;
#define mpn_jacobi_n __zrvn_jacobi_n
int mpn_jacobi_n(mp_ptr, mp_ptr, mp_size_t, unsigned) ZRV_NOEXCEPT;
#define mpn_halfgcd_2limb_jacobi __zrvn_halfgcd_2limb_jacobi
int mpn_halfgcd_2limb_jacobi(mp_limb_t, mp_limb_t, mp_limb_t, mp_limb_t, halfgcd_matrix1 *, unsigned *) ZRV_NOEXCEPT;
#define mpn_halfgcd_jacobi __zrvn_halfgcd_jacobi
mp_size_t mpn_halfgcd_jacobi(mp_ptr, mp_ptr, mp_size_t, halfgcd_matrix *, unsigned *, mp_ptr) ZRV_NOEXCEPT;
#define mpz_jacobi __zrvz_jacobi
int mpz_jacobi(mpz_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
/* The Legendre symbol and the Kronecker symbol of two integers are the
   same routine: it computes the Kronecker symbol, which is the Jacobi
   symbol for odd positive b and the Legendre symbol for odd prime b. */
#define mpz_legendre __zrvz_jacobi
#define mpz_kronecker __zrvz_jacobi
#define mpz_kronecker_ui __zrvz_kronecker_ui
int mpz_kronecker_ui(mpz_srcptr, unsigned long) ZRV_NOEXCEPT;

/* Record accessors as macros (no function call). */
#define mpz_sgn(Z) ((Z)->_mp_size < 0 ? -1 : (Z)->_mp_size > 0)
#define mpz_size(Z) ((size_t)((Z)->_mp_size < 0 ? -(Z)->_mp_size : (Z)->_mp_size))
#define mpz_limbs_read(Z) ((mp_srcptr)(Z)->_mp_d)

/* ------------------------------------------------------------------ */
/* Rationals                                                            */

/* @@ mpq @@ */
#define mpq_init __zrvq_init
void mpq_init(mpq_ptr) ZRV_NOEXCEPT;
#define mpq_clear __zrvq_clear
void mpq_clear(mpq_ptr) ZRV_NOEXCEPT;
#define mpq_set __zrvq_set
void mpq_set(mpq_ptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_set_ui __zrvq_set_ui
void mpq_set_ui(mpq_ptr, unsigned long int, unsigned long int) ZRV_NOEXCEPT;
#define mpq_set_si __zrvq_set_si
void mpq_set_si(mpq_ptr, signed long int, unsigned long int) ZRV_NOEXCEPT;
#define mpq_set_z __zrvq_set_z
void mpq_set_z(mpq_ptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpq_set_str __zrvq_set_str
int mpq_set_str(mpq_ptr, const char *, int) ZRV_NOEXCEPT;
#define mpq_swap __zrvq_swap
void mpq_swap(mpq_ptr, mpq_ptr) ZRV_NOEXCEPT;
#define mpq_get_str __zrvq_get_str
char *mpq_get_str(char *, int, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_out_str __zrvq_out_str
size_t mpq_out_str(FILE *, int, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_canonicalize __zrvq_canonicalize
void mpq_canonicalize(mpq_ptr) ZRV_NOEXCEPT;
#define mpq_neg __zrvq_neg
void mpq_neg(mpq_ptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_abs __zrvq_abs
void mpq_abs(mpq_ptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_inv __zrvq_inv
void mpq_inv(mpq_ptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_add __zrvq_add
void mpq_add(mpq_ptr, mpq_srcptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_sub __zrvq_sub
void mpq_sub(mpq_ptr, mpq_srcptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_mul __zrvq_mul
void mpq_mul(mpq_ptr, mpq_srcptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_div __zrvq_div
void mpq_div(mpq_ptr, mpq_srcptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_mul_2exp __zrvq_mul_2exp
void mpq_mul_2exp(mpq_ptr, mpq_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpq_div_2exp __zrvq_div_2exp
void mpq_div_2exp(mpq_ptr, mpq_srcptr, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpq_cmp __zrvq_cmp
int mpq_cmp(mpq_srcptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_cmp_z __zrvq_cmp_z
int mpq_cmp_z(mpq_srcptr, mpz_srcptr) ZRV_NOEXCEPT;
#define mpq_equal __zrvq_equal
int mpq_equal(mpq_srcptr, mpq_srcptr) ZRV_NOEXCEPT;
#define mpq_sgn(Q) mpz_sgn(mpq_numref(Q))

/* ------------------------------------------------------------------ */
/* Floats                                                               */

/* @@ mpf @@ */

/* ------------------------------------------------------------------ */
/* Random numbers                                                       */

/* @@ rand @@ */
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

void zrv_randinit_default(zrv_randstate *) ZRV_NOEXCEPT;
void zrv_randinit_mt(zrv_randstate *) ZRV_NOEXCEPT;
void __zrv_randinit_mt_noseed(zrv_randstate *) ZRV_NOEXCEPT;
void zrv_randinit_lc_2exp(zrv_randstate *, mpz_srcptr, unsigned long int, mp_bitcnt_t) ZRV_NOEXCEPT;
int zrv_randinit_lc_2exp_size(zrv_randstate *, mp_bitcnt_t) ZRV_NOEXCEPT;
void zrv_randinit_set(zrv_randstate *, const zrv_randstate *) ZRV_NOEXCEPT;
void zrv_randseed(zrv_randstate *, mpz_srcptr) ZRV_NOEXCEPT;
void zrv_randseed_ui(zrv_randstate *, unsigned long int) ZRV_NOEXCEPT;
void zrv_randclear(zrv_randstate *) ZRV_NOEXCEPT;
unsigned long int zrv_urandomm_ui(zrv_randstate *, unsigned long int) ZRV_NOEXCEPT;

#define mpz_urandomb __zrvz_urandomb
void mpz_urandomb(mpz_ptr, zrv_randstate *, mp_bitcnt_t) ZRV_NOEXCEPT;
#define mpz_urandomm __zrvz_urandomm
void mpz_urandomm(mpz_ptr, zrv_randstate *, mpz_srcptr) ZRV_NOEXCEPT;
#define mpz_rrandomb __zrvz_rrandomb
void mpz_rrandomb(mpz_ptr, zrv_randstate *, mp_bitcnt_t) ZRV_NOEXCEPT;

/* ------------------------------------------------------------------ */
/* Expression evaluation front ends                                     */

/* @@ expr @@ */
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
int mpz_expr(mpz_ptr, int, const char *, ...) ZRV_NOEXCEPT;
#define mpz_expr_ex __zrvz_expr_ex
int mpz_expr_ex(const expr_op *, mpz_ptr, int, const char *, size_t, mpz_srcptr const[26]) ZRV_NOEXCEPT;

/* Rational front end: evaluates text in rationals kept in lowest terms
   ("/" is exact division, literals are integers).  mpq_expr and
   mpq_expr_ex work as mpz_expr and mpz_expr_ex, with rational records. */
#define mpq_expr_ops __zrvq_expr_ops
extern const expr_op *const mpq_expr_ops;
#define mpq_expr __zrvq_expr
int mpq_expr(mpq_ptr, int, const char *, ...) ZRV_NOEXCEPT;
#define mpq_expr_ex __zrvq_expr_ex
int mpq_expr_ex(const expr_op *, mpq_ptr, int, const char *, size_t, mpq_srcptr const[26]) ZRV_NOEXCEPT;

ZRV_EXTERN_C_END

#endif /* ZRV_H */
