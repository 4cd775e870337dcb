// Fuzz target: the integer expression front end (mpz_expr_ex) on arbitrary
// text.
//
// Input: one byte choosing the base (see base_from), then the text, at most
// kMaxText bytes, handed over with its length in a block of exactly that
// size (no terminator), so a read past the end is caught.  The variables
// a, b and c are defined (55, 99 and -2^70), the others are not.
//
// The table is the standard one with every routine behind the size and
// divisor guard of expr_guard.h.  Checks: no crash, no leak, no undefined
// behaviour, and
//   - the result code is one of EXPR_OK .. EXPR_ERR_RANGE;
//   - on failure the result record is untouched (same block, same value);
//   - on success it is well formed.

#include "expr_guard.h"
#include "fuzz_util.h"

#include <vector>

using fuzz::Z;

namespace {

constexpr size_t kMaxText = 2048;
constexpr size_t kMaxLimbs = 256;

size_t limbs(const void *x) {
  int s = static_cast<const mpz_struct *>(x)->_mp_size;
  return static_cast<size_t>(s < 0 ? -s : s);
}
int sign(const void *x) { return mpz_sgn(static_cast<const mpz_struct *>(x)); }
void set_one(void *x) { mpz_set_ui(static_cast<mpz_ptr>(x), 1); }

const fuzz::NameRule kRules[] = {
    {"~", fuzz::Rule::plain},        {"-", fuzz::Rule::plain},          {"*", fuzz::Rule::plain},
    {"+", fuzz::Rule::plain},        {"&", fuzz::Rule::plain},          {"^", fuzz::Rule::plain},
    {"|", fuzz::Rule::plain},        {"abs", fuzz::Rule::plain},        {"cmp", fuzz::Rule::plain},
    {"cmpabs", fuzz::Rule::plain},   {"congruent_p", fuzz::Rule::plain}, {"divisible_p", fuzz::Rule::plain},
    {"even_p", fuzz::Rule::plain},   {"odd_p", fuzz::Rule::plain},      {"gcd", fuzz::Rule::plain},
    {"lcm", fuzz::Rule::plain},      {"hamdist", fuzz::Rule::plain},    {"invert", fuzz::Rule::plain},
    {"popcount", fuzz::Rule::plain}, {"sgn", fuzz::Rule::plain},        {"/", fuzz::Rule::divisor_last},
    {"%", fuzz::Rule::divisor_last}, {"<<", fuzz::Rule::count_grows},   {"setbit", fuzz::Rule::count_grows},
    {"clrbit", fuzz::Rule::count_grows}, {">>", fuzz::Rule::count_free}, {"tstbit", fuzz::Rule::count_free},
    {"scan0", fuzz::Rule::count_free}, {"scan1", fuzz::Rule::count_free},
    {"**", fuzz::Rule::power},         {"root", fuzz::Rule::root},
    {"nextprime", fuzz::Rule::costly}, {"probab_prime_p", fuzz::Rule::costly},
};

const std::vector<expr_op> &table() {
  static const std::vector<expr_op> t = fuzz::guarded_table(
      mpz_expr_ops, kRules, sizeof kRules / sizeof kRules[0], fuzz::NumberOps{limbs, sign, set_one, nullptr}, kMaxLimbs);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const fuzz::TextCase input(data, size, false, kMaxText);

  Z a(55), b(99), c(-1);
  mpz_mul_2exp(c, c, 70);
  mpz_srcptr vars[26] = {a, b, c};

  Z result, before;
  mpz_set_si(result, -0x1234567);
  mpz_mul_2exp(result, result, 200);
  mpz_set(before, result);
  const mp_ptr block = result.z->_mp_d;

  fuzz::guard.cut = false;
  const int rc = mpz_expr_ex(table().data(), result, input.base, input.text.data(), input.text.size(), vars);
  const std::string shown = input.shown + " code " + std::to_string(rc);
  FUZZ_CHECK(rc >= EXPR_OK && rc <= EXPR_ERR_RANGE, shown);
  if (rc != EXPR_OK) {
    FUZZ_CHECK(result.z->_mp_d == block && mpz_cmp(result, before) == 0, shown + ": result changed");
    return 0;
  }
  FUZZ_CHECK(fuzz::well_formed(result), shown);
  return 0;
}
