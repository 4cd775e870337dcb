// Every size threshold of the kernel, in limbs.  A size below a threshold
// takes the smaller method.  The values are fixed; nothing tunes them at
// run time.  Each family keeps its constants in its own section.

#ifndef ZRV_MPN_THRESHOLDS_H
#define ZRV_MPN_THRESHOLDS_H

#include "zrv-impl.h"

// --- multiplication (schoolbook, Toom-Cook) ---
// Balanced products: the method changes where the next one starts to win.
constexpr mp_size_t MUL_KARATSUBA_MIN = 14;   // 2-way Toom beats schoolbook from here
constexpr mp_size_t MUL_TOOM3_MIN = 49;       // 3-way Toom (and 3-piece unbalanced forms) from here
constexpr mp_size_t MUL_TOOM4_MIN = 82;       // 4-way Toom from here
constexpr mp_size_t MUL_TOOM6_MIN = 173;      // flexible 6-way Toom from here
constexpr mp_size_t MUL_TOOM8_MIN = 236;      // flexible 8-way Toom from here
constexpr mp_size_t MUL_FFT_MIN = 3200;       // FFT product from here
// Schoolbook with a short operand runs over chunks that stay in cache.
constexpr mp_size_t MUL_SCHOOLBOOK_CHUNK = 500;
// Unbalanced 3-piece products: the wider splits pay off once vn reaches these.
constexpr mp_size_t MUL_TOOM4X3_MIN = 81;            // 4x3 instead of 3x2
constexpr mp_size_t MUL_TOOM5X3_OVER_3X2_MIN = 76;   // 5x3 instead of 3x2
constexpr mp_size_t MUL_TOOM5X3_OVER_4X2_MIN = 81;   // 5x3 instead of 4x2
constexpr mp_size_t MUL_TOOM6X3_MIN = 80;            // 6x3 instead of 4x2
// Squares: one evaluation per point makes each Toom step cheaper, so the
// crossovers sit higher than for products.
constexpr mp_size_t SQR_KARATSUBA_MIN = 18;   // 2-way square from here
constexpr mp_size_t SQR_TOOM3_MIN = 67;       // 3-way square from here
constexpr mp_size_t SQR_TOOM4_MIN = 166;      // 4-way square from here
constexpr mp_size_t SQR_TOOM6_MIN = 222;      // 6-way square from here
constexpr mp_size_t SQR_TOOM8_MIN = 333;      // 8-way square from here
constexpr mp_size_t SQR_FFT_MIN = 2688;       // FFT square from here
// Low halves: the split saves the top corner of the product only once the
// full product under it is subquadratic.
constexpr mp_size_t MUL_LOW_SPLIT_MIN = 38;        // schoolbook low half below
constexpr mp_size_t MUL_LOW_FFT_MIN = 6253;        // a full FFT product is cheaper from here
constexpr mp_size_t SQR_LOW_SCHOOLBOOK_MIN = 4;    // tiny squares: the plain low-half product
constexpr mp_size_t SQR_LOW_SPLIT_MIN = 67;        // recursive split from here
constexpr mp_size_t SQR_LOW_FFT_MIN = 5240;        // a full FFT square is cheaper from here
// Split of the middle range (mpn/mul_low.cpp): the top part is 11n/36 of n
// below the first bound, 9n/40 below the second, 7n/39 below the third and
// n/10 above, since the full product under the split gets relatively
// faster as n grows and should take the larger share.
constexpr mp_size_t MUL_LOW_SPLIT_BANDS[3] = {70, 105, 262};
constexpr mp_size_t SQR_LOW_SPLIT_BANDS[3] = {96, 214, 370};

// --- FFT multiplication ---

// mpn_mul_wrap halves an even size rn by the Chinese remainder theorem only
// from here; below, one full product and a fold are cheaper.
constexpr mp_size_t MUL_WRAP_RECURSE_MIN = 10;
// The same for mpn_sqr_wrap (squares are cheaper, so halving pays later).
constexpr mp_size_t SQR_WRAP_RECURSE_MIN = 11;
// Products modulo B^n + 1 use the FFT from n = 316, and the pointwise
// products inside a product FFT recurse from this size; below, a full
// product and one subtraction win.  mpn_sqr_wrap uses it too.
constexpr mp_size_t MUL_FERMAT_FFT_MIN = 316;
// Pointwise squares inside a squaring FFT recurse from 272 limbs;
// mpn_sqr_wrap_size aligns sizes for the FFT from this half size.
constexpr mp_size_t SQR_FERMAT_FFT_MIN = 272;
// mpn_mul_wrap_size rounds a size up to a multiple of 2 from
// MUL_WRAP_RECURSE_MIN, of 4 from MUL_WRAP_ALIGN4_MIN and of 8 from
// MUL_WRAP_ALIGN8_MIN, so that the halving can go one, two or three levels
// deep where each level still pays; mpn_sqr_wrap_size likewise.
constexpr mp_size_t MUL_WRAP_ALIGN4_MIN = 37;
constexpr mp_size_t MUL_WRAP_ALIGN8_MIN = 73;
constexpr mp_size_t SQR_WRAP_ALIGN4_MIN = 41;
constexpr mp_size_t SQR_WRAP_ALIGN8_MIN = 81;
// The wrapped products call the FFT only with a depth of at least 4: with
// fewer pieces the transform costs more than it saves.
constexpr int FFT_FIRST_K = 4;

