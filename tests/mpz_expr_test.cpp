// Integer expressions: the self-check table, the operator table's
// semantics (precedence, truncating division, two's-complement logic,
// unsigned long arguments, variadic functions), the literal reader, the
// variable list and explicit-table entry point.
//
// Every evaluation runs under the counting allocator, which fails the test
// on a leak or on a resize or release with the wrong size (the literal
// buffer and the evaluator's stacks go through the hooks).

#include "zrv.h"
#include "zrv-impl.h"
#include "expr/expr-mpz.h"
#include "support/counting_alloc.h"
#include "support/expr_table_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  explicit Z(const char *decimal) {
    mpz_init(z);
    EXPECT_EQ(mpz_set_str(z, decimal, 0), 0) << decimal;
  }
  ~Z() { mpz_clear(z); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
};

std::string dec(mpz_srcptr x) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  mpz_out_str(f, 10, x);
  std::fclose(f);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

// Sentinel stored in the result before a call: a failing evaluation must
// leave it untouched.
constexpr const char *SENTINEL = "-987654321987654321987654321";

using exprtable::Outcome;

// Evaluates text with a = 55 and b = 99, as the self-check and evalnum do.
Outcome eval(const char *text, int base = 0) {
  testalloc::Scope hooks;
  Z result(SENTINEL), a("55"), b("99");
  int code = mpz_expr(result, base, text, static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(b),
                      static_cast<mpz_ptr>(nullptr));
  EXPECT_EQ(dec(a), "55") << text;
  EXPECT_EQ(dec(b), "99") << text;
  if (code != EXPR_OK) {
    EXPECT_EQ(dec(result), SENTINEL) << "result written on failure: " << text;
  }
  return {code, code == EXPR_OK ? dec(result) : std::string()};
}

// ---------------------------------------------------------------------------
// The self-check table: the integer run's own sets (integer-only, fraction,
// square-root) followed by the common rows, every one of them run.

using exprtable::Row;

std::vector<Row> self_check_rows() {
  const std::string tilde374(374, '~');
  return exprtable::with_common_rows({
      // integer-only
      {"integer", 0, "divisible_p(333,3)", "1"},
      {"integer", 0, "congruent_p(7,1,3)", "1"},
      {"integer", 0, "cmpabs(0,0)", "0"},
      {"integer", 0, "cmpabs(1,0)", "1"},
      {"integer", 0, "cmpabs(0,1)", "-1"},
      {"integer", 0, "cmpabs(-1,0)", "1"},
      {"integer", 0, "cmpabs(0,-1)", "-1"},
      {"integer", 0, "odd_p(1)", "1"},
      {"integer", 0, "odd_p(0)", "0"},
      {"integer", 0, "odd_p(-1)", "1"},
      {"integer", 0, "even_p(1)", "0"},
      {"integer", 0, "even_p(0)", "1"},
      {"integer", 0, "even_p(-1)", "0"},
      {"integer", 0, "fac(0)", "1"},
      {"integer", 0, "fac(1)", "1"},
      {"integer", 0, "fac(2)", "2"},
      {"integer", 0, "fac(3)", "6"},
      {"integer", 0, "fac(10)", "3628800"},
      {"integer", 10, "root(81,4)", "3"},
      {"integer", 10, "gcd(4,6)", "2"},
      {"integer", 10, "gcd(4,6,9)", "1"},
      {"integer", 10, "powm(3,2,9)", "0"},
      {"integer", 10, "powm(3,2,8)", "1"},
      {"integer", 0, "1 ? 1 : 1 || 1 && 1 | 1 ^ 1 & 1 == 1 >= 1 << 1 - 1 * 1 ** 1", "1"},
      {"integer", 0, tilde374 + "1", "1"},
      {"integer", 0, "fib(10)", "55"},
      {"integer", 0, "setbit(0,5)", "32"},
      {"integer", 0, "clrbit(32,5)", "0"},
      {"integer", 0, "tstbit(32,5)", "1"},
      {"integer", 0, "tstbit(32,4)", "0"},
      {"integer", 0, "scan0(7,0)", "3"},
      {"integer", 0, "scan1(7,0)", "0"},
      // fraction
      {"fraction", 0, "1.2", nullptr},
      // square-root
      {"sqrt", 10, "sqrt ( 49 )", "7"},
      {"sqrt", 10, "sqrt ( 49 ) + 1", "8"},
      {"sqrt", 10, "sqrt((49))", "7"},
      {"sqrt", 10, "sqrt((((((((49))))))))", "7"},
  });
}

