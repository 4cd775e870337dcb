// Fuzz target: mpz_set_str and mpz_init_set_str on arbitrary text.
//
// Input: one byte choosing the base (see base_from), then the text (up to
// its first NUL byte), copied into a block of exactly its length plus the
// terminator so that any read past the end is caught.
//
// Checks:
//   - acceptance and value agree with the reference reading (text_ref.h);
//   - a failed parse leaves the destination exactly as it was (same block,
//     same size, same limbs), and mpz_init_set_str leaves 0;
//   - a successful parse gives a well-formed record, and its text in the
//     base (10 for base 0) parses back to the same value; mpz_sizeinbase
//     is the digit count or one more.

#include "fuzz_util.h"
#include "text_ref.h"

using fuzz::Z;

namespace {

// The destination starts as a value with a block of its own, so that any
// change on failure shows.
void set_sentinel(mpz_ptr x) {
  mpz_set_ui(x, 0x5eed);
  mpz_mul_2exp(x, x, 130);
  mpz_sub_ui(x, x, 77);
  mpz_neg(x, x);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const fuzz::TextCase c(data, size, true);
  const int base = c.base;
  const std::vector<char> &text = c.text;
  const std::string &shown = c.shown;

  Z x, before, want;
  set_sentinel(x);
  mpz_set(before, x);
  const mp_ptr block = x.z->_mp_d;
  const int alloc = x.z->_mp_alloc;

  const bool valid = fuzz::ref_parse(want, text.data(), base);
  const int rc = mpz_set_str(x, text.data(), base);
  FUZZ_CHECK(rc == 0 || rc == -1, shown);
  FUZZ_CHECK((rc == 0) == valid, shown + (valid ? ": rejected" : ": accepted"));

  mpz_struct fresh[1];
  const int rc_init = mpz_init_set_str(fresh, text.data(), base);
  struct Clear {
    mpz_ptr z;
    ~Clear() { mpz_clear(z); }
  } clear_fresh{fresh};
  FUZZ_CHECK(rc_init == rc, shown + ": mpz_init_set_str disagrees");

  if (rc != 0) {
    FUZZ_CHECK(x.z->_mp_d == block && x.z->_mp_alloc == alloc && mpz_cmp(x, before) == 0,
               shown + ": destination changed by a failed parse");
    FUZZ_CHECK(mpz_cmp_ui(fresh, 0) == 0, shown + ": mpz_init_set_str left " + fuzz::hex(fresh));
    return 0;
  }

  FUZZ_CHECK(fuzz::well_formed(x), shown);
  FUZZ_CHECK(mpz_cmp(x, want) == 0, shown + ": got " + fuzz::hex(x) + " want " + fuzz::hex(want));
  FUZZ_CHECK(mpz_cmp(fresh, want) == 0, shown + ": mpz_init_set_str got " + fuzz::hex(fresh));

  const int out_base = base >= 2 ? base : 10;
  char *printed = mpz_get_str(nullptr, out_base, x);
  FUZZ_CHECK(printed != nullptr, shown);
  const size_t len = std::strlen(printed);
  const size_t digits = len - (printed[0] == '-');
  const size_t estimate = mpz_sizeinbase(x, out_base);
  FUZZ_CHECK(estimate == digits || estimate == digits + 1,
             shown + ": sizeinbase " + std::to_string(estimate) + " for " + std::to_string(digits) + " digits");
  Z back;
  FUZZ_CHECK(mpz_set_str(back, printed, out_base) == 0, shown + ": printed text \"" + printed + "\" rejected");
  FUZZ_CHECK(mpz_cmp(back, x) == 0, shown + ": printed text \"" + printed + "\" reads back differently");
  void (*free_func)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_func);
  free_func(printed, len + 1);
  return 0;
}
