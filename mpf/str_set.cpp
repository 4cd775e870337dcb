// Text to floats: mpf_set_str and mpf_init_set_str.
//
// Syntax.  Optional white space, an optional "-", then a mantissa of digits
// with at most one radix point (the locale's decimal point string, which
// may be longer than one character) and white space allowed anywhere in
// it, then optionally an exponent marker and a signed exponent.  The
// marker is "@", or also "e"/"E" when the mantissa base is at most 10; it
// is the last marker character of the text (searched from the end back to
// the second character), so "1e5x" is 1e5 with "x" ignored after the
// exponent digits, while "1e" lacks exponent digits.  A negative base -b
// reads the mantissa in base b and the exponent in decimal; otherwise the
// exponent is in the mantissa's base.  The mantissa must start with a
// digit or with the point followed by a digit.
//
// Value.  The mantissa's digits (leading zeros skipped, zeros between the
// point and the first non-zero digit counted) go through the kernel's
// subquadratic string-to-limbs conversion into M, cut to its top P = p + 1
// limbs (madj limbs dropped).  The exponent E counts in the base after the
// digits behind the point are taken off.  Then x = M b^E B^madj:
//   E = 0   x is M itself, exponent (limbs of M) + madj;
//   E < 0   M / b^|E|: the power cut to P limbs (radj limbs ignored),
//           both normalised by one shift (M's carry limb appended only
//           when non-zero), M padded below to the power's length, and the
//           kernel division producing P quotient limbs, or P + 1 with a
//           top limb 1 of which the lowest goes;
//   E > 0   M b^E: the product of M and the power cut to P limbs.
// The exponent of the result is worked out in 128 bits; one that does not
// fit _mp_exp is reported as an overflow.
//
// Failure.  -1 for a base above 62, a text that does not start as above, a
// second point, any other non-digit in the mantissa, or a marker without
// exponent digits; x is then left as it was.

#include "mpf/float.h"
#include "mpn/radix.h"

#include <cctype>
#include <clocale>
#include <cstring>

using namespace zrv;

namespace {

inline bool is_space(unsigned char c) { return std::isspace(c) != 0; }

// Exponent digits beyond this magnitude make the exponent overflow for any
// non-zero mantissa; reading stops counting there.
constexpr i128 EXPONENT_CAP = i128(1) << 100;

}  // namespace

