// Fuzz target: mpq_set_str on arbitrary text.
//
// Input: one byte choosing the base (see base_from), then the text (up to
// its first NUL byte) in a block of exactly its length plus the terminator.
//
// The text is "numerator" or "numerator/denominator" (split at the first
// '/'), each part read by the integer rules, without reduction or sign
// adjustment.  Checks against the reference reading of the parts
// (text_ref.h):
//   - without '/': the denominator becomes 1, the numerator is the value,
//     or keeps its old value when the text is invalid;
//   - with '/': an invalid numerator leaves both parts as they were; a
//     valid numerator is stored, and an invalid denominator then keeps its
//     old value; the call succeeds only when both parts are valid;
//   - a successful parse prints (mpq_get_str, base 10 for base 0) to a text
//     that parses back to the identical record (mpq_equal).

#include "fuzz_util.h"
#include "text_ref.h"

using fuzz::Q;
using fuzz::Z;


extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const fuzz::TextCase c(data, size, true);
  const int base = c.base;
  const std::vector<char> &text = c.text;
  const std::string &shown = c.shown;

  // Old parts: distinct values with blocks of their own.
  Q q;
  mpz_set_si(mpq_numref(q), -123456789);
  mpz_mul_2exp(mpq_numref(q), mpq_numref(q), 100);
  mpz_set_ui(mpq_denref(q), 987654321);
  mpz_mul_2exp(mpq_denref(q), mpq_denref(q), 70);

  // Expected parts from the reference reading.
  Z num, den;
  mpz_set(num, mpq_numref(q));
  mpz_set(den, mpq_denref(q));
  bool ok;
  const char *slash = std::strchr(text.data(), '/');
  if (slash == nullptr) {
    mpz_set_ui(den, 1);
    ok = fuzz::ref_parse(num, text.data(), base);
  } else {
    std::string head(text.data(), static_cast<size_t>(slash - text.data()));
    ok = fuzz::ref_parse(num, head.c_str(), base) && fuzz::ref_parse(den, slash + 1, base);
  }

  const int rc = mpq_set_str(q, text.data(), base);
  FUZZ_CHECK((rc == 0) == ok, shown + (ok ? ": rejected" : ": accepted"));
  FUZZ_CHECK(rc == 0 || rc == -1, shown + ": result " + std::to_string(rc));
  FUZZ_CHECK(fuzz::well_formed(mpq_numref(q)) && fuzz::well_formed(mpq_denref(q)), shown);
  FUZZ_CHECK(mpz_cmp(mpq_numref(q), num) == 0,
             shown + ": numerator " + fuzz::hex(mpq_numref(q)) + " want " + fuzz::hex(num));
  FUZZ_CHECK(mpz_cmp(mpq_denref(q), den) == 0,
             shown + ": denominator " + fuzz::hex(mpq_denref(q)) + " want " + fuzz::hex(den));
  if (rc != 0) return 0;

  const int out_base = base >= 2 ? base : 10;
  char *printed = mpq_get_str(nullptr, out_base, q);
  FUZZ_CHECK(printed != nullptr, shown);
  Q back;
  FUZZ_CHECK(mpq_set_str(back, printed, out_base) == 0, shown + ": printed text \"" + printed + "\" rejected");
  FUZZ_CHECK(mpq_equal(back, q), shown + ": printed text \"" + printed + "\" reads back differently");
  void (*free_func)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_func);
  free_func(printed, std::strlen(printed) + 1);
  return 0;
}
