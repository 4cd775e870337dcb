// Formatted output: the C-library conversions against the C library's own
// snprintf (also followed by a library conversion, which shows that the
// engine stepped over exactly their arguments), the library's conversions
// on the documented cases (the Python oracle covers them at random), the
// sink interface, buffer sizes, blocks, failing streams and malformed
// formats.

#include "support/counting_alloc.h"
#include "support/float.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Int {
  mpz_t z;
  // Base 0 picks the base from the text's prefix, so "0x10" reads as 16. The copy operations are
  // deleted so each mpz_t is cleared exactly once.
  explicit Int(const char *text = "0") { mpz_init_set_str(z, text, 0); }
  ~Int() { mpz_clear(z); }
  Int(const Int &) = delete;
  Int &operator=(const Int &) = delete;
};

struct Rat {
  mpq_t q;
  explicit Rat(const char *text) {
    mpq_init(q);
    mpq_set_str(q, text, 0);
    // Canonicalizing stores values such as "6/3" and "3/-4" in lowest terms with a positive
    // denominator.
    mpq_canonicalize(q);
  }
  ~Rat() { mpq_clear(q); }
  Rat(const Rat &) = delete;
  Rat &operator=(const Rat &) = delete;
};

// The whole output of zrv_snprintf (embedded NULs kept) and its result.
template <class... A>
std::pair<int, std::string> zformat(const char *fmt, A... args) {
  // The first call only measures the output. The buffer is one byte longer than that and never
  // smaller than 4096, so a failed measurement of -1 still leaves a usable buffer.
  std::vector<char> buf(std::max(4096, zrv_snprintf(nullptr, 0, fmt, args...) + 1));
  const int r = zrv_snprintf(buf.data(), buf.size(), fmt, args...);
  // When r is a length that fits the buffer, exactly r bytes are kept, embedded NULs included;
  // otherwise the text falls back to the terminated prefix.
  return {r, std::string(buf.data(), r >= 0 && size_t(r) < buf.size() ? size_t(r) : std::strlen(buf.data()))};
}

template <class... A>
std::pair<int, std::string> cformat(const char *fmt, A... args) {
  std::vector<char> buf(4096);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  const int r = std::snprintf(buf.data(), buf.size(), fmt, args...);
#pragma GCC diagnostic pop
  return {r, std::string(buf.data(), r >= 0 && size_t(r) < buf.size() ? size_t(r) : std::strlen(buf.data()))};
}

// The C library's spelling of a format: a limb ("M") is an unsigned long.
std::string libc_spelling(std::string fmt) {
  // Every 'M' is replaced, not only length modifiers; the formats passed here use M only as a
  // modifier.
  for (char &c : fmt)
    if (c == 'M') c = 'l';
  return fmt;
}

// fmt alone, and fmt followed by "|%Zd|%s", agree with snprintf (which
// prints the integer's text with "%s" in its place).
template <class... A>
void expect_like_libc(const char *fmt, A... args) {
  const std::string cfmt = libc_spelling(fmt);
  EXPECT_EQ(zformat(fmt, args...), cformat(cfmt.c_str(), args...)) << "format \"" << fmt << '"';
  // A conversion placed after fmt only reads the right integer and "end" if the engine consumed
  // exactly the arguments that fmt's conversions need.
  Int z("-123456789012345678901234567890");
  const std::string zfmt = std::string(fmt) + "|%Zd|%s";
  const std::string cfmt2 = cfmt + "|%s|%s";
  EXPECT_EQ(zformat(zfmt.c_str(), args..., z.z, "end"),
            cformat(cfmt2.c_str(), args..., "-123456789012345678901234567890", "end"))
      << "format \"" << zfmt << '"';
}

// ------------------------------------------------- C-library conversions

TEST(PrintfStandard, IntConversionsAgreeWithLibc) {
  // The list includes conflicting flags that the C library resolves ('-' over '0', '+' over ' ', a
  // precision turning off '0'), so the engine must resolve them the same way.
  const char *formats[] = {"%d",     "%i",    "%u",      "%o",     "%x",     "%X",     "%5d",   "%-5d|",
                           "%05d",   "%+d",   "% d",     "%+05d",  "%-+6d|", "%.3d",   "%.0d",  "%8.3d",
                           "%-8.3x|", "%#o",  "%#x",     "%#X",    "%#.0o",  "%#.0x",  "%#08x", "%'d",
                           "%hd",    "%hhd",  "%hhx",    "%hu",    "%c",     "%3c|",   "%-3c|", "%08.3d",
                           "%.d",    "% 05i", "%0-6d|",  "%-06d|", "%+ d",   "%#-10o|"};
  // 255 and 65535 exercise the narrowing done by %hd, %hhd, %hu and %c.
  const int values[] = {0, 1, -1, 7, 42, -42, 255, 65535, 123456789, INT_MAX, INT_MIN};
  for (const char *f : formats)
    for (int v : values) expect_like_libc(f, v);
}

TEST(PrintfStandard, WideIntegerConversionsAgreeWithLibc) {
  const char *long_formats[] = {"%ld", "%lu", "%lx", "%#lo", "%20ld", "%-20lx|", "%.25ld", "%Mu", "%Mx", "%#MX",
                                "%022Mu", "%jd", "%zu", "%zx", "%td", "%+ld"};
  const long values[] = {0, 1, -1, LONG_MIN, LONG_MAX, 1L << 40, -(1L << 53) + 3};
  for (const char *f : long_formats)
    for (long v : values) expect_like_libc(f, v);
  for (long long v : {0LL, -1LL, LLONG_MIN, LLONG_MAX}) {
    expect_like_libc("%lld", v);
    expect_like_libc("%Lx", v);
    expect_like_libc("%-30llo|", v);
  }
}