// --- division ---

// Single-limb division: the reciprocal costs about as much as two plain
// (hardware-divide) steps, so it is computed only for longer dividends.
constexpr mp_size_t DIVREM_1_NORM_MIN = 3;    // mpn_divrem_1, normalized divisor: reciprocal steps from here
constexpr mp_size_t DIVREM_1_UNNORM_MIN = 4;  // same for an unnormalized divisor (the shift costs a little more)

// Single-limb remainders (mpn_mod_1).  The folding forms need a few
// residues of powers of B, which pay off only over longer vectors.
constexpr mp_size_t MOD_1_NORM_PREINV_MIN = 3;    // plain normalized form: reciprocal steps from here
constexpr mp_size_t MOD_1_UNNORM_PREINV_MIN = 4;  // plain unnormalized form: reciprocal steps from here
constexpr mp_size_t MOD_1_NORM_FOLD_MIN = 8;      // normalized divisor: one-limb fold from here
constexpr mp_size_t MOD_1_UNNORM_FOLD_MIN = 6;    // unnormalized divisor: one-limb fold from here
constexpr mp_size_t MOD_1_FOLD2_MIN = 10;         // two-limb fold from here (divisor below 2^63)
constexpr mp_size_t MOD_1_FOLD4_MIN = 20;         // four-limb fold from here (divisor below 2^62)

// Multi-limb division.
constexpr mp_size_t DIV_QR_DC_MIN = 42;              // divide-and-conquer beats schoolbook from this divisor size
constexpr mp_size_t DIV_QR_NEWTON_PREINV_MIN = 98;   // Newton never pays for a large quotient below this divisor size
constexpr mp_size_t DIV_QR_NEWTON_MIN = 998;         // Newton division from here
constexpr mp_size_t DIV_Q_DC_MIN = 152;              // quotient only: schoolbook below (no remainder to keep)
constexpr mp_size_t DIVAPPR_Q_DC_MIN = 152;          // approximate quotient: schoolbook below
constexpr mp_size_t DIVAPPR_Q_NEWTON_MIN = 998;      // approximate quotient: Newton from here
// Large quotient: Newton only when 1800 dn + 98 nn <= dn nn (in double
// precision), i.e. neither operand is short against the other.
constexpr double DIV_QR_NEWTON_BALANCE = 1800;
constexpr mp_size_t DIV_QR_NEWTON_SKEW = 100;        // Newton with a quotient this much shorter than the divisor uses a truncated divisor
constexpr mp_size_t DIV_Q_FUDGE = 5;                 // mpn_div_q: full division when qn + 5 >= dn, else a truncated approximation
constexpr mp_size_t RECIPROCAL_NEWTON_MIN = 163;     // approximate reciprocal: schoolbook below, Newton from here
constexpr mp_size_t WRAP_PRODUCT_MIN = 18;           // block products modulo B^m - 1 from this block size (saves the known high part)

// Hensel (2-adic) division and inverses modulo B^n.
constexpr mp_size_t HENSEL_QR_DC_MIN = 39;       // with remainder: schoolbook below (also for short quotients)
constexpr mp_size_t HENSEL_QR_NEWTON_MIN = 807;  // with remainder: Newton from here
constexpr mp_size_t HENSEL_Q_DC_MIN = 93;        // quotient only: schoolbook below
constexpr mp_size_t HENSEL_Q_NEWTON_MIN = 924;   // quotient only: Newton from here
constexpr mp_size_t BINVERT_NEWTON_MIN = 194;    // inverse modulo B^n: Newton steps while the precision is at least this
constexpr mp_size_t MODEXACT_TO_MOD_1_MIN = 40;  // divisibility by one limb: mpn_mod_1 from here, Hensel residue below

// --- radix conversion ---
// Output below this many limbs: schoolbook (one reciprocal division per limb
// of digits); from here the power table pays for itself.
constexpr mp_size_t GET_STR_PRECOMPUTE_MIN = 29;
// Divide-and-conquer output hands pieces below this many limbs to the
// schoolbook method, whose quadratic cost is then smaller than a division.
constexpr mp_size_t GET_STR_DC_MIN = 15;
// Input below this many digits: schoolbook (a limb-by-limb multiply per
// digits_per_limb digits); from here the power table pays for itself.
constexpr size_t SET_STR_PRECOMPUTE_MIN = 1816;
// Divide-and-conquer input converts pieces below this many digits by the
// schoolbook method, cheaper there than a product by a power.
constexpr size_t SET_STR_DC_MIN = 788;
// Power tables are built by exact division when its weighted operation
// count (divisions cost 1.59 multiplications by a limb) is the smaller.
constexpr int POWTAB_DIV_VS_MUL_PERCENT = 159;

// --- square roots ---

