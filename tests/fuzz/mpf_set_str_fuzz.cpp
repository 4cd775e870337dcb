// Fuzz target: mpf_set_str on arbitrary text.
//
// Input: one byte choosing the base (0, 2 to 62, the negative bases whose
// exponent is decimal, and invalid ones), one byte choosing the precision,
// then the text (up to its first NUL byte) in a block of exactly its
// length plus the terminator.
//
// Checks:
//   - acceptance agrees with a reference reading of the float text rules:
//     blanks, an optional '-', a first digit (or point and digit), the
//     exponent marker searched from the right ('@', or 'e'/'E' for mantissa
//     bases up to 10), at most one point, digits of the base and blanks in
//     the mantissa, an all-zero mantissa accepted without looking at the
//     exponent, and an exponent of an optional sign and at least one digit
//     of the exponent base (anything after its digits ignored);
//   - the record stays well formed (precision unchanged, at most
//     precision + 1 limbs, a non-zero top limb, zero with exponent 0);
//   - with at most 400 mantissa digits and an exponent up to 2000, the
//     value is within a relative 2^(16 - 64 (prec - 1)) of the exact value
//     of the text (computed as a rational);
//   - the value printed with mpf_get_str (base 16, decimal exponent) reads
//     back within the same bound.

#include "fuzz_util.h"
#include "text_ref.h"

#include <clocale>
#include <memory>

using fuzz::F;
using fuzz::Q;
using fuzz::Z;