TEST(PrintfStandard, FloatConversionsAgreeWithLibc) {
  const char *formats[] = {"%f",    "%e",       "%g",       "%a",   "%E",      "%G",      "%A",     "%.0f",
                           "%.10f", "%#.0f",    "%#g",      "%+.3e", "% 12.4f", "%-12.4g|", "%012.3f", "%.0e",
                           "%.20g", "%5.1a",    "%#.0e",    "%lf",   "%+08.2f", "%-+10.1e|"};
  const double values[] = {0.0, -0.0, 1.0, 1.375, -2.5e-300, 1e300, 123456.789, 0.1, HUGE_VAL, -HUGE_VAL, NAN};
  for (const char *f : formats)
    for (double v : values) expect_like_libc(f, v);
  // 1e4000L is beyond double's range, so these only match if the L modifier reads a long double.
  for (long double v : {0.0L, -1.5L, 1e4000L, 3.14159265358979323846L}) {
    expect_like_libc("%Lf", v);
    expect_like_libc("%.3Le", v);
    expect_like_libc("%Lg", v);
    expect_like_libc("%20.10La", v);
  }
}

TEST(PrintfStandard, StringsPointersPercentAndStars) {
  for (const char *f : {"%s", "%10s", "%-10s|", "%.2s", "%10.2s", "%.0s", "[%s]"}) {
    expect_like_libc(f, "hello");
    expect_like_libc(f, "");
  }
  int local = 0;
  expect_like_libc("%p", static_cast<void *>(&local));
  expect_like_libc("%20p|", static_cast<void *>(&local));
  expect_like_libc("100%% sure");
  expect_like_libc("%%%d%%", 5);
  // Width and precision from arguments, negative ones included.
  for (int w : {0, 3, 12, -12}) {
    for (int p : {-1, 0, 2, 9}) {
      expect_like_libc("%*d|", w, 42);
      expect_like_libc("%-*d|", w, -42);
      expect_like_libc("%0*d|", w, -42);
      expect_like_libc("%.*d|", p, 0);
      expect_like_libc("%*.*d|", w, p, 31337);
      expect_like_libc("%*.*s|", w, p, "abcdefghijk");
      expect_like_libc("%*.*f|", w, p, 2.71828);
    }
  }
  errno = ERANGE;
  const auto z = zformat("%m|%5d", 3);
  // errno is set again before the reference call because the formatting call may have changed it.
  errno = ERANGE;
  EXPECT_EQ(z, cformat("%m|%5d", 3));
}

TEST(PrintfStandard, MixedArgumentListsStayInStep) {
  Int z("12345678901234567890123");
  Rat q("-7/3");
  const mp_limb_t limbs[3] = {5, 1, 0};
  // The library values are passed to the reference as their text. The limb vector {5, 1, 0} with
  // size 3 is 2^64 + 5, printed in hex as "10000000000000005".
  const auto r = zformat("%c%hhd %lld %Lg %s %Zd %.2f %Qd %p %Nx %d %Mx %s", 'A', 300, -5LL, 1.5L, "s1", z.z,
                         2.005, q.q, static_cast<void *>(nullptr), limbs, mp_size_t(3), 77, mp_limb_t(255), "tail");
  const auto c = cformat("%c%hhd %lld %Lg %s %s %.2f %s %p %s %d %lx %s", 'A', 300, -5LL, 1.5L, "s1",
                         "12345678901234567890123", 2.005, "-7/3", static_cast<void *>(nullptr), "10000000000000005",
                         77, 255UL, "tail");
  EXPECT_EQ(r, c);
}

TEST(PrintfStandard, CountStoresTheTotalSoFar) {
  int n1 = -1, n2 = -1;
  signed char hh = -1;
  short h = -1;
  long l = -1;
  long long ll = -1;
  intmax_t j = -1;
  size_t zz = 0;
  ptrdiff_t t = -1;
  // "ab" gives 2 and "abcd" gives 4. "%5d" then adds "    7" for a total of 9, which every later
  // %n stores, because nothing is printed until the final '|' makes 10.
  EXPECT_EQ(zformat("ab%ncd%hhn%5d%hn%ln%lln%jn%zn%tn%n|", &n1, &hh, 7, &h, &l, &ll, &j, &zz, &t, &n2),
            std::make_pair(10, std::string("abcd    7|")));
  EXPECT_EQ(n1, 2);
  EXPECT_EQ(hh, 4);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(l, 9);
  EXPECT_EQ(ll, 9);
  EXPECT_EQ(j, 9);
  EXPECT_EQ(zz, 9u);
  EXPECT_EQ(t, 9);
  EXPECT_EQ(n2, 9);
}

// --------------------------------------------------- library conversions

struct IntCase {
  // The format is applied to an Int parsed from value; the return must equal the length of expect.
  const char *fmt;
  const char *value;
  const char *expect;
};

