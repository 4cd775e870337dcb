// Float expressions: the self-check table's float rows, the table's
// semantics (precision of the evaluation, shifts, comparisons,
// rounding functions, eq and reldiff), the literal reader, the entry
// points, and the errors that end an evaluation.
//
// Values are shown as mpf_get_str's decimal digits and exponent
// ("15e2" for 150; "0" for zero).  Every evaluation runs under the counting
// allocator, which fails the test on a leak or on a resize or release with
// the wrong size.

#include "expr/expr-mpf.h"
#include "support/counting_alloc.h"
#include "support/expr_table_rows.h"
#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using exprtable::Outcome;

// Decimal digits and exponent of x: "<digits>e<exp>", "0" for zero.
std::string show(mpf_srcptr x) {
  mp_exp_t e;
  char *s = mpf_get_str(nullptr, &e, 10, 0, x);
  std::string out = *s == '\0' ? "0" : std::string(s) + "e" + std::to_string(e);
  __zrv_free_func(s, std::strlen(s) + 1);
  return out;
}

// A float at a precision in bits that clears itself.
struct Num {
  mpf_t f;
  explicit Num(mp_bitcnt_t bits) { mpf_init2(f, bits); }
  ~Num() { mpf_clear(f); }
  Num(const Num &) = delete;
};

// Evaluates text at a precision (the result's), with a = 55 and b = 99 at
// that precision too, as the self-check does.
Outcome eval(const char *text, int base = 0, mp_bitcnt_t prec = 200) {
  testalloc::Scope hooks;
  Num result(prec), a(prec), b(prec);
  mpf_set_si(result.f, -12345);
  mpf_set_ui(a.f, 55);
  mpf_set_ui(b.f, 99);
  int code = mpf_expr(result.f, base, text, a.f, b.f, static_cast<mpf_ptr>(nullptr));
  EXPECT_EQ(mpf_cmp_ui(a.f, 55), 0) << text;
  EXPECT_EQ(mpf_cmp_ui(b.f, 99), 0) << text;
  if (code != EXPR_OK) {
    EXPECT_EQ(mpf_cmp_si(result.f, -12345), 0) << "result written on failure: " << text;
  }
  return {code, code == EXPR_OK ? show(result.f) : std::string()};
}

// ---------------------------------------------------------------------------
// The self-check table: the float run's sets (square-root, then the common
// rows, then float-only), every expected value read with mpf_set_str in
// base 0 and compared with mpf_cmp at 200 bits.  "fac" is an integer
// function the float table never has, so the common row that calls it
// runs and must fail.

using exprtable::Row;

