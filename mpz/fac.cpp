// n! by its odd part and the swing factorial.
//
// n! = x 2^e with x odd and e = n - popcount(n), so the work is the odd part
// x; the power of two is one shift at the end.
//
// The swing factorial n!/floor(n/2)!^2 gives the recursion
//     odd(n!) = odd(floor(n/2)!)^2 * odd(swing(n)),
// one square and one product per halving of n.  The swing factorial is a
// product of primes with exponents known in closed form (fac_swing.cpp), so
// it costs a sieve walk and a balanced product of words, far less than the
// n/2 factors it replaces.
//
// Method of mpz_odd_factorial(x, n).
//   1. n <= 25: one table read.
//   2. n <= 34: odd(n!) = (odd numbers up to n) * odd(floor(n/2)!), the
//      product of two table words.
//   3. Halve n, counting the halvings s, until it falls below FAC_SWING_MIN
//      (236); tn is the result.
//   4. odd(tn!) as a list of words.  Unrolling the same recursion, odd(tn!)
//      is the product over the levels tn, tn/2, tn/4, ... down to 34 of the
//      odd numbers up to each level, times the table values at the last
//      level.  The odd numbers from 35 are packed into words while the word
//      stays below max = (2^64 - 1)/236, and since each level's numbers are
//      half the previous level's, max doubles per level; 33!! enters once
//      per level as one word.
//   5. s > 0: the swing phase.  One temporary area holds the swing values
//      (n/64 + 4 limbs, enough for the largest) and, in its upper half from
//      limb size/2 + 1, the prime sieve up to n - 1: the swing values of the
//      halved arguments have at most half the limbs, so they stay below the
//      sieve, and the last swing value (for n itself) is written after its
//      own sieve walk, when the sieve is no longer needed.  Then s times:
//      x = x^2 * odd(swing(n >> s)).
//
// mpz_fac_ui(r, n): n <= 20 from the table; 21 <= n <= 23 as 20! times the
// factors above 20 packed into words; otherwise odd(n!) shifted left by
// n - popcount(n).

#include "mpz/numtheory.h"
#include "mpn/thresholds.h"

#include <cmath>
#include <numbers>

using namespace zrv;

namespace {

// Word bound of the first level of step 4: the factors are below 236.
constexpr limb ODD_FACTOR_MAX = LIMB_MAX / FAC_SWING_MIN;
static_assert(ODD_FACTOR_MAX == 0x115b1e5f75270d0);
// Factors above 20 in 21! .. 23! are packed below (2^64 - 1)/25.
constexpr limb SMALL_FACTOR_MAX = LIMB_MAX / 25;
static_assert(SMALL_FACTOR_MAX == 0xa3d70a3d70a3d70);

// Room of the step-4 list: tn/7 + 1 words for tn < 236.
constexpr size_t ODD_LIST_MAX = (FAC_SWING_MIN - 1) / 7 + 1;

inline void set_limb(mpz_ptr x, limb v) {
  MPZ_ENSURE_ALLOC(x, 1)[0] = v;
  x->_mp_size = v != 0;
}

// x = x^2 * {w, wn}; sq is scratch.
void square_times(mpz_ptr x, mpz_ptr sq, mp_srcptr w, mp_size_t wn) {
  const mp_size_t xn = x->_mp_size;
  mp_ptr sp = MPZ_ENSURE_ALLOC(sq, 2 * xn);
  mpn_sqr(sp, x->_mp_d, xn);
  const mp_size_t sn = 2 * xn - (sp[2 * xn - 1] == 0);
  mp_ptr xp = MPZ_ENSURE_ALLOC(x, sn + wn);
  limb top = sn >= wn ? mpn_mul(xp, sp, sn, w, wn) : mpn_mul(xp, w, wn, sp, sn);
  x->_mp_size = static_cast<int>(sn + wn - (top == 0));
}

}  // namespace

extern "C" {

void mpz_odd_factorial(mpz_ptr x, unsigned long n) noexcept {
  // 1.
  if (n < odd_factorial_table.size()) {
    set_limb(x, odd_factorial_table[n]);
    return;
  }
  // 2.
  if (n <= 34) {
    mp_ptr xp = MPZ_ENSURE_ALLOC(x, 2);
    xp[1] = umul_ppmm(xp[0], odd_double_factorial_table[(n - 1) / 2], odd_factorial_table[n / 2]);
    x->_mp_size = 2;
    return;
  }
  // 3.
  unsigned s = 0;
  limb tn = n;
  while (tn >= FAC_SWING_MIN) {
    tn /= 2;
    ++s;
  }
  // 4.
  {
    limb list[ODD_LIST_MAX];
    mp_size_t j = 0;
    limb max = ODD_FACTOR_MAX, prod = 1;
    do {
      list[j++] = odd_double_factorial_table[16];
      for (limb i = 35; i <= tn; i += 2) {
        if (prod > max) {
          list[j++] = prod;
          prod = i;
        } else {
          prod *= i;
        }
      }
      max <<= 1;
      tn >>= 1;
    } while (tn > 34);
    list[j++] = prod;
    list[j++] = odd_double_factorial_table[(tn - 1) / 2];
    list[j++] = odd_factorial_table[tn / 2];
    ZRV_ASSERT(static_cast<size_t>(j) <= ODD_LIST_MAX);
    mpz_product_of_limbs(x, list, j);
  }
  if (s == 0) return;

  // 5.
  TmpScope tmp;
  const mp_size_t size = static_cast<mp_size_t>(n / 64 + 4);
  mp_ptr swing = ZRV_TMP_LIMBS(tmp, size);
  mp_ptr sieve = swing + size / 2 + 1;
  const limb primes = zrv_bit_sieve(sieve, n - 1);
  mp_ptr factors = ZRV_TMP_LIMBS(tmp, (primes + 1) / static_cast<limb>(max_factors_per_limb(n)) + 1);
  mpz_t sq;
  mpz_init(sq);
  do {
    --s;
    const mp_size_t wn = odd_swing(swing, n >> s, sieve, factors);
    ZRV_ASSERT(s == 0 || wn < size / 2 + 1);
    square_times(x, sq, swing, wn);
  } while (s > 0);
  mpz_clear(sq);
}

void mpz_fac_ui(mpz_ptr r, unsigned long n) noexcept {
  if (n < factorial_table.size()) {
    set_limb(r, factorial_table[n]);
    return;
  }
  if (n <= 23) {
    limb list[4];
    mp_size_t j = 0;
    list[j++] = factorial_table[20];
    limb prod = n;
    for (limb f = n - 1; f > 20; --f) {
      if (prod > SMALL_FACTOR_MAX) {
        list[j++] = prod;
        prod = f;
      } else {
        prod *= f;
      }
    }
    list[j++] = prod;
    mpz_product_of_limbs(r, list, j);
    return;
  }
  // n! > (n/e)^n: a lower bound of its bit length.
  check_result_bits(static_cast<double>(n) * (std::log2(static_cast<double>(n)) - std::numbers::log2e));
  mpz_odd_factorial(r, n);
  const mp_bitcnt_t e = n <= 81 ? factorial_twos_table[n / 2 - 1] : n - static_cast<limb>(popcount(n));
  mpz_mul_2exp(r, r, e);
}

}  // extern "C"
