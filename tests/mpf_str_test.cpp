// Float text: mpf_set_str on valid and malformed texts (the destination
// left as it was on failure), mpf_get_str with and without a caller's
// buffer (which needs exactly the digit count plus two bytes), rounding,
// the stream forms, the locale's decimal point, exponents whose digit
// counts need more than 64 bits, and round trips in every base.  The
// digits of random floats are compared with a Python model by the oracle.

#include "mpf/float.h"
#include "support/counting_alloc.h"
#include "support/emulator.h"
#include "support/float.h"
#include "support/limbs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testf::Flt;
using zrv::limb;
constexpr limb ONES = ~limb(0);
constexpr limb TOP = limb(1) << 63;

// get_str into a fresh block: "digits exp".
std::string get(mpf_srcptr u, int base, size_t n) {
  mp_exp_t e;
  char *s = mpf_get_str(nullptr, &e, base, n, u);
  if (s == nullptr) return "(null)";
  std::string out = std::string(s) + " " + std::to_string(e);
  __zrv_free_func(s, std::strlen(s) + 1);
  return out;
}

// The record a text sets at a precision of 2 limbs (3 kept), "fail" for -1.
std::string parse(const char *text, int base, mp_size_t prec = 2) {
  Flt x(prec);
  return mpf_set_str(x, text, base) == 0 ? x.str() : "fail";
}

TEST(MpfSetStr, SyntaxAndValues) {
  struct Case {
    const char *text;
    int base;
    const char *want;
  } cases[] = {
      {"1e3", 10, "1/1/3e8"},
      {"1e3", 16, "1/1/1e3"},           // e is a digit in base 16
      {"1@3", 16, "1/1/1000"},
      {"a@-2", -16, "0/3/0.0.a00000000000000"},  // 10 * 16^-2, decimal exponent
      {"  -1 2 3.5", 10, "1/-3/0.8000000000000000.7b"},  // a quotient: P limbs
      {"0.000", 10, "0/0/"},
      {".5", 10, "0/3/0.0.8000000000000000"},
      {"5.", 10, "1/1/5"},
      {"1e5x", 10, "1/1/186a0"},
      {"1E+2", 10, "1/1/64"},
      {"00012", 0, "1/1/c"},            // base 0 reads decimal, no prefixes
      {"zZ", 62, "1/1/ee9"},            // 61 * 62 + 35
      {"1.2.3", 10, "fail"},
      {"e5", 10, "fail"},
      {"1e", 10, "fail"},
      {"1e-", 10, "fail"},
      {"", 10, "fail"},
      {".", 10, "fail"},
      {"+1", 10, "fail"},
      {"- 1", 10, "fail"},
      {"12a", 10, "fail"},
      {"1", 63, "fail"},
      {"1", -63, "fail"},
      {"1@z", 10, "fail"},
  };
  for (const Case &c : cases) EXPECT_EQ(parse(c.text, c.base), c.want) << '"' << c.text << "\" " << c.base;
}

TEST(MpfSetStr, FailureLeavesTheDestination) {
  for (const char *text : {"1.2.3", "1e", "x", "", "1@", "-"}) {
    testalloc::Scope scope;
    Flt x(2, 4, {9, 8}, -1);
    EXPECT_EQ(mpf_set_str(x, text, 10), -1) << text;
    EXPECT_EQ(x.str(), "4/-2/9.8") << text;
  }
  testalloc::Scope scope;
  mpf_t y;
  EXPECT_EQ(mpf_init_set_str(y, "1.2.3", 10), -1);
  EXPECT_EQ(y->_mp_size, 0);  // initialised all the same
  mpf_clear(y);
}

// A negative exponent divides by a power of the base whose normalising
// shift carries nothing out of the mantissa here: the quotient still has
// exactly P limbs (no zero limb joins the mantissa's top).
TEST(MpfSetStr, DivisionStepAppendsOnlyNonZeroCarries) {
  EXPECT_EQ(parse("1e-1", 10), "0/3/9999999999999999.9999999999999999.1999999999999999");
  EXPECT_EQ(parse("ffffffffffffffff@-10", 16), "0/3/0.0.ffffffffffffffff");
  EXPECT_EQ(parse("10@-1", 3), "1/3/0.0.1");
}

