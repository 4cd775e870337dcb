// Integer front end of the expression evaluator.
//
// The generic evaluator (evaluate.cpp, tokenise.cpp) knows no number type.
// This file supplies, for signed integers of any size:
//   - the standard table of operators and functions, mpz_expr_ops.  Each
//     entry names the library routine it applies; the kind word tells the
//     evaluator how to call it (argument count, whether the routine returns
//     an int result, whether the last argument is an unsigned long) and the
//     special handling of logic, conditional, maximum and minimum entries;
//   - small adapters where no library routine has the table's calling
//     style (truth values, parity, bit counts and scans stored as values,
//     setbit and clrbit into a separate destination);
//   - the literal reader, which finds the extent of a literal and hands it
//     to mpz_set_str;
//   - the nine type operations, and the entry points mpz_expr (variables as
//     a null-terminated argument list) and mpz_expr_ex (explicit table,
//     length and variable array).
//
// Precedence, tightest first: "**" (220, right-associative); prefix "~" "!" "-" (210); "*" "/" "%" (200);
// "+" "-" (190); "<<" ">>" (180); "<" "<=" ">" ">=" (170); "==" "!=" (160);
// "&" (150); "^" (140); "|" (130); "&&" (120); "||" (110); ":" (101) and
// "?" (100).  "/" and "%" truncate toward zero (the remainder takes the
// dividend's sign), ">>" is the truncating quotient by a power of two, and
// the logic operators see integers as infinite two's complement.
//
// The functions with unsigned long arguments (fac, fib, lucnum, the index
// of bin and root, the exponent of "**") return EXPR_ERR_RANGE for any
// other value before the routine runs: fac(2**1000) and fib(-1) fail with
// that code.
//
// Arithmetic errors (a zero divisor or modulus, a square root or even root
// of a negative number) are not result codes: they take the
// library's error path in the middle of an evaluation.

#include "expr-front.h"
#include "expr-mpz.h"

#include "zrv-impl.h"

#include <cstdarg>
#include <cstring>

namespace {

using zrv::expr_fn;

const expr_op mpz_table[] = {
    // Powers bind tightest of all and associate to the right: 2**3**2 is
    // 2**9, -2**2 is -(2**2).  The exponent is an unsigned long.
    {"**", expr_fn(mpz_pow_ui), 0x250, 220},
    {"~", expr_fn(mpz_com), 0x140, 210},
    {"!", expr_fn(expr_mpz_sgn), EXPR_KIND_NOT, 210},
    {"-", expr_fn(mpz_neg), 0x140, 210},
    {"*", expr_fn(mpz_mul), 0x200, 200},
    {"/", expr_fn(mpz_tdiv_q), 0x200, 200},
    {"%", expr_fn(mpz_tdiv_r), 0x200, 200},
    {"+", expr_fn(mpz_add), 0x200, 190},
    {"-", expr_fn(mpz_sub), 0x200, 190},
    {"<<", expr_fn(mpz_mul_2exp), 0x210, 180},
    {">>", expr_fn(mpz_tdiv_q_2exp), 0x210, 180},
    {"<=", expr_fn(mpz_cmp), EXPR_KIND_LE, 170},
    {"<", expr_fn(mpz_cmp), EXPR_KIND_LT, 170},
    {">=", expr_fn(mpz_cmp), EXPR_KIND_GE, 170},
    {">", expr_fn(mpz_cmp), EXPR_KIND_GT, 170},
    {"==", expr_fn(mpz_cmp), EXPR_KIND_EQ, 160},
    {"!=", expr_fn(mpz_cmp), EXPR_KIND_NE, 160},
    {"&", expr_fn(mpz_and), 0x200, 150},
    {"^", expr_fn(mpz_xor), 0x200, 140},
    {"|", expr_fn(mpz_ior), 0x200, 130},
    {"&&", expr_fn(expr_mpz_sgn), EXPR_KIND_AND, 120},
    {"||", expr_fn(expr_mpz_sgn), EXPR_KIND_OR, 110},
    {":", nullptr, EXPR_KIND_COLON, 101},
    {"?", expr_fn(expr_mpz_sgn), EXPR_KIND_QUERY, 100},
    {")", nullptr, EXPR_KIND_CLOSE, 4},
    {"(", nullptr, EXPR_KIND_OPEN, 3},
    {",", nullptr, EXPR_KIND_COMMA, 2},
    {"$", nullptr, EXPR_KIND_VAR, 1},
    {"abs", expr_fn(mpz_abs), 0x100, 0},
    {"bin", expr_fn(mpz_bin_ui), 0x210, 0},
    {"clrbit", expr_fn(expr_mpz_clrbit), 0x210, 0},
    {"cmp", expr_fn(mpz_cmp), 0x220, 0},
    {"cmpabs", expr_fn(mpz_cmpabs), 0x220, 0},
    {"congruent_p", expr_fn(mpz_congruent_p), 0x320, 0},
    {"divisible_p", expr_fn(mpz_divisible_p), 0x220, 0},
    {"even_p", expr_fn(expr_mpz_even_p), 0x120, 0},
    {"fib", expr_fn(mpz_fib_ui), 0x110, 0},
    {"fac", expr_fn(mpz_fac_ui), 0x110, 0},
    {"gcd", expr_fn(mpz_gcd), 0x280, 0},
    {"hamdist", expr_fn(expr_mpz_hamdist), 0x200, 0},
    // The success flag of mpz_invert is not used: without an inverse the
    // destination, which is the first argument, keeps its value.
    {"invert", expr_fn(mpz_invert), 0x200, 0},
    // The Jacobi routine is the Kronecker symbol for every divisor.
    {"jacobi", expr_fn(mpz_jacobi), 0x220, 0},
    {"kronecker", expr_fn(mpz_jacobi), 0x220, 0},
    {"lcm", expr_fn(mpz_lcm), 0x280, 0},
    {"lucnum", expr_fn(mpz_lucnum_ui), 0x110, 0},
    {"max", expr_fn(mpz_cmp), EXPR_KIND_MAX, 0},
    {"min", expr_fn(mpz_cmp), EXPR_KIND_MIN, 0},
    {"nextprime", expr_fn(mpz_nextprime), 0x100, 0},
    {"odd_p", expr_fn(expr_mpz_odd_p), 0x120, 0},
    {"perfect_power_p", expr_fn(mpz_perfect_power_p), 0x120, 0},
    {"perfect_square_p", expr_fn(mpz_perfect_square_p), 0x120, 0},
    {"popcount", expr_fn(expr_mpz_popcount), 0x100, 0},
    // b to the power e modulo |m|, in [0, |m|); a negative e inverts b.
    {"powm", expr_fn(mpz_powm), 0x300, 0},
    // 2 (prime), 1 (probable prime) or 0 (composite).
    {"probab_prime_p", expr_fn(expr_mpz_probab_prime_p), 0x120, 0},
    // The truncated n-th root; whether it was exact is not reported.
    {"root", expr_fn(mpz_root), 0x210, 0},
    {"scan0", expr_fn(expr_mpz_scan0), 0x210, 0},
    {"scan1", expr_fn(expr_mpz_scan1), 0x210, 0},
    {"setbit", expr_fn(expr_mpz_setbit), 0x210, 0},
    {"tstbit", expr_fn(mpz_tstbit), 0x230, 0},
    {"sgn", expr_fn(expr_mpz_sgn), 0x120, 0},
    {"sqrt", expr_fn(mpz_sqrt), 0x100, 0},
    {nullptr, nullptr, 0, 0},
};

// The nine type operations.  The result takes the final value by exchange
// (its old value goes back into the slot and is released with the stack);
// op_set_si stores a signed long.  Integers have no precision.
using mpz_front = zrv::expr_front<mpz_struct, mpz_clear, mpz_fits_ulong_p, mpz_get_ui, expr_mpz_init,
                                  expr_mpz_read_number, mpz_set, mpz_swap, mpz_set_si, mpz_swap>;

}  // namespace

