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
// Precedence, tightest first: prefix "~" "!" "-" (210); "*" "/" "%" (200);
// "+" "-" (190); "<<" ">>" (180); "<" "<=" ">" ">=" (170); "==" "!=" (160);
// "&" (150); "^" (140); "|" (130); "&&" (120); "||" (110); ":" (101) and
// "?" (100).  "/" and "%" truncate toward zero (the remainder takes the
// dividend's sign), ">>" is the truncating quotient by a power of two, and
// the logic operators see integers as infinite two's complement.
//
// Arithmetic errors (a zero divisor) are not result codes: they take the
// library's error path in the middle of an evaluation.

#include "expr-impl.h"
#include "expr-mpz.h"

#include "zrv-impl.h"

#include <cstdarg>
#include <cstring>

namespace {

// The table stores every routine under the generic function type; the
// evaluator casts it back to the signature that the kind word implies.
template <class F>
expr_fn_t fn(F *f) {
  return reinterpret_cast<expr_fn_t>(f);
}

const expr_op mpz_table[] = {
    {"~", fn(mpz_com), 0x140, 210},
    {"!", fn(expr_mpz_sgn), EXPR_KIND_NOT, 210},
    {"-", fn(mpz_neg), 0x140, 210},
    {"*", fn(mpz_mul), 0x200, 200},
    {"/", fn(mpz_tdiv_q), 0x200, 200},
    {"%", fn(mpz_tdiv_r), 0x200, 200},
    {"+", fn(mpz_add), 0x200, 190},
    {"-", fn(mpz_sub), 0x200, 190},
    {"<<", fn(mpz_mul_2exp), 0x210, 180},
    {">>", fn(mpz_tdiv_q_2exp), 0x210, 180},
    {"<=", fn(mpz_cmp), EXPR_KIND_LE, 170},
    {"<", fn(mpz_cmp), EXPR_KIND_LT, 170},
    {">=", fn(mpz_cmp), EXPR_KIND_GE, 170},
    {">", fn(mpz_cmp), EXPR_KIND_GT, 170},
    {"==", fn(mpz_cmp), EXPR_KIND_EQ, 160},
    {"!=", fn(mpz_cmp), EXPR_KIND_NE, 160},
    {"&", fn(mpz_and), 0x200, 150},
    {"^", fn(mpz_xor), 0x200, 140},
    {"|", fn(mpz_ior), 0x200, 130},
    {"&&", fn(expr_mpz_sgn), EXPR_KIND_AND, 120},
    {"||", fn(expr_mpz_sgn), EXPR_KIND_OR, 110},
    {":", nullptr, EXPR_KIND_COLON, 101},
    {"?", fn(expr_mpz_sgn), EXPR_KIND_QUERY, 100},
    {")", nullptr, EXPR_KIND_CLOSE, 4},
    {"(", nullptr, EXPR_KIND_OPEN, 3},
    {",", nullptr, EXPR_KIND_COMMA, 2},
    {"$", nullptr, EXPR_KIND_VAR, 1},
    {"abs", fn(mpz_abs), 0x100, 0},
    {"clrbit", fn(expr_mpz_clrbit), 0x210, 0},
    {"cmp", fn(mpz_cmp), 0x220, 0},
    {"cmpabs", fn(mpz_cmpabs), 0x220, 0},
    {"congruent_p", fn(mpz_congruent_p), 0x320, 0},
    {"divisible_p", fn(mpz_divisible_p), 0x220, 0},
    {"even_p", fn(expr_mpz_even_p), 0x120, 0},
    {"gcd", fn(mpz_gcd), 0x280, 0},
    {"hamdist", fn(expr_mpz_hamdist), 0x200, 0},
    // The success flag of mpz_invert is not used: without an inverse the
    // destination, which is the first argument, keeps its value.
    {"invert", fn(mpz_invert), 0x200, 0},
    {"lcm", fn(mpz_lcm), 0x280, 0},
    {"max", fn(mpz_cmp), EXPR_KIND_MAX, 0},
    {"min", fn(mpz_cmp), EXPR_KIND_MIN, 0},
    {"odd_p", fn(expr_mpz_odd_p), 0x120, 0},
    {"popcount", fn(expr_mpz_popcount), 0x100, 0},
    {"scan0", fn(expr_mpz_scan0), 0x210, 0},
    {"scan1", fn(expr_mpz_scan1), 0x210, 0},
    {"setbit", fn(expr_mpz_setbit), 0x210, 0},
    {"tstbit", fn(mpz_tstbit), 0x230, 0},
    {"sgn", fn(expr_mpz_sgn), 0x120, 0},
    {nullptr, nullptr, 0, 0},
};

// Type operations, in the generic signatures of expr_state.
void op_clear(void *x) { mpz_clear(static_cast<mpz_ptr>(x)); }
int op_fits_ulong(const void *x) { return mpz_fits_ulong_p(static_cast<mpz_srcptr>(x)); }
unsigned long op_get_ulong(const void *x) { return mpz_get_ui(static_cast<mpz_srcptr>(x)); }
void op_init(void *x, unsigned long precision) { expr_mpz_init(static_cast<mpz_ptr>(x), precision); }
size_t op_read_number(void *x, const char *text, size_t len, int base) {
  return expr_mpz_read_number(static_cast<mpz_ptr>(x), text, len, base);
}
void op_set(void *dst, const void *src) { mpz_set(static_cast<mpz_ptr>(dst), static_cast<mpz_srcptr>(src)); }
// The result takes the final value by exchange; its old value goes back
// into the slot and is released with the stack.
void op_set_or_swap(void *dst, void *src) { mpz_swap(static_cast<mpz_ptr>(dst), static_cast<mpz_ptr>(src)); }
void op_set_si(void *dst, long v) { mpz_set_si(static_cast<mpz_ptr>(dst), v); }
void op_swap(void *a, void *b) { mpz_swap(static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(b)); }

// Value of a digit character (0-9, then letters of either case from 10 to
// 35), or 255 for anything else: never below any usable limit.
inline int digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 255;
}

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
  while (n < len && digit_value(static_cast<unsigned char>(text[n])) < limit) ++n;
  if (n == 0) return 0;  // the conversion would reject the empty text

  char *buffer = static_cast<char *>((*__zrv_allocate_func)(n + 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  int r = mpz_set_str(x, buffer, base);
  (*__zrv_free_func)(buffer, n + 1);
  return r == 0 ? n : 0;
}

int mpz_expr_ex(const expr_op *table, mpz_ptr result, int base, const char *text, size_t len,
                mpz_srcptr const vars[26]) noexcept {
  const void *v[26];
  for (int i = 0; i < 26; ++i) v[i] = vars != nullptr ? vars[i] : nullptr;

  expr_state s;
  std::memset(&s, 0, sizeof s);
  s.table = table;
  s.result = result;
  s.base = base;
  s.text = text;
  s.text_len = len;
  s.vars = v;
  s.op_clear = op_clear;
  s.op_fits_ulong = op_fits_ulong;
  s.op_get_ulong = op_get_ulong;
  s.op_init = op_init;
  s.op_read_number = op_read_number;
  s.op_set = op_set;
  s.op_set_or_swap = op_set_or_swap;
  s.op_set_si = op_set_si;
  s.op_swap = op_swap;
  return expr_evaluate(&s);
}

int mpz_expr(mpz_ptr result, int base, const char *text, ...) noexcept {
  void *vars[26];
  va_list ap;
  va_start(ap, text);
  int r = expr_collect_vars(vars, ap);
  va_end(ap);
  if (r != EXPR_OK) return r;
  mpz_srcptr z[26];
  for (int i = 0; i < 26; ++i) z[i] = static_cast<mpz_srcptr>(vars[i]);
  return mpz_expr_ex(mpz_expr_ops, result, base, text, std::strlen(text), z);
}

}  // extern "C"
