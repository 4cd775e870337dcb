// Probable primes and the next prime: mpz_probab_prime_p, mpz_millerrabin,
// mpz_stronglucas (with mpz_lucas_mod), mpz_nextprime.
//
// The results 2 / 1 / 0 are checked where each is due: 2 for the exact
// range (|n| <= 1000000) and for one-limb numbers below 31 2^46 that pass
// Baillie-PSW, 1 above that bound, 0 for composites.  Composites that fool
// weaker tests are pinned: Carmichael numbers (Fermat liars for every
// coprime base), strong pseudoprimes to bases 2 and 3 and to every base up
// to 23, composite Mersenne numbers (strong pseudoprimes to base 2, of one
// to two limbs, on both branches of the Lucas test: 2^67 - 1 is 2 mod 5,
// 2^101 - 1 is 1 mod 5), squares of primes and products of two large
// primes.  The strong Lucas test is compared with its definition (a plain
// Lucas-sequence ladder with halving modulo n, the first D of 5, -7, 9,
// -11, ... with (D/n) = -1) on every odd n in a range that the trial
// division would let through and on random multi-limb n; its own
// pseudoprimes (which the base-2 test then rejects) are among them.  The
// small-number limits (1000000, the certainty bound), the two remainder
// switches of the trial division (21 and 40 limbs) and every odd n from 9
// up for mpz_millerrabin are crossed.  The next prime is compared with a
// search by trial division for every n up to 5000.

#include "mpn/thresholds.h"
#include "mpz/numtheory.h"
#include "support/int_expr.h"
#include "support/limbs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

using zt::Rng;
using testint::hex;
using testint::Z;
using zrv::limb;