std::vector<Row> self_check_rows() {
  std::vector<Row> rows = {
      {"sqrt", 10, "sqrt ( 49 )", "7"},
      {"sqrt", 10, "sqrt ( 49 ) + 1", "8"},
      {"sqrt", 10, "sqrt((49))", "7"},
      {"sqrt", 10, "sqrt((((((((49))))))))", "7"},
  };
  std::vector<Row> common = exprtable::common_rows();
  rows.insert(rows.end(), common.begin(), common.end());
  const std::vector<Row> float_only = {
      {"float", 0, "1@10", "10000000000"},
      {"float", 0, "1.5@10", "15000000000"},
      {"float", 0, "1000@-1", "100"},
      {"float", 0, "10.00@-1", "1"},
      {"float", 0, "1e10", "10000000000"},
      {"float", 0, "1.5e10", "15000000000"},
      {"float", 0, "1000e-1", "100"},
      {"float", 0, "10.00e-1", "1"},
      {"float", 16, "1@9", "68719476736"},
      {"float", 16, "1@10", "18446744073709551616"},
      {"float", -16, "1@10", "1099511627776"},
      {"float", 0, "ceil(0)", "0"},
      {"float", 0, "ceil(0.25)", "1"},
      {"float", 0, "ceil(0.5)", "1"},
      {"float", 0, "ceil(1.5)", "2"},
      {"float", 0, "ceil(-0.5)", "0"},
      {"float", 0, "ceil(-1.5)", "-1"},
      {"float", 0, "eq(0xFFFFFFFFFFFFFFFF1111111111111111,0xFFFFFFFFFFFFFFFF2222222222222222,64)", "1"},
      {"float", 0, "eq(0xFFFFFFFFFFFFFFFF1111111111111111,0xFFFFFFFFFFFFFFFF2222222222222222,128)", "0"},
      {"float", 0, "floor(0)", "0"},
      {"float", 0, "floor(0.25)", "0"},
      {"float", 0, "floor(0.5)", "0"},
      {"float", 0, "floor(1.5)", "1"},
      {"float", 0, "floor(-0.5)", "-1"},
      {"float", 0, "floor(-1.5)", "-2"},
      {"float", 0, "integer_p(1)", "1"},
      {"float", 0, "integer_p(0.5)", "0"},
      {"float", 0, "trunc(0)", "0"},
      {"float", 0, "trunc(0.25)", "0"},
      {"float", 0, "trunc(0.5)", "0"},
      {"float", 0, "trunc(1.5)", "1"},
      {"float", 0, "trunc(-0.5)", "0"},
      {"float", 0, "trunc(-1.5)", "-1"},
  };
  rows.insert(rows.end(), float_only.begin(), float_only.end());
  return rows;
}

class SelfCheck : public testing::TestWithParam<Row> {};

TEST_P(SelfCheck, Row) {
  const Row &row = GetParam();
  Outcome got = eval(row.expr.c_str(), row.base);
  std::string want;
  if (row.want != nullptr) {
    Num w(200);
    EXPECT_EQ(mpf_set_str(w.f, row.want, 0), 0) << row.want;
    want = show(w.f);
  }
  exprtable::expect_outcome(row, got.code, got.value, want);
}

INSTANTIATE_TEST_SUITE_P(Table, SelfCheck, testing::ValuesIn(self_check_rows()), exprtable::row_name);

// ---------------------------------------------------------------------------
// Semantics of the entries.

using exprtable::Case;

void check_cases(const std::vector<Case> &cases) { exprtable::check_cases([](const char *t, int b) { return eval(t, b); }, cases); }

TEST(MpfExpr, ArithmeticAtTheResultsPrecision) {
  check_cases({
      {0, "1/4 + 1/8", EXPR_OK, "375e0"},
      {0, "a/b*b", EXPR_OK, "55e2"},  // 200 bits: no error shows in 61 digits
      {0, "1.5 * 2", EXPR_OK, "3e1"},
      {0, "-(-7.25)", EXPR_OK, "725e1"},
      {0, "3 << 2", EXPR_OK, "12e2"},
      {0, "3 >> 2", EXPR_OK, "75e0"},  // exact: 0.75
      {0, "1 >> 64", EXPR_OK, "542101086242752217003726400434970855712890625e-19"},
      {0, "reldiff(2, 1)", EXPR_OK, "5e0"},
      {0, "reldiff(-2, -1)", EXPR_OK, "-5e0"},
      {0, "reldiff(0, 0)", EXPR_OK, "0"},
      {0, "cmp(1.5, 1.25)", EXPR_OK, "1e1"},
      {0, "1.5 == 1.50", EXPR_OK, "1e1"},
      {0, "1.5 != 1.5", EXPR_OK, "0"},
      {0, "max(0.5, 2.5, -3)", EXPR_OK, "25e1"},
      {0, "min(0.5, 2.5, -3)", EXPR_OK, "-3e1"},
      {0, "0.5 && 0", EXPR_OK, "0"},
      {0, "0 || -0.5", EXPR_OK, "1e1"},
      {0, "-0.25 ? 1 : 2", EXPR_OK, "1e1"},
      {0, "sgn(-0.001)", EXPR_OK, "-1e1"},
      {0, "abs(-2.5)", EXPR_OK, "25e1"},
      {0, "eq(1, 1.5, 1)", EXPR_OK, "1e1"},
      {0, "eq(1, 1.5, 2)", EXPR_OK, "0"},
  });
}