class SelfCheck : public testing::TestWithParam<Row> {};

TEST_P(SelfCheck, Row) {
  const Row &row = GetParam();
  Outcome got = eval(row.expr.c_str(), row.base);
  exprtable::expect_outcome(row, got.code, got.value, row.want ? row.want : "");
}

INSTANTIATE_TEST_SUITE_P(Table, SelfCheck, testing::ValuesIn(self_check_rows()), exprtable::row_name);

// ---------------------------------------------------------------------------
// Semantics of the entries, beyond the self-check rows.

using exprtable::Case;

void check_cases(const std::vector<Case> &cases) { exprtable::check_cases(eval, cases); }

TEST(MpzExpr, DivisionTruncatesAndShiftsTruncate) {
  check_cases({
      {0, "-7 / 2", EXPR_OK, "-3"},
      {0, "-7 % 2", EXPR_OK, "-1"},
      {0, "7 / -2", EXPR_OK, "-3"},
      {0, "7 % -2", EXPR_OK, "1"},
      {0, "-7 % -2", EXPR_OK, "-1"},
      {0, "5 / 7", EXPR_OK, "0"},
      {0, "5 % 7", EXPR_OK, "5"},
      {0, "-1 >> 1", EXPR_OK, "0"},
      {0, "-7 >> 1", EXPR_OK, "-3"},
      {0, "1 >> 64", EXPR_OK, "0"},
      {0, "3 << 64", EXPR_OK, "55340232221128654848"},
      {0, "-3 << 0", EXPR_OK, "-3"},
      {0, "340282366920938463463374607431768211457 / 18446744073709551616", EXPR_OK, "18446744073709551616"},
      {0, "340282366920938463463374607431768211457 % 18446744073709551616", EXPR_OK, "1"},
      // Shift counts are unsigned longs.
      {0, "1 << -1", EXPR_ERR_RANGE, nullptr},
      {0, "1 >> 18446744073709551616", EXPR_ERR_RANGE, nullptr},
      {0, "0 << 18446744073709551615", EXPR_OK, "0"},
      {0, "5 >> 18446744073709551615", EXPR_OK, "0"},
  });
}

TEST(MpzExpr, TwosComplementLogic) {
  check_cases({
      {0, "~0", EXPR_OK, "-1"},
      {0, "~-1", EXPR_OK, "0"},
      {0, "-5 & 3", EXPR_OK, "3"},
      {0, "-5 | 3", EXPR_OK, "-5"},
      {0, "-5 ^ 3", EXPR_OK, "-8"},
      {0, "-18446744073709551616 & -1", EXPR_OK, "-18446744073709551616"},
      {0, "-18446744073709551616 | 18446744073709551615", EXPR_OK, "-1"},
      {0, "tstbit(-1, 1000)", EXPR_OK, "1"},
      {0, "tstbit(-2, 0)", EXPR_OK, "0"},
      {0, "setbit(-1, 3)", EXPR_OK, "-1"},
      {0, "clrbit(-1, 0)", EXPR_OK, "-2"},
      {0, "setbit(0, 100)", EXPR_OK, "1267650600228229401496703205376"},
      {0, "clrbit(1267650600228229401496703205376, 100)", EXPR_OK, "0"},
      {0, "popcount(255)", EXPR_OK, "8"},
      {0, "hamdist(5, 3)", EXPR_OK, "2"},
      // "No such bit" and unbounded counts come back as the all-ones value.
      {0, "popcount(-1)", EXPR_OK, "18446744073709551615"},
      {0, "hamdist(-1, 0)", EXPR_OK, "18446744073709551615"},
      {0, "scan1(0, 0)", EXPR_OK, "18446744073709551615"},
      {0, "scan0(-1, 0)", EXPR_OK, "18446744073709551615"},
      {0, "scan1(-4, 0)", EXPR_OK, "2"},
      {0, "tstbit(1, -1)", EXPR_ERR_RANGE, nullptr},
      {0, "setbit(1, 18446744073709551616)", EXPR_ERR_RANGE, nullptr},
  });
}