TEST(PrintfLibrary, IntegerLayout) {
  const IntCase cases[] = {
      {"%5Zd", "-42", "  -42"},        {"%-5Zd|", "-42", "-42  |"},      {"%05Zd", "-42", "-0042"},
      {"%+Zd", "7", "+7"},             {"% Zd", "7", " 7"},              {"%+Zd", "-7", "-7"},
      {"%#Zx", "255", "0xff"},         {"%#ZX", "255", "0XFF"},          {"%#Zx", "0", "0"},
      {"%#Zo", "8", "010"},            {"%#Zo", "0", "0"},               {"%Zo", "-8", "-10"},
      {"%.0Zd", "0", ""},              {"%5.0Zd|", "0", "     |"},       {"%#.0Zx", "0", ""},
      {"%.3Zd", "5", "005"},           {"%.3Zd", "-5", "-005"},          {"%.Zd", "0", "0"},
      {"%08.3Zd", "5", "00000005"},    {"%#010Zx", "-255", "-0x00000ff"}, {"%-#10Zx|", "255", "0xff      |"},
      {"%0-6Zd|", "-42", "-42   |"},   {"%-06Zd|", "-42", "-42   |"},    {"%+010Zd", "42", "+000000042"},
      {"%Zu", "-3", "-3"},             {"%Zi", "0x10", "16"},            {"%ZX", "-0xabcdef", "-ABCDEF"},
      {"%#.5Zo", "8", "000010"},       {"%lZd", "12", "12"},             {"%hZd", "12", "12"},
      {"%3Zd", "123456", "123456"},    {"%'Zd", "1234567", "1234567"},   {"%.0Zd", "-3", "-3"},
  };
  for (const auto &c : cases) {
    Int z(c.value);
    EXPECT_EQ(zformat(c.fmt, z.z), std::make_pair(int(std::strlen(c.expect)), std::string(c.expect)))
        << c.fmt << " of " << c.value;
  }
}

TEST(PrintfLibrary, StarWidthAndPrecision) {
  Int z("-42");
  EXPECT_EQ(zformat("%*Zd|", 6, z.z).second, "   -42|");
  EXPECT_EQ(zformat("%*Zd|", -6, z.z).second, "-42   |");
  // The negative star width left-justifies, and that overrides the '0' flag.
  EXPECT_EQ(zformat("%0*Zd|", -6, z.z).second, "-42   |");
  EXPECT_EQ(zformat("%.*Zd|", 4, z.z).second, "-0042|");
  EXPECT_EQ(zformat("%.*Zd|", -4, z.z).second, "-42|");  // a negative precision counts as 0
  Int zero;
  EXPECT_EQ(zformat("%.*Zd|", -4, zero.z).second, "|");
  // 0x2a is padded to the precision as 02a, gets its sign, and is right-aligned in 8 columns. The
  // trailing 9 shows both star arguments were consumed.
  EXPECT_EQ(zformat("%*.*Zx|%d", 8, 3, z.z, 9).second, "    -02a|9");
}

TEST(PrintfLibrary, Rationals) {
  const IntCase cases[] = {
      {"%Qd", "1/3", "1/3"},          {"%#Qx", "1/16", "0x1/0x10"},   {"%#QX", "-255/256", "-0XFF/0X100"},
      {"%Qd", "6/3", "2"},            {"%#Qo", "0/5", "0"},           {"%10Qd|", "-1/3", "      -1/3|"},
      {"%-10Qd|", "1/3", "1/3       |"}, {"%010Qd", "-1/3", "-0000001/3"}, {"%+Qd", "5/7", "+5/7"},
      {"%#012Qx", "-1/16", "-0x0001/0x10"}, {"%.5Qd", "1/3", "001/3"}, {"%#Qx", "16/1", "0x10"},
  };
  for (const auto &c : cases) {
    Rat q(c.value);
    EXPECT_EQ(zformat(c.fmt, q.q), std::make_pair(int(std::strlen(c.expect)), std::string(c.expect)))
        << c.fmt << " of " << c.value;
  }
}

TEST(PrintfLibrary, LimbVectorsAndLimbs) {
  const mp_limb_t v[4] = {0, 1, 0, 0};  // 2^64 with two high zero limbs
  // High zero limbs print nothing extra.
  EXPECT_EQ(zformat("%Nd", v, mp_size_t(4)).second, "18446744073709551616");
  // A negative size means a negative value over the same number of limbs.
  EXPECT_EQ(zformat("%Nd", v, mp_size_t(-4)).second, "-18446744073709551616");
  EXPECT_EQ(zformat("%#Nx", v, mp_size_t(2)).second, "0x10000000000000000");
  // A size of 0 and a single zero limb both print 0.
  EXPECT_EQ(zformat("%Nd|%Nd", v, mp_size_t(0), v, mp_size_t(1)).second, "0|0");
  EXPECT_EQ(zformat("%+8Nd", v, mp_size_t(1)).second, "      +0");
  // Only the low 32 bits of the size count.
  EXPECT_EQ(zformat("%Nd", v, mp_size_t((1L << 32) + 2)).second, "18446744073709551616");
  // M is an unsigned long for every integer conversion.
  EXPECT_EQ(zformat("%Mu %Mx %#MX %Md", ~mp_limb_t(0), mp_limb_t(255), mp_limb_t(255), mp_limb_t(5)).second,
            "18446744073709551615 ff 0XFF 5");
}

TEST(PrintfLibrary, CountThroughLibraryTypes) {
  Int z("123456");
  Int count("99");
  Rat qcount("5/7");
  mp_limb_t limbs[3] = {7, 7, 7}, untouched[2] = {7, 7};
  int n = 0;
  // "123456|" is 7 characters. %Zn stores 6, and the %Qn, %n and %Nn stores that follow all store
  // 7.
  EXPECT_EQ(zformat("%Zd%Zn|%Qn%n%Nn%Nn", z.z, count.z, qcount.q, &n, limbs, mp_size_t(-3), untouched,
                    mp_size_t(0)).first,
            7);
  EXPECT_EQ(mpz_cmp_ui(count.z, 6), 0);
  EXPECT_EQ(mpz_cmp_ui(mpq_numref(qcount.q), 7), 0);
  EXPECT_EQ(mpz_cmp_ui(mpq_denref(qcount.q), 1), 0);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(limbs[0], 7u);
  // The count lands in the low limb and the higher limbs are zeroed; with a size of 0 nothing is
  // written, so untouched keeps its 7.
  EXPECT_EQ(limbs[1], 0u);
  EXPECT_EQ(limbs[2], 0u);
  EXPECT_EQ(untouched[0], 7u);
}