// Exponents past the range of _mp_exp: the text is well formed, its value
// is not representable.
TEST(MpfSetStr, HugeExponents) {
  Flt x(2);
  EXPECT_DEATH(mpf_set_str(x, "1e99999999999999999999999999", 10), "^zrv: overflow in mpf exponent\n" ZT_STDERR_END);
  EXPECT_DEATH(mpf_set_str(x, "1e-99999999999999999999999999", 10), "^zrv: overflow in mpf exponent\n" ZT_STDERR_END);
  // 16^(2^63 - 1) = 2^(64 * 2^59 - 4): exponent 2^59 limbs, representable.
  ASSERT_EQ(mpf_set_str(x, "1@7fffffffffffffff", 16), 0);
  EXPECT_EQ(x.str(), std::to_string(long(1) << 59) + "/3/0.0.1000000000000000");
  ASSERT_EQ(mpf_set_str(x, "1@-8000000000000000", 16), 0);
  EXPECT_EQ(x.f->_mp_exp, -(long(1) << 59) + 1);
}

TEST(MpfGetStr, DigitsRoundingAndBases) {
  mpq_t q;
  mpq_init(q);
  mpq_set_ui(q, 1, 3);
  Flt third(2);
  mpf_set_q(third, q);
  mpq_clear(q);
  EXPECT_EQ(get(third, 10, 5), "33333 0");
  Flt nines(2);
  ASSERT_EQ(mpf_set_str(nines, "0.999999", 10), 0);
  EXPECT_EQ(get(nines, 10, 3), "1 1");  // rounds up past the first digit
  Flt ff(2, 1, {255});
  EXPECT_EQ(get(ff, -16, 0), "FF 2");
  EXPECT_EQ(get(ff, 16, 0), "ff 2");
  EXPECT_EQ(get(ff, 62, 0), "47 2");
  EXPECT_EQ(get(ff, 1, 0), "255 3");  // -1, 0 and 1 mean decimal
  Flt neg(2, 1, {255}, -1);
  EXPECT_EQ(get(neg, 10, 2), "-26 3");
  EXPECT_EQ(get(Flt(2), 10, 0), " 0");
  mp_exp_t e = 77;
  EXPECT_EQ(mpf_get_str(nullptr, &e, 63, 0, ff), nullptr);
  EXPECT_EQ(mpf_get_str(nullptr, &e, -37, 0, ff), nullptr);
  EXPECT_EQ(e, 77);  // untouched
}

// The block from the hook shrinks to the string; a caller's buffer of the
// digit count plus two bytes is enough, even for a negative value whose
// rounding carries, and nothing is written past it.
TEST(MpfGetStr, BufferSizes) {
  testalloc::Scope scope;
  Flt x(3, 1, {ONES, ONES, 9}, -1);
  for (size_t n : {size_t(1), size_t(2), size_t(5), size_t(20), size_t(0)}) {
    const size_t max = 2 + 19 * 2 + 1;  // enough for the significant digits of 3 limbs
    const size_t room = (n == 0 ? max : n) + 2;
    std::vector<char> buf(room + 16, '#');
    mp_exp_t e;
    char *s = mpf_get_str(buf.data(), &e, 10, n, x);
    ASSERT_EQ(s, buf.data());
    EXPECT_LE(std::strlen(s) + 1, room);
    for (size_t i = room; i < buf.size(); ++i) EXPECT_EQ(buf[i], '#') << n;
  }
  Flt round_up(2, 0, {ONES, ONES}, -1);  // -0.999...9 -> "-1" e1
  char small[3 + 2];
  mp_exp_t e;
  EXPECT_STREQ(mpf_get_str(small, &e, 10, 3, round_up), "-1");
  EXPECT_EQ(e, 1);
  auto &st = testalloc::state();
  char *s = mpf_get_str(nullptr, &e, 10, 3, round_up);
  EXPECT_EQ(st.events[st.events.size() - 2].size, 5u);  // digits + 2
  EXPECT_EQ(st.events.back().kind, 'r');
  EXPECT_EQ(st.events.back().size, 3u);  // shrunk to "-1" and its terminator
  __zrv_free_func(s, 3);
}

