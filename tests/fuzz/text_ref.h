// Reference reading of integer text for the parser fuzz targets, written
// from the rules of the text format and sharing no code with the library's
// parser: the value is accumulated digit by digit with mpz_mul_ui and
// mpz_add_ui (Horner's rule) instead of the kernel's radix conversion.
//
// Rules: bases above 62 fail; base 0 takes 16 after "0x"/"0X", 2 after
// "0b"/"0B", 8 after any other leading 0, else 10.  Leading white space is
// skipped, one '-' may follow it directly, then a digit of the base must
// come; afterwards white space may appear anywhere and every other
// character must be a digit below the base.  Bases up to 36 read letters
// of either case as 10..35; bases 37 to 62 read 'A'..'Z' as 10..35 and
// 'a'..'z' as 36..61.  A negative base admits no digit, base 1 only 0.

#ifndef ZRV_FUZZ_TEXT_REF_H
#define ZRV_FUZZ_TEXT_REF_H

#include "zrv.h"

namespace fuzz {

inline bool ref_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Digit value of c in the digit set of base, or 99 for a non-digit.
inline int ref_digit(unsigned char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + (base > 36 ? 36 : 10);
  return 99;
}

// x = the value of text in base; false (x untouched) for invalid text.
inline bool ref_parse(mpz_ptr x, const char *text, int base) {
  if (base > 62) return false;
  const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
  while (ref_space(*s)) ++s;
  bool negative = *s == '-';
  if (negative) ++s;
  if (ref_digit(*s, base) >= (base == 0 ? 10 : base)) return false;
  if (base == 0) {
    base = 10;
    if (s[0] == '0') {
      base = 8;
      if (s[1] == 'x' || s[1] == 'X' || s[1] == 'b' || s[1] == 'B') {
        base = (s[1] == 'x' || s[1] == 'X') ? 16 : 2;
        s += 2;
      }
    }
  }
  // Validate everything before touching x.
  for (const unsigned char *t = s; *t != '\0'; ++t)
    if (!ref_space(*t) && ref_digit(*t, base) >= base) return false;
  mpz_set_ui(x, 0);
  for (; *s != '\0'; ++s) {
    if (ref_space(*s)) continue;
    mpz_mul_ui(x, x, static_cast<unsigned long>(base));
    mpz_add_ui(x, x, static_cast<unsigned long>(ref_digit(*s, base)));
  }
  if (negative) mpz_neg(x, x);
  return true;
}

}  // namespace fuzz

#endif  // ZRV_FUZZ_TEXT_REF_H