namespace {

bool prime_by_division(limb v) {
  if (v < 2) return false;
  for (limb d = 2; d * d <= v; ++d)
    if (v % d == 0) return false;
  return true;
}

int probab(const char *text, int reps = 25) {
  Z n(text);
  return mpz_probab_prime_p(n, reps);
}

// ----------------------------------------------------------- probab_prime_p

TEST(ProbabPrimeP, ResultsAtTheLimits) {
  struct Case {
    const char *n;
    int want;
  };
  const Case cases[] = {
      {"2", 2},       {"3", 2},       {"999983", 2},  {"-7", 2},      {"1", 0},
      {"0", 0},       {"4", 0},       {"1000000", 0}, {"-1", 0},      {"-2", 2},
      {"999999", 0},  {"1000001", 0},  // 101 * 9901, first odd above the exact range
      {"1000003", 2},  // prime, one limb below the certainty bound
      {"-1000003", 2},
      {"1000057", 0},  // 53 * 18869: the remainder by the primes 3 .. 53
      {"1016801", 0},  // strong pseudoprime to base 2, no factor up to 53
      {"2181431069507579", 2},  // the largest prime below 31 2^46
      {"2181431069507617", 1},  // the smallest prime above it
      {"2^61-1", 1},   {"2^89-1", 1},  {"-2^127+1", 1}, {"2^64+13", 1},
  };
  for (const Case &c : cases) EXPECT_EQ(probab(c.n), c.want) << c.n;
  // Further rounds with pseudo-random bases do not change a prime's result,
  // and the bases repeat from call to call.
  EXPECT_EQ(probab("2^89-1", 24), 1);
  EXPECT_EQ(probab("2^89-1", 30), 1);
  EXPECT_EQ(probab("2^89-1", 30), 1);
  EXPECT_EQ(probab("2181431069507617", 0), 1);
}

TEST(ProbabPrimeP, CompositesThatFoolWeakerTests) {
  Z t;
  // Chernick's Carmichael numbers (6k+1)(12k+1)(18k+1), all three factors prime.
  for (limb k : {limb(16777865), limb(35184372094605)}) {
    Z n;
    mpz_set_ui(n, 6 * k + 1);
    mpz_set_ui(t, 12 * k + 1);
    mpz_mul(n, n, t);
    mpz_set_ui(t, 18 * k + 1);
    mpz_mul(n, n, t);
    EXPECT_EQ(mpz_probab_prime_p(n, 25), 0) << hex(n);
  }
  const char *composites[] = {
      "56052361",             // Carmichael, 211 * 421 * 631
      "1373653",              // strong pseudoprime to bases 2 and 3
      "25326001",             // to bases 2, 3, 5
      "3215031751",           // to bases 2, 3, 5, 7
      "3825123056546413051",  // to every prime base up to 23
      "2^67-1",               // 193707721 * 761838257287, strong pseudoprime to base 2
      "2^101-1",              // likewise, and 1 mod 5
      "2^109-1",
      "1000003*1000003",      // squares of primes
      "4611686014132420609",  // (2^31 - 1)^2
      "2^122-2^62+1",         // (2^61 - 1)^2
      "2^150-2^89-2^61+1",    // (2^61 - 1)(2^89 - 1)
  };
  for (const char *c : composites) {
    Z n;
    if (const char *star = std::strchr(c, '*')) {
      mpz_set_ui(n, std::strtoul(c, nullptr, 10));
      mpz_mul_ui(n, n, std::strtoul(star + 1, nullptr, 10));
    } else {
      testint::set_expr(n, c);
    }
    EXPECT_EQ(mpz_probab_prime_p(n, 25), 0) << c;
    mpz_neg(n, n);
    EXPECT_EQ(mpz_probab_prime_p(n, 25), 0) << "-" << c;
  }
}

// A small factor found by each remainder form: the product of 3 .. 53 by its
// reciprocal below PROBAB_PRIME_MOD_1_MIN limbs and by mpn_mod_1 from there,
// the primes from 59 by the Hensel residue below MODEXACT_TO_MOD_1_MIN limbs
// and by mpn_mod_1 from there.  The cofactor is a power of 2^61 - 1, which
// has no factor the trial division reaches, so only f makes n composite.
TEST(ProbabPrimeP, TrialDivisionOnEachSideOfTheSwitches) {
  Z m61("2^61-1"), n;
  for (mp_size_t limbs : {PROBAB_PRIME_MOD_1_MIN - 1, PROBAB_PRIME_MOD_1_MIN, MODEXACT_TO_MOD_1_MIN - 1,
                          MODEXACT_TO_MOD_1_MIN}) {
    for (limb f : {limb(3), limb(53), limb(59), limb(61), limb(1021)}) {
      mpz_set_ui(n, f);
      while (static_cast<mp_size_t>(mpz_sizeinbase(n, 2)) <= 64 * (limbs - 1)) mpz_mul(n, n, m61);
      ASSERT_EQ(static_cast<mp_size_t>(mpz_size(n.z)), limbs);
      EXPECT_EQ(mpz_probab_prime_p(n, 25), 0) << "limbs=" << limbs << " f=" << f;
    }
  }
}

// Every n up to past the exact range's end, sampled, against trial division.
TEST(ProbabPrimeP, SmallNumbersAgainstTrialDivision) {
  Z n;
  for (limb v = 0; v < 1002000; v += (v < 3000 || v > 999000) ? 1 : 97) {
    mpz_set_ui(n, v);
    const bool prime = prime_by_division(v);
    const int got = mpz_probab_prime_p(n, 25);
    ASSERT_EQ(got, prime ? 2 : 0) << v;  // one limb below 31 2^46: certain
  }
}

// --------------------------------------------------------------- Miller-Rabin

// mpz_millerrabin works for every odd n from 9 up: exact on one limb.
TEST(MillerRabin, EveryOddNumberFromNine) {
  Z n;
  for (limb v = 9; v < 20000; v += 2) {
    mpz_set_ui(n, v);
    ASSERT_EQ(mpz_millerrabin(n, 25), prime_by_division(v) ? 2 : 0) << v;
  }
}

// ---------------------------------------------------------- strong Lucas test

// The strong Lucas test by its definition: D the first of 5, -7, 9, -11, ...
// with (D/n) = -1, Q = (1 - D)/4, n + 1 = 2^s d; pass when U(d) = 0 or
// V(2^r d) = 0 (mod n) for some r < s.  The ladder takes U and V up bit by
// bit with U(k+1) = (U(k) + V(k))/2, V(k+1) = (D U(k) + V(k))/2 (halving
// modulo the odd n).  n is coprime to 2 .. 17 and not a square.
bool ref_strong_lucas(mpz_srcptr n) {
  Z d, tmp, U, V, Qk, t, Dz;
  long D = 5;
  for (;; D = D > 0 ? -(D + 2) : -D + 2) {
    mpz_set_si(Dz, D);
    if (mpz_jacobi(Dz, n) == -1) break;
  }
  const long Q = (1 - D) / 4;
  mpz_add_ui(d, n, 1);
  const mp_bitcnt_t s = mpz_scan1(d, 0);
  mpz_tdiv_q_2exp(d, d, s);
  mpz_set_ui(U, 0);
  mpz_set_ui(V, 2);
  mpz_set_ui(Qk, 1);
  for (long bit = static_cast<long>(mpz_sizeinbase(d, 2)) - 1; bit >= 0; --bit) {
    // double: U(2k) = U V, V(2k) = V^2 - 2 Q^k, Q^(2k) = (Q^k)^2
    mpz_mul(U, U, V);
    mpz_mod(U, U, n);
    mpz_mul(V, V, V);
    mpz_submul_ui(V, Qk, 2);
    mpz_mod(V, V, n);
    mpz_mul(Qk, Qk, Qk);
    mpz_mod(Qk, Qk, n);
    if (mpz_tstbit(d, static_cast<mp_bitcnt_t>(bit))) {
      // add one: U' = (U + V)/2, V' = (D U + V)/2, Q^(k+1) = Q^k Q
      mpz_add(t, U, V);
      mpz_mul_si(tmp, U, D);
      mpz_add(V, tmp, V);
      mpz_set(U, t);
      for (mpz_ptr x : {U.z, V.z}) {
        mpz_mod(x, x, n);
        if (mpz_tstbit(x, 0)) mpz_add(x, x, n);
        mpz_tdiv_q_2exp(x, x, 1);
      }
      mpz_mul_si(Qk, Qk, Q);
      mpz_mod(Qk, Qk, n);
    }
  }
  if (mpz_sgn(U.z) == 0) return true;
  for (mp_bitcnt_t r = 0; r < s; ++r) {
    if (mpz_sgn(V.z) == 0) return true;
    mpz_mul(V, V, V);
    mpz_submul_ui(V, Qk, 2);
    mpz_mod(V, V, n);
    mpz_mul(Qk, Qk, Qk);
    mpz_mod(Qk, Qk, n);
  }
  return false;
}

bool coprime_to_small_primes(limb v) {
  for (limb p : {2, 3, 5, 7, 11, 13, 17})
    if (v % p == 0) return false;
  return true;
}

int stronglucas(mpz_srcptr n) {
  Z V, Qk;
  return mpz_stronglucas(n, V, Qk);
}

TEST(StrongLucas, MatchesTheDefinition) {
  Z n;
  int pseudoprimes = 0;
  for (limb v = 19; v < 60000; v += 2) {
    if (!coprime_to_small_primes(v)) continue;
    mpz_set_ui(n, v);
    if (mpz_perfect_square_p(n)) {
      EXPECT_EQ(stronglucas(n), 0) << v;  // no D has symbol -1
      continue;
    }
    const bool want = ref_strong_lucas(n);
    ASSERT_EQ(stronglucas(n) != 0, want) << v;
    pseudoprimes += want && !prime_by_division(v);
  }
  EXPECT_GT(pseudoprimes, 0);  // the range holds strong Lucas pseudoprimes (5459, 5777, ...)
  Rng rng(61);
  for (int i = 0; i < 80; ++i) {
    const mp_size_t limbs = 1 + static_cast<mp_size_t>(rng.below(5));
    zt::Vec v = zt::random_top(rng, limbs);
    v[0] |= 1;
    mpz_import(n, static_cast<size_t>(limbs), -1, 8, 0, 0, v.data());
    if (std::gcd(mpz_tdiv_ui(n, 510510), limb(510510)) != 1 || mpz_perfect_square_p(n)) continue;
    ASSERT_EQ(stronglucas(n) != 0, ref_strong_lucas(n)) << hex(n);
  }
}

// Primes and composites through each choice of D before the search (7, 11,
// 13, 15, 17), the search itself, the Mersenne form n = 2^s - 1 (d = 1, no
// ladder) and a square with every early D rejected.
TEST(StrongLucas, EachChoiceOfD) {
  Z n;
  for (const char *p : {"2^61-1", "2^89-1", "2^127-1", "1000003", "1000033", "1000037", "1000039", "1000081",
                        "1000099", "1000117", "2^64+13", "2^128+51", "2^256+297"}) {
    testint::set_expr(n, p);
    EXPECT_EQ(stronglucas(n), 1) << p;
    EXPECT_TRUE(ref_strong_lucas(n)) << p;
  }
  mpz_set_ui(n, 1009 * 1009);
  EXPECT_EQ(stronglucas(n), 0);
  mpz_set_ui(n, 1000003);
  mpz_mul(n, n, n);
  EXPECT_EQ(stronglucas(n), 0);
}

// ----------------------------------------------------------------- nextprime

TEST(NextPrime, EdgeValuesAndAliasing) {
  struct Case {
    const char *n;
    const char *want;
  };
  const Case cases[] = {{"0", "2"},       {"1", "2"},        {"-5", "2"},         {"-2^70", "2"},
                        {"2", "3"},       {"3", "5"},        {"5", "7"},          {"6", "7"},
                        {"7", "11"},      {"8", "11"},       {"1000000", "1000003"}, {"2^64", "2^64+13"},
                        {"2^128", "2^128+51"}, {"2^256", "2^256+297"}};
  for (const Case &c : cases) {
    Z n(c.n), want(c.want), p;
    mpz_nextprime(p, n);
    EXPECT_EQ(mpz_cmp(p, want), 0) << c.n << " got " << hex(p);
    mpz_nextprime(n, n);
    EXPECT_EQ(mpz_cmp(n, want), 0) << "aliased, " << c.n;
  }
}

TEST(NextPrime, SmallNumbersAgainstTrialDivision) {
  Z n, p;
  for (limb v = 0; v <= 5000; ++v) {
    limb want = v + 1;
    while (!prime_by_division(want)) ++want;
    mpz_set_ui(n, v);
    mpz_nextprime(p, n);
    ASSERT_EQ(mpz_cmp_ui(p, want), 0) << v;
  }
}

}  // namespace