// "**" raises to an unsigned long power, tightest of all operators and
// right-associative; "sqrt" is the square root at the evaluation's
// precision (digits shown: as many as 200 bits warrant).
TEST(MpfExpr, PowersAndSquareRoots) {
  check_cases({
      {0, "1.5**2", EXPR_OK, "225e1"},
      {0, "2**3**2", EXPR_OK, "512e3"},
      {0, "-2**2", EXPR_OK, "-4e1"},
      {0, "(-0.5)**3", EXPR_OK, "-125e0"},
      {0, "0**0", EXPR_OK, "1e1"},
      {0, "2**-1", EXPR_ERR_RANGE, nullptr},
      {0, "2**0.5", EXPR_ERR_RANGE, nullptr},
      {0, "2**(2**64)", EXPR_ERR_RANGE, nullptr},
      {0, "sqrt(2.25)", EXPR_OK, "15e1"},
      {0, "sqrt(0)", EXPR_OK, "0"},
      {0, "sqrt(2)**2 < 2", EXPR_OK, "1e1"},   // truncated, never rounded up
      {0, "2 - sqrt(2)**2 < 1 >> 190", EXPR_OK, "1e1"},
      {0, "sqrt(1 << 200)", EXPR_OK, "1267650600228229401496703205376e31"},
      {0, "sqrt(1,2)", EXPR_ERR_SYNTAX, nullptr},
  });
}

TEST(MpfExpr, UnsignedLongArguments) {
  check_cases({
      {0, "1 << -1", EXPR_ERR_RANGE, nullptr},
      {0, "1 << 0.5", EXPR_ERR_RANGE, nullptr},
      {0, "1 >> 18446744073709551616", EXPR_ERR_RANGE, nullptr},
      {0, "eq(1, 1, -1)", EXPR_ERR_RANGE, nullptr},
      {0, "integer_p(1 << 100)", EXPR_OK, "1e1"},
      {0, "(1 << 18446744073709551615) >> 18446744073709551615", EXPR_OK, "1e1"},
  });
}

TEST(MpfExpr, Literals) {
  check_cases({
      {0, ".5", EXPR_OK, "5e0"},
      {0, "5.", EXPR_OK, "5e1"},
      {0, "1e+2", EXPR_ERR_SYNTAX, nullptr},  // "+" ends the literal at "1e"
      {0, "1e", EXPR_ERR_SYNTAX, nullptr},
      {0, "1.2.3", EXPR_ERR_SYNTAX, nullptr},
      {0, "0x1p", EXPR_ERR_VAR, nullptr},  // 0x1, then the variable p
      {0, "0X10", EXPR_OK, "16e2"},
      {0, "0x.8", EXPR_OK, "5e0"},
      {0, "0x1e3", EXPR_OK, "483e3"},  // e is a digit in hexadecimal
      {0, "0xFFFFFFFFFFFFFFFF1111111111111111", EXPR_OK,
       "340282366920938463446157646296305963281e39"},
      {10, "0x100", EXPR_ERR_SYNTAX, nullptr},  // "0", then the word "x100"
      {16, "ff.8", EXPR_OK, "2555e3"},
      {16, "1@-1", EXPR_OK, "625e-1"},
      {-16, "ff@-1", EXPR_OK, "159375e2"},
      {36, "z", EXPR_OK, "35e2"},
      {36, "$a", EXPR_OK, "55e2"},
  });
  // "e" alone is no literal but the variable e; "1e5x" is 1e5 and then the
  // variable x, which is undefined.
  EXPECT_EQ(eval("e").code, EXPR_ERR_VAR);
  EXPECT_EQ(eval("1e5x").code, EXPR_ERR_VAR);
  EXPECT_EQ(eval("1e5$a").code, EXPR_ERR_SYNTAX);
}

