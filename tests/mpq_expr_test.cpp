// Rational expressions: the self-check table's rational rows, the operator
// table's semantics (exact division, canonical results, shifts by powers
// of two, comparisons and equality, num and den, the entries rationals do
// not have), the adapters and literal reader, and the entry points.
//
// Values are shown as "num/den" with the denominator always written, so a
// result that is not in lowest terms or has a negative denominator shows
// up as a mismatch.  Every evaluation runs under the counting allocator,
// which fails the test on a leak or on a resize or release with the wrong
// size.

#include "expr/expr-mpq.h"
#include "support/counting_alloc.h"
#include "support/expr_table_rows.h"
#include "support/rational.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testq::Rat;

// Stored in the result before a call: a failing evaluation must leave it.
constexpr const char *SENTINEL = "-987654321987654321/123456789";

using exprtable::Outcome;

// Evaluates text with a = 55 and b = 99, as the self-check and evalnum do.
Outcome eval(const char *text, int base = 0) {
  testalloc::Scope hooks;
  Rat result(SENTINEL), a("55"), b("99");
  int code = mpq_expr(result.q, base, text, a.q, b.q, static_cast<mpq_ptr>(nullptr));
  EXPECT_EQ(a.str(), "55/1") << text;
  EXPECT_EQ(b.str(), "99/1") << text;
  if (code != EXPR_OK) {
    EXPECT_EQ(result.str(), SENTINEL) << "result written on failure: " << text;
  }
  return {code, code == EXPR_OK ? result.str() : std::string()};
}

// ---------------------------------------------------------------------------
// The self-check table: the rational run's own sets (rational-only,
// fraction) followed by the common rows.  Expected values are integers,
// shown here as "n/1".  Every row runs; "fac" is an integer function the
// rational table never has, so the common row that calls it must fail.

using exprtable::Row;

std::vector<Row> self_check_rows() {
  return exprtable::with_common_rows({
      // rational-only
      {"rational", 10, "(1/2 + 1/3 + 1/4 + 1/5 + 1/6)*20", "29"},
      {"rational", 0, "num(5/9)", "5"},
      {"rational", 0, "den(5/9)", "9"},
      // fraction
      {"fraction", 0, "1.2", nullptr},
  });
}

class SelfCheck : public testing::TestWithParam<Row> {};