TEST(MpzExpr, ComparisonsAndLogic) {
  check_cases({
      {0, "3 <= 3", EXPR_OK, "1"}, {0, "4 <= 3", EXPR_OK, "0"},  {0, "3 >= 4", EXPR_OK, "0"},
      {0, "3 > 2", EXPR_OK, "1"},  {0, "3 == 3", EXPR_OK, "1"},  {0, "3 != 3", EXPR_OK, "0"},
      {0, "-3 < 2", EXPR_OK, "1"}, {0, "1 && 0", EXPR_OK, "0"},  {0, "2 && -3", EXPR_OK, "1"},
      {0, "0 || -2", EXPR_OK, "1"}, {0, "0 || 0", EXPR_OK, "0"}, {0, "!-3", EXPR_OK, "0"},
      {0, "sgn(0)", EXPR_OK, "0"}, {0, "sgn(5 - 3)", EXPR_OK, "1"}, {0, "-1 ? 2 : 3", EXPR_OK, "2"},
      {0, "1 ? 2", EXPR_ERR_SYNTAX, nullptr}, {0, "1 : 2", EXPR_ERR_SYNTAX, nullptr},
      {0, "1<<2", EXPR_OK, "4"},   {0, "1< <2", EXPR_ERR_SYNTAX, nullptr},
  });
}

// One expression per pair of adjacent precedence levels, chosen so that the
// other grouping gives a different value.
TEST(MpzExpr, PrecedenceLevels) {
  check_cases({
      {0, "~1 + 1", EXPR_OK, "-1"},      // prefix over additive
      {0, "!0 + 1", EXPR_OK, "2"},
      {0, "-2 * -3", EXPR_OK, "6"},
      {0, "2 + 3 * 4", EXPR_OK, "14"},   // multiplicative over additive
      {0, "7 % 4 * 3", EXPR_OK, "9"},    // same level: left to right
      {0, "64 / 4 / 2", EXPR_OK, "8"},
      {0, "10 - 4 - 3", EXPR_OK, "3"},
      {0, "1 << 2 + 1", EXPR_OK, "8"},   // additive over shifts
      {0, "1 - 1 << 1", EXPR_OK, "0"},
      {0, "1 << 2 < 5", EXPR_OK, "1"},   // shifts over relations
      {0, "1 < 2 == 1", EXPR_OK, "1"},   // relations over equality
      {0, "6 & 3 == 2", EXPR_OK, "0"},   // equality over "&"
      {0, "2 ^ 3 & 1", EXPR_OK, "3"},    // "&" over "^"
      {0, "1 | 2 ^ 3", EXPR_OK, "1"},    // "^" over "|"
      {0, "1 && 0 | 2", EXPR_OK, "1"},   // "|" over "&&"
      {0, "1 || 0 && 0", EXPR_OK, "1"},  // "&&" over "||"
      {0, "0 ? 1 : 0 || 2", EXPR_OK, "1"},  // "||" over the conditional
      {0, "0 ? 1 : 2 + 3", EXPR_OK, "5"},
  });
}

