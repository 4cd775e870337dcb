// Integers to and from text: mpz_set_str, mpz_init_set_str, mpz_get_str.
//
// Parsing first measures the run of digits that starts the text (eight
// characters per step for bases up to 10).  Decimal text that is digits to
// its end and below the divide-and-conquer length converts straight from
// the characters; anything else (other bases, white space, long texts) is
// translated to digit values with the digit-value table and handed to
// mpn_set_str.  Printing writes decimal characters of schoolbook-sized
// numbers directly; otherwise it runs mpn_get_str and translates back
// through an alphabet.  A parse validates the whole text before it
// touches the destination, so a failed parse leaves it as it was.
//
// Text syntax (mpz_set_str): optional white space, an optional '-' (no
// '+', and nothing between the '-' and the first digit), then digits of
// the base, among which white space may appear anywhere.  Base 0 reads the
// base from a prefix: "0x"/"0X" hexadecimal, "0b"/"0B" binary, a leading
// "0" octal, otherwise decimal.  Bases 37 to 62 tell the cases apart
// ('A'..'Z' are 10..35, 'a'..'z' 36..61); up to 36 they are the same.

#include "mpn/radix.h"
#include "mpn/radix_decimal.h"
#include "mpn/thresholds.h"

#include <cctype>
#include <cstring>

using namespace zrv;

namespace {

inline bool is_space(unsigned char c) { return std::isspace(c) != 0; }

// Length of the run of digits of base at the start of the len characters
// at s.  Bases up to 10 test eight characters at a time.
size_t digit_run(const unsigned char *s, size_t len, const unsigned char *tab, int base) {
  size_t i = 0;
  if (base <= 10)
    while (i + 8 <= len && all_decimal8(load8(s + i), base)) i += 8;
  while (i < len && tab[s[i]] < base) ++i;
  return i;
}

// The values of the n digits at s (all digits of base) into d.
void digit_values(unsigned char *d, const unsigned char *s, size_t n, const unsigned char *tab, int base) {
  size_t i = 0;
  if (base <= 10)
    for (; i + 8 <= n; i += 8) store8(d + i, load8(s + i) - SWAR_ZEROS);
  for (; i < n; ++i) d[i] = tab[s[i]];
}

}  // namespace

namespace zrv {

// Contract in radix.h.  mpn_get_str destroys its input unless the base is a
// power of two, so other bases convert a copy.
size_t write_text(char *s, int base, const char *alphabet, mpz_srcptr x) noexcept {
  const mp_size_t n = ABSIZ(x);
  if (SIZ(x) < 0) *s++ = '-';
  size_t len;
  if (base == 10 && n < GET_STR_PRECOMPUTE_MIN) {
    // Both alphabets start with '0'..'9': the characters come out directly.
    len = get_str_decimal_text(s, PTR(x), n);
  } else {
    auto *digits = reinterpret_cast<unsigned char *>(s);
    if (radix_is_pow2(base) || n == 0) {
      len = mpn_get_str(digits, base, PTR(x), n);
    } else {
      TmpScope tmp;
      mp_ptr copy = ZRV_TMP_LIMBS(tmp, n);
      mpn_copyi(copy, PTR(x), n);
      len = mpn_get_str(digits, base, copy, n);
    }
    size_t i = 0;
    if (base == 10)
      for (; i + 8 <= len; i += 8) store8(digits + i, load8(digits + i) + SWAR_ZEROS);
    for (; i < len; ++i) digits[i] = static_cast<unsigned char>(alphabet[digits[i]]);
  }
  s[len] = '\0';
  return len + (SIZ(x) < 0);
}

}  // namespace zrv

extern "C" {

// x = the integer in text; 0 on success, -1 (x unchanged) for a base above
// 62, no digit where the first one belongs, or any later invalid character.
int mpz_set_str(mpz_ptr x, const char *text, int base) noexcept {
  if (base > 62) return -1;
  // Bases below 2 (other than 0) need no check of their own: a negative
  // base rejects every digit and base 1 accepts only zeros.
  const unsigned char *tab = __zrv_digit_value_tab + (base > 36 ? DIGIT_TAB_UPPER_OFFSET : 0);
  const unsigned char *s = reinterpret_cast<const unsigned char *>(text);

  while (is_space(*s)) ++s;
  bool negative = false;
  if (*s == '-') {
    negative = true;
    ++s;
  }
  // The first character must be a digit (rejects empty and blank text).
  if (tab[*s] >= (base == 0 ? 10 : base)) return -1;
  if (base == 0) {
    base = 10;
    if (*s == '0') {
      base = 8;
      if (s[1] == 'x' || s[1] == 'X') {
        base = 16;
        s += 2;
      } else if (s[1] == 'b' || s[1] == 'B') {
        base = 2;
        s += 2;
      }
    }
  }
  while (*s == '0' || is_space(*s)) ++s;
  if (*s == '\0') {
    x->_mp_size = 0;
    return 0;
  }

  const size_t textlen = std::strlen(reinterpret_cast<const char *>(s));
  const size_t run = digit_run(s, textlen, tab, base);
  mp_size_t xn;
  if (run == textlen && base == 10 && run < SET_STR_PRECOMPUTE_MIN) {
    // Plain decimal text of schoolbook length: converted straight from the
    // characters, no digit buffer.
    mp_ptr xp = MPZ_ENSURE_ALLOC(x, radix_limbs_for_digits(10, run));
    xn = set_str_decimal_text(xp, reinterpret_cast<const char *>(s), run);
  } else {
    TmpScope tmp;
    auto *digits = static_cast<unsigned char *>(ZRV_TMP_ALLOC(tmp, textlen + 1));
    digit_values(digits, s, run, tab, base);
    size_t n = run;
    for (s += run; *s != '\0'; ++s) {
      // Digits first: white space is rare, and the table maps it above
      // every base.
      int v = tab[*s];
      if (v < base) {
        digits[n++] = static_cast<unsigned char>(v);
        continue;
      }
      if (!is_space(*s)) return -1;
    }
    // Only digits below a base of at least 2 get here: the first one is not
    // zero, and base 1 admits nothing but zeros.
    mp_ptr xp = MPZ_ENSURE_ALLOC(x, radix_limbs_for_digits(base, n));
    xn = normalize(xp, mpn_set_str(xp, digits, n, base));
  }
  x->_mp_size = static_cast<int>(negative ? -xn : xn);
  return 0;
}

int mpz_init_set_str(mpz_ptr x, const char *text, int base) noexcept {
  mpz_init(x);
  return mpz_set_str(x, text, base);
}

// The digits of x in radix (see radix_alphabet), with a leading '-' for a
// negative x and a terminator; into buf, or into a block from the
// allocation hook when buf is null.  Null for any other radix.
char *mpz_get_str(char *buf, int radix, mpz_srcptr x) noexcept {
  int base;
  const char *alphabet = radix_alphabet(radix, base);
  if (alphabet == nullptr) return nullptr;
  size_t alloc = 0;
  if (buf == nullptr) {
    // The digit count, exact for powers of two and at most one too large
    // otherwise, plus sign and terminator.
    alloc = mpz_sizeinbase(x, base) + 1 + (SIZ(x) < 0);
    buf = static_cast<char *>(__zrv_allocate_func(alloc));
  }
  size_t used = write_text(buf, base, alphabet, x) + 1;
  if (alloc != 0 && used < alloc) buf = static_cast<char *>(__zrv_reallocate_func(buf, alloc, used));
  return buf;
}

}  // extern "C"