TEST_P(SelfCheck, Row) {
  const Row &row = GetParam();
  Outcome got = eval(row.expr.c_str(), row.base);
  exprtable::expect_outcome(row, got.code, got.value, row.want ? std::string(row.want) + "/1" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, SelfCheck, testing::ValuesIn(self_check_rows()), exprtable::row_name);

// ---------------------------------------------------------------------------
// Semantics of the entries.

using exprtable::Case;

void check_cases(const std::vector<Case> &cases) { exprtable::check_cases(eval, cases); }

TEST(MpqExpr, ExactArithmeticInLowestTerms) {
  check_cases({
      {0, "1/3 + 1/6", EXPR_OK, "1/2"},
      {0, "1/2 + 1/2", EXPR_OK, "1/1"},
      {0, "1/2 - 1/2", EXPR_OK, "0/1"},
      {0, "2/4", EXPR_OK, "1/2"},
      {0, "-6/4", EXPR_OK, "-3/2"},
      {0, "6/-4", EXPR_OK, "-3/2"},   // dividing by a negative keeps the denominator positive
      {0, "-6/-4", EXPR_OK, "3/2"},
      {0, "0/-5", EXPR_OK, "0/1"},
      {0, "(2/3)*(3/2)", EXPR_OK, "1/1"},
      {0, "(2/3)/(4/9)", EXPR_OK, "3/2"},
      {0, "1/2*3", EXPR_OK, "3/2"},   // left to right: (1/2)*3
      {0, "1/2/3", EXPR_OK, "1/6"},
      {0, "1 - 1/2", EXPR_OK, "1/2"},
      {0, "-1/2", EXPR_OK, "-1/2"},
      {0, "a/b", EXPR_OK, "5/9"},
      {0, "b/a - 9/5", EXPR_OK, "0/1"},
      {0, "a/b*b/a", EXPR_OK, "1/1"},
      {0, "-(-7/3)", EXPR_OK, "7/3"},
      {0, "(1/2+1/3)*(1/2-1/3)", EXPR_OK, "5/36"},
      {0, "(1<<200)/(3<<100)", EXPR_OK, "1267650600228229401496703205376/3"},
      {0, "(3<<100)/(1<<200)", EXPR_OK, "3/1267650600228229401496703205376"},
      {0, "18446744073709551617/18446744073709551615 * 18446744073709551615", EXPR_OK,
       "18446744073709551617/1"},
  });
}

TEST(MpqExpr, ShiftsByPowersOfTwo) {
  check_cases({
      {0, "3/4 << 2", EXPR_OK, "3/1"},   // "/" binds tighter than "<<"
      {0, "3/4 >> 3", EXPR_OK, "3/32"},
      {0, "-3 >> 1", EXPR_OK, "-3/2"},  // exact: no truncation as for integers
      {0, "0 >> 100", EXPR_OK, "0/1"},
      {0, "5/64 << 6", EXPR_OK, "5/1"},
      {0, "5/64 << 7", EXPR_OK, "10/1"},
      {0, "1 << 64 >> 64", EXPR_OK, "1/1"},
      {0, "1 >> 65", EXPR_OK, "1/36893488147419103232"},
      {0, "1 << 2/2", EXPR_OK, "2/1"},   // the count 2/2 is the integer 1
      {0, "1 << 4/2 + 1", EXPR_OK, "8/1"},
      // The count must be an integer from 0 to 2^64-1.
      {0, "1 << 1/2", EXPR_ERR_RANGE, nullptr},
      {0, "1 >> -1", EXPR_ERR_RANGE, nullptr},
      {0, "1 << 18446744073709551616", EXPR_ERR_RANGE, nullptr},
      {0, "0 << 18446744073709551615", EXPR_OK, "0/1"},
      {0, "0 >> 18446744073709551615", EXPR_OK, "0/1"},  // zero at once, no 2^(2^64-1) denominator
      {0, "(1<<128) >> 130", EXPR_OK, "1/4"},
  });
}

TEST(MpqExpr, ComparisonsEqualityAndLogic) {
  check_cases({
      {0, "1/3 < 1/2", EXPR_OK, "1/1"},   {0, "-1/2 < 1/3", EXPR_OK, "1/1"},
      {0, "2/3 <= 4/6", EXPR_OK, "1/1"},  {0, "2/3 >= 5/7", EXPR_OK, "0/1"},
      {0, "7/2 > 3", EXPR_OK, "1/1"},     {0, "1/2 == 2/4", EXPR_OK, "1/1"},
      {0, "1/2 != 2/4", EXPR_OK, "0/1"},  {0, "1/2 == 1/3", EXPR_OK, "0/1"},
      {0, "1/2 != -1/2", EXPR_OK, "1/1"}, {0, "0 == 0/7", EXPR_OK, "1/1"},
      {0, "1 < 2 == 1", EXPR_OK, "1/1"},  // relations bind tighter than equality
      {0, "1/3 == 1/3 && 1/4", EXPR_OK, "1/1"},
      {0, "cmp(1/3, 1/2)", EXPR_OK, "-1/1"},
      {0, "cmp(7/2, 3)", EXPR_OK, "1/1"},
      {0, "cmp(-5/3, -5/3)", EXPR_OK, "0/1"},
      {0, "sgn(-1/3)", EXPR_OK, "-1/1"},
      {0, "sgn(1/1000)", EXPR_OK, "1/1"},
      {0, "!(1/2)", EXPR_OK, "0/1"},
      {0, "(1/2) && (-1/3)", EXPR_OK, "1/1"},
      {0, "0 || 1/5", EXPR_OK, "1/1"},
      {0, "0/3 || 0", EXPR_OK, "0/1"},
      {0, "1/3 ? 1/5 : 2", EXPR_OK, "1/5"},
      {0, "1/3 - 1/3 ? 1/5 : 2/7", EXPR_OK, "2/7"},
      {0, "max(1/2, 2/3, 1/3)", EXPR_OK, "2/3"},
      {0, "min(-1/2, -2/3, 5)", EXPR_OK, "-2/3"},
      {0, "max(2/4)", EXPR_OK, "1/2"},
      {0, "abs(-7/3)", EXPR_OK, "7/3"},
      {0, "cmp(1)", EXPR_ERR_SYNTAX, nullptr},
      {0, "1 == ", EXPR_ERR_SYNTAX, nullptr},
  });
}

TEST(MpqExpr, NumeratorAndDenominator) {
  check_cases({
      {0, "num(-6/4)", EXPR_OK, "-3/1"},
      {0, "den(-6/4)", EXPR_OK, "2/1"},
      {0, "num(5)", EXPR_OK, "5/1"},
      {0, "den(5)", EXPR_OK, "1/1"},
      {0, "num(0)", EXPR_OK, "0/1"},
      {0, "den(0)", EXPR_OK, "1/1"},
      {0, "den(a/b) + num(a/b)", EXPR_OK, "14/1"},
      {0, "den(den(1/7))", EXPR_OK, "1/1"},
      {0, "num(1/3)/den(1/3)", EXPR_OK, "1/3"},
      {0, "den(1 >> 100)", EXPR_OK, "1267650600228229401496703205376/1"},
      {0, "num(1, 2)", EXPR_ERR_SYNTAX, nullptr},
      {0, "den", EXPR_ERR_SYNTAX, nullptr},
  });
}

// "**" raises numerator and denominator separately: the result stays in
// lowest terms with a positive denominator.  The exponent is an integer
// from 0 to 2^64-1.
TEST(MpqExpr, Powers) {
  check_cases({
      {0, "(2/3)**3", EXPR_OK, "8/27"},
      {0, "(-2/3)**2", EXPR_OK, "4/9"},
      {0, "(-2/3)**3", EXPR_OK, "-8/27"},
      {0, "(6/4)**2", EXPR_OK, "9/4"},
      {0, "(1/2)**0", EXPR_OK, "1/1"},
      {0, "0**0", EXPR_OK, "1/1"},
      {0, "0**5", EXPR_OK, "0/1"},
      {0, "1/2**3", EXPR_OK, "1/8"},        // "**" binds tighter than "/"
      {0, "2**3**2", EXPR_OK, "512/1"},
      {0, "-2**2", EXPR_OK, "-4/1"},
      {0, "a**2/b", EXPR_OK, "275/9"},
      {0, "(1/2)**64", EXPR_OK, "1/18446744073709551616"},
      {0, "2**(4/2)", EXPR_OK, "4/1"},      // an integer-valued quotient is a valid exponent
      {0, "2**(1/2)", EXPR_ERR_RANGE, nullptr},
      {0, "2**-1", EXPR_ERR_RANGE, nullptr},
      {0, "2**(2**64)", EXPR_ERR_RANGE, nullptr},
  });
}

// Integer-only operators and functions are not names in the rational
// table: "1.2" aside, these are parse errors rather than wrong values.
TEST(MpqExpr, IntegerOnlyEntriesAreAbsent) {
  for (const char *text : {"~1", "5 % 3", "6 & 3", "6 ^ 3", "6 | 3", "gcd(4,6)", "lcm(4,6)", "cmpabs(1,2)",
                           "invert(3,7)", "setbit(0,1)", "odd_p(1)", "popcount(3)", "tstbit(1,0)", "divisible_p(4,2)",
                           "fac(3)", "powm(2,3,5)", "sqrt(4)", "root(8,3)", "fib(5)", "bin(4,2)"})
    EXPECT_EQ(eval(text).code, EXPR_ERR_SYNTAX) << text;
}

TEST(MpqExpr, LiteralsAndBases) {
  check_cases({
      {0, "0x10/0b11", EXPR_OK, "16/3"},
      {0, "017/3", EXPR_OK, "5/1"},       // octal 15
      {0, "0xff", EXPR_ERR_SYNTAX, nullptr},
      {16, "ff/$b", EXPR_OK, "85/33"},    // 255/99
      {16, "b/c", EXPR_OK, "11/12"},
      {2, "1/11 + 1/110", EXPR_OK, "1/2"},
      {36, "z/10", EXPR_OK, "35/36"},
      {-16, "a/$b", EXPR_OK, "5/9"},    // no literal in a negative base; letters are variables
      {10, "1.5", EXPR_ERR_SYNTAX, nullptr},
      {10, "1e3", EXPR_ERR_SYNTAX, nullptr},
      {0, "c", EXPR_ERR_VAR, nullptr},
  });
}

TEST(MpqExpr, LongTexts) {
  // Sum of 1/k(k+1) for k = 1 .. 300 telescopes to 300/301.
  std::string sum = "0";
  for (int k = 1; k <= 300; ++k) sum += "+1/" + std::to_string(k * (k + 1));
  Outcome got = eval(sum.c_str());
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, "300/301");
  std::string nested = std::string(3000, '(') + "a/b" + std::string(3000, ')') + "*9";
  got = eval(nested.c_str());
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, "5/1");
  std::string digits(3000, '7');
  got = eval((digits + "/" + digits + "0").c_str());
  ASSERT_EQ(got.code, EXPR_OK);
  EXPECT_EQ(got.value, "1/10");
}