TEST(MpzExpr, VariadicAndNumberTheoryFunctions) {
  check_cases({
      {0, "gcd(-4)", EXPR_OK, "-4"},   // one argument: unchanged
      {0, "lcm(-4)", EXPR_OK, "-4"},
      {0, "max(5)", EXPR_OK, "5"},
      {0, "gcd(-12, 18)", EXPR_OK, "6"},
      {0, "gcd(0, -7)", EXPR_OK, "7"},
      {0, "gcd(12, 18, 8)", EXPR_OK, "2"},
      {0, "lcm(-4, 6)", EXPR_OK, "12"},
      {0, "lcm(4, 6, 10)", EXPR_OK, "60"},
      {0, "lcm(0, 5)", EXPR_OK, "0"},
      {0, "max(-1, -5, 3, 3, 2)", EXPR_OK, "3"},
      {0, "min(4, -1, 7, -1)", EXPR_OK, "-1"},
      {0, "invert(3, 7)", EXPR_OK, "5"},
      {0, "invert(-3, 7)", EXPR_OK, "2"},
      {0, "invert(4, 8)", EXPR_OK, "4"},  // no inverse: the argument stays
      {0, "divisible_p(5, 0)", EXPR_OK, "0"},
      {0, "divisible_p(0, 0)", EXPR_OK, "1"},
      {0, "congruent_p(8, -2, 10)", EXPR_OK, "1"},
      {0, "congruent_p(12, 2, 4)", EXPR_OK, "0"},
      {0, "cmp(2, 1, 0)", EXPR_ERR_SYNTAX, nullptr},
      {0, "cmp(1)", EXPR_ERR_SYNTAX, nullptr},
      {0, "abs(1, 2)", EXPR_ERR_SYNTAX, nullptr},
      {0, "congruent_p(1, 2)", EXPR_ERR_SYNTAX, nullptr},
      {0, "gcd()", EXPR_ERR_SYNTAX, nullptr},
      {0, "gcd", EXPR_ERR_SYNTAX, nullptr},
      {0, "gcd(4,6", EXPR_OK, "2"},  // a closing parenthesis missing at the very end
      {0, "gcdx(4,6)", EXPR_ERR_SYNTAX, nullptr},
  });
  // cmpabs passes mpz_cmpabs's value through, whatever its magnitude.
  Z big("340282366920938463463374607431768211456"), one("1");
  Outcome got = eval("cmpabs(-340282366920938463463374607431768211456, 1)");
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, std::to_string(mpz_cmpabs(big, one)));
}

