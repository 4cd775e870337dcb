// Integers to and from text: mpz_set_str, mpz_init_set_str, mpz_get_str.
//
// Parsing translates characters to digit values with the digit-value table
// and hands them to mpn_set_str; printing runs mpn_get_str and translates
// back through an alphabet.  A parse validates the whole text before it
// touches the destination, so a failed parse leaves it as it was.
//
// Text syntax (mpz_set_str): optional white space, an optional '-' (no
// '+', and nothing between the '-' and the first digit), then digits of
// the base, among which white space may appear anywhere.  Base 0 reads the
// base from a prefix: "0x"/"0X" hexadecimal, "0b"/"0B" binary, a leading
// "0" octal, otherwise decimal.  Bases 37 to 62 tell the cases apart
// ('A'..'Z' are 10..35, 'a'..'z' 36..61); up to 36 they are the same.

#include "mpn/radix.h"

#include <cctype>
#include <cstring>

using namespace zrv;

namespace {

inline bool is_space(unsigned char c) { return std::isspace(c) != 0; }

}  // namespace

namespace zrv {

// Contract in radix.h.  mpn_get_str destroys its input unless the base is a
// power of two, so other bases convert a copy.
size_t write_text(char *s, int base, const char *alphabet, mpz_srcptr x) noexcept {
  const mp_size_t n = ABSIZ(x);
  if (SIZ(x) < 0) *s++ = '-';
  auto *digits = reinterpret_cast<unsigned char *>(s);
  size_t len;
  if (radix_is_pow2(base) || n == 0) {
    len = mpn_get_str(digits, base, PTR(x), n);
  } else {
    TmpScope tmp;
    mp_ptr copy = ZRV_TMP_LIMBS(tmp, n);
    mpn_copyi(copy, PTR(x), n);
    len = mpn_get_str(digits, base, copy, n);
  }
  for (size_t i = 0; i < len; ++i) digits[i] = static_cast<unsigned char>(alphabet[digits[i]]);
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

  TmpScope tmp;
  size_t textlen = std::strlen(reinterpret_cast<const char *>(s));
  auto *digits = static_cast<unsigned char *>(ZRV_TMP_ALLOC(tmp, textlen + 1));
  size_t n = 0;
  for (; *s != '\0'; ++s) {
    if (is_space(*s)) continue;
    int v = tab[*s];
    if (v >= base) return -1;
    digits[n++] = static_cast<unsigned char>(v);
  }
  // Only digits below a base of at least 2 get here: the first one is not
  // zero, and base 1 admits nothing but zeros.
  mp_ptr xp = MPZ_ENSURE_ALLOC(x, radix_limbs_for_digits(base, n));
  mp_size_t xn = normalize(xp, mpn_set_str(xp, digits, n, base));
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
