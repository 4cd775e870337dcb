// Rationals: record lifecycle, assignment from parts, machine numbers and
// integers, sign changes and the inverse, powers of two and comparison.
// Random operands of every size are compared with Python's fractions by
// the oracle (tests/oracle/ops_mpq.py).

#include "support/counting_alloc.h"
#include "support/rational.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using testq::Rat;

// ------------------------------------------------------------- lifecycle

TEST(MpqLifecycle, InitGivesZeroOverOneWithOneBlock) {
  // The counting scope records every allocation, so the test can check that init takes exactly one
  // eight-byte block, for the denominator's single limb, while the numerator takes none (alloc 0).
  testalloc::Scope scope;
  mpq_t q;
  mpq_init(q);
  EXPECT_EQ(q->_mp_num._mp_alloc, 0);
  EXPECT_EQ(q->_mp_num._mp_size, 0);
  EXPECT_EQ(q->_mp_den._mp_alloc, 1);
  EXPECT_EQ(q->_mp_den._mp_size, 1);
  EXPECT_EQ(q->_mp_den._mp_d[0], 1u);
  ASSERT_EQ(testalloc::state().events.size(), 1u);
  EXPECT_EQ(testalloc::state().events[0].size, 8u);
  EXPECT_EQ(mpq_sgn(q), 0);
  mpq_clear(q);
  // Clearing releases that one block and nothing else.
  EXPECT_EQ(testalloc::state().frees, 1u);
}

// Parts are stored exactly as passed. There is no reduction and no check for a zero denominator:
// 4/6 stays 4/6, and 5/0 leaves a denominator of size 0.
TEST(MpqAssign, FromMachineNumbersStoresPartsAsGiven) {
  struct Case {
    long n;
    unsigned long d;
    bool is_si;
    const char *want;
  } cases[] = {
      {0, 5, false, "0/1"},   {7, 3, false, "7/3"},  {4, 6, false, "4/6"},  // unreduced, as given
      {5, 0, false, "5/0"},   {0, 5, true, "0/1"},   {-4, 6, true, "-4/6"},
      {-1, 1, true, "-1/1"},  {LONG_MIN, 3, true, "-9223372036854775808/3"},
  };
  // Each case gets its own scope, so allocation counts are checked case by case.
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Rat r;
    if (c.is_si) {
      mpq_set_si(r.q, c.n, c.d);
    } else {
      // The cast passes n's bits unchanged. Only non-negative n reach this branch.
      mpq_set_ui(r.q, static_cast<unsigned long>(c.n), c.d);
    }
    EXPECT_EQ(r.str(), c.want) << c.n << " " << c.d;
    if (c.d == 0) {
      EXPECT_EQ(r.q->_mp_den._mp_size, 0);
    }
  }
  // Both parts fill a whole limb: 2^64-1 over 2^64-2.
  Rat big;
  mpq_set_ui(big.q, ~0ul, ~0ul - 1);
  EXPECT_EQ(big.str(), "18446744073709551615/18446744073709551614");
  Rat z;
  mpz_t v;
  mpz_init_set_si(v, -12);
  // Copying big into z first gives z a large denominator. set_z must then reset that denominator
  // to 1, not keep it.
  mpq_set(z.q, big.q);
  mpq_set_z(z.q, v);
  EXPECT_EQ(z.str(), "-12/1");
  mpz_clear(v);
}

TEST(MpqAssign, CopyNegAbsSwap) {
  testalloc::Scope scope;
  Rat a("-340282366920938463463374607431768211457/18446744073709551617"), r;
  mpq_set(r.q, a.q);
  EXPECT_EQ(r.str(), a.str());
  // The limb pointers differ, so set copied the limbs into r's own blocks.
  EXPECT_NE(r.q->_mp_num._mp_d, a.q->_mp_num._mp_d);  // a copy, not a share
  mpq_neg(r.q, a.q);
  EXPECT_EQ(r.str(), "340282366920938463463374607431768211457/18446744073709551617");
  // Negation with source equal to destination must restore the original value.
  mpq_neg(r.q, r.q);
  EXPECT_EQ(r.str(), a.str());
  mpq_abs(r.q, a.q);
  EXPECT_EQ(mpq_sgn(r.q), 1);
  mpq_abs(a.q, a.q);
  EXPECT_TRUE(mpq_equal(a.q, r.q));
  // Self-assignment must leave the value unchanged.
  mpq_set(a.q, a.q);
  EXPECT_TRUE(mpq_equal(a.q, r.q));

  Rat x("1/3"), y("-5/7");
  // The limb pointers are saved before the swap. Swap exchanges whole blocks, so each pointer must
  // follow its value.
  mp_ptr xn = x.q->_mp_num._mp_d, yd = y.q->_mp_den._mp_d;
  mpq_swap(x.q, y.q);
  EXPECT_EQ(x.str(), "-5/7");
  EXPECT_EQ(y.str(), "1/3");
  EXPECT_EQ(y.q->_mp_num._mp_d, xn);
  EXPECT_EQ(x.q->_mp_den._mp_d, yd);
}

TEST(MpqAssign, InverseMovesTheSign) {
  testalloc::Scope scope;
  Rat x("-3/7");
  mp_ptr num = x.q->_mp_num._mp_d;
  // In place, inversion moves the sign to the new numerator: -3/7 becomes -7/3, and the old
  // numerator block becomes the denominator.
  mpq_inv(x.q, x.q);
  EXPECT_EQ(x.str(), "-7/3");
  EXPECT_EQ(x.q->_mp_den._mp_d, num);  // in place, the blocks change places
  Rat y;
  mpq_inv(y.q, x.q);
  EXPECT_EQ(y.str(), "-3/7");
  // The numerator 2^64+1 needs two limbs, so the inverse moves a two-limb part into the
  // denominator.
  Rat z("18446744073709551617/5");
  mpq_inv(y.q, z.q);
  EXPECT_EQ(y.str(), "5/18446744073709551617");
}

