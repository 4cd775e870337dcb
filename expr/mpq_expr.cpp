// Rational front end of the expression evaluator.
//
// Expressions evaluate in rationals kept in lowest terms: every value on
// the stack is canonical (positive denominator, no common factor, zero as
// 0/1) because literals and variables enter as canonical values and every
// routine in the table returns a canonical result from canonical inputs.
// That is what lets "==" and "!=" use the field-by-field equality test
// instead of a comparison.
//
// A rational literal is an integer literal, read by the integer front end's
// reader into the numerator over 1; fractions are built with "/", which is
// exact division here (1/3 is one third).  "1.2" is therefore a parse error.
//
// Compared with the integer table there is no "~", "%", "&", "^", "|" and
// no number-theoretic function; "num" and "den" give the numerator and the
// denominator as rationals over 1.  "<<" and ">>" multiply and divide by a
// power of two whose exponent must be an integer from 0 to 2^64-1.  The
// truth value of "!", "&&", "||", "?" and "sgn" is the numerator's sign.
// "**" raises to an unsigned long power.  Precedence, tightest first: "**"
// (220, right-associative); prefix "!" "-" (210); "*" "/" (200); "+" "-"
// (190); "<<" ">>" (180); "<" "<=" ">" ">=" (170); "==" "!=" (160); "&&"
// (120); "||" (110); ":" (101) and "?" (100).
//
// The type operations, the entry points and the evaluation itself are
// shared with the other front ends (expr-front.h).  A zero divisor is not
// a result code: mpq_div takes the library's division-by-zero path in the
// middle of the evaluation.

#include "expr-front.h"
#include "expr-mpq.h"
#include "expr-mpz.h"

#include <cstdarg>

namespace {

using zrv::expr_fn;

const expr_op mpq_table[] = {
    // Numerator and denominator raised separately: coprime parts stay
    // coprime, and an even power of a negative value is positive.
    {"**", expr_fn(expr_mpq_pow_ui), 0x250, 220},
    {"!", expr_fn(expr_mpq_sgn), EXPR_KIND_NOT, 210},
    {"-", expr_fn(mpq_neg), 0x140, 210},
    {"*", expr_fn(mpq_mul), 0x200, 200},
    {"/", expr_fn(mpq_div), 0x200, 200},
    {"+", expr_fn(mpq_add), 0x200, 190},
    {"-", expr_fn(mpq_sub), 0x200, 190},
    {"<<", expr_fn(mpq_mul_2exp), 0x210, 180},
    {">>", expr_fn(mpq_div_2exp), 0x210, 180},
    {"<=", expr_fn(mpq_cmp), EXPR_KIND_LE, 170},
    {"<", expr_fn(mpq_cmp), EXPR_KIND_LT, 170},
    {">=", expr_fn(mpq_cmp), EXPR_KIND_GE, 170},
    {">", expr_fn(mpq_cmp), EXPR_KIND_GT, 170},
    // Two-argument routines with an int result, written as operators.
    {"==", expr_fn(expr_mpq_equal), 0x220, 160},
    {"!=", expr_fn(expr_mpq_unequal), 0x220, 160},
    {"&&", expr_fn(expr_mpq_sgn), EXPR_KIND_AND, 120},
    {"||", expr_fn(expr_mpq_sgn), EXPR_KIND_OR, 110},
    {":", nullptr, EXPR_KIND_COLON, 101},
    {"?", expr_fn(expr_mpq_sgn), EXPR_KIND_QUERY, 100},
    {")", nullptr, EXPR_KIND_CLOSE, 4},
    {"(", nullptr, EXPR_KIND_OPEN, 3},
    {",", nullptr, EXPR_KIND_COMMA, 2},
    {"$", nullptr, EXPR_KIND_VAR, 1},
    {"abs", expr_fn(mpq_abs), 0x100, 0},
    {"cmp", expr_fn(mpq_cmp), 0x220, 0},
    {"den", expr_fn(expr_mpq_den), 0x100, 0},
    {"max", expr_fn(mpq_cmp), EXPR_KIND_MAX, 0},
    {"min", expr_fn(mpq_cmp), EXPR_KIND_MIN, 0},
    {"num", expr_fn(expr_mpq_num), 0x100, 0},
    {"sgn", expr_fn(expr_mpq_sgn), 0x120, 0},
    {nullptr, nullptr, 0, 0},
};

// The nine type operations.  The result takes the final value by exchange
// (its old value goes back into the slot and is released with the stack).
using mpq_front = zrv::expr_front<mpq_struct, mpq_clear, expr_mpq_fits_ulong, expr_mpq_get_ulong, expr_mpq_init,
                                  expr_mpq_read_number, mpq_set, mpq_swap, expr_mpq_set_si, mpq_swap>;

}  // namespace

extern "C" {

const expr_op *const mpq_expr_ops = mpq_table;

int expr_mpq_sgn(mpq_srcptr x) noexcept { return mpq_sgn(x); }

int expr_mpq_equal(mpq_srcptr x, mpq_srcptr y) noexcept { return mpq_equal(x, y) != 0; }

int expr_mpq_unequal(mpq_srcptr x, mpq_srcptr y) noexcept { return mpq_equal(x, y) == 0; }

void expr_mpq_num(mpq_ptr r, mpq_srcptr x) noexcept {
  if (r != x) mpz_set(mpq_numref(r), mpq_numref(x));
  mpz_set_ui(mpq_denref(r), 1);
}

// In place the denominator moves into the numerator by exchange.
void expr_mpq_den(mpq_ptr r, mpq_srcptr x) noexcept {
  if (r == x)
    mpz_swap(mpq_numref(r), mpq_denref(r));
  else
    mpz_set(mpq_numref(r), mpq_denref(x));
  mpz_set_ui(mpq_denref(r), 1);
}

int expr_mpq_fits_ulong(mpq_srcptr x) noexcept {
  return mpz_fits_ulong_p(mpq_numref(x)) && mpz_cmp_ui(mpq_denref(x), 1) == 0;
}

unsigned long expr_mpq_get_ulong(mpq_srcptr x) noexcept { return mpz_get_ui(mpq_numref(x)); }

// The parts of a canonical x are coprime with a positive denominator, and
// so are their n-th powers: the result needs no reduction.  r may be x.
void expr_mpq_pow_ui(mpq_ptr r, mpq_srcptr x, unsigned long n) noexcept {
  mpz_pow_ui(mpq_numref(r), mpq_numref(x), n);
  mpz_pow_ui(mpq_denref(r), mpq_denref(x), n);
}

void expr_mpq_init(mpq_ptr x, unsigned long) noexcept { mpq_init(x); }

void expr_mpq_set_si(mpq_ptr x, long n) noexcept { mpq_set_si(x, n, 1); }

// The denominator is set first, so a literal read is n/1 whatever the
// slot held before; when no literal stands at text the slot is scratch
// (the one above the top value) and its contents do not matter.
size_t expr_mpq_read_number(mpq_ptr x, const char *text, size_t len, int base) noexcept {
  mpz_set_ui(mpq_denref(x), 1);
  return expr_mpz_read_number(mpq_numref(x), text, len, base);
}

int mpq_expr_ex(const expr_op *table, mpq_ptr result, int base, const char *text, size_t len,
                mpq_srcptr const vars[26]) noexcept {
  return mpq_front::run(table, result, base, 0, text, len, vars);
}

int mpq_expr(mpq_ptr result, int base, const char *text, ...) noexcept {
  va_list ap;
  va_start(ap, text);
  int r = mpq_front::run_va(mpq_expr_ops, result, base, 0, text, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
