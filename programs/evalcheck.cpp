// evalcheck: runs the three expression front ends over a built-in table of
// expressions with known results, under the check harness.
//
//   evalcheck [anything]
//
// Any argument switches on verbose output (every expression is echoed
// before it is evaluated); the arguments themselves are not read.  A run
// that prints nothing and exits with status 0 has passed.  The first row
// that gives a wrong value, an unexpected result code or an unexpected
// success prints a report on standard output and aborts; later rows are not
// run.  The harness (libzrvcheck) puts every allocation through its
// debugging allocator, which checks the red zones of each block at every
// resize and release, and fails the run at the end when a block is still
// allocated.
//
// The table is six arrays of rows.  Each number type runs a list of them:
// integers the integer-only, fraction, square-root and common rows;
// rationals the rational-only, fraction and common rows; floats the
// square-root, common and float-only rows.  Every expected value is an
// integer (floats compare exactly, at 200 bits), and a row without one must
// fail.  Every expression sees the variables a = 55 and b = 99 of its own
// number type.

#include "check/tests.h"
#include "zrv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct check_row {
  int base;          // radix handed to the front end
  const char *expr;  // expression text
  const char *want;  // expected value as a decimal integer; null: the evaluation must fail
};

struct check_list {
  const check_row *rows;
  int count;
};

int check_verbose = 0;

// A row's text: the character c written n times, then "1".
template <char C, int N>
struct repeated_then_one {
  char text[N + 2];
  constexpr repeated_then_one() : text{} {
    for (int i = 0; i < N; ++i) text[i] = C;
    text[N] = '1';
    text[N + 1] = '\0';
  }
};

constexpr repeated_then_one<'-', 52> minus52;  // the control stack grows twice
constexpr repeated_then_one<'~', 374> tilde374;

const check_row common_rows[] = {
    {0, "", nullptr},
    {0, "1+", nullptr},
    {0, "+2", nullptr},
    {0, "1,2", nullptr},
    {0, "foo(1,2)", nullptr},
    {0, "1+foo", nullptr},
    {10, "0fff", nullptr},
    {0, "!", nullptr},
    {0, "10!", nullptr},
    {0, "-10!", nullptr},
    {0, "gcd((4,6))", nullptr},
    {0, "()", nullptr},
    {0, "fac(2**1000)", nullptr},
    {0, "$", nullptr},
    {0, "$-", nullptr},
    {10, "123", "123"},
    {10, "-123", "-123"},
    {10, "1+2", "3"},
    {10, "1+2+3", "6"},
    {10, "1+2*3", "7"},
    {10, "3*2+1", "7"},
    {10, "$a", "55"},
    {10, "b", "99"},
    {16, "b", "11"},
    {10, "4**3 * 2 + 1", "129"},
    {10, "1<2", "1"},
    {10, "1>2", "0"},
    {10, "(123)", "123"},
    {10, "sgn(-123)", "-1"},
    {10, "5-7", "-2"},
    {0, "cmp(0,0)", "0"},
    {0, "cmp(1,0)", "1"},
    {0, "cmp(0,1)", "-1"},
    {0, "cmp(-1,0)", "-1"},
    {0, "cmp(0,-1)", "1"},
    {10, "0 ? 123 : 456", "456"},
    {10, "1 ? 4+5 : 6+7", "9"},
    {10, "(123)", "123"},
    {10, "(2+3)", "5"},
    {10, "(4+5)*(5+6)", "99"},
    {0, "1 << 16", "65536"},
    {0, "256 >> 4", "16"},
    {0, "-256 >> 4", "-16"},
    {0, "!1", "0"},
    {0, "!9", "0"},
    {0, "!0", "1"},
    {0, "2**2**2", "16"},
    {0, "-2**2**2", "-16"},
    {0, "0x100", "256"},
    {10, "0x100", nullptr},
    {10, "0x 100", nullptr},
    {0, " max ( 1, 2, 3, 4, 5, 6, 7, 8)", "8"},
    {0, " max ( 1, 9, 2, 3, 4, 5, 6, 7, 8)", "9"},
    {0, " min ( 1, 9, 2, 3, 4, 5, 6, 7, 8)", "1"},
    {10, "abs(123)", "123"},
    {10, "abs(-123)", "123"},
    {10, "abs(0)", "0"},
    {0, "1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))))))", "16"},
    {0, minus52.text, "1"},
};

