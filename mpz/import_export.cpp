// Integers to and from arrays of words: mpz_import, mpz_export.
//
// A word array holds count words of size bytes.  order 1 puts the most
// significant word first, -1 the least significant; endian 1 puts the most
// significant byte of each word first, -1 the least significant, 0 the
// host order (least significant first here).  The top `nails` bits of each
// word carry no value, so each word holds v = 8 size - nails value bits.
//
// The general path treats the value as one bit stream, least significant
// bit first: words are visited from the least significant, bytes within a
// word from the least significant, and every byte contributes 8 bits (the
// byte holding the top of a word's value bits only its low v mod 8).  Limbs
// are filled or drained 64 bits at a time.  Plain 64-bit words (size 8, no
// nails) at an aligned address skip the stream and copy limbs, reversing
// words and/or bytes as order and endian ask.

#include "zrv-impl.h"

#include <cstdint>
#include <cstring>

using namespace zrv;

namespace {

// Address of byte i (0 = least significant) of word j (0 = least
// significant) of the array.
struct WordLayout {
  size_t count, size;
  bool msw_first, msb_first;
  size_t offset(size_t j, size_t i) const {
    size_t word = msw_first ? count - 1 - j : j;
    size_t byte = msb_first ? size - 1 - i : i;
    return word * size + byte;
  }
};

inline bool aligned8(const void *p) { return (reinterpret_cast<uintptr_t>(p) & 7) == 0; }

}  // namespace

extern "C" {

// x = the non-negative integer held in count words of size bytes at data.
void mpz_import(mpz_ptr x, size_t count, int order, size_t size, int endian, size_t nails,
                   const void *data) noexcept {
  ZRV_ASSERT_ALWAYS(nails < 8 * size);
  const size_t v = 8 * size - nails;
  const mp_size_t alloc = static_cast<mp_size_t>((count * v + 63) / 64);
  mp_ptr xp = MPZ_ENSURE_ALLOC(x, alloc);
  if (endian == 0) endian = -1;
  const auto *src = static_cast<const unsigned char *>(data);

  if (nails == 0 && size == 8 && aligned8(data) && !(order == 1 && endian == 1)) {
    const auto *w = static_cast<const mp_limb_t *>(data);
    const mp_size_t n = static_cast<mp_size_t>(count);
    if (order != 1 && endian != 1) {
      mpn_copyi(xp, w, n);
    } else if (order != 1) {
      for (mp_size_t i = 0; i < n; ++i) xp[i] = __builtin_bswap64(w[i]);
    } else {
      for (mp_size_t i = 0; i < n; ++i) xp[i] = w[n - 1 - i];
    }
  } else {
    const WordLayout lay{count, size, order == 1, endian == 1};
    limb acc = 0;
    int accbits = 0;
    mp_size_t n = 0;
    auto push = [&](limb byte, int nb) {
      acc |= byte << accbits;
      accbits += nb;
      if (accbits >= 64) {
        xp[n++] = acc;
        accbits -= 64;
        acc = byte >> (nb - accbits);  // the byte's bits above the stored limb
      }
    };
    const size_t whole = v / 8;
    const int part = static_cast<int>(v % 8);
    for (size_t j = 0; j < count; ++j) {
      for (size_t i = 0; i < whole; ++i) push(src[lay.offset(j, i)], 8);
      if (part != 0) push(src[lay.offset(j, whole)] & ((1u << part) - 1), part);
    }
    if (accbits > 0) xp[n++] = acc;
  }
  x->_mp_size = static_cast<int>(normalize(xp, alloc));
}

// Writes |x| as words of size bytes to out (allocated with the allocation
// hook when null: count * size bytes for the caller to free) and stores
// the word count through count_out (when not null).  x = 0 writes and
// allocates nothing and returns out as given.
void *mpz_export(void *out, size_t *count_out, int order, size_t size, int endian, size_t nails,
                    mpz_srcptr x) noexcept {
  size_t local_count;
  if (count_out == nullptr) count_out = &local_count;
  const mp_size_t n = ABSIZ(x);
  if (n == 0) {
    *count_out = 0;
    return out;
  }
  ZRV_ASSERT_ALWAYS(nails < 8 * size);
  const mp_srcptr xp = PTR(x);
  const size_t v = 8 * size - nails;
  const mp_bitcnt_t bits = mp_bitcnt_t(n) * 64 - count_leading_zeros(xp[n - 1]);
  const size_t count = (bits + v - 1) / v;
  *count_out = count;
  if (out == nullptr) out = __zrv_allocate_func(count * size);
  if (endian == 0) endian = -1;
  auto *dst = static_cast<unsigned char *>(out);

  if (nails == 0 && size == 8 && aligned8(out)) {
    // count = n here: whole limbs, the top one non-zero.
    auto *w = static_cast<mp_limb_t *>(out);
    for (mp_size_t i = 0; i < n; ++i) {
      limb l = endian == 1 ? __builtin_bswap64(xp[i]) : xp[i];
      w[order == 1 ? n - 1 - i : i] = l;
    }
    return out;
  }

  const WordLayout lay{count, size, order == 1, endian == 1};
  mp_size_t li = 0;  // next limb to read
  limb acc = 0;      // bits read but not yet written, low first
  int accbits = 0;
  // The next nb (1 to 8) bits of |x|, zeros beyond its top limb.
  auto take = [&](int nb) -> unsigned char {
    const limb mask = (limb(1) << nb) - 1;
    if (accbits >= nb) {
      limb r = acc & mask;
      acc >>= nb;
      accbits -= nb;
      return static_cast<unsigned char>(r);
    }
    limb next = li < n ? xp[li] : 0;
    ++li;
    limb r = (acc | (next << accbits)) & mask;
    int from_next = nb - accbits;  // 1..8
    acc = next >> from_next;
    accbits = 64 - from_next;
    return static_cast<unsigned char>(r);
  };
  const size_t whole = v / 8;
  const int part = static_cast<int>(v % 8);
  for (size_t j = 0; j < count; ++j) {
    size_t i = 0;
    for (; i < whole; ++i) dst[lay.offset(j, i)] = take(8);
    if (part != 0) dst[lay.offset(j, i++)] = take(part);
    for (; i < size; ++i) dst[lay.offset(j, i)] = 0;  // nail bytes
  }
  return out;
}

}  // extern "C"