// The reader's extent and result, straight.
TEST(MpfExpr, LiteralReader) {
  struct R {
    const char *text;
    int base;
    size_t n;
  } cases[] = {
      {"1.5e3x", 0, 5}, {"0x1F", 0, 4},  {"1e+2", 0, 0}, {".5+", 0, 2},  {"1.2.3", 0, 3}, {"@5", 0, 0},
      {"e", 0, 0},      {"a@10", -16, 4}, {"1e3", 16, 3}, {"1@-", 0, 0},  {"0x", 0, 0},    {"7 8", 0, 1},
      {"1e-5", 0, 4},   {"12", 2, 1},    {"1@1", 2, 3},  {"-1", 0, 0},
  };
  for (const R &c : cases) {
    testalloc::Scope hooks;
    Num x(64);
    EXPECT_EQ(expr_mpf_read_number(x.f, c.text, std::strlen(c.text), c.base), c.n) << c.text << " " << c.base;
  }
  // Only len characters are looked at.
  Num x(64);
  EXPECT_EQ(expr_mpf_read_number(x.f, "125", 2, 0), 2u);
  EXPECT_EQ(mpf_cmp_ui(x.f, 12), 0);
}

// Variables of another precision are rounded to the evaluation's when
// copied in; the result takes the value by exchange or, at another
// precision, by mpf_set.
TEST(MpfExpr, PrecisionsOfVariablesAndResult) {
  testalloc::Scope hooks;
  Num third(512), result(64), wide(640);
  mpf_set_ui(third.f, 1);
  mpf_div_ui(third.f, third.f, 3);
  mpf_srcptr vars[26] = {third.f};
  ASSERT_EQ(mpf_expr_ex(mpf_expr_ops, result.f, 0, 64, "a*3", 3, vars), EXPR_OK);
  EXPECT_LT(mpf_cmp_ui(result.f, 1), 0);
  EXPECT_EQ(result.f->_mp_prec, 2);
  ASSERT_EQ(mpf_expr_ex(mpf_expr_ops, wide.f, 0, 64, "1/3", 3, nullptr), EXPR_OK);
  EXPECT_EQ(wide.f->_mp_prec, 11);  // kept its precision
  Num narrow(64);
  mpf_set_ui(narrow.f, 1);
  mpf_div_ui(narrow.f, narrow.f, 3);
  EXPECT_EQ(mpf_cmp(wide.f, narrow.f), 0);
  EXPECT_EQ(mpf_expr_ex(mpf_expr_ops, result.f, 0, 64, "a", 1, nullptr), EXPR_ERR_VAR);
  EXPECT_EQ(mpf_expr_ex(mpf_expr_ops, result.f, 0, 64, "1+2", 2, vars), EXPR_ERR_SYNTAX);  // only "1+"
}

// An exponent that leaves its range is the library's overflow report, not
// a wrapped value: each shift by 2^64 - 1 bits adds about 2^58 limbs.
TEST(MpfExpr, ErrorsEndTheEvaluation) {
  EXPECT_EXIT(eval("1/0"), testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(eval("sqrt(-0.5)"), testing::KilledBySignal(SIGFPE), "");
  std::string shifts = "1";
  for (int i = 0; i < 40; ++i) shifts += " << 18446744073709551615";
  EXPECT_DEATH(eval(shifts.c_str()), "zrv: overflow in mpf exponent");
}

TEST(MpfExpr, TwentySixVariablesAndNoMore) {
  testalloc::Scope hooks;
  std::vector<std::unique_ptr<Num>> v;
  std::vector<mpf_ptr> p;
  for (int i = 0; i < 27; ++i) {
    v.push_back(std::make_unique<Num>(64));
    mpf_set_ui(v.back()->f, p.size() + 1);
    p.push_back(v.back()->f);
  }
  Num r(64);
  exprtable::check_variable_limit<mpf_ptr>(mpf_expr, r.f, p.data(), show, "2601e4");
}

}  // namespace