const check_row integer_only_rows[] = {
    {0, "divisible_p(333,3)", "1"},
    {0, "congruent_p(7,1,3)", "1"},
    {0, "cmpabs(0,0)", "0"},
    {0, "cmpabs(1,0)", "1"},
    {0, "cmpabs(0,1)", "-1"},
    {0, "cmpabs(-1,0)", "1"},
    {0, "cmpabs(0,-1)", "-1"},
    {0, "odd_p(1)", "1"},
    {0, "odd_p(0)", "0"},
    {0, "odd_p(-1)", "1"},
    {0, "even_p(1)", "0"},
    {0, "even_p(0)", "1"},
    {0, "even_p(-1)", "0"},
    {0, "fac(0)", "1"},
    {0, "fac(1)", "1"},
    {0, "fac(2)", "2"},
    {0, "fac(3)", "6"},
    {0, "fac(10)", "3628800"},
    {10, "root(81,4)", "3"},
    {10, "gcd(4,6)", "2"},
    {10, "gcd(4,6,9)", "1"},
    {10, "powm(3,2,9)", "0"},
    {10, "powm(3,2,8)", "1"},
    {0, "1 ? 1 : 1 || 1 && 1 | 1 ^ 1 & 1 == 1 >= 1 << 1 - 1 * 1 ** 1", "1"},
    {0, tilde374.text, "1"},
    {0, "fib(10)", "55"},
    {0, "setbit(0,5)", "32"},
    {0, "clrbit(32,5)", "0"},
    {0, "tstbit(32,5)", "1"},
    {0, "tstbit(32,4)", "0"},
    {0, "scan0(7,0)", "3"},
    {0, "scan1(7,0)", "0"},
};

const check_row rational_only_rows[] = {
    {10, "(1/2 + 1/3 + 1/4 + 1/5 + 1/6)*20", "29"},
    {0, "num(5/9)", "5"},
    {0, "den(5/9)", "9"},
};

const check_row fraction_rows[] = {
    {0, "1.2", nullptr},
};

const check_row sqrt_rows[] = {
    {10, "sqrt ( 49 )", "7"},
    {10, "sqrt ( 49 ) + 1", "8"},
    {10, "sqrt((49))", "7"},
    {10, "sqrt((((((((49))))))))", "7"},
};

const check_row float_only_rows[] = {
    {0, "1@10", "10000000000"},
    {0, "1.5@10", "15000000000"},
    {0, "1000@-1", "100"},
    {0, "10.00@-1", "1"},
    {0, "1e10", "10000000000"},
    {0, "1.5e10", "15000000000"},
    {0, "1000e-1", "100"},
    {0, "10.00e-1", "1"},
    {16, "1@9", "68719476736"},
    {16, "1@10", "18446744073709551616"},
    {-16, "1@10", "1099511627776"},
    {0, "ceil(0)", "0"},
    {0, "ceil(0.25)", "1"},
    {0, "ceil(0.5)", "1"},
    {0, "ceil(1.5)", "2"},
    {0, "ceil(-0.5)", "0"},
    {0, "ceil(-1.5)", "-1"},
    {0, "eq(0xFFFFFFFFFFFFFFFF1111111111111111,0xFFFFFFFFFFFFFFFF2222222222222222,64)", "1"},
    {0, "eq(0xFFFFFFFFFFFFFFFF1111111111111111,0xFFFFFFFFFFFFFFFF2222222222222222,128)", "0"},
    {0, "floor(0)", "0"},
    {0, "floor(0.25)", "0"},
    {0, "floor(0.5)", "0"},
    {0, "floor(1.5)", "1"},
    {0, "floor(-0.5)", "-1"},
    {0, "floor(-1.5)", "-2"},
    {0, "integer_p(1)", "1"},
    {0, "integer_p(0.5)", "0"},
    {0, "trunc(0)", "0"},
    {0, "trunc(0.25)", "0"},
    {0, "trunc(0.5)", "0"},
    {0, "trunc(1.5)", "1"},
    {0, "trunc(-0.5)", "0"},
    {0, "trunc(-1.5)", "-1"},
};