TEST(PrintfLibrary, LargeIntegersInEveryBase) {
  // 2^200 - 1 and its negation through %Zd/%Zo/%Zx agree with the digit
  // strings of mpz_get_str, with width and precision around them.
  Int z;
  mpz_set_ui(z.z, 1);
  mpz_mul_2exp(z.z, z.z, 200);
  // 2^200 - 1 has 61 decimal, 67 octal and 50 hex digits, so the precision of 70 always adds
  // leading zeros.
  mpz_sub_ui(z.z, z.z, 1);
  for (int sign : {1, -1}) {
    if (sign < 0) mpz_neg(z.z, z.z);
    for (auto [conv, radix] : {std::pair{'d', 10}, {'o', 8}, {'x', 16}, {'X', -16}}) {
      // A radix of -16 asks for upper-case digits, which pairs with the 'X' conversion.
      char *digits = mpz_get_str(nullptr, radix, z.z);
      const std::string s = digits;
      // The digit string is released through the library's free hook with its length plus its NUL.
      __zrv_free_func(digits, s.size() + 1);
      const std::string fmt = std::string("%100.70Z") + conv;
      const std::string body = s[0] == '-' ? s.substr(1) : s;
      const std::string zeros = body.size() < 70 ? std::string(70 - body.size(), '0') : "";
      const std::string num = (sign < 0 ? "-" : "") + zeros + body;
      // The width of 100 right-aligns the sign, zeros and digits with spaces.
      EXPECT_EQ(zformat(fmt.c_str(), z.z).second, std::string(100 - num.size(), ' ') + num) << fmt;
    }
  }
}

// ------------------------------------------------------------------ floats

using testf::Flt;

// A 2-limb float holding d exactly.
struct Dbl : Flt {
  explicit Dbl(double d) : Flt(2) { mpf_set_d(f, d); }
};

struct FloatCase {
  const char *fmt;
  double value;
  const char *expect;
};

TEST(PrintfFloat, Layout) {
  const FloatCase cases[] = {
      // Rounding half up on the digit string, in every style.
      {"%.2Ff", 1.375, "1.38"},          {"%+.0Ff", 2.5, "+3"},              {"%#.0Ff", 2.5, "3."},
      {"%.0Fe", 2.5, "3e+00"},           {"%#.0Fe", 2.5, "3.e+00"},          {"%.1Ff", 0.96, "1.0"},
      {"%.1Ff", 9.96, "10.0"},           {"%.3Ff", 0.0004, "0.000"},         {"%.3Ff", 0.0005, "0.001"},
      {"%.3Ff", -0.0004, "-0.000"},      {"%.2Fe", 9.996, "1.00e+01"},       {"%.3Fg", 1234.5, "1.23e+03"},
      // Defaults, all digits, upper case, sign characters.
      {"%Ff", 1.375, "1.375000"},        {"%.Fe", 1.375, "1.375e+00"},       {"%.Ff", -1.375, "-1.375"},
      {"%Fe", -1.375, "-1.375000e+00"},  {"%FE", 1.375e-7, "1.375000E-07"},  {"%Fg", 1.375, "1.375"},
      {"%FG", 1e-10, "1E-10"},           {"% Ff", 1.0, " 1.000000"},         {"%+Fe", 1e100, "+1.000000e+100"},
      {"%'.2Ff", 1234.5, "1234.50"},     {"%.Fg", 0.1, "0.100000000000000005551"},
      // The general style's choice and its trailing zeros.
      {"%Fg", 100000.0, "100000"},       {"%Fg", 1e6, "1e+06"},              {"%Fg", 1e-4, "0.0001"},
      {"%Fg", 1e-5, "1e-05"},            {"%.0Fg", 25.0, "3e+01"},           {"%#.3Fg", 100.0, "100."},
      {"%#Fg", 1.5, "1.50000"},          {"%#Fg", 0.5, "0.50000"},           {"%#Fg", 0.0, "0.00000"},
      // Zero.
      {"%Ff", 0.0, "0.000000"},          {"%Fe", 0.0, "0.000000e+00"},       {"%Fg", 0.0, "0"},
      {"%Fa", 0.0, "0x0p+0"},            {"%.0Ff", 0.0, "0"},                {"%#.0Ff", 0.0, "0."},
      // Width, alignment, zero padding after the sign.
      {"%10.1Ff|", -1.375, "      -1.4|"}, {"%010.2Ff", -1.375, "-000001.38"}, {"%-10.2Ff|", 1.375, "1.38      |"},
      {"%-010.2Ff|", 1.375, "1.38      |"}, {"%+012.3Fe", 31.5, "+003.150e+01"}, {"%3Ff", 1.0, "1.000000"},
      // Hexadecimal: every significant digit, a power of two as exponent.
      {"%Fa", 1.0, "0x1p+0"},            {"%Fa", 1.5, "0x1.8p+0"},           {"%FA", 255.0, "0XF.FP+4"},
      {"%.2Fa", 1.0, "0x1.00p+0"},       {"%Fa", 0.5, "0x8p-4"},             {"%Fa", -1024.0, "-0x4p+8"},
      {"%#Fa", 1.0, "0x1p+0"},           {"%12.3Fa|", 1.0, "  0x1.000p+0|"}, {"%012.3Fa", -1.0, "-0x01.000p+0"},
      {"%.1Fa", 1.0 + 1.0 / 32, "0x1.1p+0"}, {"%.0FA", 31.0, "0X2P+4"},
  };
  for (const auto &c : cases) {
    Dbl x(c.value);
    EXPECT_EQ(zformat(c.fmt, x.f), std::make_pair(int(std::strlen(c.expect)), std::string(c.expect)))
        << c.fmt << " of " << c.value;
  }
}

