// The expression self-check table: the row type, the rows every front end
// runs (the "common" set: parse errors, precedence, literals and bases,
// variables, comparisons, the functions each table has), and the checks
// of an evaluation's outcome that the front ends' programs share
// (the self-check rows and the semantics cases).
//
// A front end's test program lists its own rows (the integer-only,
// rational-only, fraction and square-root sets) and appends
// common_rows(); every row's expected value is an integer in decimal,
// which the front end shows in its own notation ("5" for an integer,
// "5/1" for a rational).  Every row runs in every front end; a row that
// calls a function a table does not have must fail there.

#ifndef ZRV_TEST_EXPR_TABLE_ROWS_H
#define ZRV_TEST_EXPR_TABLE_ROWS_H

#include "zrv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace exprtable {

struct Row {
  const char *set;
  int base;
  std::string expr;
  const char *want;    // the value as a decimal integer; null: the evaluation must fail
};

// The rows every front end runs, in the order the programs number them.
inline std::vector<Row> common_rows() {
  const std::string minus52(52, '-');
  return {
      {"common", 0, "", nullptr},
      {"common", 0, "1+", nullptr},
      {"common", 0, "+2", nullptr},
      {"common", 0, "1,2", nullptr},
      {"common", 0, "foo(1,2)", nullptr},
      {"common", 0, "1+foo", nullptr},
      {"common", 10, "0fff", nullptr},
      {"common", 0, "!", nullptr},
      {"common", 0, "10!", nullptr},
      {"common", 0, "-10!", nullptr},
      {"common", 0, "gcd((4,6))", nullptr},
      {"common", 0, "()", nullptr},
      // Fails for want of "fac" in the rational and float tables, and for
      // the size of the argument in the integer table.
      {"common", 0, "fac(2**1000)", nullptr},
      {"common", 0, "$", nullptr},
      {"common", 0, "$-", nullptr},
      {"common", 10, "123", "123"},
      {"common", 10, "-123", "-123"},
      {"common", 10, "1+2", "3"},
      {"common", 10, "1+2+3", "6"},
      {"common", 10, "1+2*3", "7"},
      {"common", 10, "3*2+1", "7"},
      {"common", 10, "$a", "55"},
      {"common", 10, "b", "99"},
      {"common", 16, "b", "11"},
      {"common", 10, "4**3 * 2 + 1", "129"},
      {"common", 10, "1<2", "1"},
      {"common", 10, "1>2", "0"},
      {"common", 10, "(123)", "123"},
      {"common", 10, "sgn(-123)", "-1"},
      {"common", 10, "5-7", "-2"},
      {"common", 0, "cmp(0,0)", "0"},
      {"common", 0, "cmp(1,0)", "1"},
      {"common", 0, "cmp(0,1)", "-1"},
      {"common", 0, "cmp(-1,0)", "-1"},
      {"common", 0, "cmp(0,-1)", "1"},
      {"common", 10, "0 ? 123 : 456", "456"},
      {"common", 10, "1 ? 4+5 : 6+7", "9"},
      {"common", 10, "(123)", "123"},
      {"common", 10, "(2+3)", "5"},
      {"common", 10, "(4+5)*(5+6)", "99"},
      {"common", 0, "1 << 16", "65536"},
      {"common", 0, "256 >> 4", "16"},
      {"common", 0, "-256 >> 4", "-16"},
      {"common", 0, "!1", "0"},
      {"common", 0, "!9", "0"},
      {"common", 0, "!0", "1"},
      {"common", 0, "2**2**2", "16"},
      {"common", 0, "-2**2**2", "-16"},
      {"common", 0, "0x100", "256"},
      {"common", 10, "0x100", nullptr},
      {"common", 10, "0x 100", nullptr},
      {"common", 0, " max ( 1, 2, 3, 4, 5, 6, 7, 8)", "8"},
      {"common", 0, " max ( 1, 9, 2, 3, 4, 5, 6, 7, 8)", "9"},
      {"common", 0, " min ( 1, 9, 2, 3, 4, 5, 6, 7, 8)", "1"},
      {"common", 10, "abs(123)", "123"},
      {"common", 10, "abs(-123)", "123"},
      {"common", 10, "abs(0)", "0"},
      {"common", 0, "1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))))))", "16"},
      {"common", 0, minus52 + "1", "1"},
  };
}