template <int N>
constexpr check_list list_of(const check_row (&rows)[N]) {
  return {rows, N};
}

// The lists of each run, in the order they run.  (Mutable only so that the
// fault-injection build used by the tests can point one at an altered copy.)
check_list integer_lists[] = {list_of(integer_only_rows), list_of(fraction_rows), list_of(sqrt_rows),
                              list_of(common_rows)};
check_list rational_lists[] = {list_of(rational_only_rows), list_of(fraction_rows), list_of(common_rows)};
check_list float_lists[] = {list_of(sqrt_rows), list_of(common_rows), list_of(float_only_rows)};

// The report that ends a failing row: where it failed, then abort.
[[noreturn]] void report(const check_row &row) {
  std::printf("   base %d\n", row.base);
  std::printf("   expr \"%s\"\n", row.expr);
  if (row.want != nullptr) std::printf("   want \"%s\"\n", row.want);
  std::abort();
}

// One number type's run over its lists.  Num is the type's record with
// init, clear, evaluation, parsing of the wanted text, comparison and
// output; name is the front end's name in the messages.
template <class Num>
void run_checks(const check_list *lists, int nlists) {
  Num result, want, a(55), b(99);
  for (int l = 0; l < nlists; ++l) {
    for (int i = 0; i < lists[l].count; ++i) {
      const check_row &row = lists[l].rows[i];
      if (check_verbose) std::printf("%s \"%s\"\n", Num::name, row.expr);
      const int r = Num::eval(result, row.base, row.expr, a, b);
      if (row.want != nullptr) {
        if (!want.parse(row.want)) {
          std::printf("Cannot parse wanted value string\n");
          report(row);
        }
        if (r != 0) {
          std::printf("%s failed unexpectedly\n", Num::name);
          std::printf("   return value %d\n", r);
          report(row);
        }
        if (Num::cmp(result, want) != 0) {
          std::printf("%s wrong result\n", Num::name);
          std::printf("   got  ");
          result.print();
          std::printf("\n   want ");
          want.print();
          std::printf("\n");
          report(row);
        }
      } else if (r == 0) {
        std::printf("%s wrong return value, got %d, expected failure\n", Num::name, r);
        report(row);
      }
    }
  }
}

struct integer {
  static constexpr const char *name = "mpz_expr";
  mpz_t z;
  integer() { mpz_init(z); }
  explicit integer(unsigned long v) { mpz_init_set_ui(z, v); }
  ~integer() { mpz_clear(z); }
  integer(const integer &) = delete;
  integer &operator=(const integer &) = delete;
  bool parse(const char *text) { return mpz_set_str(z, text, 0) == 0; }
  void print() const { mpz_out_str(stdout, 10, z); }
  static int eval(integer &r, int base, const char *text, integer &a, integer &b) {
    return mpz_expr(r.z, base, text, a.z, b.z, static_cast<mpz_ptr>(nullptr));
  }
  static int cmp(const integer &x, const integer &y) { return mpz_cmp(x.z, y.z); }
};