// mpn_sqrtrem without a remainder: from this many limbs the root's low half
// comes from an approximate quotient and the remainder is never formed;
// below, the root with remainder is as cheap.
constexpr mp_size_t SQRT_NOREM_DC_MIN = 9;

// --- gcd ---

// mpn_gcd_1: from this many limbs the vector is reduced by the general
// single-limb remainder; below, the cheaper Hensel residue loop wins.
constexpr mp_size_t GCD_1_MOD_1_MIN = 40;
// mpn_gcd: from here the operands are reduced by half-GCD steps; below,
// Lehmer steps on the two leading limbs are cheaper.
constexpr mp_size_t GCD_HALFGCD_MIN = 330;
// mpn_halfgcd: from here it splits and recurses; below, plain reduction
// steps are cheaper than the matrix products a recursion needs.
constexpr mp_size_t HALFGCD_RECURSE_MIN = 101;
// mpn_halfgcd_appr: recursion threshold of the matrix-only half-GCD.
constexpr mp_size_t HALFGCD_APPR_RECURSE_MIN = 104;
// mpn_halfgcd_reduce: from here the matrix comes from the approximate
// half-GCD and is applied with products modulo B^k - 1.
constexpr mp_size_t HALFGCD_REDUCE_APPR_MIN = 1679;
// mpn_matrix2x2_mul: both sizes at least this take the seven-product form;
// below, the eight plain products are cheaper than the extra additions.
constexpr mp_size_t MATRIX2X2_STRASSEN_MIN = 10;
// mpn_gcdext: from here the cofactors follow half-GCD reductions; below,
// the Lehmer form.
constexpr mp_size_t GCDEXT_HALFGCD_MIN = 242;

// --- jacobi ---

// mpn_jacobi_n: from here half-GCD reductions, as for mpn_gcd; below,
// Lehmer steps.
constexpr mp_size_t JACOBI_HALFGCD_MIN = 330;
// mpn_halfgcd_jacobi: from here it splits and recurses, as mpn_halfgcd.
constexpr mp_size_t HALFGCD_JACOBI_RECURSE_MIN = 101;
// mpz_jacobi, mpz_kronecker_ui with a one-limb b: from this many limbs of
// a the general remainder mpn_mod_1; below, the Hensel residue loop.
constexpr mp_size_t JACOBI_MOD_1_MIN = 40;

// --- modular exponentiation ---

// Montgomery products: below this size the schoolbook square and product
// (no dispatch, no scratch) are fastest; from here mpn_sqr and
// mpn_mul_balanced, whose Karatsuba range starts at the same size.
constexpr mp_size_t POWM_MUL_GENERAL_MIN = 14;
// REDC: below this size word-by-word reduction (n multiply-accumulate
// rows); from here one low-half product by the full inverse and one
// wrapped product modulo B^k - 1, both subquadratic.
constexpr mp_size_t REDC_FULL_MIN = 43;
// The same two switches with the x86-64 BMI2/ADX kernels
// (mpn/kernel_select.h): their schoolbook rows and word-by-word REDC run
// at about twice the portable speed, so the subquadratic forms pay later.
constexpr mp_size_t POWM_MUL_GENERAL_MIN_X86 = 128;
constexpr mp_size_t REDC_FULL_MIN_X86 = 180;
// mpz_powm_ui: below this exponent a plain binary method with one
// reciprocal of the modulus (at most four squarings and four products, no
// Montgomery conversion in and out); from here the general mpz_powm.
constexpr unsigned long POWM_UI_GENERAL_MIN = 20;
// Sliding-window exponentiation: the window has k bits for exponents of
// POWM_WINDOW_LIMIT[k-1] + 1 to POWM_WINDOW_LIMIT[k] bits.  A k-bit window
// costs a table of 2^(k-1) odd powers (one product each) and saves about
// eb/k - eb/(k+1) products in the scan; each limit is where one more bit
// starts to pay.
inline constexpr mp_bitcnt_t POWM_WINDOW_LIMIT[] = {0,    7,     25,    81,    241,   673,
                                                     1793, 4609,  11521, 28161, ~mp_bitcnt_t(0)};

// --- factorials, binomials, primes ---

// mpz_odd_factorial: arguments from here are halved (one swing factorial
// per halving) until they fall below it; below it the odd numbers are
// multiplied directly, packed into limbs under (2^64 - 1)/236.
constexpr unsigned long FAC_SWING_MIN = 236;
// Product of a list of limbs: from this many factors the list is split in
// halves so that the big products see operands of similar size; below it
// one running product takes each factor with mpn_mul_1.
constexpr mp_size_t PRODUCT_SPLIT_MIN = 14;
// mpz_probab_prime_p: the remainder by the product of the primes 3..53 uses
// the stored reciprocal (mpn_mod_1_preinv) below this size and mpn_mod_1,
// whose folding steps win on long operands, from here.
constexpr mp_size_t PROBAB_PRIME_MOD_1_MIN = 21;

// Perfect powers: from this size the exponent search screens the small
// prime exponents by power residues first (about a hundred single-limb
// remainders of the number); below it the 2-adic roots of the few
// exponents are cheaper than the screen.
constexpr mp_size_t PERFPOW_FILTER_MIN = 8;

#endif