// ---------------------------------------------------------------------------
// Adapters and the literal reader on their own.

TEST(MpqExprAdapters, NumDenInPlaceAndApart) {
  testalloc::Scope hooks;
  Rat x("-35/12"), r("7/5");
  expr_mpq_num(r.q, x.q);
  EXPECT_EQ(r.str(), "-35/1");
  expr_mpq_den(r.q, x.q);
  EXPECT_EQ(r.str(), "12/1");
  EXPECT_EQ(x.str(), "-35/12");
  expr_mpq_den(x.q, x.q);
  EXPECT_EQ(x.str(), "12/1");
  mpq_set_si(x.q, -35, 12);
  expr_mpq_num(x.q, x.q);
  EXPECT_EQ(x.str(), "-35/1");
}

TEST(MpqExprAdapters, UnsignedLongArguments) {
  struct C {
    const char *q;
    int fits;
    unsigned long value;  // when it fits
  } cases[] = {
      {"0", 1, 0},   {"7", 1, 7}, {"18446744073709551615", 1, ~0ul}, {"18446744073709551616", 0, 0},
      {"-1", 0, 0},  {"1/2", 0, 0}, {"-3/2", 0, 0},
  };
  for (const C &c : cases) {
    Rat q(c.q);
    EXPECT_EQ(expr_mpq_fits_ulong(q.q) != 0, c.fits != 0) << c.q;
    if (c.fits) {
      EXPECT_EQ(expr_mpq_get_ulong(q.q), c.value) << c.q;
    }
  }
  Rat q;
  expr_mpq_set_si(q.q, -9);
  EXPECT_EQ(q.str(), "-9/1");
  expr_mpq_set_si(q.q, 0);
  EXPECT_EQ(q.str(), "0/1");
}

