// Float arithmetic, comparison and rounding at the edges the random
// operands of the oracle rarely reach: cancellation, carries out of the
// kept limbs, zeros of any exponent, division by zero, and exponents at
// the ends of their range, which must stop with the overflow report
// instead of wrapping.

#include "support/emulator.h"
#include "support/float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <vector>

namespace {

using testf::Flt;
using zrv::limb;
constexpr limb ONES = ~limb(0);
constexpr limb TOP = limb(1) << 63;
constexpr const char *OVERFLOW_REPORT = "^zrv: overflow in mpf exponent\n" ZT_STDERR_END;

TEST(MpfAddSub, OperandsBelowThePrecision) {
  Flt one(2, 1, {1}), tiny(2, -4, {1}), r(2);  // 1 and 2^-320
  mpf_add(r, one, tiny);
  EXPECT_EQ(r.str(), "1/1/1");
  mpf_add(r, tiny, one);
  EXPECT_EQ(r.str(), "1/1/1");
  mpf_sub(r, one, tiny);  // the difference keeps p + 1 limbs: 1 - 2^-320 is still 1
  EXPECT_EQ(r.str(), "1/1/1");
}

TEST(MpfAddSub, CancellationKeepsTheWholeWindow) {
  // (1 + 2^-128) - 1 = 2^-128 exactly: the equal top limbs go first.
  Flt a(2, 1, {1, 0, 1}), one(2, 1, {1}), r(2);
  mpf_sub(r, a, one);
  EXPECT_EQ(r.str(), "-1/1/1");
  mpf_sub(r, one, a);
  EXPECT_EQ(r.str(), "-1/-1/1");
  // 1.0 - 0.(B-1)(B-1)5 one limb lower: the 1 0 / (B-1) pattern cancels
  // and the result keeps its full precision.
  Flt u(3, 1, {0, 0, 1}), v(3, 0, {5, ONES, ONES}), s(3);
  mpf_sub(s, u, v);
  EXPECT_EQ(s.str(), "-2/1/fffffffffffffffb");
  // x - x is zero with exponent 0, also in place.
  Flt x(4, 7, {1, 2, 3}, -1);
  mpf_sub(x, x, x);
  EXPECT_EQ(x.str(), "0/0/");
}

TEST(MpfAddSub, CarryLimbOnTop) {
  Flt a(2, 1, {ONES, ONES}), b(2, 1, {1, ONES}), r(2);
  mpf_add(r, a, b);
  EXPECT_EQ(r.str(), "2/3/0.ffffffffffffffff.1");
  Flt w(2, 1, {ONES});
  mpf_add_ui(r, w, 1);
  EXPECT_EQ(r.str(), "2/2/0.1");
  mpf_add_ui(r, Flt(2, 0, {5}), 7);  // |u| < 1: u's limbs, then the word
  EXPECT_EQ(r.str(), "1/2/5.7");
  Flt r3(3);
  mpf_add_ui(r3, Flt(3, 3, {9}), 7);  // an integer ending above the units
  EXPECT_EQ(r3.str(), "3/3/7.0.9");
  mpf_add_ui(r, Flt(3, 3, {9}), 7);  // the units below the precision
  EXPECT_EQ(r.str(), "3/1/9");
  mpf_sub_ui(r, Flt(2, 1, {3}, -1), 4);  // -3 - 4
  EXPECT_EQ(r.str(), "1/-1/7");
  mpf_ui_sub(r, 4, Flt(2, 1, {3}));
  EXPECT_EQ(r.str(), "1/1/1");
  mpf_ui_sub(r, 0, Flt(2, 1, {3}));
  EXPECT_EQ(r.str(), "1/-1/3");
}

// The top p limbs of u times a word get the carry of the dropped limbs:
// here its first step gives lo + hi = B - 1 exactly, so only the next
// limb down decides that a carry arrives.
TEST(MpfMulUi, CarryFromTheDroppedLimbs) {
  const limb w = ONES;
  std::vector<limb> u = {5, 3, 3, 0x1234, 0x5678};  // p = 2 keeps the top two
  Flt x(4);
  for (size_t i = 0; i < u.size(); ++i) x.f->_mp_d[i] = u[i];
  x.f->_mp_size = int(u.size());
  x.f->_mp_exp = 2;
  std::vector<limb> exact(u.size() + 1);
  exact[u.size()] = mpn_mul_1(exact.data(), u.data(), mp_size_t(u.size()), w);
  Flt r(2);
  mpf_mul_ui(r, x, w);
  ASSERT_EQ(r.f->_mp_size, 3);
  EXPECT_EQ(r.f->_mp_exp, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.f->_mp_d[i], exact[3 + i]) << i;
}

TEST(MpfDiv, DivisionByZeroSignalsFirst) {
  Flt zero(2), one(2, 1, {1}), r(2);
  EXPECT_EXIT(mpf_div(r, zero, zero), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(mpf_div(r, one, zero), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(mpf_div_ui(r, zero, 0), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(mpf_ui_div(r, 0, zero), testing::KilledBySignal(SIGFPE), "");
  mpf_div(r, zero, one);
  EXPECT_EQ(r.str(), "0/0/");
  mpf_ui_div(r, 3, one);
  EXPECT_EQ(r.str(), "1/3/0.0.3");  // p + 1 limbs of 3/1
  mpf_ui_div(r, 1, Flt(2, 1, {3}));  // 1/3: the top quotient limb is zero
  EXPECT_EQ(r.str(), "0/2/5555555555555555.5555555555555555");
}

TEST(MpfEq, BitsFromEachLeadingOne) {
  Flt one(2, 1, {1}), near(2, 1, {16, 1});  // 1 and 1 + 2^-60
  EXPECT_EQ(mpf_eq(one, near, 60), 1);
  EXPECT_EQ(mpf_eq(one, near, 61), 0);
  EXPECT_EQ(mpf_eq(near, one, 61), 0);
  EXPECT_EQ(mpf_eq(one, near, ~mp_bitcnt_t(0)), 0);
  EXPECT_EQ(mpf_eq(one, one, ~mp_bitcnt_t(0)), 1);
  EXPECT_EQ(mpf_eq(one, Flt(2, 1, {2}), 1), 0);  // leading ones at different places
  EXPECT_EQ(mpf_eq(one, Flt(2, 1, {1}, -1), 1), 0);
  EXPECT_EQ(mpf_eq(Flt(2), Flt(2), 5), 1);
  EXPECT_EQ(mpf_eq(Flt(2, 1, {TOP}), Flt(2, 1, {TOP | 1}), 0), 1);  // no bit to compare
}

TEST(MpfCmp, ZerosAndSigns) {
  Flt zero(2), minus(2, 1, {1}, -1), plus(2, 1, {1});
  EXPECT_GT(mpf_cmp(zero, minus), 0);
  EXPECT_LT(mpf_cmp(minus, zero), 0);
  EXPECT_LT(mpf_cmp(zero, plus), 0);
  EXPECT_EQ(mpf_cmp(zero, zero), 0);
  // A zero as a random draw leaves it (exponent -L) is still zero.
  Flt drawn_zero(2, -3, {});
  EXPECT_EQ(mpf_cmp(drawn_zero, zero), 0);
  EXPECT_EQ(mpf_cmp_ui(drawn_zero, 1), -1);
  EXPECT_EQ(mpf_cmp_ui(drawn_zero, 0), 0);
  EXPECT_EQ(mpf_cmp_si(drawn_zero, -1), 1);
  EXPECT_EQ(mpf_cmp_d(drawn_zero, 0.5), -1);
  Flt far_zero(2, 9, {});
  EXPECT_EQ(mpf_cmp_ui(far_zero, 1), -1);
  EXPECT_EQ(mpf_cmp_si(far_zero, 1), -1);
  EXPECT_EQ(mpf_integer_p(far_zero), 1);
  EXPECT_EQ(mpf_fits_sshort_p(far_zero), 1);
  // Against 0.0, the signed size itself.
  Flt three(4, 0, {1, 2, 3}, -1);
  EXPECT_EQ(mpf_cmp_d(three, 0.0), -3);
  EXPECT_EQ(mpf_cmp_d(three, INFINITY), -1);
  EXPECT_EQ(mpf_cmp_si(Flt(2, 1, {TOP}, -1), LONG_MIN), 0);
  EXPECT_EQ(mpf_cmp_si(Flt(3, 1, {1, TOP}, -1), LONG_MIN), -1);
}

TEST(MpfRound, CeilFloorTrunc) {
  struct Case {
    void (*f)(mpf_ptr, mpf_srcptr) noexcept;
    long exp;
    std::initializer_list<limb> limbs;
    int sign;
    const char *want;
  } cases[] = {
      {mpf_ceil, 0, {TOP}, 1, "1/1/1"},      // ceil(0.5) = 1
      {mpf_ceil, 0, {TOP}, -1, "0/0/"},      // ceil(-0.5) = 0
      {mpf_floor, 0, {TOP}, -1, "1/-1/1"},   // floor(-0.5) = -1
      {mpf_floor, 0, {TOP}, 1, "0/0/"},
      {mpf_trunc, 0, {TOP}, -1, "0/0/"},
      {mpf_ceil, 1, {TOP, 1}, -1, "1/-1/1"},   // ceil(-1.5) = -1
      {mpf_floor, 1, {TOP, 1}, -1, "1/-1/2"},  // floor(-1.5) = -2
      {mpf_ceil, 1, {1, ONES}, 1, "2/1/1"},    // carry out of the top
      {mpf_floor, 2, {0, 0, 7}, 1, "2/2/0.7"},  // integer limbs only, zero ones included
  };
  for (const Case &c : cases) {
    Flt u(3), r(2);
    u.set(c.exp, c.limbs, c.sign);
    c.f(r, u);
    EXPECT_EQ(r.str(), c.want) << u.str();
    c.f(u, u);
    EXPECT_EQ(u.str(), c.want) << "in place";
  }
  // Integer limbs beyond the precision count as dropped: the ceiling
  // rounds up at the lowest kept limb.
  Flt big(4, 4, {1, 2, 3, 4}), r(2);
  mpf_ceil(r, big);
  EXPECT_EQ(r.str(), "4/3/3.3.4");
}

TEST(MpfReldiff, RelativeToX) {
  Flt r(2);
  mpf_reldiff(r, Flt(2, 1, {2}, -1), Flt(2, 1, {1}, -1));
  EXPECT_EQ(r.str(), "0/-2/0.8000000000000000");  // -0.5
  mpf_reldiff(r, Flt(2), Flt(2, 1, {1}));
  EXPECT_EQ(r.str(), "1/1/1");
  mpf_reldiff(r, Flt(2), Flt(2));
  EXPECT_EQ(r.str(), "0/0/");
}

TEST(MpfPowUi, SmallPowers) {
  Flt r(2), three(2, 1, {3});
  mpf_pow_ui(r, three, 0);
  EXPECT_EQ(r.str(), "1/1/1");
  mpf_pow_ui(r, three, 40);  // 3^40 < 2^64
  EXPECT_EQ(r.str(), "1/1/a8b8b452291fe821");
  mpf_pow_ui(three, three, 41);  // in place
  EXPECT_EQ(three.str(), "2/2/fa2a1cf67b5fb863.1");
}

// ------------------------------------------------------- exponent range

TEST(MpfExponent, ProductsAndQuotientsOutOfRange) {
  Flt big(2, LONG_MAX / 2 + 1, {TOP}), small(2, LONG_MIN / 2 - 1, {TOP}), r(2);
  EXPECT_DEATH(mpf_mul(r, big, big), OVERFLOW_REPORT);
  EXPECT_DEATH(mpf_mul(r, small, small), OVERFLOW_REPORT);
  EXPECT_DEATH(mpf_div(r, big, small), OVERFLOW_REPORT);
  EXPECT_DEATH(mpf_pow_ui(r, Flt(2, 2, {1}), ULONG_MAX), OVERFLOW_REPORT);
  Flt edge(2, LONG_MIN + 1, {TOP});
  EXPECT_DEATH(mpf_ui_div(r, 1, edge), OVERFLOW_REPORT);
  // Just inside the range, the results are exact.
  Flt half(2, LONG_MAX / 2, {TOP});
  mpf_mul(r, half, Flt(2, LONG_MAX / 2 + 1, {2}));
  EXPECT_EQ(r.f->_mp_exp, LONG_MAX);
  EXPECT_EQ(r.f->_mp_size, 2);
}

TEST(MpfExponent, ShiftsAndCarriesOutOfRange) {
  Flt one(2, 1, {1}), r(2);
  EXPECT_DEATH(mpf_mul_2exp(r, Flt(2, LONG_MAX - 9, {1}), 640), OVERFLOW_REPORT);
  EXPECT_DEATH(mpf_div_2exp(r, Flt(2, LONG_MIN + 9, {1}), 640), OVERFLOW_REPORT);
  mpf_mul_2exp(r, one, ULONG_MAX);  // 2^58 - 1 limbs and 63 bits
  EXPECT_EQ(r.str(), std::to_string(long(1) << 58) + "/1/8000000000000000");
  Flt top(2, LONG_MAX, {ONES});
  EXPECT_DEATH(mpf_add(r, top, top), OVERFLOW_REPORT);
  EXPECT_DEATH(mpf_mul_ui(r, top, 2), OVERFLOW_REPORT);
  EXPECT_DEATH(mpf_mul_2exp(r, top, 1), OVERFLOW_REPORT);
  Flt wide(4, LONG_MAX, {1, ONES, ONES, ONES});
  EXPECT_DEATH(mpf_ceil(r, wide), OVERFLOW_REPORT);  // rounds up past the top
  // Square roots halve any exponent.
  mpf_sqrt(r, top);
  EXPECT_EQ(r.f->_mp_exp, LONG_MAX / 2 + 1);
  mpf_sqrt(r, Flt(2, LONG_MIN, {4}));
  EXPECT_EQ(r.str(), std::to_string(LONG_MIN / 2) + "/2/0.200000000");  // 2^-31
  // A cancellation far down the range stops instead of wrapping.
  Flt a(3, LONG_MIN, {0, 5, 7}), b(3, LONG_MIN, {0, 4, 7});
  EXPECT_DEATH(mpf_sub(r, a, b), OVERFLOW_REPORT);
}

}  // namespace
