// Fuzz target: the float expression front end (mpf_expr_ex) on arbitrary
// text.
//
// Input: one byte choosing the evaluation precision (1 to 4033 bits) and
// whether the result record has that precision or another one, one byte
// choosing the base (see base_from), then the text, at most kMaxText
// bytes, handed over with its length in a block of exactly that size (no
// terminator), so a read past the end is caught.  The variables a, b and c
// are defined (55, 99 and -1/3), the others are not.
//
// Floats do not grow in limbs (every value has the evaluation precision)
// but in their exponent, and an exponent beyond 64 bits ends the program
// with the overflow report.  So the table is the standard one with every
// routine behind the guard of expr_guard.h, which refuses operands whose
// exponent passes 2^60 limbs (one product, quotient or shift of operands
// within that bound stays below 2^62), powers whose count times the
// operand's exponent (plus one) passes 2^60, zero divisors, and square
// roots of negative numbers (sqrt is not listed below, and the guard
// refuses zero and negative operands of entries it does not know); texts
// with a literal exponent of more than 9 digits are left out (below
// 62^9 < 2^56 a literal's exponent stays below 2^53 limbs).
//
// Checks: no crash, no leak, no undefined behaviour, and
//   - the result code is one of EXPR_OK .. EXPR_ERR_RANGE;
//   - on failure the result record is untouched (same block, precision and
//     value);
//   - on success it is well formed with its own precision, and a result
//     record of the evaluation precision (which takes the value by
//     exchange) holds the same value before it is set to the other one;
//   - the variables are never written.

#include "expr_guard.h"
#include "fuzz_util.h"

#include <cctype>
#include <vector>

using fuzz::F;

namespace {

constexpr size_t kMaxText = 2048;
constexpr size_t kMaxLimbs = 256;
constexpr uint64_t kMaxExponent = uint64_t(1) << 60;
constexpr size_t kMaxExponentDigits = 9;

size_t limbs(const void *x) {
  int s = static_cast<const mpf_struct *>(x)->_mp_size;
  return static_cast<size_t>(s < 0 ? -s : s);
}
int sign(const void *x) { return mpf_sgn(static_cast<const mpf_struct *>(x)); }
void set_one(void *x) { mpf_set_ui(static_cast<mpf_ptr>(x), 1); }
uint64_t exponent(const void *x) {
  const mpf_struct *f = static_cast<const mpf_struct *>(x);
  if (f->_mp_size == 0) return 0;
  return f->_mp_exp < 0 ? 0 - static_cast<uint64_t>(f->_mp_exp) : static_cast<uint64_t>(f->_mp_exp);
}

// Every table routine but the division and the power keeps its result
// within a few limbs of its operands' exponents; "<<" and ">>" move it by
// at most 2^58 limbs.
const fuzz::NameRule kRules[] = {
    {"-", fuzz::Rule::plain},     {"*", fuzz::Rule::plain},         {"+", fuzz::Rule::plain},
    {"<<", fuzz::Rule::plain},    {">>", fuzz::Rule::plain},        {"abs", fuzz::Rule::plain},
    {"ceil", fuzz::Rule::plain},  {"cmp", fuzz::Rule::plain},       {"eq", fuzz::Rule::plain},
    {"floor", fuzz::Rule::plain}, {"integer_p", fuzz::Rule::plain}, {"reldiff", fuzz::Rule::plain},
    {"sgn", fuzz::Rule::plain},   {"trunc", fuzz::Rule::plain},     {"/", fuzz::Rule::divisor_last},
    {"**", fuzz::Rule::power},
};

const std::vector<expr_op> &table() {
  fuzz::guard.max_exponent = kMaxExponent;
  static const std::vector<expr_op> t =
      fuzz::guarded_table(mpf_expr_ops, kRules, sizeof kRules / sizeof kRules[0],
                          fuzz::NumberOps{limbs, sign, set_one, exponent}, kMaxLimbs);
  return t;
}

// True when some exponent marker ('@', 'e', 'E', with an optional '-') is
// followed by more than kMaxExponentDigits letters and digits.  That covers
// every literal exponent the front end can read, in any base, and more.
bool long_exponent(const std::vector<char> &text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '@' && text[i] != 'e' && text[i] != 'E') continue;
    size_t k = i + 1;
    if (k < text.size() && text[k] == '-') ++k;
    size_t digits = 0;
    while (k < text.size() && std::isalnum(static_cast<unsigned char>(text[k]))) ++k, ++digits;
    if (digits > kMaxExponentDigits) return true;
  }
  return false;
}

