// zrv_format_float: lays out a float in fixed, scientific or general
// style, as "%Ff", "%Fe", "%Fg" and "%Fa" print it.
//
// Method.  The digits come from mpf_get_str, which gives a digit string
// DIGITS (trailing zeros removed, rounded half up on the first digit it
// drops) and an exponent e with |f| = 0.DIGITS * radix^e.  How many digits
// to ask for follows from the style and the precision p:
//   fixed        p + 3 + _mp_exp (digits_per_limb + 1) when _mp_exp >= 0,
//                else p + 3: every integer digit and p + 3 fraction digits;
//                the string is then rounded once more at the p-th fraction
//                digit, half up, with a carry that may add a leading 1;
//   scientific   p + 1 (one integer digit and p fraction digits);
//   general      max(p, 1) significant digits;
// and precision -1 asks for every significant digit of f's precision
// (mpf_get_str's own cap).  General style is scientific when the decimal
// exponent e - 1 is below -4 or at least max(p, 1), else the fixed layout
// of its digits without further rounding.  The printed field is
//
//   [right pad] sign prefix [internal pad] integer-digits integer-zeros
//   point leading-fraction-zeros fraction-digits trailing-zeros exponent
//   [left pad]
//
// where the integer part of a value below 1 is a single zero, trailing
// zeros (only when keep_trailing is set) bring the fraction up to the
// precision (counting every shown digit in general style), the point
// appears when a fraction digit or zero follows it or force_point is set,
// and the exponent is exp_format applied to its sign character and its
// absolute value (times 4 with exp_times4, so that hexadecimal digits
// print a power of two).
//
// Sizes.  Exponents of floats reach far beyond what a field can show (a
// fixed layout of 2^(2^40) would have trillions of integer zeros), so every
// length is added up in 128 bits first; an output longer than INT_MAX
// characters, an exponent beyond a long, or a radix mpf_get_str rejects
// fails with -1 before anything is written.

#include "mpf/float.h"
#include "mpn/radix.h"
#include "printf/printf.h"

#include <cstdio>
#include <cstring>

using namespace zrv;

namespace {

using i128 = __int128;

// Rounds the digit string {s, len} (no sign) at position n, 0 <= n < len,
// half up; a carry out of the first digit leaves the single digit 1 and
// raises e.  Trailing zeros of the result are dropped.
void round_digits(char *s, size_t &len, size_t n, i128 &e, int base, const char *alphabet) {
  auto value = [&](char c) { return static_cast<int>(std::strchr(alphabet, c) - alphabet); };
  if (value(s[n]) < (base + 1) / 2) {
    len = n;
    while (len > 0 && s[len - 1] == '0') --len;
    return;
  }
  size_t i = n;
  while (i > 0 && value(s[i - 1]) == base - 1) --i;
  if (i == 0) {
    s[0] = '1';
    len = 1;
    ++e;
  } else {
    s[i - 1] = alphabet[value(s[i - 1]) + 1];
    len = i;
  }
}

}  // namespace