// Digit counts of huge limb exponents need more than 64 bits; an exponent
// in the base that does not fit mp_exp_t stops with the overflow report.
TEST(MpfGetStr, HugeExponents) {
  const long e56 = long(1) << 56;
  Flt big(2, e56, {1});
  EXPECT_EQ(get(big, 2, 0), "1 " + std::to_string(64 * (e56 - 1) + 1));
  EXPECT_EQ(get(big, 16, 0), "1 " + std::to_string(16 * (e56 - 1) + 1));
  Flt tiny(2, -e56, {TOP});
  EXPECT_EQ(get(tiny, 2, 0), "1 " + std::to_string(-64 * e56));
  Flt over(2, (long(1) << 57) + 1, {TOP});
  EXPECT_DEATH(get(over, 2, 0), "^zrv: overflow in mpf exponent\n" ZT_STDERR_END);
  Flt over10(2, long(1) << 62, {1});
  EXPECT_DEATH(get(over10, 10, 0), "^zrv: overflow in mpf exponent\n" ZT_STDERR_END);
  Flt under10(2, -(long(1) << 62), {1});
  EXPECT_DEATH(get(under10, 10, 0), "^zrv: overflow in mpf exponent\n" ZT_STDERR_END);
  // Far, but within range: the digits read back to the same float.
  for (long e : {long(1) << 58, -(long(1) << 58), 123456789012345L}) {
    Flt u(3, e, {0x1234567890abcdef, 0xfedcba0987654321, 0x0123456789abcdef}), back(3);
    mp_exp_t x;
    char *s = mpf_get_str(nullptr, &x, 10, 0, u);
    std::string text = std::string("0.") + s + "e" + std::to_string(x);
    __zrv_free_func(s, std::strlen(s) + 1);
    ASSERT_EQ(mpf_set_str(back, text.c_str(), 10), 0) << text;
    EXPECT_EQ(mpf_eq(u, back, 120), 1) << text;
  }
}

// A float holding an integer prints the integer's digits (trailing zeros
// dropped) with the exponent its length, through the same subquadratic
// conversion: compared with mpz_get_str at thousands of digits.
TEST(MpfGetStr, IntegersAgreeWithTheIntegerLayer) {
  mpz_t z;
  mpz_init_set_ui(z, 1);
  for (int i = 0; i < 700; ++i) mpz_mul_ui(z, z, 0xfffffffffffffffbUL - 2 * i);  // about 13500 digits
  mpz_add_ui(z, z, 1);
  for (int base : {10, 3, 36, 62, 16}) {
    char *zs = mpz_get_str(nullptr, base, z);
    Flt x(mp_size_t(mpz_size(z)) + 1);
    mpf_set_z(x, z);
    mp_exp_t e;
    char *fs = mpf_get_str(nullptr, &e, base, 0, x);
    std::string want = zs;
    EXPECT_EQ(e, mp_exp_t(want.size())) << base;
    while (want.back() == '0') want.pop_back();
    EXPECT_EQ(std::string(fs), want) << base;
    __zrv_free_func(zs, std::strlen(zs) + 1);
    __zrv_free_func(fs, std::strlen(fs) + 1);
  }
  mpz_clear(z);
}

// Every base: the significant digits (64 (p - 1) bits' worth, rounded) of a
// float read back to within that precision.
TEST(MpfGetStr, RoundTripsInEveryBase) {
  for (int base = -36; base <= 62; ++base) {
    if (base >= -1 && base <= 1) continue;
    for (long e : {-3L, 0L, 1L, 5L}) {
      Flt u(4, e, {0x0123456789abcdef, ONES, 0, 0x8000000000000001, 3}), back(4);
      mp_exp_t x;
      char *s = mpf_get_str(nullptr, &x, base, 0, u);
      std::string text = std::string(s) + "@" + std::to_string(x - long(std::strlen(s)));
      __zrv_free_func(s, std::strlen(s) + 1);
      ASSERT_EQ(mpf_set_str(back, text.c_str(), base < 0 ? base : -base), 0) << base << " " << text;
      Flt d(4);
      mpf_reldiff(d, u, back);
      EXPECT_LT(std::fabs(mpf_get_d(d)), std::ldexp(1.0, -64 * 3 + 8)) << base << " " << text;
    }
  }
}

// ------------------------------------------------------------ streams

std::string out(int base, size_t n, mpf_srcptr u, size_t *count) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  *count = mpf_out_str(f, base, n, u);
  std::fclose(f);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

