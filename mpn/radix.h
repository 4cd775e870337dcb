// Radix conversion internals: the radix table, the digit-value table, the
// output alphabets, power tables and the conversion routines below the two
// exported entry points (mpn_get_str, mpn_set_str).  Shared by the kernel,
// the integer/rational/float string routines and the tests.

#ifndef ZRV_MPN_RADIX_H
#define ZRV_MPN_RADIX_H

#include "zrv-impl.h"

#include <cstddef>

// One row of the radix table, per base b (rows 0 and 1 are all zero):
//   digits_per_limb    floor(64 / log2 b), the base-b digits that always fit in a limb
//   logb2              floor of 2^64 * log_b 2 (strictly below it for powers of two)
//   log2b              floor of 2^61 * log2 b (strictly below it for powers of two)
//   big_base           b^digits_per_limb, or log2 b when b is a power of two
//   big_base_inverted  reciprocal of big_base << clz(big_base) for the 2/1
//                      division step, 0 for powers of two
struct radix_row {
  int digits_per_limb;
  mp_limb_t logb2;
  mp_limb_t log2b;
  mp_limb_t big_base;
  mp_limb_t big_base_inverted;
};

extern "C" {
// Indexed by the base, 0 to 256.
extern const radix_row __zrvn_bases[257];
// Character code -> digit value, 0xff for a non-digit.  Offset 0: bases up
// to 36 (letters of either case are 10..35).  Offset 208: bases 37 to 62
// ('A'..'Z' are 10..35, 'a'..'z' are 36..61).
extern const unsigned char __zrv_digit_value_tab[464];
}

namespace zrv {

constexpr int DIGIT_TAB_UPPER_OFFSET = 208;

// Output alphabets: lower case for bases up to 36; the 62-character one for
// upper-case output (its first 36 characters) and for bases 37 to 62.
constexpr const char DIGITS_LOWER[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr const char DIGITS_62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

constexpr bool radix_is_pow2(int base) { return (base & (base - 1)) == 0; }

// The output radix convention of the integer, rational and float layers:
// 2..36 lower case, -2..-36 upper case (base |radix|), 37..62 the
// 62-character alphabet, -1..1 decimal.  Sets base and returns the
// alphabet, or null for any other radix.
constexpr const char *radix_alphabet(int radix, int &base) {
  if (radix >= -1 && radix <= 1) {
    base = 10;
    return DIGITS_LOWER;
  }
  if (radix < -36 || radix > 62) return nullptr;
  base = radix < 0 ? -radix : radix;
  return radix < 0 || radix > 36 ? DIGITS_62 : DIGITS_LOWER;
}

// Writes '-' for a negative x, the digits of |x| in base (2..62) through
// the alphabet, and a terminator at s; returns the length before the
// terminator.  s has room for radix_digits_floor(base, 64 |size|) + 4 bytes.
size_t write_text(char *s, int base, const char *alphabet, mpz_srcptr x) noexcept;

// floor(logb2 * bits / 2^64).  A number below 2^bits has at most this
// many base-b digits plus 2 (logb2 is a little below 2^64 log_b 2), which is
// how output buffers are sized.
inline size_t radix_digits_floor(int base, mp_bitcnt_t bits) {
  limb lo;
  return umul_ppmm(lo, __zrvn_bases[base].logb2, bits);
}

// Limbs that always hold a number of n base-b digits:
// floor(8 * floor(log2b * n / 2^64) / 64) + 2.
inline mp_size_t radix_limbs_for_digits(int base, size_t n) {
  limb lo;
  limb bytes = umul_ppmm(lo, __zrvn_bases[base].log2b, n);
  return static_cast<mp_size_t>(8 * bytes / 64 + 2);
}

// One level of a power table: base^digits = {limbs, size} * B^shift.
struct radix_power {
  mp_ptr limbs;
  mp_size_t size;
  mp_size_t shift;
  size_t digits;
  int base;
};

constexpr int POWTAB_MAX_LEVELS = 64;

// Limbs of the block that holds the power table for an operand of un limbs.
constexpr mp_size_t powtab_alloc_limbs(mp_size_t un) { return un + 128; }

// {ap, n} / d with d * 2^shift normalized and dinv its reciprocal: writes n
// integer quotient limbs at qp + xn and xn fraction limbs at qp; returns
// the remainder.  n >= 1; qp + xn may equal ap.
mp_limb_t preinv_divrem_1(mp_ptr qp, mp_size_t xn, mp_srcptr ap, mp_size_t n, mp_limb_t d,
                              mp_limb_t dinv, int shift) noexcept;

// Digits of {up, un} (un <= 28, top limb may be zero), zero-padded to at
// least len digits, written at str; returns the end.  Destroys nothing.
unsigned char *get_str_schoolbook(unsigned char *str, size_t len, mp_srcptr up, mp_size_t un,
                                      int base) noexcept;

// The decimal digits of {up, un} (un <= 28, top limb may be zero) as the
// characters '0'..'9' at str, no leading zeros ("0" for zero) and no
// terminator; returns their count.  Destroys nothing.
size_t get_str_decimal_text(char *str, mp_srcptr up, mp_size_t un) noexcept;

// Digits of {up, un} with the power table whose top entry is pw, zero-padded
// to at least len digits; returns the end.  {up, un} is destroyed; tmp has
// room for un + 64 limbs.
unsigned char *get_str_dc(unsigned char *str, size_t len, mp_ptr up, mp_size_t un,
                              const radix_power *pw, mp_ptr tmp) noexcept;

// {rp, result} = the number with the len >= 1 digit values at str (base not
// a power of two).  rp has room for radix_limbs_for_digits(base, len).
mp_size_t set_str_schoolbook(mp_ptr rp, const unsigned char *str, size_t len, int base) noexcept;

// As above in base 10 from the characters '0'..'9' (not digit values) by
// the schoolbook method at any length; the result is normalized.
mp_size_t set_str_decimal_text(mp_ptr rp, const char *str, size_t len) noexcept;

// As above by divide and conquer on the power table whose top entry is pw;
// tp has room for len / digits_per_limb + 1 + 64 limbs.  The result is
// normalized when the first digit is non-zero; leading zero digits may
// leave zero limbs at the top.
mp_size_t set_str_dc(mp_ptr rp, const unsigned char *str, size_t len, const radix_power *pw,
                         mp_ptr tp) noexcept;

// Fills table[0..t] with the powers used to convert un-limb numbers (base
// not a power of two) and returns t.  mem has powtab_alloc_limbs(un) limbs.
int compute_powtab(radix_power *table, mp_ptr mem, mp_size_t un, int base) noexcept;

// The two ways of building the same table (compute_powtab picks one by
// an operation count), and the pick itself: true means by division.
int compute_powtab_mul(radix_power *table, mp_ptr mem, mp_size_t un, int base) noexcept;
int compute_powtab_div(radix_power *table, mp_ptr mem, mp_size_t un, int base) noexcept;
bool powtab_prefers_division(mp_size_t un) noexcept;

}  // namespace zrv

#endif
