// numtheory.h -- internal pieces of the factorial, binomial and prime files:
// the constant tables of small factorials and limb roots, the prime sieve's
// index maps, and the entry points the public routines are built from.
//
// Every table is generated at compile time from its rule and checked against
// known values by static_assert, so a wrong entry cannot compile.

#ifndef ZRV_MPZ_NUMTHEORY_H
#define ZRV_MPZ_NUMTHEORY_H

#include "mpn/prime_small.h"
#include "zrv-impl.h"

#include <array>

// ---------------------------------------------------------------------------
// Exported entry points (C linkage, library-internal declarations).

#define mpz_odd_factorial __zrvz_odd_factorial
#define mpz_odd_swing __zrvz_odd_swing
#define mpz_product_of_limbs __zrvz_product_of_limbs
#define max_factors_per_limb __zrv_max_factors_per_limb
#define mpz_millerrabin __zrvz_millerrabin
#define mpz_stronglucas __zrvz_stronglucas
#define mpz_lucas_mod __zrvz_lucas_mod

extern "C" {

// x = the odd part of n! (n! = x 2^e, x odd).
void mpz_odd_factorial(mpz_ptr x, unsigned long n) noexcept;

// x = the odd part of the swing factorial n! / floor(n/2)!^2.  sieve: a bit
// sieve (zrv_bit_sieve) covering every prime up to n with its low bit
// cleared; factors: room for (primes from 5 to n - 1, plus 1) /
// max_factors_per_limb(n) + 1 limbs, overwritten.
void mpz_odd_swing(mpz_ptr x, unsigned long n, mp_srcptr sieve, mp_ptr factors) noexcept;

// x = list[0] * ... * list[j-1], j >= 2; the list is overwritten.  Sets x's
// size and returns it.
mp_size_t mpz_product_of_limbs(mpz_ptr x, mp_ptr list, mp_size_t j) noexcept;

// The largest k in 1..8 with n^k < 2^64 (n <= limb_root_table[k-1]).
int max_factors_per_limb(mp_limb_t n) noexcept;

// Fills {bits, sieve_index(n)/64 + 1} with the composite marks of the
// numbers coprime to 6 from 5 up to n (n >= 5); the bits above n's index in
// the last limb are set.  Returns the number of primes from 5 to n.
mp_limb_t zrv_bit_sieve(mp_ptr bits, mp_limb_t n) noexcept;

// Miller-Rabin to base 2 and a strong Lucas test, then reps - 24 further
// Miller-Rabin tests with pseudo-random bases.  n odd, n >= 9.  Returns 2
// (certainly prime: one limb below 31 2^46), 1 (probably prime) or 0.
int mpz_millerrabin(mpz_srcptr n, int reps) noexcept;

// Strong Lucas probable-prime test of |x| (odd, coprime to 6, above 4) with
// the first D of 5, -7, 9, -11, ... whose Jacobi symbol is -1; V and Qk are
// scratch records.  Returns 1 if |x| passes, else 0.
int mpz_stronglucas(mpz_srcptr x, mpz_ptr V, mpz_ptr Qk) noexcept;

// Lucas sequences with P = 1 and the given Q modulo n (n > 4 odd, n + 1 =
// 2^b0 d with d odd, b0 > 0).  Returns 1 if U_d or V_d is 0 mod n;
// otherwise 0 with V = V_d and, when b0 > 1, Qk = Q^d (mod n).  T1, T2 are
// scratch records.
int mpz_lucas_mod(mpz_ptr V, mpz_ptr Qk, long Q, mp_bitcnt_t b0, mpz_srcptr n, mpz_ptr T1,
                  mpz_ptr T2) noexcept;

}  // extern "C"

