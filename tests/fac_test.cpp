// Factorials, binomial coefficients and their kernel pieces: mpz_fac_ui,
// mpz_odd_factorial, mpz_odd_swing, mpz_product_of_limbs,
// max_factors_per_limb, zrv_bit_sieve, mpz_bin_ui.
//
// References are the plain definitions, built from mpz_mul_ui and exact
// division only: n! as a running product, the swing factorial as
// n!/floor(n/2)!^2, binomials as n!/(k!(n-k)!) or a running product of
// (n - i)/(i + 1), and primes by trial division.  Each method switch is
// crossed: the table limits of the factorial (20, 23, 25, 34), the first
// swing level and the levels above it (FAC_SWING_MIN times powers of two),
// the split of the product of limbs (PRODUCT_SPLIT_MIN), the unsegmented and
// segmented sieve, and every reduction of the binomial (negative n, n < k,
// the exchange of k and n - k, k = 0 and 1).  Sieves and factor areas are
// guarded by canary limbs.

#include "support/div_cases.h"
#include "mpn/thresholds.h"
#include "mpz/numtheory.h"
#include "support/int_expr.h"

#include <gtest/gtest.h>

#include <vector>

using divtest::Guarded;
using divtest::Rng;
using testint::hex;
using testint::well_formed;
using testint::Z;
using zrv::limb;