// Powers bind tightest and associate to the right; the exponent, the
// arguments of fac, fib and lucnum and the index of bin and root are
// unsigned longs.
TEST(MpzExpr, PowersAndCombinatorics) {
  check_cases({
      {0, "2**10", EXPR_OK, "1024"},
      {0, "0**0", EXPR_OK, "1"},
      {0, "(-2)**3", EXPR_OK, "-8"},
      {0, "(-2)**2", EXPR_OK, "4"},
      {0, "-2**2", EXPR_OK, "-4"},        // prefix minus applies after the power
      {0, "~2**2", EXPR_OK, "-5"},
      {0, "!2**0", EXPR_OK, "0"},
      {0, "2**3**2", EXPR_OK, "512"},     // right to left
      {0, "(2**3)**2", EXPR_OK, "64"},
      {0, "2*3**2", EXPR_OK, "18"},
      {0, "2**3*2", EXPR_OK, "16"},
      {0, "a**2 - b", EXPR_OK, "2926"},
      {0, "2**64", EXPR_OK, "18446744073709551616"},
      {0, "3**40", EXPR_OK, "12157665459056928801"},
      {0, "1**18446744073709551615", EXPR_OK, "1"},
      {0, "(-1)**18446744073709551615", EXPR_OK, "-1"},
      {0, "0**18446744073709551615", EXPR_OK, "0"},
      {0, "2**-1", EXPR_ERR_RANGE, nullptr},
      {0, "2**(2**64)", EXPR_ERR_RANGE, nullptr},
      {0, "2**18446744073709551616", EXPR_ERR_RANGE, nullptr},
      {0, "2***3", EXPR_ERR_SYNTAX, nullptr},
      {0, "2**", EXPR_ERR_SYNTAX, nullptr},
      {0, "fac(20)", EXPR_OK, "2432902008176640000"},
      {0, "fac(25)", EXPR_OK, "15511210043330985984000000"},
      {0, "fac(-1)", EXPR_ERR_RANGE, nullptr},
      {0, "fac(2**1000)", EXPR_ERR_RANGE, nullptr},
      {0, "fac(18446744073709551616)", EXPR_ERR_RANGE, nullptr},
      {0, "bin(10,3)", EXPR_OK, "120"},
      {0, "bin(-10,3)", EXPR_OK, "-220"},
      {0, "bin(5,7)", EXPR_OK, "0"},
      {0, "bin(0,0)", EXPR_OK, "1"},
      {0, "bin(100,50)", EXPR_OK, "100891344545564193334812497256"},
      {0, "bin(2**70,1)", EXPR_OK, "1180591620717411303424"},
      {0, "bin(10,-1)", EXPR_ERR_RANGE, nullptr},
      {0, "fib(0)", EXPR_OK, "0"},
      {0, "fib(93)", EXPR_OK, "12200160415121876738"},
      {0, "fib(94)", EXPR_OK, "19740274219868223167"},
      {0, "fib(-1)", EXPR_ERR_RANGE, nullptr},
      {0, "lucnum(0)", EXPR_OK, "2"},
      {0, "lucnum(10)", EXPR_OK, "123"},
      {0, "lucnum(-1)", EXPR_ERR_RANGE, nullptr},
      // Wrong argument counts are parse errors.
      {0, "fac()", EXPR_ERR_SYNTAX, nullptr},
      {0, "fac", EXPR_ERR_SYNTAX, nullptr},
      {0, "fac(1,2)", EXPR_ERR_SYNTAX, nullptr},
      {0, "bin(5)", EXPR_ERR_SYNTAX, nullptr},
  });
}

