// perfpow.h -- the perfect-power test and its pieces: 2-adic square-root
// and k-th-root inverses, candidate checks, the removal of a factor and
// the small prime iterator.

#ifndef ZRV_MPN_PERFPOW_H
#define ZRV_MPN_PERFPOW_H

#include "zrv-impl.h"

extern "C" {

// 1 when the number {a, |n|}, negated for n < 0, is a perfect power x^k
// (k >= 2), else 0.  0, 1 and -1 are perfect powers; a[|n|-1] != 0.
#define mpn_is_perfect_power __zrvn_is_perfect_power
int mpn_is_perfect_power(mp_srcptr a, mp_size_t n) noexcept;

// 1 when the odd {a, n} > 1 of nb bits is a p-th power for a prime
// p < dmax (with g > 0 only primes dividing g, and with negative != 0 only
// odd primes), else 0.
#define mpn_perfect_power_search __zrvn_perfect_power_search
int mpn_perfect_power_search(mp_srcptr a, mp_size_t n, mp_limb_t dmax, mp_limb_t g, mp_bitcnt_t nb,
                             int negative) noexcept;

// 1 when the odd {a, n} of nb bits is the p-th power of an integer, for a
// prime p, given y = a^-1 mod 2^f in ceil(f/64) limbs, f = (nb + 3)/2.
#define mpn_is_kth_power __zrvn_is_kth_power
int mpn_is_kth_power(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr y, mp_limb_t p) noexcept;

// 1 when {x, xn}^k = {a, n} (a of nb bits, both normalized, k >= 2).
// Fatal check "size >= k" when the power's bit count wraps.
#define mpn_pow_equals __zrvn_pow_equals
int mpn_pow_equals(mp_srcptr a, mp_size_t n, mp_bitcnt_t nb, mp_srcptr x, mp_size_t xn, mp_limb_t k) noexcept;

// r with r^2 y = 1 mod 2^(bits + 1), bits >= 1, y odd; returns 0 when no
// such r exists (y mod 4 != 1 for bits = 1, y mod 8 != 1 otherwise).
// Reads ceil((bits + 1)/64) limbs of y; r receives 1 + (bits + 1)/64
// limbs (its value modulo 2^(bits + 1) is the root); tmp has
// mpn_sqrt_inv_2adic_scratch(bits) limbs.  No overlap.
#define mpn_sqrt_inv_2adic __zrvn_sqrt_inv_2adic
int mpn_sqrt_inv_2adic(mp_ptr r, mp_srcptr y, mp_bitcnt_t bits, mp_ptr tmp) noexcept;
// Scratch limbs of mpn_sqrt_inv_2adic: 8 (bits/64 + 1) + 64.
#define mpn_sqrt_inv_2adic_scratch __zrvn_sqrt_inv_2adic_scratch
mp_size_t mpn_sqrt_inv_2adic_scratch(mp_bitcnt_t bits) noexcept;

// {r, n} with r^k y = 1 mod B^n, k odd >= 3, y odd of n limbs; tmp has
// mpn_root_inv_2adic_scratch(n) limbs.  No overlap.
#define mpn_root_inv_2adic __zrvn_root_inv_2adic
void mpn_root_inv_2adic(mp_ptr r, mp_srcptr y, mp_size_t n, mp_limb_t k, mp_ptr tmp) noexcept;
// Scratch limbs of mpn_root_inv_2adic: 16 n + 64.
#define mpn_root_inv_2adic_scratch __zrvn_root_inv_2adic_scratch
mp_size_t mpn_root_inv_2adic_scratch(mp_size_t n) noexcept;

// Divides the largest power d^e (e <= cap) that divides {u, un} out of it:
// {w, *wn} = u / d^e, normalized, and e is returned.  d odd > 1, un >= 1,
// u[un-1] != 0; w has un limbs and may equal u.
#define mpn_remove_factor __zrvn_remove_factor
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

}  // extern "C"

#endif