extern "C" {

const expr_op *const mpz_expr_ops = mpz_table;

int expr_mpz_sgn(mpz_srcptr x) noexcept { return mpz_sgn(x); }

int expr_mpz_even_p(mpz_srcptr x) noexcept { return x->_mp_size == 0 || (x->_mp_d[0] & 1) == 0; }

int expr_mpz_odd_p(mpz_srcptr x) noexcept { return expr_mpz_even_p(x) == 0; }

void expr_mpz_popcount(mpz_ptr r, mpz_srcptr x) noexcept { mpz_set_ui(r, mpz_popcount(x)); }

void expr_mpz_hamdist(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) noexcept { mpz_set_ui(r, mpz_hamdist(x, y)); }

void expr_mpz_scan0(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept { mpz_set_ui(r, mpz_scan0(x, i)); }

void expr_mpz_scan1(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept { mpz_set_ui(r, mpz_scan1(x, i)); }

void expr_mpz_setbit(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept {
  if (r != x) mpz_set(r, x);
  mpz_setbit(r, i);
}

void expr_mpz_clrbit(mpz_ptr r, mpz_srcptr x, unsigned long i) noexcept {
  if (r != x) mpz_set(r, x);
  mpz_clrbit(r, i);
}

// The table's entry has one argument; the repetition count is the one the
// next-prime search uses: the Baillie-PSW test and one Miller-Rabin test
// with a pseudo-random base.
int expr_mpz_probab_prime_p(mpz_srcptr x) noexcept { return mpz_probab_prime_p(x, 25); }

void expr_mpz_init(mpz_ptr x, unsigned long) noexcept { mpz_init(x); }

// The extent of a literal is an optional "0", "0x" or "0b" prefix (the
// prefix letters lowercase only) followed by the characters that are
// digits below the digit limit: the base, or 10 when the base is 0.  The
// limit stays 10 after a base-0 prefix, so "0x100" is 256 while "0xff"
// stops after "0x" (which reads as 0) and leaves "ff" to the parser.  The
// extent is then converted by mpz_set_str, which decides validity: in base
// 10, "0x100" is no literal at all.  Signs are never part of a literal,
// and a negative base admits no digit.
size_t expr_mpz_read_number(mpz_ptr x, const char *text, size_t len, int base) noexcept {
  const int limit = base == 0 ? 10 : base;
  size_t n = 0;
  if (len > 0 && text[0] == '0') {
    n = 1;
    if (len > 1 && (text[1] == 'x' || text[1] == 'b')) n = 2;
  }
  while (n < len && zrv::expr_digit_value(static_cast<unsigned char>(text[n])) < limit) ++n;
  if (n == 0) return 0;  // the conversion would reject the empty text
  return zrv::expr_convert_extent(x, text, n, base, mpz_set_str) == 0 ? n : 0;
}

int mpz_expr_ex(const expr_op *table, mpz_ptr result, int base, const char *text, size_t len,
                mpz_srcptr const vars[26]) noexcept {
  return mpz_front::run(table, result, base, 0, text, len, vars);
}

int mpz_expr(mpz_ptr result, int base, const char *text, ...) noexcept {
  va_list ap;
  va_start(ap, text);
  int r = mpz_front::run_va(mpz_expr_ops, result, base, 0, text, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