// ---------------------------------------------------------- powers of two

TEST(MpqPow2, CancelsTwosBeforeMultiplying) {
  // Here div picks division by 2^n, and want is the reduced text. For example, 3/4 times 2^3: the
  // denominator's 2^2 cancels two of the three twos, leaving 6/1.
  struct Case {
    const char *a;
    mp_bitcnt_t n;
    bool div;
    const char *want;
  } cases[] = {
      {"3/4", 2, false, "3/1"},
      {"3/4", 3, false, "6/1"},
      {"3/4", 1, false, "3/2"},
      {"3/4", 3, true, "3/32"},
      {"-3/4", 0, true, "-3/4"},
      {"0", 100, true, "0/1"},
      {"0", 100, false, "0/1"},
      {"-12", 2, true, "-3/1"},
      {"-12", 3, true, "-3/2"},
      {"-12", 200, true, "-3/401734511064747568885490523085290650630550748445698208825344"},  // -3/2^198
      // denominator 3*2^130: whole zero limbs and bits both cancel
      {"1/4083388403051261561560495289181218537472", 129, false, "1/6"},
      {"1/4083388403051261561560495289181218537472", 130, false, "1/3"},
      {"1/4083388403051261561560495289181218537472", 131, false, "2/3"},
      {"1/4083388403051261561560495289181218537472", 64, false, "1/221360928884514619392"},  // 3*2^66
      {"1/340282366920938463463374607431768211456", 64, false, "1/18446744073709551616"},
      {"5/340282366920938463463374607431768211456", 192, false, "92233720368547758080/1"},  // 5*2^64
      {"340282366920938463463374607431768211456/7", 130, true, "1/28"},
  };
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Rat a(c.a), r;
    // Both functions share one signature, so a single pointer serves either direction.
    auto f = c.div ? mpq_div_2exp : mpq_mul_2exp;
    f(r.q, a.q, c.n);
    EXPECT_EQ(r.str(), c.want) << c.a << (c.div ? " / 2^" : " * 2^") << c.n;
    // The same shift, applied in place, must give the same result.
    f(a.q, a.q, c.n);
    EXPECT_EQ(a.str(), c.want) << "in place: " << c.a << (c.div ? " / 2^" : " * 2^") << c.n;
  }
}

// ------------------------------------------------------------ comparison

TEST(MpqCmp, Signs) {
  // Here want is the sign of a - b.
  struct Case {
    const char *a, *b;
    int want;
  } cases[] = {
      {"1/3", "1/2", -1},
      {"-1/2", "1/3", -1},
      {"0", "-1/3", 1},
      {"0", "0", 0},
      {"-2/3", "-2/3", 0},
      {"-2/3", "-3/4", 1},
      {"5", "4", 1},
      {"-5", "-4", -1},
      {"-18446744073709551616", "-5", -1},
      // cross products of equal length, differing in the lowest limb only
      {"18446744073709551617/18446744073709551615", "18446744073709551619/18446744073709551617", 1},
      // near-equal values whose parts differ in size
      {"340282366920938463463374607431768211455/18446744073709551616", "18446744073709551615", 1},
      {"340282366920938463463374607431768211457/18446744073709551617", "18446744073709551615", 1},
      {"36893488147419103231/2", "18446744073709551616", -1},
  };
  for (const Case &c : cases) {
    Rat a(c.a), b(c.b);
    int got = mpq_cmp(a.q, b.q);
    // Only the sign of mpq_cmp is checked, folded to -1, 0 or 1. Swapping the operands must negate
    // it, and mpq_equal must agree exactly when want is 0.
    EXPECT_EQ((got > 0) - (got < 0), c.want) << c.a << " vs " << c.b;
    got = mpq_cmp(b.q, a.q);
    EXPECT_EQ((got > 0) - (got < 0), -c.want) << c.b << " vs " << c.a;
    EXPECT_EQ(mpq_equal(a.q, b.q), c.want == 0) << c.a << " vs " << c.b;
  }
}

// Near-integer cases: 36893488147419103231/2 is (2^65-1)/2 = 2^64 - 1/2. That lies above 2^64-1
// (giving 1) and below 2^64 (giving -1).
TEST(MpqCmp, AgainstIntegers) {
  struct Case {
    const char *a, *z;
    int want;
  } cases[] = {
      {"7/2", "3", 1},
      {"7/2", "4", -1},
      {"-7/2", "-3", -1},
      {"0", "0", 0},
      {"0", "-1", 1},
      {"12", "12", 0},
      {"-12", "12", -1},
      {"36893488147419103231/2", "18446744073709551615", 1},
      {"36893488147419103233/2", "18446744073709551616", 1},
      {"36893488147419103231/2", "18446744073709551616", -1},
      {"1/18446744073709551616", "0", 1},
  };
  for (const Case &c : cases) {
    Rat a(c.a);
    mpz_t z;
    mpz_init(z);
    // z is initialized before the decimal text is stored, and it is cleared at the end of each
    // iteration.
    testq::set_dec(z, c.z);
    int got = mpq_cmp_z(a.q, z);
    EXPECT_EQ((got > 0) - (got < 0), c.want) << c.a << " vs " << c.z;
    mpz_clear(z);
  }
}

}  // namespace