TEST(MpzExpr, RootsPowmAndSymbols) {
  check_cases({
      {0, "sqrt(0)", EXPR_OK, "0"},
      {0, "sqrt(48)", EXPR_OK, "6"},
      {0, "sqrt(2**128)", EXPR_OK, "18446744073709551616"},
      {0, "sqrt(2**128-1)", EXPR_OK, "18446744073709551615"},
      {0, "sqrt(49", EXPR_OK, "7"},  // a closing parenthesis missing at the very end
      {0, "sqrt(1,2)", EXPR_ERR_SYNTAX, nullptr},
      {0, "root(80,4)", EXPR_OK, "2"},
      {0, "root(-27,3)", EXPR_OK, "-3"},
      {0, "root(-28,3)", EXPR_OK, "-3"},  // truncated toward zero
      {0, "root(5,1)", EXPR_OK, "5"},
      {0, "root(0,5)", EXPR_OK, "0"},
      {0, "root(2**200,100)", EXPR_OK, "4"},
      {0, "root(8,-1)", EXPR_ERR_RANGE, nullptr},
      {0, "root(8)", EXPR_ERR_SYNTAX, nullptr},
      {0, "powm(2,10,1000)", EXPR_OK, "24"},
      {0, "powm(-2,3,5)", EXPR_OK, "2"},
      {0, "powm(3,-1,7)", EXPR_OK, "5"},    // a negative exponent inverts the base
      {0, "powm(2,0,1)", EXPR_OK, "0"},
      {0, "powm(2,0,-7)", EXPR_OK, "1"},
      {0, "powm(4,3,-5)", EXPR_OK, "4"},    // the sign of the modulus is ignored
      {0, "powm(2,2**100,2**61-1)", EXPR_OK, "8192"},
      {0, "powm(1,2)", EXPR_ERR_SYNTAX, nullptr},
      {0, "powm(1,2,3,4)", EXPR_ERR_SYNTAX, nullptr},
      {0, "jacobi(2,7)", EXPR_OK, "1"},
      {0, "jacobi(3,7)", EXPR_OK, "-1"},
      {0, "jacobi(7,21)", EXPR_OK, "0"},
      {0, "jacobi(1001,9907)", EXPR_OK, "-1"},
      {0, "kronecker(3,8)", EXPR_OK, "-1"},
      {0, "kronecker(5,0)", EXPR_OK, "0"},
      {0, "kronecker(-1,0)", EXPR_OK, "1"},
      {0, "kronecker(-1,-1)", EXPR_OK, "-1"},
      {0, "kronecker(-3,-8)", EXPR_OK, "1"},
      {0, "kronecker(2,-7)", EXPR_OK, "1"},
      {0, "perfect_power_p(-8)", EXPR_OK, "1"},
      {0, "perfect_power_p(-16)", EXPR_OK, "0"},
      {0, "perfect_power_p(0)", EXPR_OK, "1"},
      {0, "perfect_power_p(-1)", EXPR_OK, "1"},
      {0, "perfect_power_p(6)", EXPR_OK, "0"},
      {0, "perfect_power_p(3**40)", EXPR_OK, "1"},
      {0, "perfect_power_p(3**40+1)", EXPR_OK, "0"},
      {0, "perfect_square_p(49)", EXPR_OK, "1"},
      {0, "perfect_square_p(-49)", EXPR_OK, "0"},
      {0, "perfect_square_p(0)", EXPR_OK, "1"},
      {0, "perfect_square_p((2**64+1)**2)", EXPR_OK, "1"},
      {0, "perfect_square_p((2**64+1)**2-1)", EXPR_OK, "0"},
  });
}

// "probab_prime_p" gives 2 for a certain prime (all of them below 31 2^46),
// 1 for a probable prime above, 0 for a composite.
TEST(MpzExpr, Primes) {
  check_cases({
      {0, "nextprime(0)", EXPR_OK, "2"},
      {0, "nextprime(-5)", EXPR_OK, "2"},
      {0, "nextprime(2)", EXPR_OK, "3"},
      {0, "nextprime(7)", EXPR_OK, "11"},
      {0, "nextprime(1000000)", EXPR_OK, "1000003"},
      {0, "nextprime(2**64)", EXPR_OK, "18446744073709551629"},
      {0, "nextprime(2**100)", EXPR_OK, "1267650600228229401496703205653"},
      {0, "probab_prime_p(2)", EXPR_OK, "2"},
      {0, "probab_prime_p(-7)", EXPR_OK, "2"},
      {0, "probab_prime_p(1)", EXPR_OK, "0"},
      {0, "probab_prime_p(1000003)", EXPR_OK, "2"},
      {0, "probab_prime_p(3215031751)", EXPR_OK, "0"},  // strong pseudoprime to bases 2, 3, 5, 7
      {0, "probab_prime_p(2**61-1)", EXPR_OK, "1"},
      {0, "probab_prime_p(2**89-1)", EXPR_OK, "1"},
      {0, "probab_prime_p(2**89+1)", EXPR_OK, "0"},
      {0, "probab_prime_p(nextprime(2**100))", EXPR_OK, "1"},
      {0, "probab_prime_p(nextprime(2**100)*nextprime(2**64))", EXPR_OK, "0"},
      {0, "probab_prime_p(7, 25)", EXPR_ERR_SYNTAX, nullptr},
  });
}