// rows followed by the common rows.
inline std::vector<Row> with_common_rows(std::vector<Row> rows) {
  std::vector<Row> common = common_rows();
  rows.insert(rows.end(), common.begin(), common.end());
  return rows;
}

// The checks of one row's outcome: a failing row must not give EXPR_OK, any
// other must give EXPR_OK and `shown`, its value in the front end's notation.
inline void expect_outcome(const Row &row, int code, const std::string &value, const std::string &shown) {
  if (row.want == nullptr) {
    EXPECT_NE(code, EXPR_OK) << "base " << row.base << " \"" << row.expr << "\" gave " << value;
  } else {
    EXPECT_EQ(code, EXPR_OK) << "base " << row.base << " \"" << row.expr << "\"";
    EXPECT_EQ(value, shown) << "base " << row.base << " \"" << row.expr << "\"";
  }
}

// What an evaluation gave: its code, and its value when the code is EXPR_OK.
struct Outcome {
  int code;
  std::string value;  // in the front end's notation when code is EXPR_OK
};

// A case of the semantics tables beyond the self-check rows.
struct Case {
  int base;
  const char *expr;
  int code;           // expected result code
  const char *value;  // expected value in the front end's notation when code is EXPR_OK
};

// Runs every case through eval(text, base) -> Outcome.
template <class Eval>
void check_cases(Eval eval, const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    Outcome got = eval(c.expr, c.base);
    EXPECT_EQ(got.code, c.code) << "base " << c.base << " \"" << c.expr << "\"";
    if (c.code == EXPR_OK && got.code == EXPR_OK) {
      EXPECT_EQ(got.value, c.value) << "base " << c.base << " \"" << c.expr << "\"";
    }
  }
}

// The variadic entry points (mpz_expr, mpq_expr, mpf_expr): result, base,
// text, then the variables a, b, ... up to a null pointer.
template <class Ptr>
using VariadicEntry = int (*)(Ptr, int, const char *, ...);

// Calls entry(result, 10, text, v[0], ..., v[N-1], null).
template <size_t N, class Ptr>
int call_with_variables(VariadicEntry<Ptr> entry, Ptr result, const char *text, Ptr const *v) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return entry(result, 10, text, v[I]..., static_cast<Ptr>(nullptr));
  }(std::make_index_sequence<N>());
}

// The variable list holds at most 26 records, a to z.  v[i] holds i + 1
// (27 records); show(result) is the result in the front end's notation
// and two_six_zero_one how 2601 looks there.  With 26 variables "$z * 100
// + a" is 2601; a 27th record fails the call with EXPR_ERR_VAR before
// anything is evaluated, and the result keeps its value.
template <class Ptr, class Show>
void check_variable_limit(VariadicEntry<Ptr> entry, Ptr result, Ptr const *v, Show show,
                          const std::string &two_six_zero_one) {
  EXPECT_EQ(call_with_variables<26>(entry, result, "$z * 100 + a", v), EXPR_OK);
  EXPECT_EQ(show(result), two_six_zero_one);
  EXPECT_EQ(call_with_variables<27>(entry, result, "a", v), EXPR_ERR_VAR);
  EXPECT_EQ(show(result), two_six_zero_one);
}

// A row as failure messages and test listings show it: base and text.
inline void PrintTo(const Row &row, std::ostream *os) { *os << "base " << row.base << " \"" << row.expr << "\""; }

// Test names: the row's set and its index in the table ("common_12").
inline std::string row_name(const testing::TestParamInfo<Row> &info) {
  return std::string(info.param.set) + "_" + std::to_string(info.index);
}

}  // namespace exprtable

#endif
