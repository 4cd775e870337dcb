// Digit values in any base from 2 to 256 -> limb vector.
//
// Power-of-two bases (k = log2 b bits per digit).  The digits are walked
// from the least significant, each k-bit value OR-ed into an accumulator at
// the current bit count; a full accumulator becomes the next limb and keeps
// the bits of the digit that did not fit.  Leading zero digits can leave
// zero limbs at the top; callers normalize.
//
// Other bases, schoolbook (fewer than SET_STR_PRECOMPUTE_MIN digits).
// Digits are taken in groups of c = digits_per_limb from the most
// significant end; a group's value v < bb = b^c fits a limb, and the number
// so far becomes number * bb + v in one multiply-by-limb pass (mpn_mul_1c
// with v as the carry in).  The last group, 1 to c digits, uses b^len
// instead of bb.  Leading zero groups store nothing, so the result is
// normalized.  Quadratic: each group costs a pass over the number.
//
// Other bases, from SET_STR_PRECOMPUTE_MIN digits: divide and conquer on a
// table of powers of the base, in radix_dc.cpp.

#include "mpn/radix.h"
#include "mpn/radix_decimal.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

mp_size_t set_str_pow2(mp_ptr rp, const unsigned char *str, size_t len, int k) {
  limb acc = 0;
  int nbits = 0;
  mp_size_t size = 0;
  for (size_t j = len; j-- > 0;) {
    limb d = str[j];
    acc |= d << nbits;
    nbits += k;
    if (nbits >= 64) {
      rp[size++] = acc;
      nbits -= 64;
      acc = d >> (k - nbits);  // the digit's bits above the stored limb
    }
  }
  if (acc != 0) rp[size++] = acc;
  return size;
}

// Value of the n digits at s.  Base 10 always has n = 19 here: three
// digits, then two words of eight folded as in radix_decimal.h.  TEXT
// reads characters '0'..'9' instead of digit values.
template <int BASE, bool TEXT = false>
inline limb fold(const unsigned char *s, size_t n, limb b) {
  if constexpr (BASE == 10) {
    (void)b;
    (void)n;
    constexpr limb z = TEXT ? '0' : 0;
    const limb head = (s[0] - z) * 100 + (s[1] - z) * 10 + (s[2] - z);
    const limb w1 = fold8(load8(s + 3) - (TEXT ? SWAR_ZEROS : 0));
    const limb w2 = fold8(load8(s + 11) - (TEXT ? SWAR_ZEROS : 0));
    return (head * 100000000 + w1) * 100000000 + w2;
  } else {
    static_assert(!TEXT);
    limb v = 0;
    for (size_t i = 0; i < n; ++i) v = v * b + s[i];
    return v;
  }
}

// rp = rp * m + v on a number of `size` limbs; returns the new size.
inline mp_size_t mul_add_limb(mp_ptr rp, mp_size_t size, limb m, limb v) {
  if (size == 0) {
    rp[0] = v;
    return v != 0;
  }
  limb cy = mpn_mul_1c(rp, rp, size, m, v);
  rp[size] = cy;
  return size + (cy != 0);
}

template <int BASE, bool TEXT = false>
mp_size_t schoolbook(mp_ptr rp, const unsigned char *str, size_t len, int base) {
  const radix_row &row = __zrvn_bases[base];
  const size_t c = static_cast<size_t>(row.digits_per_limb);
  const limb bb = row.big_base;
  const limb b = static_cast<limb>(base);
  constexpr unsigned char z = TEXT ? '0' : 0;
  mp_size_t size = 0;
  size_t i = 0;
  for (; i + c < len; i += c) size = mul_add_limb(rp, size, bb, fold<BASE, TEXT>(str + i, c, b));
  // The last group, 1 to c digits, with its own multiplier b^(len - i).
  limb v = str[i] - z;
  limb m = b;
  for (size_t j = i + 1; j < len; ++j) {
    v = v * b + (str[j] - z);
    m *= b;
  }
  return mul_add_limb(rp, size, m, v);
}

}  // namespace

namespace zrv {

mp_size_t set_str_schoolbook(mp_ptr rp, const unsigned char *str, size_t len, int base) noexcept {
  ZRV_ASSERT(len >= 1 && !radix_is_pow2(base));
  return base == 10 ? schoolbook<10>(rp, str, len, base) : schoolbook<0>(rp, str, len, base);
}

mp_size_t set_str_decimal_text(mp_ptr rp, const char *str, size_t len) noexcept {
  ZRV_ASSERT(len >= 1);
  return schoolbook<10, true>(rp, reinterpret_cast<const unsigned char *>(str), len, 10);
}

}  // namespace zrv

extern "C" {

// {rp, result} = the number whose len digit values (each below base, most
// significant first) are at str.  Normalized unless base is a power of two
// (then leading zero digits can leave zero top limbs).  rp has room for
// radix_limbs_for_digits(base, len) limbs.
mp_size_t mpn_set_str(mp_ptr rp, const unsigned char *str, size_t len, int base) noexcept {
  ZRV_ASSERT(base >= 2 && base <= 256);
  if (len == 0) return 0;
  if (radix_is_pow2(base)) return set_str_pow2(rp, str, len, static_cast<int>(__zrvn_bases[base].big_base));

  // Decision list:
  //   len < SET_STR_PRECOMPUTE_MIN   schoolbook, one multiply pass per limb of digits
  //   otherwise                      divide and conquer on a power table
  if (len < SET_STR_PRECOMPUTE_MIN) return set_str_schoolbook(rp, str, len, base);

  TmpScope tmp;
  mp_size_t xn = static_cast<mp_size_t>(len / static_cast<size_t>(__zrvn_bases[base].digits_per_limb)) + 1;
  radix_power powtab[POWTAB_MAX_LEVELS];
  mp_ptr powtab_mem = ZRV_TMP_HEAP_LIMBS(tmp, powtab_alloc_limbs(xn));
  int t = compute_powtab(powtab, powtab_mem, xn, base);
  mp_ptr tp = ZRV_TMP_HEAP_LIMBS(tmp, xn + 64);
  mp_size_t n = set_str_dc(rp, str, len, powtab + t, tp);
  // Leading zero digits can leave zero limbs above the value.
  return normalize(rp, n);
}

}  // extern "C"
