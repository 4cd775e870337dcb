// kernel.h -- internal interface of the natural-number kernel.
//
// The algorithm-level routines behind the public mpn entry points of
// zrv.h: schoolbook, Toom-Cook and FFT products, the division methods,
// Hensel division, the GCD steps and half-GCD matrices, Jacobi symbols,
// Montgomery exponentiation.  Every routine has C linkage under the kernel
// prefix (mpn_halfgcd is __zrvn_halfgcd) so that the other layers, the
// tests and the benchmarks can call it, but none is part of the public
// header and this file is not installed.  Library sources see it through
// zrv-impl.h.
//
// Conventions as in zrv.h: {p, n} is the number in the n limbs at p, least
// significant first; a routine's scratch area ("tp", "scratch") has the
// size its _scratch / _itch companion gives and holds nothing on return.
// The size thresholds that choose among the methods are in
// mpn/thresholds.h.

#ifndef ZRV_MPN_KERNEL_H
#define ZRV_MPN_KERNEL_H

#include "zrv.h"

// A two-limb value: d0 low, d1 high.
typedef struct {
  mp_limb_t d0;
  mp_limb_t d1;
} mp_double_limb_t;

// GCD reduction matrices, (A; B) = M (a; b) with determinant 1 and
// non-negative entries: single-limb entries, and limb-vector entries of
// alloc limbs each (size is the largest entry's size).
typedef struct {
  mp_limb_t u00, u01, u10, u11;
} halfgcd_matrix1;

typedef struct {
  mp_size_t alloc;
  mp_size_t size;
  mp_ptr p00, p01, p10, p11;
} halfgcd_matrix;

// Called by the subtract-and-divide step with either a GCD {gp, gn} or a
// quotient {qp, qn}; d tells which operand was reduced (-1: equal).
typedef void gcd_step_hook(void *ctx, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d);

// The 3/2 reciprocal of a divisor's top two limbs, handed down the
// divide-and-conquer recursion.
typedef struct {
  mp_limb_t inv32;
} mpn_div_inverse;

