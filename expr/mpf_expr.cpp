// Float front end of the expression evaluator.
//
// Expressions evaluate in floats at one precision: every value slot is
// initialised with mpf_init2 at the precision the entry point is given
// (mpf_expr takes the result's), so literals, variables (rounded to it when
// copied in) and every intermediate result carry that many bits, and the
// result gets the final value by exchange, or by mpf_set when its own
// precision differs.  Results are truncated as the float layer truncates.
//
// The table has the arithmetic, comparison and logical operators of the
// rational one, "<<" and ">>" (multiplication and division by a power of
// two), and the functions abs, ceil, cmp, eq (x, y, n: the first n bits
// agree), floor, integer_p, max, min, reldiff, sgn, sqrt and trunc.  Operators
// stand first, tightest first, then the functions in alphabetical order;
// names are unique per kind and functions match whole words only, so an
// entry added at its place changes no other evaluation.  The truth value
// of "!", "&&", "||", "?" and "sgn" is the sign.
//
// Literals are read by expr_mpf_read_number (below) and converted by
// mpf_set_str, so their syntax is that of float text with "." as the radix
// point: in base 0 "1e10", "1@10" and "1.5e-3" are decimal, "0x100" is
// hexadecimal; in base 16 the exponent after "@" is hexadecimal too, in
// base -16 decimal.  A zero divisor is not a result code: the library's
// error path ends the evaluation.

#include "expr-front.h"
#include "expr-mpf.h"

#include <cstdarg>

namespace {

using zrv::expr_digit_value;
using zrv::expr_fn;

const expr_op mpf_table[] = {
    // An unsigned long power, tightest of all and right-associative.
    {"**", expr_fn(mpf_pow_ui), 0x250, 220},
    {"!", expr_fn(expr_mpf_sgn), EXPR_KIND_NOT, 210},
    {"-", expr_fn(mpf_neg), 0x140, 210},
    {"*", expr_fn(mpf_mul), 0x200, 200},
    {"/", expr_fn(mpf_div), 0x200, 200},
    {"+", expr_fn(mpf_add), 0x200, 190},
    {"-", expr_fn(mpf_sub), 0x200, 190},
    {"<<", expr_fn(mpf_mul_2exp), 0x210, 180},
    {">>", expr_fn(mpf_div_2exp), 0x210, 180},
    {"<=", expr_fn(mpf_cmp), EXPR_KIND_LE, 170},
    {"<", expr_fn(mpf_cmp), EXPR_KIND_LT, 170},
    {">=", expr_fn(mpf_cmp), EXPR_KIND_GE, 170},
    {">", expr_fn(mpf_cmp), EXPR_KIND_GT, 170},
    {"==", expr_fn(mpf_cmp), EXPR_KIND_EQ, 160},
    {"!=", expr_fn(mpf_cmp), EXPR_KIND_NE, 160},
    {"&&", expr_fn(expr_mpf_sgn), EXPR_KIND_AND, 120},
    {"||", expr_fn(expr_mpf_sgn), EXPR_KIND_OR, 110},
    {":", nullptr, EXPR_KIND_COLON, 101},
    {"?", expr_fn(expr_mpf_sgn), EXPR_KIND_QUERY, 100},
    {")", nullptr, EXPR_KIND_CLOSE, 4},
    {"(", nullptr, EXPR_KIND_OPEN, 3},
    {",", nullptr, EXPR_KIND_COMMA, 2},
    {"$", nullptr, EXPR_KIND_VAR, 1},
    {"abs", expr_fn(mpf_abs), 0x100, 0},
    {"ceil", expr_fn(mpf_ceil), 0x100, 0},
    {"cmp", expr_fn(mpf_cmp), 0x220, 0},
    {"eq", expr_fn(mpf_eq), 0x330, 0},
    {"floor", expr_fn(mpf_floor), 0x100, 0},
    {"integer_p", expr_fn(mpf_integer_p), 0x120, 0},
    {"max", expr_fn(mpf_cmp), EXPR_KIND_MAX, 0},
    {"min", expr_fn(mpf_cmp), EXPR_KIND_MIN, 0},
    {"reldiff", expr_fn(mpf_reldiff), 0x200, 0},
    {"sgn", expr_fn(expr_mpf_sgn), 0x120, 0},
    // The square root in the precision of the evaluation.
    {"sqrt", expr_fn(mpf_sqrt), 0x100, 0},
    {"trunc", expr_fn(mpf_trunc), 0x100, 0},
    {nullptr, nullptr, 0, 0},
};

// The nine type operations.
using mpf_front = zrv::expr_front<mpf_struct, mpf_clear, expr_mpf_fits_ulong, mpf_get_ui, mpf_init2,
                                  expr_mpf_read_number, mpf_set, expr_mpf_set_or_swap, mpf_set_si, mpf_swap>;

}  // namespace

extern "C" {

const expr_op *const mpf_expr_ops = mpf_table;

int expr_mpf_sgn(mpf_srcptr x) noexcept { return mpf_sgn(x); }

int expr_mpf_fits_ulong(mpf_srcptr x) noexcept { return mpf_integer_p(x) && mpf_fits_ulong_p(x); }

void expr_mpf_set_or_swap(mpf_ptr dst, mpf_ptr src) noexcept {
  if (mpf_get_prec(dst) == mpf_get_prec(src))
    mpf_swap(dst, src);
  else
    mpf_set(dst, src);
}

// The extent of a literal:
//   1. in base 0, a leading "0x" or "0X" (followed by something) makes it
//      hexadecimal and is skipped;
//   2. mantissa digits are below |base| (10 for base 0), exponent digits
//      below the base when it is positive, else below 10;
//   3. the exponent marker is "@", and also "e" or "E" when the base lies
//      strictly between -11 and 11;
//   4. mantissa digits with at most one "." among them, then at a marker
//      the marker, one optional "-" and the exponent digits; the literal
//      ends at the first character that fits none of these (a second "."
//      or a "+" after the marker ends it).
// The extent goes to mpf_set_str in a block of its own (through the
// allocation hooks), which decides whether it is a literal at all.
size_t expr_mpf_read_number(mpf_ptr x, const char *text, size_t len, int base) noexcept {
  size_t prefix = 0;
  if (base == 0 && len >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    prefix = 2;
    text += 2;
    len -= 2;
  }
  const int mant_limit = base == 0 ? 10 : (base < 0 ? -base : base);
  const int exp_limit = base > 0 ? base : 10;
  const bool letter_marker = base > -11 && base < 11;
  auto is_marker = [&](char c) { return c == '@' || (letter_marker && (c == 'e' || c == 'E')); };

  size_t n = 0;
  bool point = false;
  for (; n < len; ++n) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    if (expr_digit_value(c) < mant_limit) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    break;
  }
  if (n < len && is_marker(text[n])) {
    ++n;
    if (n < len && text[n] == '-') ++n;
    while (n < len && expr_digit_value(static_cast<unsigned char>(text[n])) < exp_limit) ++n;
  }
  if (n == 0) return 0;

  return zrv::expr_convert_extent(x, text, n, base, mpf_set_str) == 0 ? prefix + n : 0;
}

int mpf_expr_ex(const expr_op *table, mpf_ptr result, int base, unsigned long precision, const char *text,
                size_t len, mpf_srcptr const vars[26]) noexcept {
  return mpf_front::run(table, result, base, precision, text, len, vars);
}

int mpf_expr(mpf_ptr result, int base, const char *text, ...) noexcept {
  va_list ap;
  va_start(ap, text);
  int r = mpf_front::run_va(mpf_expr_ops, result, base, mpf_get_prec(result), text, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
