// zrv_format_integer: lays out the digit string of an integer or a
// rational (as mpz_get_str and mpq_get_str produce it) in a field.
//
// The output, in order, is
//
//   [right padding] [sign] [prefix] [zeros] [internal padding] digits [left padding]
//
// where the sign is a leading '-' of the string or else the conversion's sign
// character, the prefix is "0x", "0X" or "0" for the radices 16, -16 and 8
// (only when asked for, and with PREFIX_NONZERO only for a non-zero
// value), the zeros bring the digits up to the precision, and the padding
// brings the whole up to the field width on the side the alignment names.
// A rational repeats the prefix in front of its denominator.  A zero with
// precision 0 prints no digit at all.

#include "printf/printf.h"

#include <cstring>

using namespace zrv;

namespace {

const char *radix_prefix(int radix) {
  switch (radix) {
    case 16: return "0x";
    case -16: return "0X";
    case 8:
    case -8: return "0";
    default: return "";
  }
}

}  // namespace

extern "C" int zrv_format_integer(const format_sink *sink, void *data, const format_spec *fspec,
                                  const char *s) noexcept {
  char sign = fspec->sign_char;
  if (*s == '-') {
    sign = '-';
    ++s;
  }
  size_t len = std::strlen(s);
  if (len == 1 && s[0] == '0' && fspec->prec_digits == 0) len = 0;  // "%.0Zd" of zero

  const char *prefix = fspec->base_prefix == PREFIX_NO ? "" : radix_prefix(fspec->radix);
  // A zero value (digits "0", or none left) takes no prefix under
  // PREFIX_NONZERO; a rational is zero exactly when its numerator is.
  if (fspec->base_prefix == PREFIX_NONZERO && (len == 0 || s[0] == '0')) prefix = "";
  const size_t prefix_len = std::strlen(prefix);
  const char *slash = len != 0 ? std::strchr(s, '/') : nullptr;
  const char *den_prefix = slash != nullptr ? prefix : "";
  if (fspec->base_prefix == PREFIX_NONZERO && slash != nullptr && slash[1] == '0') den_prefix = "";
  const size_t den_prefix_len = std::strlen(den_prefix);

  const size_t zeros = fspec->prec_digits > 0 && size_t(fspec->prec_digits) > len ? fspec->prec_digits - len : 0;
  const size_t body = len + (sign != 0) + prefix_len + den_prefix_len + zeros;
  const size_t pad = fspec->min_width > 0 && size_t(fspec->min_width) > body ? fspec->min_width - body : 0;
  if (body + pad > size_t(INT_MAX)) return -1;  // the count must fit the int result

  FormatTotal out;
  auto repeat = [&](int c, size_t n) { return n == 0 || out.add(sink->sink_repeat(data, c, n)); };
  auto write = [&](const char *p, size_t n) { return n == 0 || out.add(sink->sink_write(data, p, n)); };

  if (fspec->align == ALIGN_RIGHT && !repeat(fspec->pad_char, pad)) return -1;
  if (sign != 0 && !write(&sign, 1)) return -1;
  if (!write(prefix, prefix_len) || !repeat('0', zeros)) return -1;
  if (fspec->align == ALIGN_INTERNAL && !repeat(fspec->pad_char, pad)) return -1;
  if (den_prefix_len != 0) {
    const size_t num_len = size_t(slash - s) + 1;  // numerator and '/'
    if (!write(s, num_len) || !write(den_prefix, den_prefix_len) || !write(slash + 1, len - num_len)) return -1;
  } else if (!write(s, len)) {
    return -1;
  }
  if (fspec->align == ALIGN_LEFT && !repeat(fspec->pad_char, pad)) return -1;
  return out.result();
}
