// Rational arithmetic: the edge cases of the GCD-saving addition,
// multiplication and division (cancellation, signs, every aliasing of the
// destination), temporaries of large operands, canonicalisation, and the
// division-by-zero report.  Random operands of every size are compared
// with Python's fractions by the oracle (tests/oracle/ops_mpq.py).

#include "support/counting_alloc.h"
#include "support/rational.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using testq::Rat;
using zrv::limb;

TEST(MpqCanonicalize, MovesTheSignAndCancels) {
  struct Case {
    const char *num, *den, *want;
  } cases[] = {
      {"6", "-4", "-3/2"},
      {"-6", "-4", "3/2"},
      {"0", "-5", "0/1"},
      {"7", "1", "7/1"},
      {"36893488147419103232", "55340232221128654848", "2/3"},  // 2^65 / (3 * 2^64)
      {"-1", "18446744073709551616", "-1/18446744073709551616"},
  };
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Rat q;
    testq::set_dec(mpq_numref(q.q), c.num);
    testq::set_dec(mpq_denref(q.q), c.den);
    mpq_canonicalize(q.q);
    EXPECT_EQ(q.str(), c.want) << c.num << "/" << c.den;
  }
}

// ------------------------------------------------------------ arithmetic

using Binary = void (*)(mpq_ptr, mpq_srcptr, mpq_srcptr) noexcept;

TEST(MpqArith, EdgeCases) {
  struct Case {
    const char *op, *a, *b, *want;
  } cases[] = {
      {"+", "1/2", "1/2", "1/1"},  // the second gcd cancels
      {"+", "1/6", "1/3", "1/2"},
      {"-", "1/2", "1/2", "0/1"},
      {"-", "1/6", "2/3", "-1/2"},
      {"+", "5", "-7", "-2/1"},
      {"+", "0", "-3/4", "-3/4"},
      {"-", "0", "-3/4", "3/4"},
      {"+", "1/18446744073709551616", "1/18446744073709551616", "1/9223372036854775808"},
      {"*", "2/3", "3/2", "1/1"},
      {"*", "0", "5/7", "0/1"},
      {"*", "-5/7", "0", "0/1"},
      {"*", "-4/9", "3/8", "-1/6"},
      {"*", "-4/9", "-9/4", "1/1"},
      {"/", "1/2", "-1/4", "-2/1"},  // the divisor's sign moves up
      {"/", "-3/5", "-9/10", "2/3"},
      {"/", "0", "-3", "0/1"},
      {"/", "7", "7", "1/1"},
  };
  for (const Case &c : cases) {
    testalloc::Scope scope;
    Binary f = c.op[0] == '+' ? mpq_add : c.op[0] == '-' ? mpq_sub : c.op[0] == '*' ? mpq_mul : mpq_div;
    Rat a(c.a), b(c.b), r;
    f(r.q, a.q, b.q);
    EXPECT_EQ(r.str(), c.want) << c.a << " " << c.op << " " << c.b;
    // The same result with the destination as either source.
    Rat a2(c.a), b2(c.b);
    f(a2.q, a2.q, b.q);
    f(b2.q, a.q, b2.q);
    EXPECT_EQ(a2.str(), c.want) << "r = a: " << c.a << " " << c.op << " " << c.b;
    EXPECT_EQ(b2.str(), c.want) << "r = b: " << c.a << " " << c.op << " " << c.b;
  }
}

TEST(MpqArith, SameRecordOperands) {
  testalloc::Scope scope;
  Rat q("-6/35"), r;
  mpq_mul(r.q, q.q, q.q);
  EXPECT_EQ(r.str(), "36/1225");
  mpq_mul(q.q, q.q, q.q);
  EXPECT_EQ(q.str(), "36/1225");
  mpq_div(r.q, q.q, q.q);
  EXPECT_EQ(r.str(), "1/1");
  mpq_div(q.q, q.q, q.q);
  EXPECT_EQ(q.str(), "1/1");
  Rat s("-5/12");
  mpq_add(r.q, s.q, s.q);
  EXPECT_EQ(r.str(), "-5/6");
  mpq_sub(s.q, s.q, s.q);
  EXPECT_EQ(s.str(), "0/1");
}

// r = a / r: the divisor record is inverted in place, then multiplied.
TEST(MpqArith, DivisorIsTheDestination) {
  testalloc::Scope scope;
  Rat a("10/21"), r("-15/14");
  mpq_div(r.q, a.q, r.q);
  EXPECT_EQ(r.str(), "-4/9");
}

// Operands large enough for the temporaries to leave the stack: the
// counting allocator sees every temporary freed and no resize of a block
// it did not hand out (a temporary record that grew would do that).
TEST(MpqArith, LargeOperandsKeepTemporariesInPlace) {
  testalloc::Scope scope;
  const int N = 5000;
  Rat a, b, c, r;
  mpz_ptr an = mpq_numref(a.q), ad = mpq_denref(a.q), bn = mpq_numref(b.q), bd = mpq_denref(b.q);
  // a = (pseudo-random N limbs) / (7 * 2^(64N + 5)); b shares factors with
  // both of a's parts.
  mp_ptr p = mpz_realloc(an, N);
  limb x = 0x9e3779b97f4a7c15;
  for (int i = 0; i < N; ++i) p[i] = x = x * 6364136223846793005 + 1442695040888963407;
  an->_mp_size = N;
  mpz_set_ui(ad, 7);
  mpz_mul_2exp(ad, ad, 64 * N + 5);
  mpq_canonicalize(a.q);
  mpz_mul_ui(bn, ad, 5);
  mpz_sub_ui(bn, bn, 2);
  mpz_mul(bd, an, an);
  mpq_canonicalize(b.q);
  for (Binary f : {mpq_add, mpq_sub, mpq_mul, mpq_div}) {
    f(r.q, a.q, b.q);
    mpq_set(c.q, r.q);
    mpq_canonicalize(c.q);
    EXPECT_TRUE(mpq_equal(c.q, r.q));
    f(r.q, r.q, a.q);
    f(r.q, b.q, r.q);
  }
  EXPECT_GT(mpq_cmp(a.q, b.q), 0);  // b is about 2^(-64N)
  EXPECT_LT(mpq_cmp(b.q, a.q), 0);
  mpq_set(c.q, a.q);
  EXPECT_EQ(mpq_cmp(a.q, c.q), 0);
}

// ----------------------------------------------------- division by zero

void divide_by_zero_rational() {
  Rat a("1/2"), z, r;
  mpq_div(r.q, a.q, z.q);
}

void divide_zero_by_itself() {
  Rat z;
  mpq_div(z.q, z.q, z.q);
}

void invert_zero() {
  Rat z, r;
  mpq_inv(r.q, z.q);
}

void canonicalize_zero_denominator() {
  Rat q;
  mpq_set_ui(q.q, 3, 0);
  mpq_canonicalize(q.q);
}

TEST(MpqDeath, DivisionByZeroSignals) {
  EXPECT_EXIT(divide_by_zero_rational(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(divide_zero_by_itself(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(invert_zero(), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(canonicalize_zero_denominator(), testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