// The reader sets the denominator to 1 and reads an integer literal into
// the numerator; it never reads past len (the buffers carry no NUL).
TEST(MpqExprAdapters, LiteralReader) {
  struct R {
    const char *text;
    size_t len;
    int base;
    size_t consumed;
    const char *value;  // when consumed > 0
  } rows[] = {
      {"123/4", 5, 0, 3, "123/1"}, {"0x10)", 5, 0, 4, "16/1"}, {"123", 2, 0, 2, "12/1"},
      {"1.2", 3, 0, 1, "1/1"},     {"-1", 2, 0, 0, nullptr},   {"/2", 2, 0, 0, nullptr},
      {"zz", 2, 36, 2, "1295/1"},  {"", 0, 0, 0, nullptr},
  };
  for (const R &r : rows) {
    testalloc::Scope hooks;
    std::vector<char> buf(r.text, r.text + r.len);
    Rat x("5/7");
    size_t n = expr_mpq_read_number(x.q, buf.data(), buf.size(), r.base);
    EXPECT_EQ(n, r.consumed) << r.text << " base " << r.base;
    if (n > 0) {
      EXPECT_EQ(x.str(), r.value) << r.text << " base " << r.base;
    }
  }
}

// ---------------------------------------------------------------------------
// Entry points.

