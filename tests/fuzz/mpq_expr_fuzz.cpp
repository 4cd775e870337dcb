// Fuzz target: the rational expression front end (mpq_expr_ex) on
// arbitrary text.
//
// Input: one byte choosing the base (see base_from), then the text, at most
// kMaxText bytes, handed over with its length in a block of exactly that
// size (no terminator), so a read past the end is caught.  The variables
// a, b and c are defined (55, 99 and -1/3), the others are not.
//
// The table is the standard one with every routine behind the size and
// divisor guard of expr_guard.h.  Checks: no crash, no leak, no undefined
// behaviour, and
//   - the result code is one of EXPR_OK .. EXPR_ERR_RANGE;
//   - on failure the result record is untouched (same blocks, same value);
//   - on success it is canonical: positive denominator, parts coprime, zero
//     as 0/1.

#include "expr_guard.h"
#include "fuzz_util.h"

#include <vector>

using fuzz::Q;
using fuzz::Z;

namespace {

constexpr size_t kMaxText = 2048;
constexpr size_t kMaxLimbs = 256;

size_t limbs(const void *x) {
  const mpq_struct *q = static_cast<const mpq_struct *>(x);
  int n = q->_mp_num._mp_size, d = q->_mp_den._mp_size;
  return static_cast<size_t>((n < 0 ? -n : n) + (d < 0 ? -d : d));
}
int sign(const void *x) { return mpq_sgn(static_cast<const mpq_struct *>(x)); }
void set_one(void *x) { mpq_set_ui(static_cast<mpq_ptr>(x), 1, 1); }

const fuzz::NameRule kRules[] = {
    {"-", fuzz::Rule::plain},   {"*", fuzz::Rule::plain},   {"+", fuzz::Rule::plain},
    {"abs", fuzz::Rule::plain}, {"cmp", fuzz::Rule::plain}, {"den", fuzz::Rule::plain},
    {"num", fuzz::Rule::plain}, {"sgn", fuzz::Rule::plain}, {"==", fuzz::Rule::plain},
    {"!=", fuzz::Rule::plain},  {"/", fuzz::Rule::divisor_last}, {"<<", fuzz::Rule::count_grows},
    {">>", fuzz::Rule::count_grows}, {"**", fuzz::Rule::power},
};

const std::vector<expr_op> &table() {
  static const std::vector<expr_op> t = fuzz::guarded_table(
      mpq_expr_ops, kRules, sizeof kRules / sizeof kRules[0], fuzz::NumberOps{limbs, sign, set_one, nullptr}, kMaxLimbs);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const fuzz::TextCase input(data, size, false, kMaxText);

  Q a, b, c;
  mpq_set_ui(a, 55, 1);
  mpq_set_ui(b, 99, 1);
  mpq_set_si(c, -1, 3);
  mpq_srcptr vars[26] = {a.q, b.q, c.q};

  Q result, before;
  mpq_set_si(result, -0x1234567, 89);
  mpz_mul_2exp(mpq_numref(result.q), mpq_numref(result.q), 200);
  mpq_set(before, result);
  const mp_ptr num_block = result.q->_mp_num._mp_d, den_block = result.q->_mp_den._mp_d;

  fuzz::guard.cut = false;
  const int rc = mpq_expr_ex(table().data(), result, input.base, input.text.data(), input.text.size(), vars);
  const std::string shown = input.shown + " code " + std::to_string(rc);
  FUZZ_CHECK(rc >= EXPR_OK && rc <= EXPR_ERR_RANGE, shown);
  if (rc != EXPR_OK) {
    FUZZ_CHECK(result.q->_mp_num._mp_d == num_block && result.q->_mp_den._mp_d == den_block &&
                   mpq_equal(result, before),
               shown + ": result changed");
    return 0;
  }
  mpz_srcptr num = mpq_numref(result.q), den = mpq_denref(result.q);
  FUZZ_CHECK(fuzz::well_formed(num) && fuzz::well_formed(den), shown);
  Z g;
  mpz_gcd(g, num, den);
  FUZZ_CHECK(mpz_sgn(den) > 0 && mpz_cmp_ui(g, 1) == 0,
             shown + ": not in lowest terms: " + fuzz::hex(num) + "/" + fuzz::hex(den));
  return 0;
}