TEST(PrintfFloat, DigitsFollowThePrecisionOfTheRecord) {
  // 1/3 to 256 bits has 79 significant digits; a 2-limb record 21.
  Flt third(5), third2(2);
  mpf_set_ui(third.f, 1);
  mpf_div_ui(third.f, third.f, 3);
  mpf_set(third2.f, third.f);
  EXPECT_EQ(zformat("%.50Ff", third.f).second, "0." + std::string(50, '3'));
  EXPECT_EQ(zformat("%.Ff", third.f).second, "0." + std::string(79, '3'));
  // The 2-limb record carries 21 digits, so the 30 asked for are completed with 9 zeros.
  EXPECT_EQ(zformat("%.30Ff", third2.f).second, "0." + std::string(21, '3') + std::string(9, '0'));
  EXPECT_EQ(zformat("%.Fg", third2.f).second, "0." + std::string(21, '3'));
  EXPECT_EQ(zformat("%#.Fg", third2.f).second, "0." + std::string(21, '3'));
  // 1/3 = 0x5.555...p-4 in hex, cut to the digits the 2-limb record holds.
  EXPECT_EQ(zformat("%Fa", third2.f).second, "0x5.5555555555555555p-4");
  // 2^200 in fixed style: the digits the precision carries, then integer zeros.
  Flt big(2);
  mpf_set_ui(big.f, 1);
  mpf_mul_2exp(big.f, big.f, 200);
  // 2^200 has 61 integer digits: 21 significant digits, then 40 zeros, before the point.
  EXPECT_EQ(zformat("%.1Ff", big.f).second, "160693804425899027554" + std::string(40, '0') + ".0");
  EXPECT_EQ(zformat("%Fe", big.f).second, "1.606938e+60");
}

TEST(PrintfFloat, HugeExponents) {
  // B^(2^40) = 2^(2^46) = 9.9...e+21183102754681: fine in scientific and
  // general style, trillions of digits in fixed style (the call fails);
  // its reciprocal is 0 in fixed style.
  Flt huge(2, (1L << 40) + 1, {1}), tiny(2, -(1L << 40) + 1, {1}, -1);
  const std::string e = zformat("%.3Fe", huge.f).second;
  EXPECT_EQ(e.size(), 21u) << e;
  EXPECT_EQ(e.substr(0, 2), "9.");
  EXPECT_EQ(e.substr(5), "e+21183102754681");
  EXPECT_EQ(zformat("%.3Fg", huge.f).second, zformat("%.2Fe", huge.f).second);
  char buf[8];
  // The fixed-style text would be longer than an int can count, so the call returns -1.
  EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "%Ff", huge.f), -1);
  EXPECT_EQ(zformat("%.3Ff", tiny.f).second, "-0.000");
  EXPECT_EQ(zformat("%.2Fe", tiny.f).second.substr(5), "e-21183102754682");
  // A width or precision that makes the field longer than INT_MAX.
  Dbl one(1.0);
  // The precision plus "1." comes to 2147483648 characters, one more than INT_MAX, so the call
  // fails.
  EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "%.2147483646Ff", one.f), -1);
  // A field of exactly INT_MAX characters succeeds and reports its full length, even though only 7
  // bytes fit in buf.
  EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "%2147483647Fe", one.f), INT_MAX);
}

// Random doubles with 53 significant bits whose exact decimal expansion is
// far longer than any precision below (so no exact ties, where the C
// library rounds to even and the library half up).
std::vector<double> tie_free_doubles() {
  std::mt19937_64 rng(20261216);
  std::vector<double> out;
  for (int i = 0; i < 300; ++i) {
    // The top 52 random bits form the fraction with its lowest bit forced on, so each value needs
    // all 53 significand bits; the exponent ranges over -40..29.
    const double m = 1.0 + double((rng() >> 12) | 1) / double(1ULL << 52);
    const double v = std::ldexp(m, int(rng() % 70) - 40);
    // Every third value is negated.
    out.push_back(i % 3 == 0 ? -v : v);
  }
  return out;
}

TEST(PrintfFloat, AgreesWithTheCLibraryOnDoubles) {
  const char *flags[] = {"", "+", " ", "-", "0", "#", "+0", "-#"};
  for (double v : tie_free_doubles()) {
    Dbl x(v);
    for (const char *flag : flags) {
      for (int prec : {0, 1, 3, 6, 9, 12, 15}) {
        for (int width : {0, 14, 30}) {
          for (char conv : {'e', 'E', 'f', 'g', 'G'}) {
            if (conv == 'f' && std::fabs(v) >= 1e6) continue;  // 21 significant digits in 2 limbs
            if ((conv == 'g' || conv == 'G') && std::strchr(flag, '#') != nullptr) continue;
            const std::string tail = (width != 0 ? std::to_string(width) : "") + "." + std::to_string(prec);
            const std::string zf = std::string("%") + flag + tail + "F" + conv + "|";
            const std::string cf = std::string("%") + flag + tail + conv + "|";
            if (conv == 'f') {
              // Fixed style rounds mpf_get_str's digits (rounded three
              // places further) once more; skip where that can differ.
              const std::string guard = cformat("%.*f", prec + 3, std::fabs(v)).second;
              const std::string last = guard.substr(guard.size() - 3);
              if (last == "499" || last == "500") continue;
            }
            EXPECT_EQ(zformat(zf.c_str(), x.f), cformat(cf.c_str(), v)) << zf << " of " << v;
          }
        }
      }
    }
  }
}