extern "C" int zrv_format_float(const format_sink *sink, void *data, const format_spec *fspec, const char *point,
                                mpf_srcptr f) noexcept {
  int base;
  const char *alphabet = radix_alphabet(fspec->radix, base);
  if (alphabet == nullptr) return -1;
  const int style = fspec->style;
  const bool general = style == STYLE_GENERAL;
  i128 prec = fspec->prec_digits < 0 ? -1 : fspec->prec_digits;

  // 1. How many digits to ask for.
  size_t want = 0;
  if (prec < 0) {
    if (general) prec = static_cast<i128>(float_significant_digits(base, f->_mp_prec));
  } else {
    i128 d;
    if (style == STYLE_FIXED)
      d = prec + 3 + (f->_mp_exp >= 0 ? static_cast<i128>(f->_mp_exp) * (__zrvn_bases[base].digits_per_limb + 1) : 0);
    else if (style == STYLE_SCIENTIFIC)
      d = prec + 1;
    else
      d = prec > 1 ? prec : 1;
    // mpf_get_str gives no more than the significant digits anyway.
    const size_t cap = float_significant_digits(base, f->_mp_prec);
    want = d < 1 ? 1 : d > static_cast<i128>(cap) ? cap : static_cast<size_t>(d);
  }

  // 2. The digits and the sign.
  mp_exp_t exp10;
  char *const str = mpf_get_str(nullptr, &exp10, fspec->radix, want, f);
  if (str == nullptr) return -1;
  const size_t str_size = std::strlen(str) + 1;
  char sign = fspec->sign_char;
  char *digits = str;
  if (*digits == '-') {
    sign = '-';
    ++digits;
  }
  size_t len = std::strlen(digits);
  i128 e = exp10;

  // 3./4. Integer digits and zeros, leading fraction zeros, fraction digits.
  i128 int_digits, int_zeros, lead_zeros = 0, frac_digits;
  bool with_exponent = style == STYLE_SCIENTIFIC || (general && (e - 1 < -4 || e - 1 >= (prec > 1 ? prec : 1)));
  if (!with_exponent) {
    if (!general) {
      if (prec < 0) prec = static_cast<i128>(len) - e > 0 ? static_cast<i128>(len) - e : 0;
      const i128 n = e + prec;
      if (n < 0) len = 0;
      else if (n < static_cast<i128>(len)) round_digits(digits, len, static_cast<size_t>(n), e, base, alphabet);
    }
    if (len == 0) e = 0;
    if (e <= 0) {
      int_digits = 0;
      int_zeros = 1;
      lead_zeros = -e;
      frac_digits = static_cast<i128>(len);
    } else {
      int_digits = e < static_cast<i128>(len) ? e : static_cast<i128>(len);
      int_zeros = e - int_digits;
      frac_digits = static_cast<i128>(len) - int_digits;
    }
  } else {
    if (prec < 0) prec = len > 1 ? static_cast<i128>(len) - 1 : 0;
    int_digits = len > 0 ? 1 : 0;
    int_zeros = 1 - int_digits;
    frac_digits = static_cast<i128>(len) - int_digits;
  }

  // The exponent text.
  char exp_small[64];
  char *exp_text = exp_small;
  size_t exp_len = 0, exp_alloc = 0;
  if (with_exponent) {
    i128 x = e - int_digits;
    if (fspec->exp_times4) x *= 4;
    const i128 ax = x < 0 ? -x : x;
    if (ax > LONG_MAX) {
      __zrv_free_func(str, str_size);
      return -1;
    }
    const char xsign = x < 0 ? '-' : '+';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(exp_small, sizeof exp_small, fspec->exp_format, xsign, static_cast<long>(ax));
    if (n < 0) {
      __zrv_free_func(str, str_size);
      return -1;
    }
    exp_len = static_cast<size_t>(n);
    if (exp_len >= sizeof exp_small) {
      exp_alloc = exp_len + 1;
      exp_text = static_cast<char *>(__zrv_allocate_func(exp_alloc));
      std::snprintf(exp_text, exp_alloc, fspec->exp_format, xsign, static_cast<long>(ax));
    }
#pragma GCC diagnostic pop
  }

  // 5.-8. Trailing zeros, point, prefix, padding.
  i128 trailing = 0;
  if (fspec->keep_trailing) {
    trailing = prec - (lead_zeros + frac_digits + (general ? int_digits + int_zeros : 0));
    if (trailing < 0) trailing = 0;
  }
  const size_t point_len = std::strlen(point);
  const bool show_point = frac_digits + lead_zeros + trailing > 0 || fspec->force_point;
  const char *prefix = "";
  if (fspec->base_prefix == PREFIX_YES || (fspec->base_prefix == PREFIX_NONZERO && int_digits + frac_digits > 0))
    prefix = fspec->radix == 16 ? "0x" : fspec->radix == -16 ? "0X" : fspec->radix == 8 ? "0" : "";
  const size_t prefix_len = std::strlen(prefix);
  const i128 body = (sign != 0) + static_cast<i128>(prefix_len) + int_digits + int_zeros +
                    (show_point ? static_cast<i128>(point_len) : 0) + lead_zeros + frac_digits + trailing +
                    static_cast<i128>(exp_len);
  const i128 pad = fspec->min_width > body ? fspec->min_width - body : 0;

  int result = -1;
  if (body + pad <= INT_MAX) {
    FormatTotal out;
    auto repeat = [&](int c, i128 n) { return n == 0 || out.add(sink->sink_repeat(data, c, static_cast<size_t>(n))); };
    auto write = [&](const char *p, i128 n) { return n == 0 || out.add(sink->sink_write(data, p, static_cast<size_t>(n))); };
    const char *frac = digits + static_cast<size_t>(int_digits);
    const bool ok = (fspec->align != ALIGN_RIGHT || repeat(fspec->pad_char, pad)) && (sign == 0 || write(&sign, 1)) &&
                    write(prefix, prefix_len) && (fspec->align != ALIGN_INTERNAL || repeat(fspec->pad_char, pad)) &&
                    write(digits, int_digits) && repeat('0', int_zeros) && (!show_point || write(point, point_len)) &&
                    repeat('0', lead_zeros) && write(frac, frac_digits) && repeat('0', trailing) &&
                    write(exp_text, exp_len) && (fspec->align != ALIGN_LEFT || repeat(fspec->pad_char, pad));
    if (ok) result = out.result();
  }
  if (exp_alloc != 0) __zrv_free_func(exp_text, exp_alloc);
  __zrv_free_func(str, str_size);
  return result;
}