TEST(MpfOutStr, Formats) {
  size_t count;
  Flt x(2, 1, {1});
  ASSERT_EQ(mpf_set_str(x, "1.5", 10), 0);
  EXPECT_EQ(out(10, 0, x, &count), "0.15e1");
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(out(0, 0, Flt(2), &count), "0.e0");
  EXPECT_EQ(out(16, 0, x, &count), "0.18@1");
  EXPECT_EQ(out(-16, 0, Flt(2, 1, {255}, -1), &count), "-0.FFe2");
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(out(1, 0, x, &count), "0.15e1");  // decimal, with all its digits
  EXPECT_EQ(out(63, 0, x, &count), "");
  EXPECT_EQ(count, 0u);
  // A stream in error reports 0.
  FILE *ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(mpf_out_str(ro, 10, 0, x), 0u);
  std::fclose(ro);
}

TEST(MpfInpStr, ReadsOneWord) {
  char text[] = "  12.5 rest";
  FILE *f = fmemopen(text, std::strlen(text), "r");
  Flt x(2);
  EXPECT_EQ(mpf_inp_str(x, f, 10), 6u);
  EXPECT_EQ(x.str(), "1/3/0.8000000000000000.c");
  char rest[16] = {};
  EXPECT_NE(std::fgets(rest, sizeof rest, f), nullptr);
  EXPECT_STREQ(rest, " rest");
  std::fclose(f);

  // A long word grows the buffer (through the hooks, released at its size);
  // a malformed one reads as 0.
  testalloc::Scope scope;
  std::string longword = "\t" + std::string(500, '7') + "e-400\n";
  f = fmemopen(longword.data(), longword.size(), "r");
  EXPECT_EQ(mpf_inp_str(x, f, 10), longword.size() - 1);
  EXPECT_EQ(mpf_cmp_ui(x, 77), 1);
  std::fclose(f);
  char bad[] = "1.2.3";
  f = fmemopen(bad, std::strlen(bad), "r");
  EXPECT_EQ(mpf_inp_str(x, f, 10), 0u);
  std::fclose(f);
  char empty[] = "   ";
  f = fmemopen(empty, std::strlen(empty), "r");
  EXPECT_EQ(mpf_inp_str(x, f, 10), 0u);
  std::fclose(f);
}

TEST(MpfDump, PrintsDecimal) {
  testing::internal::CaptureStdout();
  mpf_dump(Flt(2, 1, {255}, -1));
  mpf_dump(Flt(2));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "-0.255e3\n0.e0\n");
}

// ------------------------------------------------------------- locale

// A locale whose decimal point is ",", compiled into a temporary directory
// with localedef; skipped where the locale sources are missing.
class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zrv_locale_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const std::string src = dir_ + "/comma.src";
    FILE *f = std::fopen(src.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\nLC_NUMERIC\ndecimal_point \"<U002C>\"\n"
               "thousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n",
               f);
    std::fclose(f);
    const std::string cmd = "localedef -c -i " + src + " -f ANSI_X3.4-1968 " + dir_ + "/xx_ZR >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
    setenv("LOCPATH", dir_.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "xx_ZR") == nullptr) GTEST_SKIP() << "no localedef or locale sources";
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    (void)std::system(("rm -rf " + dir_).c_str());
  }
  std::string dir_;
};

TEST_F(CommaLocale, DecimalPointComesFromTheLocale) {
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(parse("1,5", 10), "1/3/0.8000000000000000.1");
  EXPECT_EQ(parse(",5", 10), "0/3/0.0.8000000000000000");
  EXPECT_EQ(parse("1.5", 10), "fail");
  size_t count;
  Flt x(2, 1, {1});
  EXPECT_EQ(out(10, 0, x, &count), "0,1e1");
}

}  // namespace

