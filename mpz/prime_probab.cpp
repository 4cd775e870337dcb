// Probable-prime test: exact for small numbers, trial division, then the
// Baillie-PSW test and optional further Miller-Rabin rounds.
//
// Method of mpz_probab_prime_p(n, reps).
//   1. |n| <= 1000000: exact by trial division (isprime_small); 2 for a
//      prime, 0 otherwise.  Larger negative n are tested as |n|.
//   2. Even: 0.
//   3. One remainder by the product of the odd primes 3 to 53 (one limb,
//      0xe221f97c30e94e1d), then a word remainder by each of them.  Below
//      PROBAB_PRIME_MOD_1_MIN limbs the remainder uses the stored reciprocal
//      of the product; longer operands go to mpn_mod_1, whose folding steps
//      are faster there.
//   4. Primes q from 59 up to the bit length of n, packed into one-limb
//      products.  When the next prime would overflow the product, n is
//      reduced modulo the product -- below MODEXACT_TO_MOD_1_MIN limbs by
//      the Hensel residue, which is divisible by each of those primes
//      exactly when n is -- and the residue is tested against them, last
//      collected first.  A divisor found is confirmed with mpn_mod_1 by an
//      always-on internal check; then the result is 0.  The primes of the
//      last, incomplete product are not tested.
//   5. mpz_millerrabin: Miller-Rabin to base 2, a strong Lucas test, and
//      reps - 24 rounds with pseudo-random bases.
// Results: 2 certainly prime, 1 probably prime, 0 composite.

#include "mpn/thresholds.h"
#include "mpz/numtheory.h"

using namespace zrv;

namespace {

constexpr limb EXACT_LIMIT = 1000000;
constexpr limb PRIMES_3_TO_53 = 0xe221f97c30e94e1d;
constexpr limb PRIMES_3_TO_53_INVERSE = 0x21cfe6cfc938b36b;  // floor((B^2 - 1)/product) - B
constexpr limb FIRST_TRIAL_PRIME = 59;
constexpr int TRIAL_PRIMES_MAX = 15;

constexpr bool product_is_right() {
  limb p = 1;
  for (limb q = 3; q <= 53; q += 2)
    if (isprime_small(q)) p *= q;
  return p == PRIMES_3_TO_53;
}
static_assert(product_is_right());
static_assert(limb((~u128(0)) / PRIMES_3_TO_53 - (u128(1) << 64)) == PRIMES_3_TO_53_INVERSE);

constexpr unsigned char SMALL_PRIMES[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};

}  // namespace

extern "C" {

int mpz_probab_prime_p(mpz_srcptr n, int reps) noexcept {
  // 1.
  if (mpz_cmpabs_ui(n, EXACT_LIMIT) <= 0) {
    const limb w = n->_mp_size == 0 ? 0 : n->_mp_d[0];
    return (w == 2 || ((w & 1) && w > 1 && isprime_small(w))) ? 2 : 0;
  }
  mpz_t abs_view;
  const mp_size_t nn = ABSIZ(n);
  mp_srcptr np = n->_mp_d;
  if (n->_mp_size < 0) n = mpz_roinit_n(abs_view, np, nn);

  // 2.
  if ((np[0] & 1) == 0) return 0;

  // 3.
  const limb r = nn >= PROBAB_PRIME_MOD_1_MIN ? mpn_mod_1(np, nn, PRIMES_3_TO_53)
                                              : mpn_mod_1_preinv(np, nn, PRIMES_3_TO_53, PRIMES_3_TO_53_INVERSE);
  for (limb q : SMALL_PRIMES)
    if (r % q == 0) return 0;

  // 4.
  const limb bits = mpz_sizeinbase(n, 2);
  limb primes[TRIAL_PRIMES_MAX];
  int nprimes = 0;
  limb prod = 1;
  for (limb q = FIRST_TRIAL_PRIME; q < bits; q += 2) {
    if (!isprime_small(q)) continue;
    limb lo;
    if (umul_ppmm(lo, prod, q) != 0) {
      const limb res = nn >= MODEXACT_TO_MOD_1_MIN ? mpn_mod_1(np, nn, prod) : mpn_hensel_residue_limb(np, nn, prod, 0);
      while (nprimes > 0) {
        --nprimes;
        if (res % primes[nprimes] == 0) {
          if (mpn_mod_1(np, nn, primes[nprimes]) != 0)
            __zrv_assert_fail("", 131,
                              "__zrvn_mod_1 (((n)->_mp_d), (mp_size_t) ((n)->_mp_size), (mp_limb_t) primes[nprimes]) == 0");
          return 0;
        }
      }
      prod = q;
    } else {
      prod = lo;
    }
    primes[nprimes++] = q;
  }

  // 5.
  return mpz_millerrabin(n, reps);
}

}  // extern "C"
