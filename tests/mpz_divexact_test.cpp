// Exact division of integers and the divisibility and congruence tests
// modulo integers: tables of the edge cases, every path of the congruence
// shortcut (low bits, one-limb modulus or odd part with the Hensel residue
// or a single-limb remainder, the general case), the zero modulus, and the
// zero divisor of exact division.  Random operands, multiples with small
// offsets and sizes to thousands of limbs are compared with Python by the
// oracle (ops_zdiv).

#include "support/int_expr.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using testint::hex;
using testint::well_formed;
using testint::Z;

TEST(MpzDivexact, ExactDivision) {
  const struct {
    const char *n, *d, *q;
  } cases[] = {{"0", "-7", "0"},        {"12", "-4", "-3"},      {"-12", "-4", "3"},   {"2^192", "2^64", "2^128"},
               {"-3*2^128", "3", "-2^128"}, {"6*2^200", "-2^200", "-6"}, {"2^64-1", "2^64-1", "1"}};
  for (auto &c : cases) {
    SCOPED_TRACE(std::string(c.n) + " / " + c.d);
    Z n(c.n), d(c.d), want(c.q), q;
    mpz_divexact(q, n, d);
    EXPECT_EQ(mpz_cmp(q, want), 0) << hex(q);
    Z a(c.n), b(c.d);
    mpz_divexact(a, a, b);
    mpz_divexact(b, n, b);
    EXPECT_EQ(mpz_cmp(a, want), 0);
    EXPECT_EQ(mpz_cmp(b, want), 0);
  }
}

TEST(MpzDivexact, ExactDivisionByCommonFactor) {
  // Even divisors shift first; 3 and 5 use the multiply-only loop.
  const struct {
    const char *n, *d, *q;
  } cases[] = {{"30", "6", "5"},          {"0", "6", "0"},          {"-30", "10", "-3"},      {"-45", "3", "-15"},
               {"3*2^128", "3", "2^128"}, {"5*2^127", "5", "2^127"}, {"-7*2^70", "7*2^70", "-1"}, {"96", "32", "3"},
               {"3*2^64-3", "3", "2^64-1"}, {"5*2^200", "5*2^199", "2"}};
  for (auto &c : cases) {
    SCOPED_TRACE(std::string(c.n) + " / " + c.d);
    Z n(c.n), d(c.d), want(c.q), q;
    mpz_divexact_by_gcd(q, n, d);
    EXPECT_EQ(mpz_cmp(q, want), 0) << hex(q);
    EXPECT_TRUE(well_formed(q));
    mpz_divexact_by_gcd(n, n, d);
    EXPECT_EQ(mpz_cmp(n, want), 0) << "in place";
  }
  // A divisor that does not divide gives some value, but a sound record.
  Z n("2^300+1"), d("2^64+1"), q;
  mpz_divexact(q, n, d);
  EXPECT_TRUE(well_formed(q));
}

TEST(MpzDivexact, DivisibilityAndCongruence) {
  const struct {
    const char *n, *d;
    int want;
  } div[] = {{"0", "0", 1},    {"5", "0", 0},       {"-5", "1", 1},       {"2^200+1", "1", 1}, {"0", "7", 1},
             {"12", "-4", 1},  {"13", "4", 0},      {"2^128", "2^64", 1}, {"2^128+2^63", "2^64", 0},
             {"3*2^100", "3*2^90", 1}, {"3*2^100", "2^101", 0}};
  for (auto &c : div) {
    Z n(c.n), d(c.d);
    EXPECT_EQ(mpz_divisible_p(n, d), c.want) << c.n << " by " << c.d;
  }

  const struct {
    const char *a, *c, *d;
    int want;
  } cong[] = {
      {"7", "7", "0", 1},       {"7", "-7", "0", 0},        {"8", "-2", "10", 1},     {"12", "2", "4", 0},
      {"-8", "2", "10", 1},     {"-8", "-18", "10", 1},     {"0", "0", "5", 1},       {"0", "10", "5", 1},
      {"2^64+1", "1", "2^64", 1}, {"2^64+1", "-2^64+1", "2^65", 1}, {"5", "-5", "2^64-1", 0},
      // one-limb c, opposite signs, c above d: the -c mod d reduction
      {"-3", "2^64-2", "7", 0}, {"-4", "2^64-2", "2^64-1", 0}, {"-1", "2^64-2", "2^64-1", 1},
      {"-2^64+4", "2^64-4", "2^64-1", 0}, {"2^64-1", "-2^64+1", "3", 1},
      // two-limb d whose odd part fits a limb
      {"3*2^64", "0", "3*2^64", 1}, {"3*2^65+6*2^64", "0", "3*2^64", 1}, {"5*2^64+1", "1", "5*2^63", 1},
      {"5*2^64+1", "-1", "5*2^63", 0},
  };
  for (auto &c : cong) {
    Z a(c.a), cc(c.c), d(c.d);
    EXPECT_EQ(mpz_congruent_p(a, cc, d), c.want) << c.a << " = " << c.c << " mod " << c.d;
    EXPECT_EQ(mpz_congruent_p(cc, a, d), c.want) << "swapped";
  }
}

TEST(MpzDivexactDeath, ZeroDivisorReachesTheErrorRoutine) {
  auto call = [] {
    Z n("0"), d, q;
    mpz_divexact(q, n, d);
  };
  EXPECT_EXIT(call(), testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