TEST(PrintfFloat, FormatFloatDirectlyWithAnyPoint) {
  std::string out;
  const format_sink to_string = {
      [](void *, const char *, va_list) { return -1; },
      [](void *d, const char *p, size_t n) {
        static_cast<std::string *>(d)->append(p, n);
        return int(n);
      },
      [](void *d, int c, size_t n) {
        static_cast<std::string *>(d)->append(n, char(c));
        return int(n);
      },
      nullptr};
  Dbl x(-1234.5);
  // Width 12, precision 2 and a point of "," turn -1234.5 into "-1234,50", right-aligned in 12
  // columns.
  format_spec fs = {10, STYLE_FIXED, "e%c%02ld", 0, ' ', ALIGN_RIGHT, 2, PREFIX_NO, 0, 1, 0, 12};
  EXPECT_EQ(zrv_format_float(&to_string, &out, &fs, ",", x.f), 12);
  EXPECT_EQ(out, "    -1234,50");
  out.clear();
  fs.style = STYLE_SCIENTIFIC;
  fs.exp_format = "[%c%ld]";
  fs.align = ALIGN_NONE;
  // The point may be several bytes. -1234.5 to 2 places is 1.23e3, and with the exponent format
  // giving "[+3]" the output is 10 bytes.
  EXPECT_EQ(zrv_format_float(&to_string, &out, &fs, "\xc2\xb7", x.f), 10);
  EXPECT_EQ(out, "-1\xc2\xb7" "23[+3]");
  // Base 36 digits round with the base's half; a radix out of range fails.
  out.clear();
  Dbl y(35.0 / 36 + 18.5 / 1296);  // 0.zii... in base 36
  fs = {36, STYLE_FIXED, "e%c%02ld", 0, ' ', ALIGN_NONE, 1, PREFIX_NO, 0, 1, 0, 0};
  // In base 36 the value reads 0.z then i, and i (18) is half the base, so rounding to one digit
  // carries up to 1.0.
  EXPECT_EQ(zrv_format_float(&to_string, &out, &fs, ".", y.f), 3);
  EXPECT_EQ(out, "1.0");
  fs.radix = 63;
  // A radix of 63 makes the call return -1.
  EXPECT_EQ(zrv_format_float(&to_string, &out, &fs, ".", y.f), -1);
}

// ------------------------------------------------------------ the engine

// A sink that records what the engine asks of it.
struct Recorder {
  std::vector<std::string> calls;
  int finishes = 0;
  int fail_at = -1;  // the call (counted from 0) that returns -1
  // This is checked after the call has been recorded, so the call whose index is fail_at is the
  // one that returns -1.
  bool fail() { return int(calls.size()) - 1 == fail_at; }
};

int rec_vformat(void *d, const char *f, va_list ap) {
  auto *r = static_cast<Recorder *>(d);
  char buf[256];
  // The C-library stretch is printed with vsnprintf, which consumes the engine's va_list for its
  // arguments; the record keeps both the format and its output.
  const int n = std::vsnprintf(buf, sizeof buf, f, ap);
  r->calls.push_back(std::string("v:") + f + "=" + buf);
  return r->fail() ? -1 : n;
}
int rec_write(void *d, const char *p, size_t n) {
  auto *r = static_cast<Recorder *>(d);
  r->calls.push_back("w:" + std::string(p, n));
  return r->fail() ? -1 : int(n);
}
int rec_repeat(void *d, int c, size_t n) {
  auto *r = static_cast<Recorder *>(d);
  r->calls.push_back("r:" + std::string(1, char(c)) + std::to_string(n));
  return r->fail() ? -1 : int(n);
}
int rec_finish(void *d) {
  ++static_cast<Recorder *>(d)->finishes;
  return 0;
}
// The hooks are listed in the order vformat, write, repeat, finish, as format_sink expects.
const format_sink recorder_sink = {rec_vformat, rec_write, rec_repeat, rec_finish};

int vformat_to(Recorder &r, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = zrv_vformat(&recorder_sink, &r, fmt, ap);
  va_end(ap);
  return n;
}

TEST(PrintfEngine, StretchesGoToTheSinkAroundLibraryConversions) {
  Int z("-42");
  Recorder r;
  // "%d " goes to vformat as one stretch, %Zd writes its sign and digits separately, and " %s" is
  // the next stretch, for 2 + 3 + 4 = 9 characters.
  EXPECT_EQ(vformat_to(r, "%d %Zd %s", 5, z.z, "str"), 9);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"v:%d =5 ", "w:-", "w:42", "v: %s= str"}));
  EXPECT_EQ(r.finishes, 1);

  Recorder pad;
  EXPECT_EQ(vformat_to(pad, "%#08Zx", z.z), 8);
  // The -42 in hex is written as sign, prefix, three zeros through the repeat hook, then the
  // digits: 8 characters in all.
  EXPECT_EQ(pad.calls, (std::vector<std::string>{"w:-", "w:0x", "r:03", "w:2a"}));
}