TEST(MpqExpr, VariablesAreReadAndResultMayBeOne) {
  testalloc::Scope hooks;
  Rat a("7/2"), b("-1/3"), r;
  EXPECT_EQ(mpq_expr(a.q, 0, "a*a+b", a.q, b.q, static_cast<mpq_ptr>(nullptr)), EXPR_OK);
  EXPECT_EQ(a.str(), "143/12");
  EXPECT_EQ(b.str(), "-1/3");
  EXPECT_EQ(mpq_expr(r.q, 0, "b", a.q, static_cast<mpq_ptr>(nullptr)), EXPR_ERR_VAR);
}

TEST(MpqExpr, TwentySixVariablesAndNoMore) {
  testalloc::Scope hooks;
  std::vector<Rat> v(27);
  std::vector<mpq_ptr> p;
  for (Rat &x : v) {
    mpq_set_ui(x.q, p.size() + 1, 1);
    p.push_back(x.q);
  }
  Rat r;
  exprtable::check_variable_limit<mpq_ptr>(mpq_expr, r.q, p.data(), [&](mpq_ptr) { return r.str(); }, "2601/1");
}

TEST(MpqExpr, ExplicitLengthTableAndChain) {
  testalloc::Scope hooks;
  Rat r, a("55");
  mpq_srcptr vars[26] = {};
  vars[0] = a.q;
  const char text[] = {'a', '/', '2', '0', 'x', 'y'};  // no NUL
  EXPECT_EQ(mpq_expr_ex(mpq_expr_ops, r.q, 0, text, 4, vars), EXPR_OK);
  EXPECT_EQ(r.str(), "11/4");
  EXPECT_EQ(mpq_expr_ex(mpq_expr_ops, r.q, 0, text, 6, vars), EXPR_ERR_SYNTAX);
  EXPECT_EQ(mpq_expr_ex(mpq_expr_ops, r.q, 0, text, 1, nullptr), EXPR_ERR_VAR);
  EXPECT_EQ(r.str(), "11/4");

  // A caller's table that continues in the standard one.
  const expr_op mine[] = {
      {"over", reinterpret_cast<expr_fn_t>(mpq_div), 0x200 | EXPR_WORD_OP, 200},
      {reinterpret_cast<const char *>(mpq_expr_ops), nullptr, EXPR_KIND_CHAIN, 0},
      {nullptr, nullptr, 0, 0},
  };
  const char *t2 = "1 + 2 over 3";
  testing::internal::CaptureStdout();
  int code = mpq_expr_ex(mine, r.q, 0, t2, std::strlen(t2), vars);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, EXPR_OK);
  EXPECT_EQ(r.str(), "5/3");
  EXPECT_NE(out.find("new\n"), std::string::npos);
}

// The library's error path: a zero divisor raises SIGFPE mid-evaluation.
TEST(MpqExprDeathTest, DivisionByZeroSignals) {
  Rat r, a("55");
  for (const char *text : {"1/0", "1/(1-1)", "a/(a-55)", "(1/2)/(1/2-1/2)", "1/(0>>5)"})
    EXPECT_EXIT(mpq_expr(r.q, 0, text, a.q, static_cast<mpq_ptr>(nullptr)), testing::KilledBySignal(SIGFPE), "")
        << text;
}

}  // namespace