namespace {

// The parts of a text that the reference reading accepted.
struct Reading {
  bool ok = false;
  bool zero = false;
  bool negative = false;
  std::string digits;         // mantissa digit values, leading zeros dropped
  long point_digits = 0;      // digits after the point, zeros before the first digit included
  std::string exponent_text;  // sign and digits of the exponent
  int base = 10, exp_base = 10;
};

Reading ref_read(const char *text, int base) {
  Reading r;
  const char point = '.';
  const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
  while (fuzz::ref_space(*s)) ++s;
  if (*s == '-') {
    r.negative = true;
    ++s;
  }
  int b = base == 0 ? 10 : base;
  r.exp_base = b;
  if (b < 0) {
    b = -b;
    r.exp_base = 10;
  }
  r.base = b;
  if (b > 62) return r;
  auto digit = [&](unsigned char c, int in_base) { return fuzz::ref_digit(c, in_base) < in_base; };
  if (!(digit(s[0], b) || (s[0] == point && digit(s[1], b)))) return r;
  size_t len = std::strlen(reinterpret_cast<const char *>(s));
  size_t mant_end = len;
  const unsigned char *exp = nullptr;
  for (size_t k = len; k-- > 1;) {
    if (s[k] == '@' || (b <= 10 && (s[k] == 'e' || s[k] == 'E'))) {
      mant_end = k;
      exp = s + k + 1;
      break;
    }
  }
  bool seen_point = false, after_point = false;
  for (size_t k = 0; k < mant_end; ++k) {
    unsigned char c = s[k];
    if (fuzz::ref_space(c)) continue;
    if (c == point) {
      if (seen_point) return r;
      seen_point = after_point = true;
      continue;
    }
    if (!digit(c, b)) return r;
    int v = fuzz::ref_digit(c, b);
    if (r.digits.empty() && v == 0) {
      if (after_point) ++r.point_digits;  // a zero between the point and the first digit counts too
      continue;
    }
    r.digits.push_back(static_cast<char>(v));
    if (after_point) ++r.point_digits;
  }
  r.ok = true;
  if (r.digits.empty()) {
    r.zero = true;
    return r;
  }
  if (exp != nullptr) {
    const unsigned char *e = exp;
    if (*e == '-' || *e == '+') r.exponent_text.push_back(static_cast<char>(*e++));
    if (!digit(*e, r.exp_base)) {
      r.ok = false;
      return r;
    }
    while (*e != '\0' && digit(*e, r.exp_base)) r.exponent_text.push_back(static_cast<char>(*e++));
  }
  return r;
}

// q = the exact value of x times B^-shift_limbs (B = 2^64): the shift keeps
// values with exponents far beyond any rational's reach comparable.
void exact(mpq_ptr q, mpf_srcptr x, mp_exp_t shift_limbs = 0) {
  const int n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
  mpz_ptr num = mpq_numref(q);
  mpz_set_ui(num, 0);
  for (int k = n; k-- > 0;) {
    mpz_mul_2exp(num, num, 64);
    mpz_add_ui(num, num, x->_mp_d[k]);
  }
  if (x->_mp_size < 0) mpz_neg(num, num);
  mpz_set_ui(mpq_denref(q), 1);
  const long shift = 64 * (static_cast<long>(x->_mp_exp - shift_limbs) - n);
  if (shift >= 0)
    mpq_mul_2exp(q, q, static_cast<mp_bitcnt_t>(shift));
  else
    mpq_div_2exp(q, q, static_cast<mp_bitcnt_t>(-shift));
}

// |got - want| <= |want| * 2^(16 - 64 (limbs - 1)): the text is read into
// limbs + 1 limbs and scaled by a power of the base kept to that many limbs
// (each of its at most 11 squarings may double the relative error).
bool close(mpq_srcptr got, mpq_srcptr want, int limbs) {
  Q diff, bound;
  mpq_sub(diff, got, want);
  mpq_abs(diff, diff);
  mpq_abs(bound, want);
  mpq_mul_2exp(diff, diff, static_cast<mp_bitcnt_t>(64 * (limbs - 1) - 16));
  return mpq_cmp(diff, bound) <= 0;
}

// True when the text's exponent (the exponent value less the digits behind
// the point) passes 2^56 in magnitude.  From about 2^63 limbs on, the
// exponent no longer fits mp_exp_t and the parser ends the program with
// its overflow report (the unit tests cover that edge), so the target
// leaves such texts out; below 2^56 even base 62 stays far from it.
bool far_exponent(const Reading &r) {
  Z e;
  if (!r.exponent_text.empty())
    fuzz::ref_parse(e, r.exponent_text[0] == '+' ? r.exponent_text.c_str() + 1 : r.exponent_text.c_str(),
                    r.exp_base);
  mpz_sub_ui(e, e, static_cast<unsigned long>(r.point_digits));
  Z limit(1);
  mpz_mul_2exp(limit, limit, 56);
  return mpz_cmpabs(e, limit) > 0;
}

bool well_formed(mpf_srcptr x, int prec) {
  const int n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
  if (x->_mp_prec != prec || n > prec + 1) return false;
  if (n == 0) return x->_mp_exp == 0;
  return x->_mp_d[n - 1] != 0;
}

void free_text(char *s) {
  void (*free_func)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_func);
  free_func(s, std::strlen(s) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;  // base and precision bytes
  const uint8_t b = data[0];
  static const int common[8] = {0, 10, 16, 2, -10, -16, 36, 62};
  const int base = (b & 0x80) ? common[b & 7] : b % 130 - 65;
  const mp_bitcnt_t bits = 1 + static_cast<mp_bitcnt_t>(data[1] % 16) * 37;
  const size_t len = strnlen(reinterpret_cast<const char *>(data + 2), size - 2);
  std::unique_ptr<char[]> block(new char[len + 1]);
  std::memcpy(block.get(), data + 2, len);
  block[len] = '\0';
  const char *text = block.get();
  const std::string shown =
      "base " + std::to_string(base) + " bits " + std::to_string(bits) + " text \"" + text + "\"";

  F x(bits);
  const int prec = x.f->_mp_prec;
  mpf_set_si(x, -12345);
  const Reading want = ref_read(text, base);
  if (want.ok && !want.zero && far_exponent(want)) return 0;
  const int rc = mpf_set_str(x, text, base);
  FUZZ_CHECK(rc == 0 || rc == -1, shown);
  FUZZ_CHECK((rc == 0) == want.ok, shown + (want.ok ? ": rejected" : ": accepted"));
  FUZZ_CHECK(well_formed(x, prec), shown + ": malformed record");
  if (rc != 0) return 0;
  if (want.zero) {
    FUZZ_CHECK(x.f->_mp_size == 0, shown + ": not zero");
    return 0;
  }
  FUZZ_CHECK(mpf_sgn(x.f) == (want.negative ? -1 : 1), shown + ": sign");

  // The exact value, when the exponent is of modest size.
  long e = 0;
  bool modest = want.exponent_text.size() <= 4 && want.digits.size() <= 400;
  if (modest && !want.exponent_text.empty()) {
    Z ez;
    modest = fuzz::ref_parse(ez, want.exponent_text[0] == '+' ? want.exponent_text.c_str() + 1
                                                              : want.exponent_text.c_str(),
                             want.exp_base) &&
             mpz_cmpabs_ui(ez, 2000) <= 0;
    if (modest) e = mpz_get_ui(ez) * (mpz_sgn(ez) < 0 ? -1 : 1);
  }
  if (modest) {
    Q got, value;
    exact(got, x);
    mpz_ptr num = mpq_numref(value.q);
    for (char d : want.digits) {
      mpz_mul_ui(num, num, static_cast<unsigned long>(want.base));
      mpz_add_ui(num, num, static_cast<unsigned long>(d));
    }
    if (want.negative) mpz_neg(num, num);
    const long scale = e - want.point_digits;
    Z power;
    mpz_set_ui(power, 1);
    for (long k = 0; k < (scale < 0 ? -scale : scale); ++k) mpz_mul_ui(power, power, static_cast<unsigned long>(want.base));
    if (scale >= 0)
      mpz_mul(num, num, power);
    else
      mpz_set(mpq_denref(value.q), power);
    mpq_canonicalize(value);
    FUZZ_CHECK(close(got, value, prec), shown + ": value off by more than the precision");
  }

  // Printed in base 16 with a decimal exponent, and read back.  Both
  // values are compared scaled by B^-exp(x), which keeps them small.
  mp_exp_t exp10 = 0;
  char *digits = mpf_get_str(nullptr, &exp10, -16, 0, x);
  FUZZ_CHECK(digits != nullptr, shown);
  const bool neg = digits[0] == '-';
  std::string back_text = std::string(neg ? "-" : "") + "0." + (digits + neg) + "@" + std::to_string(exp10);
  free_text(digits);
  F y(bits);
  FUZZ_CHECK(mpf_set_str(y, back_text.c_str(), -16) == 0, shown + ": printed \"" + back_text + "\" rejected");
  const mp_exp_t shift = x.f->_mp_exp;
  FUZZ_CHECK(y.f->_mp_exp - shift >= -1 && y.f->_mp_exp - shift <= 1,
             shown + ": printed \"" + back_text + "\" reads back with another exponent");
  Q got, again;
  exact(got, x, shift);
  exact(again, y, shift);
  FUZZ_CHECK(close(again, got, prec), shown + ": printed \"" + back_text + "\" reads back too far off");
  return 0;
}