TEST(MpzExpr, LiteralsAndBases) {
  check_cases({
      {0, "0b101", EXPR_OK, "5"},
      {0, "017", EXPR_OK, "15"},
      {0, "0", EXPR_OK, "0"},
      {0, "0x", EXPR_OK, "0"},
      {0, "09", EXPR_ERR_SYNTAX, nullptr},     // octal: 9 is no digit
      {0, "0xff", EXPR_ERR_SYNTAX, nullptr},   // the literal ends after "0x"
      {0, "0B1", EXPR_ERR_SYNTAX, nullptr},    // prefix letters are lowercase
      {0, "1.2", EXPR_ERR_SYNTAX, nullptr},
      {16, "ff", EXPR_OK, "255"},
      {16, "FF + $b", EXPR_OK, "354"},
      {16, "0xff", EXPR_ERR_SYNTAX, nullptr},
      {2, "101 + 1", EXPR_OK, "6"},
      {2, "102", EXPR_ERR_SYNTAX, nullptr},
      {36, "zz", EXPR_OK, "1295"},
      {36, "ZZ", EXPR_OK, "1295"},
      {62, "Zz", EXPR_OK, "2231"},            // upper case 35, lower case 61
      {10, "b", EXPR_OK, "99"},
      {16, "$a + a", EXPR_OK, "65"},
      {1, "0", EXPR_OK, "0"},
      {1, "1", EXPR_ERR_SYNTAX, nullptr},
      {-16, "1", EXPR_ERR_SYNTAX, nullptr},   // a negative base admits no digit
      {-16, "a + $b", EXPR_OK, "154"},
      {63, "1", EXPR_ERR_SYNTAX, nullptr},
      {0, "c", EXPR_ERR_VAR, nullptr},
      {0, "ab", EXPR_ERR_SYNTAX, nullptr},
  });
}

// The literal reader on its own: extent, value, and never a read past len
// (the buffers below carry no terminating NUL).
TEST(MpzExpr, LiteralReader) {
  struct R {
    const char *text;
    size_t len;
    int base;
    size_t consumed;
    const char *value;  // when consumed > 0
  } rows[] = {
      {"123+", 4, 0, 3, "123"},    {"123", 2, 0, 2, "12"},   {"0x100)", 6, 0, 5, "256"},
      {"0xff", 4, 0, 2, "0"},      {"0b11x", 5, 0, 4, "3"},  {"0x100", 5, 10, 0, nullptr},
      {"0fff", 4, 10, 1, "0"},     {"0", 1, 0, 1, "0"},      {"0x", 1, 0, 1, "0"},
      {"-1", 2, 0, 0, nullptr},    {"(1", 2, 0, 0, nullptr}, {"fF", 2, 16, 2, "255"},
      {"z1", 2, -36, 0, nullptr},  {"7", 1, 63, 0, nullptr}, {"", 0, 0, 0, nullptr},
  };
  for (const R &r : rows) {
    testalloc::Scope hooks;
    std::vector<char> buf(r.text, r.text + r.len);  // exactly len bytes
    Z x(SENTINEL);
    size_t n = expr_mpz_read_number(x, buf.data(), buf.size(), r.base);
    EXPECT_EQ(n, r.consumed) << r.text << " base " << r.base;
    EXPECT_EQ(dec(x), n > 0 ? r.value : SENTINEL) << r.text << " base " << r.base;
  }
}

TEST(MpzExpr, LongTexts) {
  // A literal of 5000 digits, and deep nesting of parentheses and prefixes.
  std::string nines(5000, '9');
  Outcome got = eval((nines + " + 1 - 1" + std::string(5000, '0') + "").c_str());
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, "0");
  std::string nested = std::string(3000, '(') + "a" + std::string(3000, ')') + "*2";
  got = eval(nested.c_str());
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, "110");
  got = eval((std::string(3001, '-') + "7").c_str());
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, "-7");
  EXPECT_EQ(eval((std::string(3000, '(') + "1" + std::string(2999, ')')).c_str()).code, EXPR_ERR_SYNTAX);
}

// ---------------------------------------------------------------------------
// Entry points.

