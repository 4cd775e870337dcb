// Float records: precision in bits and limbs, blocks from the allocation
// hooks, precision changes, the assignments and the conversions to
// machine numbers at their edges.  Whole-value behaviour over random
// records is compared with Python by the oracle (ops_mpf.py).

#include "support/counting_alloc.h"
#include "support/emulator.h"
#include "support/float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>

extern "C" long __zrv_default_fp_limb_precision;

namespace {

using testf::Flt;
using zrv::limb;
constexpr limb ONES = ~limb(0);
constexpr limb TOP = limb(1) << 63;

// Restores the default precision a test changes.
struct DefaultPrec {
  mp_bitcnt_t saved = mpf_get_default_prec();
  ~DefaultPrec() { mpf_set_default_prec(saved); }
};

TEST(MpfPrecision, BitsToLimbs) {
  struct Case {
    mp_bitcnt_t bits;
    int limbs;
  } cases[] = {{0, 2}, {1, 2}, {53, 2}, {64, 2}, {65, 3}, {128, 3}, {129, 4}, {1000, 17}};
  for (const Case &c : cases) {
    mpf_t x;
    mpf_init2(x, c.bits);
    EXPECT_EQ(x->_mp_prec, c.limbs) << c.bits;
    EXPECT_EQ(mpf_get_prec(x), mp_bitcnt_t(64 * c.limbs - 64)) << c.bits;
    EXPECT_EQ(x->_mp_size, 0);
    EXPECT_EQ(x->_mp_exp, 0);
    mpf_clear(x);
  }
}

TEST(MpfPrecision, DefaultPrecision) {
  DefaultPrec restore;
  EXPECT_EQ(__zrv_default_fp_limb_precision, 2);
  EXPECT_EQ(mpf_get_default_prec(), 64u);
  mpf_set_default_prec(100);
  EXPECT_EQ(mpf_get_default_prec(), 128u);
  mpf_t x, y, z;
  mpf_inits(x, y, z, static_cast<mpf_ptr>(nullptr));
  EXPECT_EQ(x->_mp_prec, 3);
  EXPECT_EQ(z->_mp_prec, 3);
  mpf_clears(x, y, z, static_cast<mpf_ptr>(nullptr));
}

// A block of p + 1 limbs from the hooks, released at the same size; a
// precision change reallocates from the old to the new size, and not at
// all when the limb count stays.
TEST(MpfPrecision, BlocksThroughTheHooks) {
  testalloc::Scope scope;
  auto &st = testalloc::state();
  mpf_t x;
  mpf_init2(x, 200);  // 5 limbs
  ASSERT_EQ(st.events.size(), 1u);
  EXPECT_EQ(st.events[0].size, 6 * sizeof(limb));
  mpf_set_prec(x, 256);  // still 5 limbs
  EXPECT_EQ(st.reallocs, 0u);
  mpf_set_prec(x, 64);
  ASSERT_EQ(st.reallocs, 1u);
  EXPECT_EQ(st.events.back().old_size, 6 * sizeof(limb));
  EXPECT_EQ(st.events.back().size, 3 * sizeof(limb));
  mpf_clear(x);
  EXPECT_EQ(st.events.back().size, 3 * sizeof(limb));
}

TEST(MpfPrecision, SmallerPrecisionKeepsTheTopLimbs) {
  Flt x(5, 3, {1, 2, 3, 4, 5, 6}, -1);
  mpf_set_prec(x, 64);  // 2 limbs, keeps 3
  EXPECT_EQ(x.str(), "3/-3/4.5.6");
  mpf_set_prec(x, 640);
  EXPECT_EQ(x.str(), "3/-3/4.5.6");
  Flt y(5, 3, {1, 2, 3, 4, 5, 6});
  mpf_set_prec_raw(y, 64);
  EXPECT_EQ(y.f->_mp_prec, 2);
  EXPECT_EQ(y.str(), "3/6/1.2.3.4.5.6");  // the fields only
  mpf_set_prec_raw(y, 64 * 4);             // back before the clear
}

TEST(MpfPrecision, UnrepresentablePrecisionIsReported) {
  EXPECT_DEATH(
      {
        mpf_t x;
        mpf_init2(x, ~mp_bitcnt_t(0));
      },
      "^zrv: overflow in mpf precision\n" ZT_STDERR_END);
  EXPECT_DEATH(mpf_set_default_prec(mp_bitcnt_t(64) * INT_MAX), "^zrv: overflow in mpf precision\n" ZT_STDERR_END);
}

TEST(MpfSet, SwapExchangesEveryField) {
  Flt a(2, 5, {7}), b(4, -1, {1, 2, 3}, -1);
  mp_ptr ad = a.f->_mp_d, bd = b.f->_mp_d;
  mpf_swap(a, b);
  EXPECT_EQ(a.f->_mp_prec, 4);
  EXPECT_EQ(b.f->_mp_prec, 2);
  EXPECT_EQ(a.f->_mp_d, bd);
  EXPECT_EQ(b.f->_mp_d, ad);
  EXPECT_EQ(a.str(), "-1/-3/1.2.3");
  EXPECT_EQ(b.str(), "5/1/7");
}

TEST(MpfSet, Words) {
  Flt x;
  mpf_set_ui(x, 0);
  EXPECT_EQ(x.str(), "0/0/");
  mpf_set_ui(x, ONES);
  EXPECT_EQ(x.str(), "1/1/ffffffffffffffff");
  mpf_set_si(x, LONG_MIN);
  EXPECT_EQ(x.str(), "1/-1/8000000000000000");
  mpf_set_si(x, -1);
  EXPECT_EQ(x.str(), "1/-1/1");
  DefaultPrec restore;
  mpf_t y;
  mpf_init_set_si(y, -5);
  EXPECT_EQ(Flt::show(y), "1/-1/5");
  mpf_clear(y);
  mpf_init_set_ui(y, 0);
  EXPECT_EQ(Flt::show(y), "0/0/");
  mpf_clear(y);
}

TEST(MpfSet, DoublesExactly) {
  struct Case {
    double d;
    const char *want;
  } cases[] = {
      {0.0, "0/0/"},
      {-0.0, "0/0/"},
      {1.0, "1/2/0.1"},
      {-1.5, "1/-2/0.1"},  // overwritten below: 1.5 = 0.(1)(2^63) B^1
      {0.5, "0/2/0.8000000000000000"},
      {std::ldexp(1.0, 64), "2/2/0.1"},
      {std::ldexp(1.0, -1074), "-16/2/0.4000"},
      {DBL_MAX, "16/2/0.fffffffffffff800"},
  };
  cases[3].want = "1/-2/8000000000000000.1";
  for (const Case &c : cases) {
    Flt x(3);
    mpf_set_d(x, c.d);
    EXPECT_EQ(x.str(), c.want) << c.d;
    if (c.d != 0) {
      EXPECT_EQ(mpf_get_d(x), c.d);
    }
  }
}

TEST(MpfSet, NanAndInfinityAreInvalid) {
  Flt x;
  EXPECT_EXIT(mpf_set_d(x, NAN), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(mpf_set_d(x, -INFINITY), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(mpf_cmp_d(x, NAN), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EQ(mpf_cmp_d(x, INFINITY), -1);
  EXPECT_EQ(mpf_cmp_d(x, -INFINITY), 1);
}

TEST(MpfSet, IntegersAndRationals) {
  mpz_t z;
  mpz_init_set_si(z, -3);
  mpz_mul_2exp(z, z, 200);  // four limbs, -3 * 2^200
  Flt x(2);
  mpf_set_z(x, z);  // top P = 3 limbs
  EXPECT_EQ(x.str(), "4/-3/0.0.300");
  mpz_clear(z);

  // 1/3 at two limbs: the three-limb quotient has a zero top limb.
  mpq_t q;
  mpq_init(q);
  mpq_set_ui(q, 1, 3);
  mpf_set_q(x, q);
  EXPECT_EQ(x.str(), "0/2/5555555555555555.5555555555555555");
  mpq_set_si(q, -7, 2);
  mpf_set_q(x, q);
  EXPECT_EQ(x.str(), "1/-3/0.8000000000000000.3");
  mpq_set_ui(q, 0, 1);
  mpf_set_q(x, q);
  EXPECT_EQ(x.str(), "0/0/");
  mpq_clear(q);
}

// ------------------------------------------------------------ doubles

// The bits of d.
limb bits(double d) { return std::bit_cast<limb>(d); }

TEST(MpnGetD, TruncatesTowardZeroAtEveryExponent) {
  // {value limbs, binary exponent} -> double, all truncated.
  limb two53p1[] = {(limb(1) << 53) + 1};
  EXPECT_EQ(mpn_get_d(two53p1, 1, 1, 0), 9007199254740992.0);  // 2^53 + 1 -> 2^53
  EXPECT_EQ(mpn_get_d(two53p1, 1, -1, 0), -9007199254740992.0);
  limb two53m1[] = {(limb(1) << 53) - 1};
  EXPECT_EQ(mpn_get_d(two53m1, 1, 1, 0), 9007199254740991.0);
  limb ones2[] = {ONES, ONES};
  EXPECT_EQ(mpn_get_d(ones2, 2, 1, -128), std::nextafter(1.0, 0.0));
  // The largest double and just above it; 2^1024 and beyond are infinite.
  limb maxm[] = {0xfffffffffffff800};
  EXPECT_EQ(mpn_get_d(maxm, 1, 1, 1024 - 64), DBL_MAX);
  EXPECT_EQ(mpn_get_d(ones2, 2, 1, 1024 - 128), DBL_MAX);
  limb one[] = {1};
  EXPECT_EQ(bits(mpn_get_d(one, 1, 1, 1024)), bits(INFINITY));
  EXPECT_EQ(bits(mpn_get_d(one, 1, -1, LONG_MAX)), bits(-INFINITY));
  // Subnormals: multiples of 2^-1074; below that a signed zero.
  EXPECT_EQ(mpn_get_d(one, 1, 1, -1074), std::ldexp(1.0, -1074));
  EXPECT_EQ(mpn_get_d(ones2, 2, 1, -1074 - 126), std::ldexp(3.0, -1074));
  limb min_normal_m1[] = {(limb(1) << 52) - 1};
  EXPECT_EQ(mpn_get_d(min_normal_m1, 1, 1, -1074), std::nextafter(DBL_MIN, 0.0));
  EXPECT_EQ(bits(mpn_get_d(one, 1, 1, -1075)), bits(0.0));
  EXPECT_EQ(bits(mpn_get_d(one, 1, -1, -1075)), bits(-0.0));
  EXPECT_EQ(bits(mpn_get_d(one, 1, -1, LONG_MIN)), bits(-0.0));
  // Zero top limbs are skipped; no limbs at all is zero.
  limb padded[] = {5, 0, 0};
  EXPECT_EQ(mpn_get_d(padded, 3, 1, 0), 5.0);
  EXPECT_EQ(bits(mpn_get_d(padded, 0, 0, 0)), bits(0.0));
}

TEST(MpnGetD, ExtractDoubleRoundTrips) {
  double samples[] = {1.0, 0.5, 3.0, std::ldexp(1.0, 63), std::ldexp(1.0, 64), std::ldexp(1.0, -64),
                      std::ldexp(1.0, -65), DBL_MAX, DBL_MIN, std::ldexp(1.0, -1074), 123456.789e-300,
                      std::nextafter(DBL_MIN, 0.0)};
  for (double d : samples) {
    limb t[2];
    long x = __zrv_extract_double(t, d);
    EXPECT_NE(t[1], 0u) << d;
    EXPECT_EQ(mpn_get_d(t, 2, 1, 64 * (x - 2)), d) << d;
    EXPECT_EQ(__zrv_extract_double(t, -d), x) << "sign ignored";
  }
}

TEST(MpfGetD, FloatsAndTheirExponents) {
  Flt x(4, 1, {ONES, ONES, 1});  // 1 + (1 - 2^-128) / 2^64
  EXPECT_EQ(mpf_get_d(x), std::nextafter(2.0, 0.0));
  long e;
  EXPECT_EQ(mpf_get_d_2exp(&e, x), std::nextafter(1.0, 0.0) / 2 * 2);
  EXPECT_EQ(e, 1);
  Flt huge(2, LONG_MAX, {1}, -1);
  EXPECT_EQ(mpf_get_d(huge), -INFINITY);
  Flt tiny(2, LONG_MIN, {ONES});
  EXPECT_EQ(bits(mpf_get_d(tiny)), bits(0.0));
  Flt zero(2);
  EXPECT_EQ(mpf_get_d_2exp(&e, zero), 0.0);
  EXPECT_EQ(e, 0);
  // The binary exponent of an exponent of 2^57 limbs does not fit a long.
  Flt far(2, long(1) << 57, {TOP});
  EXPECT_DEATH(mpf_get_d_2exp(&e, far), "^zrv: overflow in mpf exponent\n" ZT_STDERR_END);
  Flt near(2, (long(1) << 57) - 1, {TOP});
  EXPECT_EQ(mpf_get_d_2exp(&e, near), 0.5);
  EXPECT_EQ(e, LONG_MAX - 63);
}

// ----------------------------------------------------- machine words

TEST(MpfGetWord, UnitsLimbAndSign) {
  Flt min(2, 1, {TOP}, -1);
  EXPECT_EQ(mpf_get_si(min), LONG_MIN);
  Flt big(3, 2, {5, 1});  // 2^64 + 5
  EXPECT_EQ(mpf_get_si(big), 5);
  EXPECT_EQ(mpf_get_ui(big), 5u);
  Flt frac(2, 0, {limb(3) << 62}, -1);  // -0.75
  EXPECT_EQ(mpf_get_si(frac), 0);
  Flt gap(2, 3, {7});  // 7 B^2: the units limb is not stored
  EXPECT_EQ(mpf_get_ui(gap), 0u);
  Flt neg(2, 1, {ONES}, -1);
  EXPECT_EQ(mpf_get_ui(neg), ONES);  // the magnitude, whatever the sign
  EXPECT_EQ(mpf_get_si(neg), LONG_MIN + 1);  // -1 - ((limb - 1) mod 2^63)
}

TEST(MpfFits, OneRuleSixLimits) {
  // value -> fits ulong, slong, uint, sint, ushort, sshort
  struct Case {
    long exp;
    limb top;
    int sign;
    const char *want;
  } cases[] = {
      {0, limb(1) << 63, -1, "111111"},      // -0.5 truncates to 0
      {1, 1, -1, "010101"},                  // -1
      {1, limb(1) << 31, -1, "010100"},      // -2^31
      {1, limb(1) << 31, 1, "111000"},       // 2^31
      {1, 0xffffffff, 1, "111000"},
      {1, 0x8000, -1, "010101"},
      {1, 0x8000, 1, "111110"},
      {1, TOP, -1, "010000"},
      {1, TOP, 1, "100000"},
      {2, 1, 1, "000000"},
  };
  for (const Case &c : cases) {
    Flt x(3, c.exp, {12345, c.top}, c.sign);  // a fraction limb below does not count
    std::string got;
    for (int v : {mpf_fits_ulong_p(x), mpf_fits_slong_p(x), mpf_fits_uint_p(x), mpf_fits_sint_p(x),
                  mpf_fits_ushort_p(x), mpf_fits_sshort_p(x)})
      got += char('0' + v);
    EXPECT_EQ(got, c.want) << c.exp << " " << c.top << " " << c.sign;
  }
}

TEST(MpfIntegerP, FractionLimbsDecide) {
  EXPECT_TRUE(mpf_integer_p(Flt(2)));
  EXPECT_FALSE(mpf_integer_p(Flt(2, 0, {TOP})));
  EXPECT_TRUE(mpf_integer_p(Flt(2, 2, {1})));
  EXPECT_TRUE(mpf_integer_p(Flt(3, 1, {0, 0, 9})));  // zero fraction limbs
  EXPECT_FALSE(mpf_integer_p(Flt(3, 2, {1, 0, 9})));
  EXPECT_EQ(mpf_size(Flt(3, 2, {1, 0, 9}, -1)), 3u);
}

}  // namespace