TEST(PrintfEngine, AnySinkErrorFailsTheCall) {
  Int z("-42");
  // That format makes six sink calls (vformat, three writes, a repeat, vformat), so each one is
  // made to fail in turn; the finish hook never runs on failure.
  for (int at = 0; at < 6; ++at) {
    Recorder r;
    r.fail_at = at;
    EXPECT_EQ(vformat_to(r, "a%d%#08Zx|%s", 1, z.z, "b"), -1) << "failing call " << at;
    EXPECT_EQ(int(r.calls.size()), at + 1) << "the engine stops at the first error";
    EXPECT_EQ(r.finishes, 0);
  }
}

TEST(PrintfEngine, TheFormatCopyComesFromTheHooksAndGoesBack) {
  Int z("12345");
  char buf[64];
  {
    testalloc::Scope scope;
    EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "x%Zdy%Mx", z.z, mp_limb_t(10)), 8);
    // Inside the scope no block may still be live, so the engine's working copy of the format has
    // been released before the call returns.
    EXPECT_EQ(testalloc::state().live.size(), 0u);
  }
  // The limb 10 prints as "a" in hex.
  EXPECT_STREQ(buf, "x12345ya");
}

// Malformed conversions are text: they consume no argument, so the "%s"
// after each still finds its string.
TEST(PrintfEngine, MalformedConversionsAreWrittenAsText) {
  Int z("42");
  const struct {
    const char *fmt;
    const char *expect;
  } cases[] = {
      {"%y|%s", "%y|ok"},        {"%5*d|%s", "%5*d|ok"},   {"%hld|%s", "%hld|ok"},  {"%1$s|%s", "%1$s|ok"},
      {"%Zs|%s", "%Zs|ok"},      {"%Zld|%s", "%Zld|ok"},   {"%5%|%s", "%5%|ok"},    {"%.3.4d|%s", "%.3.4d|ok"},
      {"%5 5d|%s", "%5 5d|ok"},  {"%Qc|%s", "%Qc|ok"},     {"%Ze|%s", "%Ze|ok"},    {"%qf|%s", "%qf|ok"},
      {"%.*5d|%s", "%.*5d|ok"},  {"%hMd|%s", "%hMd|ok"},   {"%-*.3-d|%s", "%-*.3-d|ok"},
      {"%Fd|%s", "%Fd|ok"},      {"%Fs|%s", "%Fs|ok"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(zformat(c.fmt, "ok"), std::make_pair(int(std::strlen(c.expect)), std::string(c.expect))) << c.fmt;
  // Cut off by the end of the format.
  for (const char *f : {"abc%", "abc%5", "abc%Z", "abc%l", "abc%.", "abc%-#"})
    EXPECT_EQ(zformat(f), std::make_pair(int(std::strlen(f)), std::string(f)));
  // A lone trailing '%' is copied as text after a complete conversion.
  EXPECT_EQ(zformat("%d%", 5), std::make_pair(2, std::string("5%")));
  EXPECT_EQ(zformat("%Zd%", z.z), std::make_pair(3, std::string("42%")));
}

TEST(PrintfEngine, AbsurdWidthsFailInsteadOfOverflowing) {
  Int z("42");
  char buf[16];
  for (const char *f : {"%2147483648d", "%.2147483648d", "%99999999999999999999Zd", "%.2147483648Zd",
                        "x%2147483647Zd"}) {
    std::memset(buf, 'q', sizeof buf);
    // Every format uses at most one of the two Int arguments; the failure must still leave a NUL
    // in the buffer.
    EXPECT_EQ(zrv_snprintf(buf, sizeof buf, f, z.z, z.z), -1) << f;
    EXPECT_NE(std::memchr(buf, '\0', sizeof buf), nullptr) << "terminated";
  }
  // The absolute value of INT_MIN does not fit in an int, so this width fails.
  EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "%*Zd", INT_MIN, z.z), -1);
  // The largest count an int holds is fine, and the buffer sink only counts.
  EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "%2147483647Zd", z.z), INT_MAX);
  // The 16-byte buffer holds the first 15 spaces and the NUL.
  EXPECT_EQ(std::string(buf), std::string(15, ' '));
}

TEST(PrintfEngineDeathTest, QuadIsNotAvailable) {
  // Any %q conversion aborts with this assertion message.
  EXPECT_DEATH(zformat("%qd", 1LL), "Zorvan assertion failed: quad_t not available\n");
  int n;
  EXPECT_DEATH(zformat("%qn", &n), "Zorvan assertion failed: quad_t not available\n");
}

TEST(PrintfFloat, CountsSinksAndBuffers) {
  Dbl x(-2.5);
  Flt count(3);
  mpf_set_ui(count.f, 77);
  // "-2.500000e+00|" is 14 characters, which %Fn stores into the float; the %d after it still
  // prints 5.
  EXPECT_EQ(zformat("%Fe|%Fn%d", x.f, count.f, 5).second, "-2.500000e+00|5");
  EXPECT_EQ(mpf_cmp_ui(count.f, 14), 0);
  // Every sink call may fail.
  for (int at = 0; at < 9; ++at) {
    Recorder r;
    r.fail_at = at;
    EXPECT_EQ(vformat_to(r, "a%+#012.3Fe|%s", x.f, "b"), -1) << "failing call " << at;
    EXPECT_EQ(int(r.calls.size()), at + 1);
  }
  // The float formatter's blocks (digits, exponent text) go back.
  testalloc::Scope scope;
  char buf[200];
  // -2.5 prints as 4 characters in %Fg and 13 in %Fe, and the last field is 200 wide, so the total
  // is 219; the return is the full length even though 200 bytes truncate it.
  EXPECT_EQ(zrv_snprintf(buf, sizeof buf, "%Fg %Fe %200Fa", x.f, x.f, x.f), 4 + 1 + 13 + 1 + 200);
  EXPECT_EQ(testalloc::state().live.size(), 0u);
}