TEST(MpzExpr, VariablesAreReadAndResultMayBeOne) {
  testalloc::Scope hooks;
  Z a("7"), b("-3"), r;
  EXPECT_EQ(mpz_expr(a, 0, "a*a+b", static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(b), static_cast<mpz_ptr>(nullptr)),
            EXPR_OK);
  EXPECT_EQ(dec(a), "46");
  EXPECT_EQ(mpz_expr(r, 0, "a", static_cast<mpz_ptr>(nullptr)), EXPR_ERR_VAR);
  EXPECT_EQ(mpz_expr(r, 0, "b", static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(nullptr)), EXPR_ERR_VAR);
}

TEST(MpzExpr, TwentySixVariablesAndNoMore) {
  testalloc::Scope hooks;
  std::vector<Z> v(27);
  std::vector<mpz_ptr> p;
  for (Z &x : v) {
    mpz_set_ui(x, p.size() + 1);
    p.push_back(x);
  }
  Z r;
  exprtable::check_variable_limit<mpz_ptr>(mpz_expr, r, p.data(), dec, "2601");
}

TEST(MpzExpr, ExplicitLengthAndVariableArray) {
  testalloc::Scope hooks;
  Z r, a("55");
  mpz_srcptr vars[26] = {};
  vars[0] = a;
  const char text[] = {'a', '+', '2', 'x', 'y'};  // no NUL; only 3 characters are the expression
  EXPECT_EQ(mpz_expr_ex(mpz_expr_ops, r, 0, text, 3, vars), EXPR_OK);
  EXPECT_EQ(dec(r), "57");
  EXPECT_EQ(mpz_expr_ex(mpz_expr_ops, r, 0, text, 0, vars), EXPR_ERR_SYNTAX);
  EXPECT_EQ(mpz_expr_ex(mpz_expr_ops, r, 0, text, 5, vars), EXPR_ERR_SYNTAX);
  EXPECT_EQ(dec(r), "57");
}

// A caller's table of its own that continues in the standard one.
TEST(MpzExpr, ChainToTheStandardTable) {
  const expr_op mine[] = {
      {"plus", reinterpret_cast<expr_fn_t>(mpz_add), 0x200 | EXPR_WORD_OP, 190},
      {reinterpret_cast<const char *>(mpz_expr_ops), nullptr, EXPR_KIND_CHAIN, 0},
      {nullptr, nullptr, 0, 0},
  };
  testalloc::Scope hooks;
  Z r;
  mpz_srcptr vars[26] = {};
  const char *text = "2 plus 3*4";
  testing::internal::CaptureStdout();
  int code = mpz_expr_ex(mine, r, 0, text, std::strlen(text), vars);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, EXPR_OK);
  EXPECT_EQ(dec(r), "14");
  EXPECT_NE(out.find("new\n"), std::string::npos);
}

// The library's error path: a zero divisor raises SIGFPE mid-evaluation.
TEST(MpzExprDeathTest, DivisionByZeroSignals) {
  Z r, a("55");
  EXPECT_EXIT(mpz_expr(r, 0, "a / (a - 55)", static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(nullptr)),
              testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(mpz_expr(r, 0, "1 % 0", static_cast<mpz_ptr>(nullptr)), testing::KilledBySignal(SIGFPE), "");
}

// A zero modulus or root index, a base without inverse for a negative
// exponent, and a square or even root of a negative number take the same
// path.
TEST(MpzExprDeathTest, RootsAndModularPowersSignal) {
  Z r;
  for (const char *text : {"root(-8, 2)", "sqrt(-1)", "sqrt(-(2**100))", "root(8, 0)", "powm(2, 3, 0)",
                           "powm(2, -1, 4)"}) {
    EXPECT_EXIT(mpz_expr(r, 0, text, static_cast<mpz_ptr>(nullptr)), testing::KilledBySignal(SIGFPE), "") << text;
  }
}

}  // namespace