extern "C" {

// ---------------------------------------------------------------------------
// Shift-and-add primitives (Toom evaluation and interpolation, mpn/shift_add.cpp)
// With k = 1 or 2 (the digit in the name): {rp, n} = {up, n} + 2^k {vp, n}
// (addlsh), {up, n} - 2^k {vp, n} (sublsh),
// 2^k {vp, n} - {up, n} (rsblsh, signed top returned), each returning the
// limb carried or borrowed out; rsh1add/rsh1sub halve the sum/difference and
// return its low bit.  rp may equal a source.

#define mpn_addlsh1_n __zrvn_addlsh1_n
mp_limb_t mpn_addlsh1_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_sublsh1_n __zrvn_sublsh1_n
mp_limb_t mpn_sublsh1_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_rsblsh1_n __zrvn_rsblsh1_n
mp_limb_signed_t mpn_rsblsh1_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_addlsh2_n __zrvn_addlsh2_n
mp_limb_t mpn_addlsh2_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_sublsh2_n __zrvn_sublsh2_n
mp_limb_t mpn_sublsh2_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_rsblsh2_n __zrvn_rsblsh2_n
mp_limb_signed_t mpn_rsblsh2_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_rsh1add_n __zrvn_rsh1add_n
// {rp, n} = ({up, n} + {vp, n}) >> 1, the carry becoming the top bit;
// returns bit 0 of the sum.  The sum limb i is produced before limb i-1 of
// the result is stored, so rp may equal a source.
mp_limb_t mpn_rsh1add_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;
#define mpn_rsh1sub_n __zrvn_rsh1sub_n
mp_limb_t mpn_rsh1sub_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept;

// ---------------------------------------------------------------------------
// Schoolbook and low-half products (mpn/mul_schoolbook.cpp, mpn/mul_low.cpp)

#define mpn_mul_schoolbook __zrvn_mul_schoolbook
// {r, un+vn} = {u, un} * {v, vn}; un >= vn >= 1; r must not overlap u or v.
void mpn_mul_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) noexcept;
#define mpn_sqr_schoolbook __zrvn_sqr_schoolbook
// {r, 2n} = {u, n}^2; r must not overlap u.
void mpn_sqr_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept;
#define mpn_sqr_diag_double __zrvn_sqr_diag_double
// {r, 2n} = 2 {t, 2n-2} B + sum u[i]^2 B^(2i).  t may be r + 1 (the layout
// of the square's triangle): limbs 2i-1 and 2i of t are read before r[2i]
// and r[2i+1] are written.
void mpn_sqr_diag_double(mp_ptr r, mp_srcptr t, mp_srcptr u, mp_size_t n) noexcept;
#define mpn_mul_low __zrvn_mul_low
// {r, n} = low n limbs of {u, n} * {v, n}, n >= 1; r must not overlap u, v.
void mpn_mul_low(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept;
#define mpn_sqr_low __zrvn_sqr_low
// {r, n} = low n limbs of {u, n}^2, n >= 1; r must not overlap u.
void mpn_sqr_low(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept;

// ---------------------------------------------------------------------------
// Toom-Cook products and squares, evaluation and interpolation (mpn/toom_*.cpp)

// Toom products: {r, an + bn} = {a, an} * {b, bn}, an >= bn, sizes inside
// the variant's range; r must not overlap a, b or scratch.
#define mpn_mul_karatsuba __zrvn_mul_karatsuba
void mpn_mul_karatsuba(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom3x2 __zrvn_mul_toom3x2
void mpn_mul_toom3x2(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom4x2 __zrvn_mul_toom4x2
void mpn_mul_toom4x2(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom3x3 __zrvn_mul_toom3x3
void mpn_mul_toom3x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom4x3 __zrvn_mul_toom4x3
void mpn_mul_toom4x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom5x3 __zrvn_mul_toom5x3
void mpn_mul_toom5x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom6x3 __zrvn_mul_toom6x3
void mpn_mul_toom6x3(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom4x4 __zrvn_mul_toom4x4
void mpn_mul_toom4x4(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom6_flex __zrvn_mul_toom6_flex
void mpn_mul_toom6_flex(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;
#define mpn_mul_toom8_flex __zrvn_mul_toom8_flex
void mpn_mul_toom8_flex(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr scratch) noexcept;

// Toom squares: {r, 2n} = {a, n}^2; r must not overlap a or scratch.
#define mpn_sqr_karatsuba __zrvn_sqr_karatsuba
void mpn_sqr_karatsuba(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
#define mpn_sqr_toom3 __zrvn_sqr_toom3
void mpn_sqr_toom3(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
#define mpn_sqr_toom4 __zrvn_sqr_toom4
void mpn_sqr_toom4(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
#define mpn_sqr_toom6 __zrvn_sqr_toom6
void mpn_sqr_toom6(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;
#define mpn_sqr_toom8 __zrvn_sqr_toom8
void mpn_sqr_toom8(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr scratch) noexcept;

// Evaluation of a split operand (pieces of n limbs at xp, top piece hn <= n
// limbs) at +x and -x: {xp1, n+1} = value at +x, {xm1, n+1} = |value at -x|;
// returns all ones when the value at -x is negative, else 0.  tmp holds n+1
// limbs.  Outputs must not overlap the pieces or each other.
#define mpn_toom_eval_cubic_pm1 __zrvn_toom_eval_cubic_pm1
mp_limb_t mpn_toom_eval_cubic_pm1(mp_ptr xp1, mp_ptr xm1, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                                  mp_ptr tmp) noexcept;
#define mpn_toom_eval_cubic_pm2 __zrvn_toom_eval_cubic_pm2
mp_limb_t mpn_toom_eval_cubic_pm2(mp_ptr xp2, mp_ptr xm2, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                                  mp_ptr tmp) noexcept;
// k + 1 pieces (degree k >= 2).
#define mpn_toom_eval_pm1 __zrvn_toom_eval_pm1
mp_limb_t mpn_toom_eval_pm1(mp_ptr xp1, mp_ptr xm1, unsigned k, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                            mp_ptr tmp) noexcept;
#define mpn_toom_eval_pm2 __zrvn_toom_eval_pm2
mp_limb_t mpn_toom_eval_pm2(mp_ptr xp2, mp_ptr xm2, unsigned k, mp_srcptr xp, mp_size_t n, mp_size_t hn,
                            mp_ptr tmp) noexcept;
#define mpn_toom_eval_pm_pow2 __zrvn_toom_eval_pm_pow2
mp_limb_t mpn_toom_eval_pm_pow2(mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr ap, mp_size_t n, mp_size_t hn,
                                unsigned shift, mp_ptr tmp) noexcept;
#define mpn_toom_eval_pm_invpow2 __zrvn_toom_eval_pm_invpow2
mp_limb_t mpn_toom_eval_pm_invpow2(mp_ptr xp, mp_ptr xm, unsigned k, mp_srcptr ap, mp_size_t n, mp_size_t hn,
                                   unsigned shift, mp_ptr tmp) noexcept;

// Combines the products at +x ({p, len}) and -x ({m, len}, negative when neg
// is set) into {p, len + off} = odd part / 2^ps + even part / 2^ns * B^off.
// m is clobbered.
#define mpn_toom_couple __zrvn_toom_couple
void mpn_toom_couple(mp_ptr p, mp_size_t len, mp_ptr m, int neg, mp_size_t off, unsigned ps,
                     unsigned ns) noexcept;

// Interpolations; argument conventions are described beside each routine.
#define mpn_toom_interp5 __zrvn_toom_interp5
void mpn_toom_interp5(mp_ptr r, mp_ptr v2, mp_ptr vm1, mp_size_t n, mp_size_t sinf, int sign,
                      mp_limb_t f0) noexcept;
#define mpn_toom_interp6 __zrvn_toom_interp6
void mpn_toom_interp6(mp_ptr r, mp_size_t n, int flags, mp_ptr w4, mp_ptr w2, mp_ptr w1, mp_size_t w0n) noexcept;
#define mpn_toom_interp7 __zrvn_toom_interp7
void mpn_toom_interp7(mp_ptr r, mp_size_t n, int flags, mp_ptr w1, mp_ptr w3, mp_ptr w4, mp_ptr w5,
                      mp_size_t w6n, mp_ptr tmp) noexcept;
#define mpn_toom_interp8 __zrvn_toom_interp8
void mpn_toom_interp8(mp_ptr r, mp_size_t n, mp_ptr r3, mp_ptr r7, mp_size_t spt, mp_ptr tmp) noexcept;
#define mpn_toom_interp12 __zrvn_toom_interp12
void mpn_toom_interp12(mp_ptr r, mp_ptr r1, mp_ptr r3, mp_ptr r5, mp_size_t n, mp_size_t spt, int half,
                       mp_ptr tmp) noexcept;
#define mpn_toom_interp16 __zrvn_toom_interp16
void mpn_toom_interp16(mp_ptr r, mp_ptr r1, mp_ptr r3, mp_ptr r5, mp_ptr r7, mp_size_t n, mp_size_t spt,
                       int half, mp_ptr tmp) noexcept;

// Low halves: {r, n} = low n limbs of {u, n} * {v, n} (or {u, n}^2); r must
// not overlap the sources.
#define mpn_mul_low_schoolbook __zrvn_mul_low_schoolbook
void mpn_mul_low_schoolbook(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept;
#define mpn_sqr_low_schoolbook __zrvn_sqr_low_schoolbook
void mpn_sqr_low_schoolbook(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept;
#define mpn_mul_low_split __zrvn_mul_low_split
void mpn_mul_low_split(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept;
#define mpn_sqr_low_split __zrvn_sqr_low_split
void mpn_sqr_low_split(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept;

// ---------------------------------------------------------------------------
// FFT products modulo B^n + 1 and wrapped products modulo B^m - 1 (mpn/fft_*.cpp)

#define mpn_mul_fft_product __zrvn_mul_fft_product
// {r, an+bn} = {a, an}·{b, bn}, an >= bn >= 1, through a wrapped product
// of size >= an + bn (so nothing wraps); a square when a and b are the same
// vector with an = bn.  r must not overlap a or b.
void mpn_mul_fft_product(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn) noexcept;
#define mpn_mul_wrap __zrvn_mul_wrap
// {r, min(rn, an+bn)} = a·b mod B^rn - 1; 0 < bn <= an <= rn; tp has
// mpn_mul_wrap_scratch(rn, an, bn) limbs.  No overlap.
void mpn_mul_wrap(mp_ptr r, mp_size_t rn, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn,
                  mp_ptr tp) noexcept;
#define mpn_sqr_wrap __zrvn_sqr_wrap
// {r, min(rn, 2an)} = a^2 mod B^rn - 1; 0 < an <= rn; tp has
// mpn_sqr_wrap_scratch(rn, an) limbs.  No overlap.
void mpn_sqr_wrap(mp_ptr r, mp_size_t rn, mp_srcptr a, mp_size_t an, mp_ptr tp) noexcept;
#define mpn_mul_wrap_size __zrvn_mul_wrap_size
// The smallest size m >= rn that mpn_mul_wrap handles well: even enough to
// halve a few times, and twice an FFT size at the top.
mp_size_t mpn_mul_wrap_size(mp_size_t rn) noexcept;
#define mpn_sqr_wrap_size __zrvn_sqr_wrap_size
// The same for mpn_sqr_wrap.
mp_size_t mpn_sqr_wrap_size(mp_size_t rn) noexcept;
#define mpn_mul_wrap_scratch __zrvn_mul_wrap_scratch
// Scratch limbs for mpn_mul_wrap(r, m, a, an, b, bn).
mp_size_t mpn_mul_wrap_scratch(mp_size_t m, mp_size_t an, mp_size_t bn) noexcept;
#define mpn_sqr_wrap_scratch __zrvn_sqr_wrap_scratch
// Scratch limbs for mpn_sqr_wrap(r, m, a, an).
mp_size_t mpn_sqr_wrap_scratch(mp_size_t m, mp_size_t an) noexcept;
#define mpn_fft_mul_mod __zrvn_fft_mul_mod
// {op, pl} + top·B^pl = {a, an}·{b, bn} mod B^pl + 1, by a transform of
// depth k; returns top (0 or 1).  pl must be a multiple of 2^k; a square
// when a and b are the same vector with an = bn.  op may coincide with a or
// b: both are split into working space before op is written.
mp_limb_t mpn_fft_mul_mod(mp_ptr op, mp_size_t pl, mp_srcptr a, mp_size_t an, mp_srcptr b,
                          mp_size_t bn, int k) noexcept;
#define mpn_fft_next_size __zrvn_fft_next_size
// The smallest multiple of 2^k that is >= pl.
mp_size_t mpn_fft_next_size(mp_size_t pl, int k) noexcept;
#define mpn_fft_choose_k __zrvn_fft_choose_k
// Depth for a product (sqr = 0) or square (sqr = 1) modulo B^n + 1.
int mpn_fft_choose_k(mp_size_t n, int sqr) noexcept;
#define mpn_fermat_mul_2exp __zrvn_fermat_mul_2exp
// {r, n+1} = {a, n+1}·2^d mod B^n + 1, 0 <= d < 128n; a semi-normalised,
// r semi-normalised; r and a must not overlap.
void mpn_fermat_mul_2exp(mp_ptr r, mp_srcptr a, mp_bitcnt_t d, mp_size_t n) noexcept;
#define mpn_fermat_div_2exp __zrvn_fermat_div_2exp
// {r, n+1} = {a, n+1}·2^-d mod B^n + 1, 0 < d <= 128n, normalised; r and a
// must not overlap.  2^-d = 2^(128n - d) since 2^(128n) ≡ 1.
void mpn_fermat_div_2exp(mp_ptr r, mp_srcptr a, mp_bitcnt_t d, mp_size_t n) noexcept;
#define mpn_fermat_add __zrvn_fermat_add
// {r, n+1} = {a, n+1} + {b, n+1} mod B^n + 1, all semi-normalised; r may
// equal a or b.
void mpn_fermat_add(mp_ptr r, mp_srcptr a, mp_srcptr b, mp_size_t n) noexcept;
#define mpn_fermat_sub __zrvn_fermat_sub
// {r, n+1} = {a, n+1} - {b, n+1} mod B^n + 1, all semi-normalised; r may
// equal a or b.
void mpn_fermat_sub(mp_ptr r, mp_srcptr a, mp_srcptr b, mp_size_t n) noexcept;
#define mpn_fermat_normalize __zrvn_fermat_normalize
// Normalise the semi-normalised residue {a, n+1} in place.
void mpn_fermat_normalize(mp_ptr a, mp_size_t n) noexcept;
#define mpn_fermat_reduce __zrvn_fermat_reduce
// {r, n} + top·B^n ≡ {a, an} mod B^n + 1, n <= an <= 3n; returns top (0/1).
// r must not overlap a above a's low n limbs.
mp_limb_t mpn_fermat_reduce(mp_ptr r, mp_size_t n, mp_srcptr a, mp_size_t an) noexcept;
#define mpn_lshift_com __zrvn_lshift_com
// {rp, n} = complement of ({up, n} << cnt), 1 <= cnt <= 63; returns the bits
// shifted out of the top limb (not complemented).  Runs from the top limb
// down, so rp may start at or above up.
mp_limb_t mpn_lshift_com(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) noexcept;

// ---------------------------------------------------------------------------
// Division by one and two limbs, exact division by a limb (mpn/div_divrem_1.cpp,
// mpn/div_divrem_by2.cpp, mpn/div_mod_1.cpp, mpn/div_divexact_1.cpp)

#define mpn_limb_reciprocal __zrvn_limb_reciprocal
// floor((B^2 - 1)/d) - B for a normalized d.
mp_limb_t mpn_limb_reciprocal(mp_limb_t d) noexcept;
#define mpn_reciprocal_3by2 __zrvn_reciprocal_3by2
// floor((B^3 - 1)/(d1*B + d0)) - B for a normalized d1.
mp_limb_t mpn_reciprocal_3by2(mp_limb_t d1, mp_limb_t d0) noexcept;
#define mpn_divrem_by2 __zrvn_divrem_by2
// {q, nn - 2 + qxn} = {n, nn} * B^qxn / {d, 2}, top quotient limb returned;
// the remainder is left in {n, 2}.  d[1] has its top bit set, nn >= 2.
// q must not overlap n except that q = n + 2 is allowed.
mp_limb_t mpn_divrem_by2(mp_ptr q, mp_size_t qxn, mp_ptr n, mp_size_t nn, mp_srcptr d) noexcept;
#define mpn_mod_1_preinv __zrvn_mod_1_preinv
// {a, n} mod b for a normalized b with reciprocal v; n >= 1.
mp_limb_t mpn_mod_1_preinv(mp_srcptr a, mp_size_t n, mp_limb_t b, mp_limb_t v) noexcept;
#define mpn_mod_34lsub1 __zrvn_mod_34lsub1
// Value congruent to {a, n} modulo 2^48 - 1; n >= 1.
mp_limb_t mpn_mod_34lsub1(mp_srcptr a, mp_size_t n) noexcept;
#define mpn_limb_inverse __zrvn_limb_inverse
// Returns d^-1 mod B; d must be odd.
mp_limb_t mpn_limb_inverse(mp_limb_t d) noexcept;
#define mpn_divexact_limb_pi __zrvn_divexact_limb_pi
// {q, nn} = {n, nn} / (d * 2^shift) exactly, d odd with dinv = d^-1 mod B;
// q may equal n.
void mpn_divexact_limb_pi(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_limb_t d, mp_limb_t dinv,
                          int shift) noexcept;
#define mpn_divexact_dbm1 __zrvn_divexact_dbm1
// {q, n} from {a, n} and m = (B - 1)/d: with h = 0 on entry this is
// {a, n} / d when d divides it, and the returned h is then 0.  q may equal a.
mp_limb_t mpn_divexact_dbm1(mp_ptr q, mp_srcptr a, mp_size_t n, mp_limb_t m, mp_limb_t h) noexcept;

// ---------------------------------------------------------------------------
// Schoolbook, divide-and-conquer and Newton division (mpn/div_*.cpp)
// The divide-and-conquer routines take the divisor's 3/2 reciprocal in a
// record so that it is computed once at the top of the recursion.

#define mpn_div_qr_schoolbook __zrvn_div_qr_schoolbook
// {q, nn - dn} = quotient of {n, nn} by {d, dn}, top quotient limb (0/1)
// returned, remainder left in {n, dn}.  d normalized, dn >= 2, nn >= dn;
// inv32 = mpn_reciprocal_3by2(d[dn-1], d[dn-2]).  q must not overlap n.
mp_limb_t mpn_div_qr_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                mp_limb_t inv32) noexcept;
#define mpn_div_q_schoolbook __zrvn_div_q_schoolbook
// Exact quotient {q, nn - dn} and returned top limb; n is destroyed.  Same
// arguments as mpn_div_qr_schoolbook.
mp_limb_t mpn_div_q_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                               mp_limb_t inv32) noexcept;
#define mpn_divappr_q_schoolbook __zrvn_divappr_q_schoolbook
// Approximate quotient: {q, nn - dn} and the returned top limb form Q'' with
// Q <= Q'' <= Q + 1.  Same arguments as mpn_div_qr_schoolbook; n is
// destroyed (no remainder).
mp_limb_t mpn_divappr_q_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                   mp_limb_t inv32) noexcept;


#define mpn_div_qr_dc __zrvn_div_qr_dc
// {q, nn - dn} and the returned top limb = {n, nn} / {d, dn}; remainder left
// in {n, dn}.  d normalized, nn >= dn >= 6, inv->inv32 the 3/2 reciprocal
// of d's top limbs.
mp_limb_t mpn_div_qr_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                        const mpn_div_inverse *inv) noexcept;
#define mpn_div_qr_dc_balanced __zrvn_div_qr_dc_balanced
// {q, dn} and the returned top limb = {n, 2dn} / {d, dn}; remainder left in
// {n, dn}.  d normalized, dn >= 6; tmp has dn limbs.
mp_limb_t mpn_div_qr_dc_balanced(mp_ptr q, mp_ptr n, mp_srcptr d, mp_size_t dn,
                                 const mpn_div_inverse *inv, mp_ptr tmp) noexcept;
#define mpn_div_q_dc __zrvn_div_q_dc
// Exact {q, nn - dn} and top limb of {n, nn} / {d, dn}, from the approximate
// quotient of n B: its low limb is a guard; unless it is 0 the limbs above
// it are exact.  n is not changed.  d normalized, dn >= 6.
mp_limb_t mpn_div_q_dc(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                       const mpn_div_inverse *inv) noexcept;
#define mpn_divappr_q_dc __zrvn_divappr_q_dc
// Approximate {q, nn - dn} and top limb of {n, nn} / {d, dn}: exact or one
// too large.  n is destroyed.  d normalized, dn >= 6.
mp_limb_t mpn_divappr_q_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                           const mpn_div_inverse *inv) noexcept;
#define mpn_divappr_q_dc_balanced __zrvn_divappr_q_dc_balanced
// Approximate {q, dn} and top limb of {n, 2dn} / {d, dn}: Q <= Q'' <= Q + 1.
// n is destroyed; tmp has dn limbs.
mp_limb_t mpn_divappr_q_dc_balanced(mp_ptr q, mp_ptr n, mp_srcptr d, mp_size_t dn,
                                    const mpn_div_inverse *inv, mp_ptr tmp) noexcept;
#define mpn_div_qr_newton __zrvn_div_qr_newton
// {q, nn - dn} and the returned top limb = {n, nn} / {d, dn}, remainder to
// {r, dn}.  d normalized, nn >= dn >= 2; scratch from
// mpn_div_qr_newton_scratch(nn, dn, 0).  r must not overlap n.
mp_limb_t mpn_div_qr_newton(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d,
                            mp_size_t dn, mp_ptr scratch) noexcept;
#define mpn_div_qr_newton_scratch __zrvn_div_qr_newton_scratch
// Scratch limbs of mpn_div_qr_newton for an nn by dn division.
mp_size_t mpn_div_qr_newton_scratch(mp_size_t nn, mp_size_t dn, int k) noexcept;
#define mpn_div_q_newton __zrvn_div_q_newton
// Exact {q, nn - dn} and top limb of {n, nn} / {d, dn} from the approximate
// quotient with one guard limb below.  n is not changed; d normalized,
// nn >= dn >= 2; scratch from mpn_div_q_newton_scratch(nn, dn).
mp_limb_t mpn_div_q_newton(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                           mp_ptr scratch) noexcept;
#define mpn_div_q_newton_scratch __zrvn_div_q_newton_scratch
// Scratch limbs of mpn_div_q_newton.
mp_size_t mpn_div_q_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept;
#define mpn_divappr_q_newton __zrvn_divappr_q_newton
// Approximate {q, nn - dn} and top limb of {n, nn} / {d, dn}: exact or one
// too large (and never overflowing).  n is not changed; d normalized,
// nn >= dn >= 2; scratch from mpn_divappr_q_newton_scratch(nn, dn).
mp_limb_t mpn_divappr_q_newton(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                               mp_ptr scratch) noexcept;
#define mpn_divappr_q_newton_scratch __zrvn_divappr_q_newton_scratch
// Scratch limbs of mpn_divappr_q_newton: the divisor counts with at most
// qn + 1 limbs.
mp_size_t mpn_divappr_q_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept;
#define mpn_newton_block_size __zrvn_newton_block_size
// Block size for a quotient of qn limbs by a divisor of dn limbs; k != 0
// asks for k blocks of the shorter of the two.
mp_size_t mpn_newton_block_size(mp_size_t qn, mp_size_t dn, int k) noexcept;
#define mpn_reciprocal_approx __zrvn_reciprocal_approx
// {ip, n} = I with D (B^n + I) < B^2n <= D (B^n + I + 1 + e) for the
// normalized D = {dp, n}; returns the flag e (0: I exact, 1: I may be one
// less).  scratch: mpn_reciprocal_approx_scratch(n) limbs.
// ip must not overlap dp or scratch.
mp_limb_t mpn_reciprocal_approx(mp_ptr ip, mp_srcptr dp, mp_size_t n, mp_ptr scratch) noexcept;
#define mpn_reciprocal_approx_scratch __zrvn_reciprocal_approx_scratch
// Scratch limbs for mpn_reciprocal_approx of n limbs.
mp_size_t mpn_reciprocal_approx_scratch(mp_size_t n) noexcept;

// ---------------------------------------------------------------------------
// Hensel (2-adic) division (mpn/div_hensel.cpp, mpn/div_hensel_newton.cpp)

#define mpn_hensel_residue_limb __zrvn_hensel_residue_limb
// r with (a - c) + r B^k = 0 (mod d), 0 <= r <= d (k = n or n - 1, see
// the method); d odd, n >= 1, c < d.  r is 0 or d exactly when d divides
// a - c.
mp_limb_t mpn_hensel_residue_limb(mp_srcptr a, mp_size_t n, mp_limb_t d, mp_limb_t c) noexcept;
#define mpn_hensel_q_schoolbook __zrvn_hensel_q_schoolbook
// Hensel quotient only: {q, nn} = -{n, nn} / {d, dn} modulo B^nn; n is
// destroyed.  d odd; any nn >= 1 (divisor limbs above nn do not matter).
void mpn_hensel_q_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                             mp_limb_t ninv) noexcept;
#define mpn_hensel_qr_schoolbook __zrvn_hensel_qr_schoolbook
// Hensel quotient and remainder: {q, nn - dn} = -{n, nn} / {d, dn} modulo
// B^(nn - dn); the remainder is left in {n + nn - dn, dn} and its carry
// (0 or 1) returned.  d odd, ninv = -1/d[0] mod B, nn >= dn.
mp_limb_t mpn_hensel_qr_schoolbook(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                                   mp_limb_t ninv) noexcept;
#define mpn_hensel_q_dc __zrvn_hensel_q_dc
// Hensel quotient only by blocks: as mpn_hensel_q_schoolbook; tp has
// min(dn, nn) limbs.
void mpn_hensel_q_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_limb_t ninv,
                     mp_ptr tp) noexcept;
#define mpn_hensel_qr_dc __zrvn_hensel_qr_dc
// Hensel quotient and remainder by blocks: as mpn_hensel_qr_schoolbook.
// tp has dn limbs.
mp_limb_t mpn_hensel_qr_dc(mp_ptr q, mp_ptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                           mp_limb_t ninv, mp_ptr tp) noexcept;
#define mpn_hensel_qr_dc_balanced __zrvn_hensel_qr_dc_balanced
// Balanced Hensel division: {q, dn} = -{n, 2dn} / {d, dn} modulo B^dn,
// remainder in {n + dn, dn}, carry returned.  tp has dn limbs.
mp_limb_t mpn_hensel_qr_dc_balanced(mp_ptr q, mp_ptr n, mp_srcptr d, mp_size_t dn, mp_limb_t ninv,
                                    mp_ptr tp) noexcept;
#define mpn_hensel_q_newton __zrvn_hensel_q_newton
// Newton form of mpn_hensel_q: {q, nn} = -{n, nn} / {d, dn} modulo B^nn.
// d odd; n is not changed.  scratch: mpn_hensel_q_newton_scratch(nn, dn).
void mpn_hensel_q_newton(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                         mp_ptr scratch) noexcept;
#define mpn_hensel_q_newton_scratch __zrvn_hensel_q_newton_scratch
// Scratch limbs of mpn_hensel_q_newton.
mp_size_t mpn_hensel_q_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept;
#define mpn_hensel_qr_newton __zrvn_hensel_qr_newton
// Newton form of mpn_hensel_qr: {q, nn - dn} = -{n, nn} / {d, dn} modulo
// B^(nn - dn), remainder to {r, dn}, carry returned.  d odd, nn > dn; n is
// not changed.  scratch: mpn_hensel_qr_newton_scratch(nn, dn) limbs.
mp_limb_t mpn_hensel_qr_newton(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d,
                               mp_size_t dn, mp_ptr scratch) noexcept;
#define mpn_hensel_qr_newton_scratch __zrvn_hensel_qr_newton_scratch
// Scratch limbs of mpn_hensel_qr_newton.
mp_size_t mpn_hensel_qr_newton_scratch(mp_size_t nn, mp_size_t dn) noexcept;
#define mpn_hensel_q __zrvn_hensel_q
// {q, nn} = -{n, nn} / {d, dn} modulo B^nn.  d odd; n is not changed.
// scratch: mpn_hensel_q_scratch(nn, dn) limbs.
void mpn_hensel_q(mp_ptr q, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn, mp_ptr scratch) noexcept;
#define mpn_hensel_q_scratch __zrvn_hensel_q_scratch
// Scratch limbs of mpn_hensel_q.
mp_size_t mpn_hensel_q_scratch(mp_size_t nn, mp_size_t dn) noexcept;
#define mpn_hensel_qr __zrvn_hensel_qr
// {q, nn - dn} = -{n, nn} / {d, dn} modulo B^(nn - dn), remainder to
// {r, dn}, its carry returned.  d odd, nn >= dn; n is not changed.
// scratch: mpn_hensel_qr_scratch(nn, dn) limbs.
mp_limb_t mpn_hensel_qr(mp_ptr q, mp_ptr r, mp_srcptr n, mp_size_t nn, mp_srcptr d, mp_size_t dn,
                        mp_ptr scratch) noexcept;
#define mpn_hensel_qr_scratch __zrvn_hensel_qr_scratch
// Scratch limbs of mpn_hensel_qr.
mp_size_t mpn_hensel_qr_scratch(mp_size_t nn, mp_size_t dn) noexcept;
#define mpn_inverse_mod_bpow __zrvn_inverse_mod_bpow
// {r, n} = {d, n}^-1 modulo B^n; d odd.  r must not overlap d or scratch.
void mpn_inverse_mod_bpow(mp_ptr r, mp_srcptr d, mp_size_t n, mp_ptr scratch) noexcept;
#define mpn_inverse_mod_bpow_scratch __zrvn_inverse_mod_bpow_scratch
// Scratch limbs of mpn_inverse_mod_bpow for n limbs.
mp_size_t mpn_inverse_mod_bpow_scratch(mp_size_t n) noexcept;

// ---------------------------------------------------------------------------
// Limb vectors to and from doubles, for the float layer (mpn/get_d.cpp)

#define mpn_get_d __zrvn_get_d
// sign(sn) * {up, n} * 2^exp truncated toward zero to a double: 53
// significant bits for normal results, fewer for subnormal ones (multiples
// of 2^-1074; anything smaller gives a zero of that sign), an infinity of
// that sign from 2^1024 up.  Any n >= 0 and any exp; zero top limbs are
// skipped.  Only the top two non-zero limbs are read.
double mpn_get_d(mp_srcptr up, mp_size_t n, mp_size_t sn, long exp) noexcept;
// The two limbs {rp, 2} and the exponent x with 0.{rp, 2} * B^x = |d| for
// a finite non-zero d; rp[1] != 0 and rp[0] holds the bits below (often
// 0).  d = 0 gives two zero limbs and 0.
long __zrv_extract_double(mp_ptr rp, double d) noexcept;

// ---------------------------------------------------------------------------
// Powers of a limb vector (mpn/root_rem.cpp)

#define mpn_pow_limb_vec __zrvn_pow_limb_vec
// {r, ..} = {b, bn}^e; returns the normalized size of r.  bn >= 1, b
// normalized; r and tmp each hold the full result (bn e limbs).  Neither
// may overlap b or each other.
mp_size_t mpn_pow_limb_vec(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_limb_t e, mp_ptr tmp) noexcept;

// ---------------------------------------------------------------------------
// Perfect powers: 2-adic root inverses, candidate checks, factor removal,
// the prime iterator (mpn/root_perfpow.cpp, mpn/root_*inv_2adic.cpp,
// mpn/root_remove_factor.cpp, mpn/primes_sieve.cpp)

#define mpn_is_perfect_power __zrvn_is_perfect_power
// 1 when the number {a, |n|}, negated for n < 0, is a perfect power x^k
// (k >= 2), else 0.  0, 1 and -1 are perfect powers; a[|n|-1] != 0.
int mpn_is_perfect_power(mp_srcptr a, mp_size_t n) noexcept;

#define mpn_perfect_power_search __zrvn_perfect_power_search
// 1 when the odd {a, n} > 1 of nb bits is a p-th power for a prime
// p < dmax (with g > 0 only primes dividing g, and with negative != 0 only
// odd primes), else 0.
int mpn_perfect_power_search(mp_srcptr a, mp_size_t n, mp_limb_t dmax, mp_limb_t g, mp_bitcnt_t nb,
                             int negative) noexcept;

#define mpn_is_kth_power __zrvn_is_kth_power
// 1 when the odd {a, n} of nb bits is the p-th power of an integer, for a
// prime p, given y = a^-1 mod 2^f in ceil(f/64) limbs, f = (nb + 3)/2.
int mpn_is_kth_power(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr y, mp_limb_t p) noexcept;

#define mpn_pow_equals __zrvn_pow_equals
// 1 when {x, xn}^k = {a, n} (a of nb bits, both normalized, k >= 2).
// Fatal check "size >= k" when the power's bit count wraps.
int mpn_pow_equals(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr x, mp_size_t xn, mp_limb_t k) noexcept;

#define mpn_sqrt_inv_2adic __zrvn_sqrt_inv_2adic
// r with r^2 y = 1 mod 2^(bits + 1), bits >= 1, y odd; returns 0 when no
// such r exists (y mod 4 != 1 for bits = 1, y mod 8 != 1 otherwise).
// Reads ceil((bits + 1)/64) limbs of y; r receives 1 + (bits + 1)/64
// limbs (its value modulo 2^(bits + 1) is the root); tmp has
// mpn_sqrt_inv_2adic_scratch(bits) limbs.  No overlap.
int mpn_sqrt_inv_2adic(mp_ptr r, mp_srcptr y, mp_bitcnt_t bits, mp_ptr tmp) noexcept;
#define mpn_sqrt_inv_2adic_scratch __zrvn_sqrt_inv_2adic_scratch
// Scratch limbs of mpn_sqrt_inv_2adic: 8 (bits/64 + 1) + 64.
mp_size_t mpn_sqrt_inv_2adic_scratch(mp_bitcnt_t bits) noexcept;

#define mpn_root_inv_2adic __zrvn_root_inv_2adic
// {r, n} with r^k y = 1 mod B^n, k odd >= 3, y odd of n limbs; tmp has
// mpn_root_inv_2adic_scratch(n) limbs.  No overlap.
void mpn_root_inv_2adic(mp_ptr r, mp_srcptr y, mp_size_t n, mp_limb_t k, mp_ptr tmp) noexcept;
#define mpn_root_inv_2adic_scratch __zrvn_root_inv_2adic_scratch
// Scratch limbs of mpn_root_inv_2adic: 16 n + 64.
mp_size_t mpn_root_inv_2adic_scratch(mp_size_t n) noexcept;

#define mpn_remove_factor __zrvn_remove_factor
// Divides the largest power d^e (e <= cap) that divides {u, un} out of it:
// {w, *wn} = u / d^e, normalized, and e is returned.  d odd > 1, un >= 1,
// u[un-1] != 0; w has un limbs and may equal u.
mp_bitcnt_t mpn_remove_factor(mp_ptr w, mp_size_t *wn, mp_srcptr u, mp_size_t un, mp_limb_t d,
                              mp_bitcnt_t cap) noexcept;

// Iterator over the primes 2, 3, 5, 7, ... by a sieve of 512 consecutive
// odd numbers at a time.  Lives on the caller's stack.
struct zrv_prime_sieve {
  unsigned char composite[512];  // composite[i]: s0 + 2i is composite
  mp_limb_t s0;                  // odd number at position 0 (0 before the first block)
  mp_limb_t sqrt_end;            // floor(sqrt(s0 + 1022))
  unsigned d;                    // next position to look at
};

// Starts the iteration (the first prime returned is 2).
void __zrv_prime_sieve_init(zrv_prime_sieve *ps) noexcept;
// The next prime.
mp_limb_t __zrv_prime_sieve_next(zrv_prime_sieve *ps) noexcept;

// ---------------------------------------------------------------------------
// GCD: single and double limbs, the subtract-and-divide step (mpn/gcd_*.cpp)

#define mpn_gcd_odd_1 __zrvn_gcd_odd_1
// gcd(u, v) for odd u, v.
mp_limb_t mpn_gcd_odd_1(mp_limb_t u, mp_limb_t v) noexcept;
#define mpn_gcd_odd_2 __zrvn_gcd_odd_2
// gcd(u1:u0, v1:v0) for odd two-limb u, v.
mp_double_limb_t mpn_gcd_odd_2(mp_limb_t u1, mp_limb_t u0, mp_limb_t v1, mp_limb_t v0) noexcept;
#define mpn_gcdext_limb __zrvn_gcdext_limb
// g = gcd(u, v) with g = s u + t v; u, v != 0.
mp_limb_t mpn_gcdext_limb(mp_limb_signed_t *s, mp_limb_signed_t *t, mp_limb_t u, mp_limb_t v) noexcept;
#define mpn_gcd_subtract_divide_step __zrvn_gcd_subtract_divide_step
// One subtraction and one division on {ap, n}, {bp, n} (not both top
// limbs zero), reporting through hook; tp needs n limbs (the quotient goes
// at its start and hooks may use the space behind it).  Returns the new
// size, or 0 when the GCD was handed to the hook (s = 0) or no reduction
// keeps both operands above s limbs (s > 0).
mp_size_t mpn_gcd_subtract_divide_step(mp_ptr ap, mp_ptr bp, mp_size_t n, mp_size_t s,
                                       gcd_step_hook *hook, void *ctx, mp_ptr tp) noexcept;
#define mpn_gcdext_lehmer __zrvn_gcdext_lehmer
// {gp, result} = gcd(A, B) of {ap, n}, {bp, n} (not both top limbs zero,
// both non-zero), with the cofactor S, G = S A (mod B), written at up with
// signed size *usize.  tp needs 4n + 3 limbs; a and b are destroyed.
mp_size_t mpn_gcdext_lehmer(mp_ptr gp, mp_ptr up, mp_size_t *usize, mp_ptr ap, mp_ptr bp,
                            mp_size_t n, mp_ptr tp) noexcept;

// ---------------------------------------------------------------------------
// Half-GCD: the two-limb Lehmer step, matrix updates, the recursion (mpn/halfgcd_*.cpp)

#define mpn_halfgcd_2limb __zrvn_halfgcd_2limb
// Fills M and returns 1 when a reduction of (ah:al, bh:bl) is safe, else 0.
int mpn_halfgcd_2limb(mp_limb_t ah, mp_limb_t al, mp_limb_t bh, mp_limb_t bl, halfgcd_matrix1 *M) noexcept;
#define mpn_matrix1_mul_vector __zrvn_matrix1_mul_vector
// (r; b) <- (u00 a + u10 b; u01 a + u11 b) on n limbs; rp and bp need n + 1
// limbs, rp distinct from ap and bp.  Returns n + 1 if a carry limb is
// non-zero, else n.
//
// Both rows in one pass: each product pair is summed with two carry limbs
// (u a + c fits 128 bits, and so does u' b + low + c'), which halves the
// memory traffic of four separate multiply passes.
mp_size_t mpn_matrix1_mul_vector(const halfgcd_matrix1 *M, mp_ptr rp, mp_srcptr ap, mp_ptr bp,
                                 mp_size_t n) noexcept;
#define mpn_matrix1_inverse_mul_vector __zrvn_matrix1_inverse_mul_vector
// (r; b) <- M^-1 (a; b) = (u11 a - u01 b; u00 b - u10 a) on n limbs; rp
// distinct from ap and bp.  The results are non-negative and below B^n,
// so the high words cancel.  Returns n - 1 if both top limbs are zero.
//
// One pass: each result limb is the low word of the first product minus
// the low word of the second, with the two high words carried separately
// and a borrow between them.
mp_size_t mpn_matrix1_inverse_mul_vector(const halfgcd_matrix1 *M, mp_ptr rp, mp_srcptr ap,
                                         mp_ptr bp, mp_size_t n) noexcept;
#define mpn_halfgcd_matrix_init __zrvn_halfgcd_matrix_init
// Identity matrix for an n-limb reduction on 4 (floor((n + 1)/2) + 1)
// limbs at p.
void mpn_halfgcd_matrix_init(halfgcd_matrix *M, mp_size_t n, mp_ptr p) noexcept;
#define mpn_halfgcd_matrix_update_q __zrvn_halfgcd_matrix_update_q
// Column col += q * column (1 - col), q = {qp, qn} normalised; tp needs
// size + qn limbs when qn > 1.
void mpn_halfgcd_matrix_update_q(halfgcd_matrix *M, mp_srcptr qp, mp_size_t qn, unsigned col,
                                 mp_ptr tp) noexcept;
#define mpn_halfgcd_matrix_mul_1 __zrvn_halfgcd_matrix_mul_1
// M <- M M1; tp needs M.size limbs.
void mpn_halfgcd_matrix_mul_1(halfgcd_matrix *M, const halfgcd_matrix1 *M1, mp_ptr tp) noexcept;
#define mpn_halfgcd_matrix_mul __zrvn_halfgcd_matrix_mul
// M <- M M1; tp needs mpn_matrix2x2_mul_itch(M.size, M1.size) limbs.
void mpn_halfgcd_matrix_mul(halfgcd_matrix *M, const halfgcd_matrix *M1, mp_ptr tp) noexcept;
#define mpn_halfgcd_matrix_adjust __zrvn_halfgcd_matrix_adjust
// (a; b) <- M^-1 (a; b) on n limbs, where M was computed from the limbs
// above the low p.  tp needs 2 (p + M.size) limbs; a and b need n + 1
// limbs.  Returns the new size.
mp_size_t mpn_halfgcd_matrix_adjust(const halfgcd_matrix *M, mp_size_t n, mp_ptr ap, mp_ptr bp,
                                    mp_size_t p, mp_ptr tp) noexcept;
#define mpn_matrix2x2_mul __zrvn_matrix2x2_mul
// (r0, r1; r2, r3) <- (r0, r1; r2, r3) (m0, m1; m2, m3); r entries hold rn
// limbs and need room for rn + mn + 1, m entries hold mn limbs.  tp needs
// mpn_matrix2x2_mul_itch(rn, mn) limbs; no overlap between R, M and tp.
void mpn_matrix2x2_mul(mp_ptr r0, mp_ptr r1, mp_ptr r2, mp_ptr r3, mp_size_t rn, mp_srcptr m0,
                       mp_srcptr m1, mp_srcptr m2, mp_srcptr m3, mp_size_t mn, mp_ptr tp) noexcept;
#define mpn_matrix2x2_mul_itch __zrvn_matrix2x2_mul_itch
// Scratch limbs for mpn_matrix2x2_mul(..., rn, ..., mn, tp).
mp_size_t mpn_matrix2x2_mul_itch(mp_size_t rn, mp_size_t mn) noexcept;
#define mpn_halfgcd_step __zrvn_halfgcd_step
// One reduction of {ap, n}, {bp, n} that keeps both above s limbs, folded
// into M; tp needs n limbs.  Returns the new size, or 0 when no step is
// possible.
mp_size_t mpn_halfgcd_step(mp_size_t n, mp_ptr ap, mp_ptr bp, mp_size_t s, halfgcd_matrix *M,
                           mp_ptr tp) noexcept;
#define mpn_halfgcd __zrvn_halfgcd
// Reduces {ap, n}, {bp, n} in place, accumulating into M (initialised for
// at least n limbs); tp needs mpn_halfgcd_itch(n) limbs.  Returns the new
// size (both operands above floor(n/2) + 1 limbs), or 0 if nothing was
// reduced.
mp_size_t mpn_halfgcd(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, mp_ptr tp) noexcept;
#define mpn_halfgcd_itch __zrvn_halfgcd_itch
// Scratch limbs for mpn_halfgcd on n limbs.
mp_size_t mpn_halfgcd_itch(mp_size_t n) noexcept;
#define mpn_halfgcd_appr __zrvn_halfgcd_appr
// Builds in M (initialised for at least n limbs) a reduction matrix of
// {ap, n}, {bp, n}, which are clobbered; tp needs mpn_halfgcd_appr_itch(n)
// limbs.  Returns 1 if M records any reduction, else 0.
int mpn_halfgcd_appr(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, mp_ptr tp) noexcept;
#define mpn_halfgcd_appr_itch __zrvn_halfgcd_appr_itch
// Scratch limbs for mpn_halfgcd_appr on n limbs.
mp_size_t mpn_halfgcd_appr_itch(mp_size_t n) noexcept;
#define mpn_halfgcd_reduce __zrvn_halfgcd_reduce
// Half-GCD of the limbs of {ap, n}, {bp, n} above p, applied to the whole;
// M is initialised for n - p limbs; tp needs mpn_halfgcd_reduce_itch(n, p)
// limbs.  Returns the new size, or 0 if nothing was reduced.
mp_size_t mpn_halfgcd_reduce(halfgcd_matrix *M, mp_ptr ap, mp_ptr bp, mp_size_t n, mp_size_t p,
                             mp_ptr tp) noexcept;
#define mpn_halfgcd_reduce_itch __zrvn_halfgcd_reduce_itch
// Scratch limbs for mpn_halfgcd_reduce(..., n, p, ...).
mp_size_t mpn_halfgcd_reduce_itch(mp_size_t n, mp_size_t p) noexcept;

// ---------------------------------------------------------------------------
// Jacobi symbols (mpn/jacobi_*.cpp, mpn/halfgcd_jacobi.cpp)

#define mpn_jacobi_base __zrvn_jacobi_base
// (a/b) for b odd, b > 1, any a; bit 1 of bit is a sign to multiply in.
int mpn_jacobi_base(mp_limb_t a, mp_limb_t b, int bit) noexcept;
#define mpn_jacobi_2 __zrvn_jacobi_2
// (a/b) for two-limb a and b, b odd; bit 0 of bit is a sign to multiply
// in.
int mpn_jacobi_2(mp_srcptr ap, mp_srcptr bp, unsigned bit) noexcept;
#define mpn_jacobi_n __zrvn_jacobi_n
// (a/b) from {ap, n}, {bp, n} (not both top limbs zero, at least one odd)
// and the starting state bits (jacobi_init).  Both operands are destroyed.
int mpn_jacobi_n(mp_ptr ap, mp_ptr bp, mp_size_t n, unsigned bits) noexcept;
#define mpn_halfgcd_2limb_jacobi __zrvn_halfgcd_2limb_jacobi
// The Lehmer step of mpn_halfgcd_2limb, also moving the state *bitsp
// through every recorded quotient.  Returns 1 with M and the new state,
// or 0 with both untouched.
int mpn_halfgcd_2limb_jacobi(mp_limb_t ah, mp_limb_t al, mp_limb_t bh, mp_limb_t bl,
                             halfgcd_matrix1 *M, unsigned *bitsp) noexcept;
#define mpn_halfgcd_jacobi __zrvn_halfgcd_jacobi
// mpn_halfgcd on {ap, n}, {bp, n} with the state *bitsp moved through
// every quotient; M initialised for at least n limbs, tp of
// mpn_halfgcd_itch(n) limbs.  Returns the new size or 0.
mp_size_t mpn_halfgcd_jacobi(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, unsigned *bitsp,
                             mp_ptr tp) noexcept;

// ---------------------------------------------------------------------------
// Modular exponentiation (mpn/powm_*.cpp)

#define mpn_getbits __zrvn_getbits
// The w bits of {e, ...} ending just below bit bi, bits [bi - w, bi); when
// bi < w, the low bi bits.  1 <= w <= 64.
mp_limb_t mpn_getbits(mp_srcptr e, mp_bitcnt_t bi, unsigned int w) noexcept;
#define mpn_redc_single __zrvn_redc_single
// {r, n} + carry B^n = {u, 2n} R^-1 modulo m, the sum below B^n + m;
// minv = -1/m[0] mod B.  u is destroyed; r must not overlap u's low n
// limbs or m (r = u + n is allowed).
mp_limb_t mpn_redc_single(mp_ptr r, mp_ptr u, mp_srcptr m, mp_size_t n, mp_limb_t minv) noexcept;
#define mpn_redc_full __zrvn_redc_full
// {r, n} = {u, 2n} R^-1 mod m, fully reduced, for u < m R; I = m^-1 mod R
// (n limbs).  r must not overlap u, m or I.
void mpn_redc_full(mp_ptr r, mp_srcptr u, mp_srcptr m, mp_size_t n, mp_srcptr I) noexcept;
#define mpn_to_montgomery __zrvn_to_montgomery
// {r, n} = {b, bn} R mod m: the remainder of b B^n divided by m (m[n-1]
// != 0, bn >= 1).  r must not overlap b or m.
void mpn_to_montgomery(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_srcptr m, mp_size_t n) noexcept;
#define mpn_powm_odd __zrvn_powm_odd
// {r, n} = {b, bn}^{e, en} mod {m, n}, fully reduced; m odd with m[n-1] !=
// 0, e[en-1] != 0, bn >= 1; tp has mpn_powm_odd_scratch(n) limbs.  r may
// equal b; it must not overlap e, m or tp.
void mpn_powm_odd(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_srcptr e, mp_size_t en, mp_srcptr m,
                  mp_size_t n, mp_ptr tp) noexcept;
#define mpn_powm_odd_scratch __zrvn_powm_odd_scratch
// Scratch limbs of mpn_powm_odd for an n-limb modulus: the double-length
// product, or the inverse's scratch where that is larger.
mp_size_t mpn_powm_odd_scratch(mp_size_t n) noexcept;
#define mpn_pow_low __zrvn_pow_low
// {r, n} = {b, n}^{e, en} mod B^n; e[en-1] != 0 (e = 1 gives b); tp has
// mpn_pow_low_scratch(n) limbs.  r may equal b; it must not overlap e or tp.
void mpn_pow_low(mp_ptr r, mp_srcptr b, mp_srcptr e, mp_size_t en, mp_size_t n, mp_ptr tp) noexcept;
#define mpn_pow_low_scratch __zrvn_pow_low_scratch
// Scratch limbs of mpn_pow_low for n-limb powers.
mp_size_t mpn_pow_low_scratch(mp_size_t n) noexcept;
#define mpn_powm_even_combine __zrvn_powm_even_combine
// {r, n} = {b, bn}^{e, en} mod {m, n}, fully reduced, for any modulus with
// m[n-1] != 0; e[en-1] != 0, bn >= 1; tp has
// mpn_powm_even_combine_scratch(m, n) limbs.  r may equal b; it must not
// overlap e, m or tp.
void mpn_powm_even_combine(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_srcptr e, mp_size_t en,
                           mp_srcptr m, mp_size_t n, mp_ptr tp) noexcept;
#define mpn_powm_even_combine_scratch __zrvn_powm_even_combine_scratch
// Scratch limbs of mpn_powm_even_combine for the modulus {m, n}.
mp_size_t mpn_powm_even_combine_scratch(mp_srcptr m, mp_size_t n) noexcept;

// ---------------------------------------------------------------------------
// Fibonacci numbers and the strong Lucas test with P = 1, Q = -1
// (mpn/fib_*.cpp; the table and FIB_PAIR_LIMBS are in mpn/fib.h)

#define mpn_fib_pair_ui __zrvn_fib_pair_ui
// {fp, size} = F(n), {f1p, size} = F(n - 1) (F(-1) = 1); returns size, fp
// normalised, f1p possibly with a high zero limb.  Each area must hold
// FIB_PAIR_LIMBS(n) limbs and nothing beyond is written.
mp_size_t mpn_fib_pair_ui(mp_ptr fp, mp_ptr f1p, unsigned long n) noexcept;
#define mpn_fib2m __zrvn_fib2m
// {fp, mn} and {f1p, mn}: residues s, s1 < m with F(k) = +-s and
// F(k - 1) = +-s1 (mod m); returns 1 if exactly one of them is stored
// negated, else 0.  {kp, kn} normalised (kn = 0 for k = 0), {mp, mn}
// normalised; fp and f1p each have room for 2 mn + 1 limbs.
int mpn_fib2m(mp_ptr fp, mp_ptr f1p, mp_srcptr kp, mp_size_t kn, mp_srcptr mp, mp_size_t mn) noexcept;
#define mpn_strongfibo __zrvn_strongfibo
// 1 if {mp, mn} (odd, normalised, above 4) passes the strong Lucas
// probable-prime test with P = 1, Q = -1 (D = 5), else 0; scratch has at
// least mn limbs.
int mpn_strongfibo(mp_srcptr mp, mp_size_t mn, mp_ptr scratch) noexcept;

}  // extern "C"

#endif  // ZRV_MPN_KERNEL_H