extern "C" {

int mpf_set_str(mpf_ptr x, const char *text, int base) noexcept {
  const char *point = std::localeconv()->decimal_point;
  const size_t point_len = std::strlen(point);
  const unsigned char *s = reinterpret_cast<const unsigned char *>(text);

  while (is_space(*s)) ++s;
  bool negative = false;
  if (*s == '-') {
    negative = true;
    ++s;
  }

  int exp_base;
  if (base == 0) base = 10;
  if (base < 0) {
    base = -base;
    exp_base = 10;
  } else {
    exp_base = base;
  }
  if (base > 62) return -1;
  const unsigned char *tab = __zrv_digit_value_tab + (base > 36 ? DIGIT_TAB_UPPER_OFFSET : 0);
  const unsigned char *exp_tab = __zrv_digit_value_tab + (exp_base > 36 ? DIGIT_TAB_UPPER_OFFSET : 0);
  auto is_point = [&](const unsigned char *c) {
    return point_len != 0 && std::strncmp(reinterpret_cast<const char *>(c), point, point_len) == 0;
  };

  // The first character: a digit, or the point and a digit.
  if (tab[*s] >= base) {
    if (!is_point(s) || tab[s[point_len]] >= base) return -1;
  }

  // The exponent marker, searched from the end back to the second
  // character.
  const size_t len = std::strlen(reinterpret_cast<const char *>(s));
  const unsigned char *mant_end = s + len;
  const unsigned char *exp_text = nullptr;
  for (size_t i = len; i-- > 1;) {
    const unsigned char c = s[i];
    if (c == '@' || (base <= 10 && (c == 'e' || c == 'E'))) {
      mant_end = s + i;
      exp_text = s + i + 1;
      break;
    }
  }

  // Digits of the mantissa: leading zeros are not stored, zeros between
  // the point and the first stored digit are counted in frac.
  TmpScope tmp;
  auto *digits = static_cast<unsigned char *>(ZRV_TMP_ALLOC(tmp, (mant_end - s) + 1));
  size_t nd = 0;       // stored digits
  size_t nd_frac = 0;  // of which after the point
  size_t frac_zeros = 0;
  bool seen_point = false;
  for (const unsigned char *c = s; c < mant_end;) {
    if (is_space(*c)) {
      ++c;
      continue;
    }
    if (is_point(c) && c + point_len <= mant_end) {
      if (seen_point) return -1;
      seen_point = true;
      c += point_len;
      continue;
    }
    const int v = tab[*c];
    if (v >= base) return -1;
    if (nd == 0 && v == 0) {
      if (seen_point) ++frac_zeros;
    } else {
      digits[nd++] = static_cast<unsigned char>(v);
      if (seen_point) ++nd_frac;
    }
    ++c;
  }
  if (nd == 0) {
    set_zero(x);
    return 0;
  }

  // The exponent text: a sign, then at least one digit; the first
  // non-digit ends it.
  i128 exp_value = 0;
  if (exp_text != nullptr) {
    const unsigned char *c = exp_text;
    bool exp_negative = false;
    if (*c == '-' || *c == '+') {
      exp_negative = *c == '-';
      ++c;
    }
    if (exp_tab[*c] >= exp_base) return -1;
    for (; exp_tab[*c] < exp_base; ++c) {
      exp_value = exp_value * exp_base + exp_tab[*c];
      if (exp_value > EXPONENT_CAP) exp_value = EXPONENT_CAP;
    }
    if (exp_negative) exp_value = -exp_value;
  }
  if (seen_point) exp_value -= static_cast<i128>(nd_frac) + static_cast<i128>(frac_zeros);

  // M from the digits, cut to P limbs.
  const mp_size_t P = x->_mp_prec + 1;
  mp_ptr mp = ZRV_TMP_LIMBS(tmp, radix_limbs_for_digits(base, nd) + 1);
  mp_size_t mn = mpn_set_str(mp, digits, nd, base);
  i128 madj = 0;
  if (mn > P) {
    madj = mn - P;
    mp += mn - P;
    mn = P;
  }
  mp_ptr xp = x->_mp_d;

  if (exp_value == 0) {
    mpn_copyi(xp, mp, mn);
    x->_mp_size = static_cast<int>(negative ? -mn : mn);
    x->_mp_exp = exp_checked(mn + madj);
    return 0;
  }
  // A base-b exponent beyond the cap has a limb exponent beyond 2^63.
  const u128 E = static_cast<u128>(exp_value < 0 ? -exp_value : exp_value);
  if (E >= static_cast<u128>(EXPONENT_CAP) / 2) __zrv_overflow("mpf exponent");
  mp_ptr pp = ZRV_TMP_LIMBS(tmp, 2 * P + 3);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, 2 * P + 3);
  i128 radj;
  mp_size_t pn = pow_base_truncated(pp, scratch, base, E, P, radj);

  i128 e;
  if (exp_value < 0) {
    // Divide: M (padded to the power's length) over the power, both
    // shifted so that the power's top bit is set.
    mp_ptr np = ZRV_TMP_LIMBS(tmp, pn + P + 1);
    mp_size_t nn = mn;
    if (mn < pn) {
      mpn_zero(np, pn - mn);
      madj -= pn - mn;
      nn = pn;
    }
    mp_ptr mtop = np + (nn - mn);
    const unsigned cnt = static_cast<unsigned>(count_leading_zeros(pp[pn - 1]));
    if (cnt != 0) {
      mpn_lshift(pp, pp, pn, cnt);
      const limb cy = mpn_lshift(mtop, mp, mn, cnt);
      if (cy != 0) np[nn++] = cy;
    } else {
      mpn_copyi(mtop, mp, mn);
    }
    const mp_size_t qxn = P - (nn - pn);
    mp_ptr qp = ZRV_TMP_LIMBS(tmp, P + 1);
    const limb qhigh = mpn_divrem(qp, qxn, np, nn, pp, pn);
    mp_srcptr q = qp;
    if (qhigh != 0) {
      qp[P] = qhigh;
      q = qp + 1;
    }
    mpn_copyi(xp, q, P);
    e = static_cast<i128>(qhigh != 0) + (nn - pn) + madj - radj;
    x->_mp_size = static_cast<int>(negative ? -P : P);
  } else {
    // Multiply: M times the power, the longer first.
    mp_ptr tp = ZRV_TMP_LIMBS(tmp, pn + mn);
    if (pn >= mn)
      mpn_mul(tp, pp, pn, mp, mn);
    else
      mpn_mul(tp, mp, mn, pp, pn);
    mp_size_t tn = pn + mn - (tp[pn + mn - 1] == 0);
    e = static_cast<i128>(tn) + madj + radj;
    mp_srcptr top = tp;
    if (tn > P) {
      top += tn - P;
      tn = P;
    }
    mpn_copyi(xp, top, tn);
    x->_mp_size = static_cast<int>(negative ? -tn : tn);
  }
  x->_mp_exp = exp_checked(e);
  return 0;
}

int mpf_init_set_str(mpf_ptr x, const char *text, int base) noexcept {
  mpf_init(x);
  return mpf_set_str(x, text, base);
}

}  // extern "C"
