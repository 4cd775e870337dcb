// The Miller-Rabin driver: base 2 and the strong Lucas test (together the
// Baillie-PSW test), then optional rounds with pseudo-random bases.
//
// n - 1 = 2^k q with q odd.  A single Miller-Rabin test with base x: y =
// x^q mod n passes at once if y is 1 or n - 1; otherwise up to k - 1
// squarings must reach n - 1 before they reach 1 (or 0), since a prime has
// no square roots of 1 but +-1.  (y = n - 1 is tested limb-wise: n is odd,
// so n - 1 differs from it only in bit 0.)
//
// Baillie-PSW has no known counterexample, and none exists below 2^64; a
// one-limb n below 31 2^46 that passes it is reported as certainly prime
// (2).  Otherwise the result is 1, after reps - 24 further rounds with bases
// drawn uniformly from 3 .. (n - 1)/2 by a freshly initialised default
// random state, so every call draws the same sequence.  The Baillie-PSW step
// counts for 24 rounds.  Works for every odd n from 9 up (the next-prime
// search calls it there).

#include "mpz/numtheory.h"

using namespace zrv;

namespace {

constexpr limb CERTAIN_BELOW = limb(31) << 46;
constexpr int BPSW_ROUNDS = 24;

// y = n - 1, for odd n.
bool is_n_minus_1(mpz_srcptr y, mpz_srcptr n) {
  const mp_size_t s = n->_mp_size;
  return y->_mp_size == s && (y->_mp_d[0] ^ n->_mp_d[0]) == 1 && mpn_cmp(y->_mp_d + 1, n->_mp_d + 1, s - 1) == 0;
}

// One Miller-Rabin test of n with base x; y is scratch.
bool miller_rabin(mpz_srcptr n, mpz_srcptr x, mpz_ptr y, mpz_srcptr q, mp_bitcnt_t k) {
  mpz_powm(y, x, q, n);
  if (mpz_cmp_ui(y, 1) == 0 || is_n_minus_1(y, n)) return true;
  for (mp_bitcnt_t i = 1; i < k; ++i) {
    mpz_mul(y, y, y);
    mpz_tdiv_r(y, y, n);
    if (is_n_minus_1(y, n)) return true;
    if (mpz_cmp_ui(y, 1) <= 0) return false;
  }
  return false;
}

}  // namespace

extern "C" {

int mpz_millerrabin(mpz_srcptr n, int reps) noexcept {
  WorkInt nm, x, y, q;
  mpz_tdiv_q_2exp(nm, n, 1);  // (n - 1)/2
  mp_bitcnt_t k = mpz_scan1(nm, 0);
  mpz_tdiv_q_2exp(q, nm, k);
  ++k;  // n - 1 = 2^k q

  mpz_set_ui(x, 2);
  bool prime = miller_rabin(n, x, y, q, k) && mpz_stronglucas(n, x, y) != 0;
  if (!prime) return 0;
  if (n->_mp_size == 1 && n->_mp_d[0] < CERTAIN_BELOW) return 2;

  reps -= BPSW_ROUNDS;
  if (reps > 0) {
    mpz_sub_ui(nm, nm, 2);  // (n - 5)/2: bases 3 .. (n - 1)/2
    zrv_randstate rs;
    zrv_randinit_default(&rs);
    for (int i = 0; i < reps && prime; ++i) {
      mpz_urandomm(x, &rs, nm);
      mpz_add_ui(x, x, 3);
      prime = miller_rabin(n, x, y, q, k);
    }
    zrv_randclear(&rs);
  }
  return prime ? 1 : 0;
}

}  // extern "C"