// ------------------------------------------------------------- the sinks

TEST(PrintfSnprintf, EveryBufferSizeAroundTheLength) {
  Int z("-98765432109876543210");
  // This is canonicalized to -3/4.
  Rat q("3/-4");
  const char *fmt = "[%5d|%Zd|%-8Qx|%s|%#12Zo]";
  const auto full = zformat(fmt, 42, z.z, q.q, "mid", z.z);
  ASSERT_GT(full.first, 40);
  for (size_t size = 0; size <= size_t(full.first) + 3; ++size) {
    // Eight '#' bytes past the size catch any write beyond it.
    std::vector<char> buf(size + 8, '#');
    EXPECT_EQ(zrv_snprintf(buf.data(), size, fmt, 42, z.z, q.q, "mid", z.z), full.first) << size;
    if (size != 0) {
      // A buffer of size s keeps s - 1 characters (at most the whole text) with a NUL right after;
      // a size of 0 writes nothing.
      const size_t kept = std::min(size - 1, size_t(full.first));
      EXPECT_EQ(std::string(buf.data(), kept), full.second.substr(0, kept)) << size;
      EXPECT_EQ(buf[kept], '\0') << size;
    }
    for (size_t i = size; i < buf.size(); ++i) ASSERT_EQ(buf[i], '#') << "written past size " << size;
  }
  EXPECT_EQ(zrv_snprintf(nullptr, 0, fmt, 42, z.z, q.q, "mid", z.z), full.first);
}

TEST(PrintfAsprintf, BlockFromTheHooksOfStrlenPlusOne) {
  Int z("-12345678901234567890");
  testalloc::Scope scope;  // checks every resize and release size, and leaks
  for (int width : {0, 10, 300, 5000}) {
    char *s = nullptr;
    // Widths up to 5000 make the block grow through resizes, each checked by the scope.
    const int r = zrv_asprintf(&s, "%*Zd|%s|%d", width, z.z, "abc", 7);
    const std::string want = zformat("%*Zd|%s|%d", width, z.z, "abc", 7).second;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(r, int(want.size()));
    EXPECT_EQ(std::string(s), want);
    // The block is released with strlen + 1 because that is the size it must have.
    __zrv_free_func(s, std::strlen(s) + 1);
  }
  char *s = nullptr;
  // The return is the length up to the NUL that %c wrote, not the five characters formatted, and
  // the block is 3 bytes.
  EXPECT_EQ(zrv_asprintf(&s, "ab%cde", 0), 2);  // the string ends at the NUL
  EXPECT_STREQ(s, "ab");
  __zrv_free_func(s, 3);
  EXPECT_EQ(zrv_asprintf(&s, ""), 0);
  EXPECT_STREQ(s, "");
  __zrv_free_func(s, 1);
  // A non-null dummy shows that a failing call stores null into s.
  s = reinterpret_cast<char *>(1);
  EXPECT_EQ(zrv_asprintf(&s, "x%2147483648Zd", z.z), -1);
  EXPECT_EQ(s, nullptr);
}

TEST(PrintfStream, WritesToStreams) {
  Int z("-42");
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // "1:   -42:x\n" is 11 characters.
  EXPECT_EQ(zrv_fprintf(f, "%d:%6Zd:%s\n", 1, z.z, "x"), 11);
  std::rewind(f);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "1:   -42:x\n");
  std::fclose(f);

  testing::internal::CaptureStdout();
  Int seed("123");
  EXPECT_EQ(zrv_printf("Re-seeding with ZRV_CHECK_RANDOMIZE=%Zd\n", seed.z), 40);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Re-seeding with ZRV_CHECK_RANDOMIZE=123\n");
}

TEST(PrintfStream, AFailingStreamFailsTheCall) {
  Int z("-42");
  // A stream opened for reading takes no bytes.
  FILE *ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  // A read-only stream fails every write, whether the text comes from a library conversion, from
  // padding or from plain C text.
  EXPECT_EQ(zrv_fprintf(ro, "%Zd", z.z), -1);
  EXPECT_EQ(zrv_fprintf(ro, "%8Zd", z.z), -1);
  EXPECT_EQ(zrv_fprintf(ro, "text %d", 5), -1);
  std::fclose(ro);
  // An unbuffered stream over 100 bytes fails in the middle of padding.
  char mem[100];
  // Unbuffered, the 100-byte memory stream fails while the 1000-character field is being padded,
  // with padding before the digits here and after them below.
  FILE *small = fmemopen(mem, sizeof mem, "w");
  ASSERT_NE(small, nullptr);
  std::setvbuf(small, nullptr, _IONBF, 0);
  EXPECT_EQ(zrv_fprintf(small, "%1000Zd", z.z), -1);
  std::fclose(small);
  FILE *small2 = fmemopen(mem, sizeof mem, "w");
  std::setvbuf(small2, nullptr, _IONBF, 0);
  EXPECT_EQ(zrv_fprintf(small2, "%-1000Zd", z.z), -1);
  std::fclose(small2);
}

}  // namespace
