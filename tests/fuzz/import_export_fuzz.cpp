// Fuzz target: mpz_import and mpz_export round trips.
//
// Input: a parameter byte for the word size (1 to 16 bytes, or up to 40),
// one for order, endian and the buffer offset (0 to 7 bytes, so the
// aligned fast paths and the general path both run), one for the nail
// count (0 to 8 * size - 1), then the words themselves (as many whole
// words as the rest holds).
//
// Checks:
//   - the imported value equals the value assembled word by word with
//     shifts and additions from the words' bytes, nail bits dropped;
//   - mpz_export with the same parameters gives the minimal word count
//     (0 for zero), words of the same values with zero nail bits, into a
//     block it allocates and into a caller's buffer of exactly that size at
//     the same offset (the buffers end right after the words, so a write
//     past them is caught); importing the exported words gives the value
//     back;
//   - exporting zero returns the caller's pointer and stores a count of 0.

#include "fuzz_util.h"

#include <memory>

using fuzz::Z;

namespace {

// w = the value of one word of size bytes, most significant byte first when
// endian is 1, last when it is -1 or 0 (the host order of this platform).
void word_value(mpz_ptr w, const uint8_t *word, size_t size, int endian) {
  mpz_set_ui(w, 0);
  for (size_t k = 0; k < size; ++k) {
    uint8_t b = endian == 1 ? word[k] : word[size - 1 - k];
    mpz_mul_2exp(w, w, 8);
    mpz_add_ui(w, w, b);
  }
}

// Address of the word of significance i among count words in order.
const uint8_t *word_at(const uint8_t *base, size_t i, size_t count, size_t size, int order) {
  return base + (order == 1 ? count - 1 - i : i) * size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size_in) {
  fuzz::Bytes in(data, size_in);
  const uint8_t s = in.byte();
  const size_t size = (s & 0x80) ? s % 40 + 1 : s % 16 + 1;
  const uint8_t form = in.byte();
  const int order = (form & 1) ? 1 : -1;
  const int endian = static_cast<int>((form >> 1) % 3) - 1;
  const size_t offset = (form >> 3) & 7;
  const size_t nails = in.byte() % (8 * size);
  const size_t value_bits = 8 * size - nails;
  const size_t count = in.remaining() / size;
  size_t got = 0;
  const uint8_t *words = in.take(count * size, &got);

  const std::string shown = "size " + std::to_string(size) + " order " + std::to_string(order) + " endian " +
                            std::to_string(endian) + " nails " + std::to_string(nails) + " count " +
                            std::to_string(count) + " offset " + std::to_string(offset);

  // The words at the chosen offset from a 16-byte aligned block that ends
  // right after them.
  std::unique_ptr<uint8_t[]> src_block(new uint8_t[offset + count * size]);
  uint8_t *src = src_block.get() + offset;
  if (count > 0) std::memcpy(src, words, count * size);

  Z x;
  mpz_import(x, count, order, size, endian, nails, src);
  FUZZ_CHECK(fuzz::well_formed(x) && mpz_sgn(x) >= 0, shown);

  Z want, w;
  for (size_t i = count; i-- > 0;) {
    word_value(w, word_at(src, i, count, size, order), size, endian);
    mpz_tdiv_r_2exp(w, w, value_bits);
    mpz_mul_2exp(want, want, value_bits);
    mpz_add(want, want, w);
  }
  FUZZ_CHECK(mpz_cmp(x, want) == 0, shown + ": imported " + fuzz::hex(x) + " want " + fuzz::hex(want));

  const size_t bits = mpz_sgn(x) == 0 ? 0 : mpz_sizeinbase(x, 2);
  const size_t want_count = (bits + value_bits - 1) / value_bits;

  // Into a block the library allocates.
  size_t out_count = 12345;
  void *out = mpz_export(nullptr, &out_count, order, size, endian, nails, x);
  FUZZ_CHECK(out_count == want_count, shown + ": exported " + std::to_string(out_count) + " words");
  FUZZ_CHECK((out == nullptr) == (want_count == 0), shown);

  // Into a caller's buffer of exactly the size needed, at the same offset.
  std::unique_ptr<uint8_t[]> caller_block(new uint8_t[offset + want_count * size]);
  uint8_t *caller = caller_block.get() + offset;
  size_t caller_count = 12345;
  void *r = mpz_export(caller, &caller_count, order, size, endian, nails, x);
  FUZZ_CHECK(r == caller && caller_count == want_count, shown + ": export into the caller's buffer");

  const uint8_t *outs[2] = {static_cast<const uint8_t *>(out), caller};
  Z v;
  for (const uint8_t *o : outs) {
    if (want_count == 0) break;
    FUZZ_CHECK(std::memcmp(o, outs[0], want_count * size) == 0, shown + ": the two exports differ");
    for (size_t i = 0; i < want_count; ++i) {
      word_value(v, word_at(o, i, want_count, size, order), size, endian);
      FUZZ_CHECK(mpz_sizeinbase(v, 2) <= value_bits || mpz_sgn(v) == 0, shown + ": nail bits set in an exported word");
      word_value(w, word_at(src, i, count, size, order), size, endian);
      mpz_tdiv_r_2exp(w, w, value_bits);
      FUZZ_CHECK(mpz_cmp(v, w) == 0, shown + ": exported word " + std::to_string(i) + " is " + fuzz::hex(v) +
                                         " want " + fuzz::hex(w));
    }
  }
  Z back;
  mpz_import(back, want_count, order, size, endian, nails, caller);
  FUZZ_CHECK(mpz_cmp(back, x) == 0, shown + ": re-import of the exported words");

  if (out != nullptr) {
    void (*free_func)(void *, size_t);
    zrv_get_memory_functions(nullptr, nullptr, &free_func);
    free_func(out, want_count * size);
  }

  // Zero: the given pointer back, a count of 0, nothing written.
  Z zero;
  size_t zero_count = 99;
  FUZZ_CHECK(mpz_export(caller, &zero_count, order, size, endian, nails, zero) == caller && zero_count == 0, shown);
  return 0;
}