namespace {

// n! by the definition.
void ref_fac(mpz_ptr r, unsigned long n) {
  mpz_set_ui(r, 1);
  for (unsigned long i = 2; i <= n; ++i) mpz_mul_ui(r, r, i);
}

// x with its factors 2 removed.
void odd_part(mpz_ptr r, mpz_srcptr x) {
  mpz_set(r, x);
  if (mpz_sgn(r) != 0) mpz_tdiv_q_2exp(r, r, mpz_scan1(r, 0));
}

// binomial(n, k) for any integer n, by the running product of (n - i)/(i + 1):
// after step i the value is binomial(n, i + 1), an integer.
void ref_bin(mpz_ptr r, mpz_srcptr n, unsigned long k) {
  Z t;
  mpz_set_ui(r, 1);
  for (unsigned long i = 0; i < k; ++i) {
    mpz_sub_ui(t, n, i);
    mpz_mul(r, r, t);
    mpz_divexact_ui(r, r, i + 1);
  }
}

// ---------------------------------------------------------------- factorial

TEST(FacUi, EdgeValues) {
  struct Case {
    unsigned long n;
    const char *value;
    int limbs;
  };
  const Case cases[] = {
      {0, "1", 1},
      {1, "1", 1},
      {20, "2432902008176640000", 1},
      {21, "51090942171709440000", 2},
      {25, "15511210043330985984000000", 2},
  };
  for (const Case &c : cases) {
    Z r, want;
    mpz_fac_ui(r, c.n);
    mpz_set_str(want, c.value, 10);
    EXPECT_EQ(mpz_cmp(r, want), 0) << "n=" << c.n << " got " << hex(r);
    EXPECT_EQ(static_cast<int>(mpz_size(r.z)), c.limbs) << "n=" << c.n;
  }
}

// Every n up to past the third swing level, against the running product:
// the table, the packed 21..23, the odd-factorial table and shift (24, 25),
// the two-word odd factorials (26..34), the factor list (35..235), and one to
// three swing levels (236..1887).
TEST(FacUi, EveryArgumentThroughThreeSwingLevels) {
  Z want, r;
  mpz_set_ui(want, 1);
  for (unsigned long n = 0; n < 8 * FAC_SWING_MIN; ++n) {
    if (n > 1) mpz_mul_ui(want, want, n);
    mpz_fac_ui(r, n);
    ASSERT_EQ(mpz_cmp(r, want), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(r)) << "n=" << n;
  }
}

// Around each further swing level (FAC_SWING_MIN 2^s - 1, 2^s, 2^s + 1), up
// to s = 6, and a destination that already holds a larger value.
TEST(FacUi, AroundDeeperSwingLevels) {
  Z want, r;
  mpz_set_ui(r, 1);
  mpz_mul_2exp(r, r, 500000);  // stale contents of a large record
  for (unsigned s = 3; s <= 6; ++s) {
    const unsigned long level = FAC_SWING_MIN << s;
    for (unsigned long n = level - 1; n <= level + 1; ++n) {
      ref_fac(want, n);
      mpz_fac_ui(r, n);
      ASSERT_EQ(mpz_cmp(r, want), 0) << "n=" << n;
      ASSERT_TRUE(well_formed(r));
    }
  }
}

// Large arguments by residues: n! mod p for a prime p > n is (p-1)!/((n+1)
// ... (p-1)) mod p = -1 / ((n+1)...(p-1)) (Wilson), so a few word products
// check n! of hundreds of thousands of bits.
TEST(FacUi, LargeArgumentsByWilson) {
  const limb p = 1000003;  // prime
  for (unsigned long n : {100000ul, 262143ul, 999983ul}) {
    Z r;
    mpz_fac_ui(r, n);
    limb tail = 1;  // (n+1) ... (p-1) mod p
    for (limb i = n + 1; i < p; ++i) tail = static_cast<limb>((zrv::u128(tail) * i) % p);
    limb got = mpz_tdiv_ui(r, p);
    EXPECT_EQ(static_cast<limb>((zrv::u128(got) * tail) % p), p - 1) << "n=" << n;
    // The power of two: n - popcount(n).
    EXPECT_EQ(mpz_scan1(r, 0), n - static_cast<limb>(std::popcount(n))) << "n=" << n;
  }
}

// ------------------------------------------------------------ odd factorial

TEST(OddFactorial, MatchesTheOddPartOfTheFactorial) {
  Z want, f, x;
  for (unsigned long n = 0; n < 2 * FAC_SWING_MIN + 3; ++n) {
    ref_fac(f, n);
    odd_part(want, f);
    mpz_odd_factorial(x, n);
    ASSERT_EQ(mpz_cmp(x, want), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(x)) << "n=" << n;
    if (n >= 26 && n <= 34) {
      EXPECT_EQ(mpz_size(x.z), 2u) << "n=" << n;  // the two-word product
    }
  }
}

// ---------------------------------------------------------- swing factorial

// mpz_odd_swing with the sieve and factor areas of its contract, guarded.
TEST(OddSwing, MatchesTheDefinitionWithGuardedAreas) {
  std::vector<unsigned long> ns;
  for (unsigned long n = 0; n < 400; ++n) ns.push_back(n);
  for (unsigned long n : {471ul, 472ul, 473ul, 1000ul, 1001ul, 4095ul, 4096ul, 20001ul}) ns.push_back(n);
  Z want, a, b, x;
  for (unsigned long n : ns) {
    const limb np = n & ~1ul;
    const limb top = np < 5 ? 5 : np;
    Guarded sieve(static_cast<size_t>(zrv::sieve_limbs(top)));
    const limb primes = zrv_bit_sieve(sieve.p(), top);
    Guarded factors(static_cast<size_t>((primes + 1) / static_cast<limb>(max_factors_per_limb(n < 2 ? 2 : n)) + 1));
    mpz_odd_swing(x, n, sieve.p(), factors.p());
    ref_fac(a, n);
    ref_fac(b, n / 2);
    mpz_mul(b, b, b);
    mpz_divexact(want, a, b);
    odd_part(want, want);
    ASSERT_EQ(mpz_cmp(x, want), 0) << "n=" << n;
    ASSERT_TRUE(well_formed(x));
    ASSERT_TRUE(sieve.intact() && factors.intact()) << "n=" << n;
  }
}

// ------------------------------------------------------- product of limbs

// Lists on both sides of the split, with full-width factors, ones and
// all-ones limbs; the destination starts empty and must be grown.
TEST(ProductOfLimbs, BothMethodsAgainstARunningProduct) {
  Rng rng(17);
  for (mp_size_t j = 2; j <= 3 * PRODUCT_SPLIT_MIN + 1; ++j) {
    for (int style = 0; style < 3; ++style) {
      std::vector<limb> list(static_cast<size_t>(j));
      for (auto &v : list) v = style == 0 ? rng() | 1 : style == 1 ? ~limb(0) : 1 + rng.below(1000);
      Z want, x;
      mpz_set_ui(want, 1);
      for (limb v : list) mpz_mul_ui(want, want, v);
      const mp_size_t size = mpz_product_of_limbs(x, list.data(), j);
      ASSERT_EQ(mpz_cmp(x, want), 0) << "j=" << j << " style=" << style;
      ASSERT_EQ(size, static_cast<mp_size_t>(mpz_size(x.z)));
      ASSERT_TRUE(well_formed(x));
    }
  }
}

TEST(MaxFactorsPerLimb, LargestPowerBelowTwoTo64) {
  // k = max_factors_per_limb(n) is the largest k <= 8 with n^k < 2^64: check
  // it at the boundaries where n^k crosses 2^64.
  auto fits = [](limb n, int k) {
    zrv::u128 p = 1;
    for (int i = 0; i < k; ++i) {
      p *= n;
      if (p >> 64) return false;
    }
    return true;
  };
  for (int k = 1; k <= 8; ++k) {
    for (limb n : {zrv::limb_root_table[static_cast<size_t>(k - 1)], zrv::limb_root_table[static_cast<size_t>(k - 1)] + 1}) {
      if (n == 0) continue;  // 2^64 - 1 + 1
      int want = 8;
      while (want > 1 && !fits(n, want)) --want;
      EXPECT_EQ(max_factors_per_limb(n), want) << "n=" << n;
    }
  }
  EXPECT_EQ(max_factors_per_limb(2), 8);
  EXPECT_EQ(max_factors_per_limb(~limb(0)), 1);
}

// -------------------------------------------------------------- bit sieve

// The sieve against a byte sieve of the same range, with the array guarded:
// small n (the constant first limb, no marking loop up to 210, the first
// marks at 289 = 17^2), the largest unsegmented sieve (4096 limbs) and one
// limb more, a first block plus one segment, and a long segmented sieve.
// Bits above n must be set, and the count is the number of primes 5..n.
TEST(BitSieve, MatchesAByteSieve) {
  EXPECT_EQ(zrv_bit_sieve(Guarded(1).p(), 100), 23u);  // the primes 5 .. 97
  const limb top = 3000017;
  std::vector<unsigned char> composite(top + 1, 0);
  for (limb p = 2; p * p <= top; ++p)
    if (!composite[p])
      for (limb q = p * p; q <= top; q += p) composite[q] = 1;
  std::vector<limb> ns;
  for (limb n = 5; n < 400; ++n) ns.push_back(n);
  const limb unsegmented_max = zrv::sieve_number(64 * 4096);  // last number of a 4096-limb sieve
  const limb one_segment = zrv::sieve_number(64 * (4096 + 2048));
  for (limb n : {unsegmented_max, unsegmented_max + 1, unsegmented_max + 2, unsegmented_max + 6, one_segment,
                 one_segment + 5, top})
    ns.push_back(n);
  for (limb n : ns) {
    const mp_size_t size = zrv::sieve_limbs(n);
    Guarded a(static_cast<size_t>(size));
    const limb count = zrv_bit_sieve(a.p(), n);
    ASSERT_TRUE(a.intact()) << "n=" << n;
    limb want = 0;
    for (limb b = 0; b < 64 * static_cast<limb>(size); ++b) {
      const limb v = zrv::sieve_number(b + 1);
      const bool marked = (a.p()[b / 64] >> (b % 64)) & 1;
      const bool prime = v <= n && !composite[v];
      ASSERT_EQ(marked, !prime) << "n=" << n << " v=" << v;
      want += prime;
    }
    ASSERT_EQ(count, want) << "n=" << n;
  }
}

// ------------------------------------------------------------------ binomial

TEST(BinUi, EdgeValues) {
  struct Case {
    const char *n;
    unsigned long k;
    const char *value;
  };
  const Case cases[] = {
      {"5", 7, "0"},      {"0", 0, "1"},       {"-7", 0, "1"},     {"-1", 0, "1"},
      {"9", 1, "9"},      {"0", 1, "0"},       {"-1", 1, "-1"},    {"-1", 2, "1"},
      {"-1", 7, "-1"},    {"-3", 2, "6"},      {"-3", 3, "-10"},   {"10", 8, "45"},
      {"10", 2, "45"},    {"2^64", 1, "2^64"}, {"2^64", 2, "2^127-2^63"},
  };
  for (const Case &c : cases) {
    Z n(c.n), want(c.value), r;
    mpz_bin_ui(r, n, c.k);
    EXPECT_EQ(mpz_cmp(r, want), 0) << c.n << " choose " << c.k << " got " << hex(r);
    EXPECT_TRUE(well_formed(r));
  }
}

// Every small n (negative too) and k, including k > n >= 0, the exchange of
// k with n - k, and every residue of k mod 8 of the four-factor steps.
TEST(BinUi, SmallArgumentsAgainstTheRunningProduct) {
  Z n, want, r;
  for (long nn = -40; nn <= 130; ++nn) {
    for (unsigned long k = 0; k <= 70; ++k) {
      mpz_set_si(n, nn);
      ref_bin(want, n, k);
      mpz_bin_ui(r, n, k);
      ASSERT_EQ(mpz_cmp(r, want), 0) << nn << " choose " << k;
    }
  }
}

// Multi-limb n (both signs) with k past the recursion's split of five
// groups, k near n (exchanged with n - k), and the destination aliasing n.
TEST(BinUi, LargeArgumentsAndAliasing) {
  Rng rng(23);
  Z n, want, r;
  for (int i = 0; i < 40; ++i) {
    Guarded limbs(4);
    for (int l = 0; l < 4; ++l) limbs.p()[l] = rng();
    mpz_import(n, 1 + rng.below(3), -1, 8, 0, 0, limbs.p());
    if (i & 1) mpz_neg(n, n);
    const unsigned long k = rng.below(130);
    ref_bin(want, n, k);
    mpz_bin_ui(r, n, k);
    ASSERT_EQ(mpz_cmp(r, want), 0) << hex(n) << " choose " << k;
    mpz_bin_ui(n, n, k);
    ASSERT_EQ(mpz_cmp(n, want), 0) << "aliased, k=" << k;
  }
  // binomial(10^6 + 3, 10^6) = binomial(10^6 + 3, 3): k exchanged with n - k.
  mpz_set_ui(n, 1000003);
  mpz_bin_ui(r, n, 1000000);
  ref_bin(want, n, 3);
  EXPECT_EQ(mpz_cmp(r, want), 0);
  // A large k both ways: binomial(4000, 2000) against factorials.
  Z a, b;
  mpz_set_ui(n, 4000);
  mpz_bin_ui(r, n, 2000);
  ref_fac(a, 4000);
  ref_fac(b, 2000);
  mpz_mul(b, b, b);
  mpz_divexact(want, a, b);
  EXPECT_EQ(mpz_cmp(r, want), 0);
}

// A result beyond the largest record is reported at once, before the sieve
// or the rising product of that size is built: the same line as any record
// grown too far, and an abort.  The smallest arguments shown are within a
// factor of two of the first that cannot fit.
TEST(FacBinDeathTest, ResultsTooLargeForARecordAbortAtOnce) {
  mpz_t r, n;
  mpz_init(r);
  mpz_init(n);
  for (unsigned long k : {1ul << 33, 1ul << 40, ~0ul})
    EXPECT_DEATH(mpz_fac_ui(r, k), "zrv: overflow in mpz type") << k;
  mpz_set_ui(n, 1);
  mpz_mul_2exp(n, n, 100);
  EXPECT_DEATH(mpz_bin_ui(r, n, 1ul << 40), "zrv: overflow in mpz type");
  mpz_set_ui(n, 1ul << 41);
  EXPECT_DEATH(mpz_bin_ui(r, n, 1ul << 40), "zrv: overflow in mpz type");
  mpz_set_si(n, -(1l << 40));  // binomial(2^40 - 1 + 2^38, 2^38), up to sign
  EXPECT_DEATH(mpz_bin_ui(r, n, 1ul << 38), "zrv: overflow in mpz type");
  // Far from the limit nothing is reported: binomial(-1, k) = (-1)^k.
  mpz_set_si(n, -1);
  mpz_bin_ui(r, n, (1ul << 63) + 1);
  EXPECT_EQ(mpz_cmp(r, n), 0);
  mpz_clear(r);
  mpz_clear(n);
}

}  // namespace