// Expected values are integers: the text is read into the numerator over 1.
struct rational {
  static constexpr const char *name = "mpq_expr";
  mpq_t q;
  rational() { mpq_init(q); }
  explicit rational(unsigned long v) {
    mpq_init(q);
    mpq_set_ui(q, v, 1);
  }
  ~rational() { mpq_clear(q); }
  rational(const rational &) = delete;
  rational &operator=(const rational &) = delete;
  bool parse(const char *text) {
    if (mpz_set_str(mpq_numref(q), text, 0) != 0) return false;
    mpz_set_ui(mpq_denref(q), 1);
    return true;
  }
  void print() const { mpq_out_str(stdout, 10, q); }
  static int eval(rational &r, int base, const char *text, rational &a, rational &b) {
    return mpq_expr(r.q, base, text, a.q, b.q, static_cast<mpq_ptr>(nullptr));
  }
  static int cmp(const rational &x, const rational &y) { return mpq_cmp(x.q, y.q); }
};

// Floats: the run's precision is the default precision, 200 bits, set
// before any record is initialised; expected texts read as decimal, values
// print with 20 significant digits.
struct floating {
  static constexpr const char *name = "mpf_expr";
  mpf_t f;
  floating() { mpf_init(f); }
  explicit floating(unsigned long v) { mpf_init_set_ui(f, v); }
  ~floating() { mpf_clear(f); }
  floating(const floating &) = delete;
  floating &operator=(const floating &) = delete;
  bool parse(const char *text) { return mpf_set_str(f, text, 0) == 0; }
  void print() const { mpf_out_str(stdout, 10, 20, f); }
  static int eval(floating &r, int base, const char *text, floating &a, floating &b) {
    return mpf_expr(r.f, base, text, a.f, b.f, static_cast<mpf_ptr>(nullptr));
  }
  static int cmp(const floating &x, const floating &y) { return mpf_cmp(x.f, y.f); }
};

void run_integer_checks() { run_checks<integer>(integer_lists, 4); }

void run_rational_checks() { run_checks<rational>(rational_lists, 3); }

void run_float_checks() {
  mpf_set_default_prec(200);
  run_checks<floating>(float_lists, 3);
}

#ifdef EVALCHECK_FAULTS
// Test build only: EVALCHECK_FAULT names one fault to plant, so that the
// tests can show that a wrong row or a leaked block really fails the run.
//   int-value    integer row "1+2" expects 4
//   int-code     the must-fail row "1+" expects 3
//   int-success  the row "123" (base 10) must fail
//   int-parse    the row "1+2" expects the unparsable "3x"
//   q-value      rational row "num(5/9)" expects 6
//   f-value      float row "floor(1.5)" expects 2
//   leak         one block allocated through the hooks is never released
check_row altered[64];

void alter(check_list &list, const char *expr, int base, const char *want) {
  for (int i = 0; i < list.count; ++i) altered[i] = list.rows[i];
  for (int i = 0; i < list.count; ++i)
    if (altered[i].base == base && std::strcmp(altered[i].expr, expr) == 0) altered[i].want = want;
  list.rows = altered;
}

void plant_fault() {
  const char *fault = std::getenv("EVALCHECK_FAULT");
  if (fault == nullptr) return;
  if (std::strcmp(fault, "int-value") == 0) alter(integer_lists[3], "1+2", 10, "4");
  if (std::strcmp(fault, "int-code") == 0) alter(integer_lists[3], "1+", 0, "3");
  if (std::strcmp(fault, "int-success") == 0) alter(integer_lists[3], "123", 10, nullptr);
  if (std::strcmp(fault, "int-parse") == 0) alter(integer_lists[3], "1+2", 10, "3x");
  if (std::strcmp(fault, "q-value") == 0) alter(rational_lists[0], "num(5/9)", 0, "6");
  if (std::strcmp(fault, "f-value") == 0) alter(float_lists[2], "floor(1.5)", 0, "2");
  if (std::strcmp(fault, "leak") == 0) {
    void *(*allocate)(size_t);
    zrv_get_memory_functions(&allocate, nullptr, nullptr);
    allocate(24);
  }
}
#endif

}  // namespace

int main(int argc, char **) {
  tests_start();
  check_verbose = argc > 1;
#ifdef EVALCHECK_FAULTS
  plant_fault();
#endif
  run_integer_checks();
  run_rational_checks();
  run_float_checks();
  tests_finish();
  return 0;
}
