// The odd part of the swing factorial n! / floor(n/2)!^2.
//
// The swing factorial of n is a product of primes up to n, and the exponent
// of a prime p in it has a closed form: with n' = n with its low bit
// cleared (the odd factor n of an odd n is taken separately), p appears
// once for every k >= 1 with floor(n'/p^k) odd.  Hence
//   - a prime p <= sqrt(n') needs the whole sum over k;
//   - a prime above sqrt(n') appears at most once: exactly when floor(n'/p)
//     is odd, which never happens for n'/3 < p <= n'/2 (the quotient is 2)
//     and always for n'/2 < p <= n' (the quotient is 1).
// The factor 2 is left out, so the result is odd.
//
// Method (the steps of the code).  a = (2^h + floor(n'/2^h))/2 with h half
// the bit length of n' bounds sqrt(n') from above closely enough that no
// prime lies between floor(sqrt(n')) and a.
//   1. prod = n for odd n, else 1.  max = (2^64 - 1)/(n' - 1).
//   2. The prime 3 with its whole exponent sum.
//   3. Each prime 5 <= p <= a likewise.
//   4. Each prime a < p <= n'/3 with floor(n'/p) odd, once.
//   5. Each prime n'/2 < p <= n', once.
//   6. The packed words multiply out with the product of limbs.
// Packing: a word below max times any prime power below n' still fits a
// limb, so a full word (above max) is appended to the factor list before
// the next prime goes in.  In step 4 the primes are at most (n' - 1)/3, so
// a word up to 3 max still has room for one of them.
//
// The primes come from the bit sieve (clear bits) in three bit ranges: up to
// sieve_index(a), up to sieve_index(n'/3), and above sieve_index(n'/2) up
// to sieve_index(n').  Each limb of the sieve is complemented and its set
// bits are taken lowest first.

#include "mpz/numtheory.h"

using namespace zrv;

namespace {

// Calls f(p) for the primes at sieve bits lo .. hi.
template <class F>
inline void for_each_prime(mp_srcptr sieve, limb lo, limb hi, F f) {
  if (lo > hi) return;
  limb k = lo / 64;
  const limb kend = hi / 64;
  limb w = ~sieve[k] & (LIMB_MAX << (lo % 64));
  for (;;) {
    if (k == kend) w &= LIMB_MAX >> (63 - hi % 64);
    while (w != 0) {
      const limb b = 64 * k + static_cast<limb>(count_trailing_zeros(w));
      w &= w - 1;
      f(sieve_number(b + 1));
    }
    if (k == kend) break;
    w = ~sieve[++k];
  }
}

// First sieve bit above the number x, and last bit at or below x (the
// latter only for x >= 5).
inline limb bit_above(limb x) { return x < 5 ? 0 : sieve_index(x) + 1; }

}  // namespace

namespace zrv {

mp_size_t odd_swing(mp_ptr dst, limb n, mp_srcptr sieve, mp_ptr factors) {
  const limb np = n & ~limb(1);
  const int h = std::bit_width(np) / 2;
  const limb a = ((limb(1) << h) + (np >> h)) / 2;

  // 1.
  limb prod = (n & 1) ? n : 1;
  const limb max = LIMB_MAX / (np - 1);
  mp_size_t j = 0;

  // The whole exponent sum of p: one factor p for each odd floor(n'/p^k).
  auto power_of = [&](limb p) {
    if (prod > max) {
      factors[j++] = prod;
      prod = 1;
    }
    limb q = np;
    do {
      q /= p;
      if (q & 1) prod *= p;
    } while (q >= p);
  };

  // 2. and 3.
  power_of(3);
  if (a >= 5) for_each_prime(sieve, 0, sieve_index(a), power_of);

  // 4.
  if (np / 3 >= 5) {
    const limb max3 = 3 * max;
    for_each_prime(sieve, bit_above(a), sieve_index(np / 3), [&](limb p) {
      if ((np / p) & 1) {
        if (prod > max3) {
          factors[j++] = prod;
          prod = p;
        } else {
          prod *= p;
        }
      }
    });
  }

  // 5.
  if (np >= 5) {
    for_each_prime(sieve, bit_above(np / 2), sieve_index(np), [&](limb p) {
      if (prod > max) {
        factors[j++] = prod;
        prod = p;
      } else {
        prod *= p;
      }
    });
  }

  // 6.
  if (j == 0) {
    dst[0] = prod;
    return 1;
  }
  factors[j++] = prod;
  return product_of_limbs(dst, factors, j);
}

}  // namespace zrv

extern "C" {

void mpz_odd_swing(mpz_ptr x, unsigned long n, mp_srcptr sieve, mp_ptr factors) noexcept {
  // The swing factorial is below n 2^(n-1): n/64 + 2 limbs, and the product
  // of limbs writes one more.
  mp_ptr xp = MPZ_ENSURE_ALLOC(x, static_cast<mp_size_t>(n / 64 + 4));
  x->_mp_size = static_cast<int>(odd_swing(xp, n, sieve, factors));
}

}  // extern "C"