namespace zrv {

// ---------------------------------------------------------------------------
// Constant tables.

// n! for n = 0..20.
inline constexpr std::array<limb, 21> factorial_table = [] {
  std::array<limb, 21> t{};
  t[0] = 1;
  for (limb n = 1; n < t.size(); ++n) t[n] = t[n - 1] * n;
  return t;
}();
static_assert(factorial_table[20] == 0x21c3677c82b40000);

// The odd part of n! for n = 0..25.
inline constexpr std::array<limb, 26> odd_factorial_table = [] {
  std::array<limb, 26> t{};
  t[0] = 1;
  for (limb n = 1; n < t.size(); ++n) t[n] = t[n - 1] * (n >> std::countr_zero(n));
  return t;
}();
static_assert(odd_factorial_table[25] == 0x335281867ec241ef);

// (2j+1)!! = 1 * 3 * ... * (2j+1) for j = 0..16.
inline constexpr std::array<limb, 17> odd_double_factorial_table = [] {
  std::array<limb, 17> t{};
  t[0] = 1;
  for (limb j = 1; j < t.size(); ++j) t[j] = t[j - 1] * (2 * j + 1);
  return t;
}();
static_assert(odd_double_factorial_table[16] == 0x57e22099c030d941);

// The exponent of 2 in (2j)!, 2j - popcount(2j), for j = 1..40.
inline constexpr std::array<unsigned char, 40> factorial_twos_table = [] {
  std::array<unsigned char, 40> t{};
  for (limb j = 1; j <= t.size(); ++j) t[j - 1] = static_cast<unsigned char>(2 * j - std::popcount(2 * j));
  return t;
}();
static_assert(factorial_twos_table[0] == 1 && factorial_twos_table[7] == 15 && factorial_twos_table[39] == 78);

// floor((2^64 - 1)^(1/k)) for k = 1..8.
inline constexpr std::array<limb, 8> limb_root_table = [] {
  std::array<limb, 8> t{};
  // r^k <= 2^64 - 1, tested without overflow.
  auto fits = [](limb r, int k) {
    u128 p = 1;
    for (int i = 0; i < k; ++i) {
      p *= r;
      if (p > LIMB_MAX) return false;
    }
    return true;
  };
  for (int k = 1; k <= 8; ++k) {
    limb lo = 1, hi = LIMB_MAX;  // fits(lo), answer in [lo, hi]
    while (lo < hi) {
      limb mid = lo + (hi - lo + 1) / 2;
      if (fits(mid, k))
        lo = mid;
      else
        hi = mid - 1;
    }
    t[static_cast<size_t>(k - 1)] = lo;
  }
  return t;
}();
static_assert(limb_root_table == std::array<limb, 8>{0xffffffffffffffff, 0xffffffff, 0x285145, 0xffff, 0x1bdb,
                                                      0x659, 0x235, 0xff});

// ---------------------------------------------------------------------------
// Bit sieve maps.  Bit b of a sieve stands for the b-th number coprime to 6
// from 5 upward: 5, 7, 11, 13, 17, 19, 23, 25, ...

// The number of bit i - 1 (i >= 1).
constexpr limb sieve_number(limb i) { return 3 * i + (i & 1) + 1; }
// The bit of the largest number coprime to 6 that is at most n (n >= 5).
constexpr limb sieve_index(limb n) { return ((n - 5) | 1) / 3; }
// Limbs of a sieve for the numbers up to n (n >= 5).
constexpr mp_size_t sieve_limbs(limb n) { return static_cast<mp_size_t>(sieve_index(n) / 64 + 1); }

static_assert(sieve_number(1) == 5 && sieve_number(2) == 7 && sieve_number(3) == 11);
static_assert(sieve_index(5) == 0 && sieve_index(24) == 6 && sieve_index(25) == 7);

// ---------------------------------------------------------------------------
// A working integer record, initialised and cleared with its scope.
struct WorkInt {
  mpz_t z;
  WorkInt() { mpz_init(z); }
  ~WorkInt() { mpz_clear(z); }
  WorkInt(const WorkInt &) = delete;
  WorkInt &operator=(const WorkInt &) = delete;
  operator mpz_ptr() { return z; }
};

// ---------------------------------------------------------------------------
// Internal steps shared by the factorial files.

// {dst, ...} = list[0] * ... * list[j-1] (j >= 1); returns the size.  dst
// needs one limb more than the product; it must not overlap list[0..j-1].
// The list is overwritten.
mp_size_t product_of_limbs(mp_ptr dst, mp_ptr list, mp_size_t j);

// {dst, ...} = the odd part of the swing factorial of n, as mpz_odd_swing;
// dst needs n/64 + 4 limbs and is written only after the sieve's last
// read.  Returns the size.
mp_size_t odd_swing(mp_ptr dst, limb n, mp_srcptr sieve, mp_ptr factors);

// Ends the program with the integer layer's overflow report when a result
// whose bit length is at least min_bits cannot fit the largest record
// (MPZ_MAX_ALLOC limbs).  Called before any working space is taken, so
// that an argument far out of reach fails at once instead of after
// allocating a sieve or a product of that size.
inline void check_result_bits(double min_bits) {
  if (min_bits > static_cast<double>(MPZ_MAX_ALLOC) * LIMB_BITS) record_size_overflow();
}

}  // namespace zrv

#endif