namespace {

// The power of the base behind both conversions: every intermediate carry
// that is appended is non-zero, so the result's top limb is non-zero; the
// kept limbs times B^ignored lie below b^e, relatively by at most about
// 2e B^(1 - limit) (each cut loses under B^(1 - limit) and each squaring
// doubles the relative error so far).
TEST(MpfPowerOfBase, TopLimbAndErrorBound) {
  mpz_t exact, kept, bound;
  mpz_init(exact);
  mpz_init(kept);
  mpz_init(bound);
  std::vector<limb> r(2 * 8 + 3), t(2 * 8 + 3);
  for (int b : {2, 3, 10, 16, 36, 61, 62}) {
    for (unsigned long e : {1UL, 2UL, 63UL, 64UL, 65UL, 200UL, 999UL}) {
      mpz_set_ui(exact, 1);
      for (unsigned long i = 0; i < e; ++i) mpz_mul_ui(exact, exact, static_cast<unsigned long>(b));
      for (mp_size_t limit : {1, 2, 3, 8}) {
        zrv::i128 ignored;
        mp_size_t n = zrv::pow_base_truncated(r.data(), t.data(), b, e, limit, ignored);
        ASSERT_TRUE(n >= 1 && n <= limit) << b << "^" << e;
        EXPECT_NE(r[n - 1], 0u) << b << "^" << e << " limit " << limit;
        mpz_import(kept, static_cast<size_t>(n), -1, sizeof(limb), 0, 0, r.data());
        mpz_mul_2exp(kept, kept, static_cast<mp_bitcnt_t>(64 * ignored));
        EXPECT_LE(mpz_cmp(kept, exact), 0) << b << "^" << e << " limit " << limit;
        mpz_sub(bound, exact, kept);
        mpz_mul_2exp(bound, bound, static_cast<mp_bitcnt_t>(64 * (limit - 1)));
        mpz_tdiv_q_ui(bound, bound, 2 * e + 2);
        EXPECT_LE(mpz_cmp(bound, exact), 0) << b << "^" << e << " limit " << limit;
      }
    }
  }
  mpz_clear(exact);
  mpz_clear(kept);
  mpz_clear(bound);
}

// ------------------------------------------------------------ fraction digits

// The digits of an integer as values (mpz_get_str's characters mapped
// back), zero-padded to at least len.
std::vector<unsigned char> digit_values(mpz_srcptr v, int base, size_t len) {
  char *s = mpz_get_str(nullptr, base, v);
  std::vector<unsigned char> d;
  const size_t n = std::strlen(s);
  if (n < len) d.assign(len - n, 0);
  for (size_t i = 0; i < n; ++i) {
    const char c = s[i];
    d.push_back(static_cast<unsigned char>(c <= '9' ? c - '0' : c >= 'a' ? c - 'a' + (base > 36 ? 36 : 10) : c - 'A' + 10));
  }
  __zrv_free_func(s, n + 1);
  return d;
}

// floor({fp, fn} / B^fn * b^m) as m digit values: the definition, by the
// integer layer.
std::vector<unsigned char> fraction_reference(const zt::Vec &f, int base, size_t m) {
  mpz_t v;
  mpz_init(v);
  mpz_import(v, f.size(), -1, sizeof(limb), 0, 0, f.data());
  mpz_t p;
  mpz_init(p);
  mpz_set_ui(p, static_cast<unsigned long>(base));
    mpz_pow_ui(p, p, m);
  mpz_mul(v, v, p);
  mpz_tdiv_q_2exp(v, v, 64 * f.size());
  std::vector<unsigned char> d = digit_values(v, base, m);
  mpz_clear(v);
  mpz_clear(p);
  return d;
}

// The fraction conversion against the definition at and around its split
// threshold and at several levels of splits, for fractions of random
// limbs, long runs of one- and zero-bits, sparse limbs and zero top limbs,
// with more, as many or fewer limbs than the digits need; guard bytes
// after the digits and the input limbs must come back untouched.  It may
// decline only fractions whose digits run into base - 1 (here those with
// long runs of one bits).
TEST(MpfFractionDigits, MatchesTheDefinition) {
  zt::Rng g(1515);
  const size_t T = zrv::FRACTION_DIGITS_DC_MIN;
  const size_t counts[] = {1, 19, T - 1, T, T + 1, 2 * T + 7, 5 * T + 3};
  const zt::LimbShape shapes[] = {zt::LimbShape::Uniform, zt::LimbShape::LongRuns, zt::LimbShape::Runs,
                                  zt::LimbShape::Sparse, zt::LimbShape::SingleBit};
  for (int base : {10, 3, 7, 36, 62}) {
    for (size_t m : counts) {
      const double need = double(m) * std::log2(double(base)) / 64.0;
      for (double scale : {0.5, 1.0, 1.6}) {
        const mp_size_t fn = std::max<mp_size_t>(1, static_cast<mp_size_t>(need * scale) + 1);
        for (zt::LimbShape shape : shapes) {
          zt::Vec f = zt::random_limbs(g, fn, shape);
          if (g.coin()) f.back() = 0;  // a fraction below 1/B
          const zt::Vec before = f;
          std::vector<unsigned char> out(m + 16, 0xa5);
          const bool ok = zrv::fraction_digits(out.data(), base, f.data(), fn, m);
          EXPECT_EQ(f, before);
          for (size_t i = m; i < m + 16; ++i) ASSERT_EQ(out[i], 0xa5) << "guard byte " << i - m;
          const std::vector<unsigned char> want = fraction_reference(f, base, m);
          if (!ok) {
            // Only where the exact digits (a few past m) run into at
            // least 40 bits' worth of base - 1.
            const std::vector<unsigned char> more = fraction_reference(f, base, m + 64);
            const size_t run = static_cast<size_t>(40 / std::log2(double(base)));
            size_t longest = 0;
            for (size_t i = 0, cur = 0; i < more.size(); ++i) longest = std::max(longest, cur = more[i] == base - 1 ? cur + 1 : 0);
            EXPECT_GE(longest, run) << "declined: base " << base << " m " << m << " " << zt::limb_shape_name(shape);
            continue;
          }
          out.resize(m);
          ASSERT_EQ(out, want) << "base " << base << " m " << m << " limbs " << fn << " "
                               << zt::limb_shape_name(shape) << " " << zt::hex(f, 4);
        }
      }
    }
  }
}

// The check that keeps the digits exact declines the fractions whose
// digits run into b - 1 for longer than the guard bits cover: all-ones
// limbs (0.999...) and the binary value of 0.1 cut (0.0999...); the
// value rounded up (0.1000...) has parts that are 0.0999... when cut.
TEST(MpfFractionDigits, DeclinesRunsOfTheTopDigit) {
  const size_t m = 3 * zrv::FRACTION_DIGITS_DC_MIN;
  std::vector<unsigned char> out(m);
  zt::Vec ones(200, ONES);
  EXPECT_FALSE(zrv::fraction_digits(out.data(), 10, ones.data(), 200, m));
  zt::Vec tenth(200, 0x9999999999999999);  // floor(B^200 / 10)
  EXPECT_FALSE(zrv::fraction_digits(out.data(), 10, tenth.data(), 200, m));
  // 0.1 rounded up to 200 limbs: digits 1000...; a part of it cut shorter
  // lies below 0.1 and would give 0999...: declined or exact.
  zt::Vec tenth_up = tenth;
  ++tenth_up[0];
  if (zrv::fraction_digits(out.data(), 10, tenth_up.data(), 200, m)) {
    EXPECT_EQ(out, fraction_reference(tenth_up, 10, m));
  }
  // A fraction ending in zero limbs has exact digits ending in zeros.
  zt::Vec half(200, 0);
  half.back() = TOP;
  ASSERT_TRUE(zrv::fraction_digits(out.data(), 10, half.data(), 200, m));
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(std::count(out.begin(), out.end(), 0), std::ptrdiff_t(m - 1));
}

// mpf_get_str by its definition where the scaled value V is exact:
// V = floor(U b^ef B^(ue - nu)) when ue <= N (ef the digits of N - ue
// limbs), V = floor(U B^(ue - nu) / b^ef) above (ef the digits of ue - N
// limbs), for 0 <= ue <= nu, or any exponent in a power-of-two base (its
// powers are never cut).  Then round on the first dropped digit and drop
// trailing zeros.
std::string get_reference(mpf_srcptr u, int base, size_t n) {
  const size_t maxd = zrv::float_significant_digits(base, u->_mp_prec);
  if (n == 0 || n > maxd) n = maxd;
  const mp_size_t N = zrv::radix_limbs_for_digits(base, n);
  mp_size_t un = std::abs(u->_mp_size);
  const mp_size_t used = std::min(un, N);
  const long e = u->_mp_exp;
  mpz_t v, p;
  mpz_init(v);
  mpz_init(p);
  mpz_import(v, static_cast<size_t>(used), -1, sizeof(limb), 0, 0, u->_mp_d + (un - used));
  un = used;
  long f;
  if (e <= N) {
    const size_t ef = zrv::radix_digits_floor(base, static_cast<mp_bitcnt_t>(64 * (N - e)));
    mpz_set_ui(p, static_cast<unsigned long>(base));
    mpz_pow_ui(p, p, ef);
    mpz_mul(v, v, p);
    if (e >= un)
      mpz_mul_2exp(v, v, static_cast<mp_bitcnt_t>(64 * (e - un)));
    else
      mpz_tdiv_q_2exp(v, v, static_cast<mp_bitcnt_t>(64 * (un - e)));
    f = -static_cast<long>(ef);
  } else {
    const size_t ef = zrv::radix_digits_floor(base, static_cast<mp_bitcnt_t>(64 * (e - N)));
    mpz_set_ui(p, static_cast<unsigned long>(base));
    mpz_pow_ui(p, p, ef);
    mpz_mul_2exp(v, v, static_cast<mp_bitcnt_t>(64 * (e - un)));
    mpz_tdiv_q(v, v, p);
    f = static_cast<long>(ef);
  }
  std::vector<unsigned char> d = digit_values(v, base, 0);
  long x = static_cast<long>(d.size()) + f;
  if (d.size() > n) {
    const bool up = 2 * d[n] >= base;
    d.resize(n);
    if (up) {
      while (!d.empty() && d.back() == base - 1) d.pop_back();
      if (d.empty()) {
        d.push_back(1);
        ++x;
      } else {
        ++d.back();
      }
    }
  }
  while (!d.empty() && d.back() == 0) d.pop_back();
  int b;
  const char *alphabet = zrv::radix_alphabet(base, b);
  std::string s = u->_mp_size < 0 ? "-" : "";
  for (unsigned char c : d) s += alphabet[c];
  mpz_clear(v);
  mpz_clear(p);
  return s + " " + std::to_string(x);
}

// mpf_get_str through its three ways of forming the digits: a fraction
// (exponent 0, with leading zero digits when the top limb is small), an
// integer part and a fraction, a whole integer (no fraction limbs), the
// fallback for 0.999... and for 0.1 read from text, and power-of-two bases
// at any exponent; several levels of splits and digit counts both all and
// a few.
TEST(MpfGetStr, EveryWayOfFormingTheDigits) {
  zt::Rng g(99);
  const size_t T = zrv::FRACTION_DIGITS_DC_MIN;
  for (size_t digits : {size_t(40), T - 20, 3 * T}) {
    const mp_size_t prec = static_cast<mp_size_t>(double(digits) * std::log2(10.0) / 64) + 2;
    for (int pattern = 0; pattern < 6; ++pattern) {
      Flt u(prec);
      const mp_size_t n = pattern == 5 ? prec / 2 + 1 : prec + 1;
      zt::Vec l = zt::random_top(g, n, pattern == 1 ? zt::LimbShape::LongRuns : zt::LimbShape::Uniform);
      if (pattern == 2) l.back() = 3;  // leading zero digits
      if (pattern == 3) std::fill(l.begin(), l.end(), ONES);
      std::copy(l.begin(), l.end(), u.f->_mp_d);
      u.f->_mp_size = static_cast<int>(pattern == 4 ? -n : n);
      for (long e : {0L, 1L, long(n / 2), long(n)}) {
        u.f->_mp_exp = e;
        for (int base : {10, 3, 62, 2, 16, 32})
          for (size_t nd : {size_t(0), size_t(25)})
            ASSERT_EQ(get(u, base, nd), get_reference(u, base, nd))
                << "digits " << digits << " pattern " << pattern << " exp " << e << " base " << base << " nd " << nd;
      }
      for (long e : {-3L, -long(n) - 5, long(n) + 2, 3 * long(n)})
        for (int base : {2, 8, 16, 32}) {
          u.f->_mp_exp = e;
          ASSERT_EQ(get(u, base, 0), get_reference(u, base, 0)) << "exp " << e << " base " << base;
        }
    }
    Flt tenth(prec);
    ASSERT_EQ(mpf_set_str(tenth, "0.1", 10), 0);
    EXPECT_EQ(get(tenth, 10, 0), get_reference(tenth, 10, 0));
    EXPECT_EQ(get(tenth, 10, 0), "1 0");
  }
}

}  // namespace