bool well_formed(mpf_srcptr x, int prec) {
  const int n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
  if (x->_mp_prec != prec || n > prec + 1) return false;
  return n == 0 || x->_mp_d[n - 1] != 0;
}

// Bit-for-bit equality of two records' values (sign, exponent, limbs).
bool same(mpf_srcptr x, mpf_srcptr y) {
  if (x->_mp_size != y->_mp_size) return false;
  const int n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
  if (n == 0) return true;
  if (x->_mp_exp != y->_mp_exp) return false;
  for (int k = 0; k < n; ++k)
    if (x->_mp_d[k] != y->_mp_d[k]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const unsigned long bits = 1 + static_cast<unsigned long>(data[0] % 64) * 64;
  const bool other_precision = (data[0] & 0x40) != 0;
  const fuzz::TextCase input(data + 1, size - 1, false, kMaxText);
  if (long_exponent(input.text)) return 0;

  F a(bits), b(bits), c(bits), a0(bits), b0(bits), c0(bits);
  mpf_set_ui(a, 55);
  mpf_set_ui(b, 99);
  mpf_set_si(c, -1);
  mpf_div_ui(c, c, 3);
  mpf_set(a0, a);
  mpf_set(b0, b);
  mpf_set(c0, c);
  mpf_srcptr vars[26] = {a, b, c};

  // The result record: of the evaluation precision (the value comes by
  // exchange) or of another one (the value is copied and truncated).
  F result(bits), before(bits), wide(other_precision ? bits + 200 : 64);
  mpf_ptr target = other_precision ? wide.f : result.f;
  mpf_set_si(target, -0x1234567);
  mpf_mul_2exp(target, target, 200);
  mpf_set(before, target);
  const int prec = target->_mp_prec;
  const mp_ptr block = target->_mp_d;

  fuzz::guard.cut = false;
  const int rc = mpf_expr_ex(table().data(), target, input.base, bits, input.text.data(), input.text.size(), vars);
  const std::string shown = input.shown + " bits " + std::to_string(bits) + " code " + std::to_string(rc);
  FUZZ_CHECK(rc >= EXPR_OK && rc <= EXPR_ERR_RANGE, shown);
  FUZZ_CHECK(same(a, a0) && same(b, b0) && same(c, c0), shown + ": a variable changed");
  if (rc != EXPR_OK) {
    FUZZ_CHECK(target->_mp_d == block && target->_mp_prec == prec && same(target, before),
               shown + ": result changed");
    return 0;
  }
  FUZZ_CHECK(well_formed(target, prec), shown + ": malformed result");
  if (!other_precision || fuzz::guard.cut) return 0;

  // The same evaluation into a record of the evaluation precision, then
  // copied to the other precision, gives the other result exactly.
  fuzz::guard.cut = false;
  FUZZ_CHECK(mpf_expr_ex(table().data(), result, input.base, bits, input.text.data(), input.text.size(), vars) ==
                 EXPR_OK,
             shown + ": second evaluation failed");
  FUZZ_CHECK(well_formed(result, result.f->_mp_prec), shown + ": malformed result");
  if (fuzz::guard.cut) return 0;
  F copied(bits + 200);
  mpf_set(copied, result);
  FUZZ_CHECK(same(copied, wide), shown + ": results of the two precisions differ");
  return 0;
}
