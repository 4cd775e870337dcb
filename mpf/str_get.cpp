// Floats to text: mpf_get_str.
//
// The result is a digit string DIGITS and an exponent x with
// u = 0.DIGITS * base^x, at most n_digits digits, rounded to nearest on
// the first dropped digit, with trailing zeros removed.  n_digits = 0 (or
// a count beyond what u's precision can carry) means the significant
// digits of the precision: floor(log_b(2) 64 (p - 1)) + 2.
//
// Definition.  Let N be the number of limbs that hold n_digits digits and U
// the top min(n, N) limbs of u (as an integer, u = U B^(ue - nu)).  The
// digits are those of an integer V = u b^(-f) for a scale f chosen so
// that V has about N limbs:
//   ue <= N   scale up: f = -(digits of N - ue limbs); V is the top part of
//             U times b^|f| (the power cut to N + 1 limbs, `ignored` low
//             limbs dropped), i.e. the product shifted down by
//             off = nu - ue - ignored limbs (or up, when off < 0);
//   ue > N    scale down: f = digits of ue - N limbs; V = U B^(ue - nu -
//             ignored) divided by the cut power.
// Then x = (digits of V) + f.  The cut power is below b^|f| by a few units
// in its last limb, so V's top N limbs are exact or one unit off, well
// below the digit that rounding looks at except in rare ties.
//
// Computing V's digits.  Three ways, all giving exactly the digits of the
// V defined above:
//   1. A power-of-two base: b^|f| is a power of two, so the cut power is
//      exact (only zero limbs are ever cut) and V = floor(U 2^S) for
//      S = 64 (ue - nu) - f log2 b: a shift, then the linear conversion.
//   2. 0 <= ue <= nu (u's point lies within its limbs): the power is not
//      cut (b^|f| < B^(N - ue) fits N + 1 limbs), so with I the top ue
//      limbs of U (the integer part) and F the fraction below,
//      V = I b^|f| + floor(F b^|f|): the digits of I by the kernel's
//      conversion, then |f| digits of the fraction by products only
//      (fraction_digits, mpf/str_get_frac.cpp).  This costs about what the
//      integer conversion of the same digits costs, where forming V would
//      add a power and an N by N product.  fraction_digits may decline
//      (when a digit string runs into long strings of b - 1); then, and in
//      every other case,
//   3. V as defined: the cut power, the product or quotient, and the
//      kernel's subquadratic limbs-to-string conversion of V.
//
// Sizes.  Digit counts of limb counts are worked out in 128 bits (64
// times an exponent of up to 2^63 limbs does not fit 64 bits), and the
// exponent x, which must fit the caller's mp_exp_t, goes through the
// overflow report when it does not.  Digits are produced in a temporary
// area sized for the conversion and copied out, so a caller's buffer
// needs only n_digits + 2 bytes (sign and terminator).

#include "mpf/float.h"
#include "mpn/radix.h"

#include <cstring>

using namespace zrv;

namespace {

// floor(logb2 * 64 L / 2^64): the digits that L limbs always hold, for L
// up to 2^64 (the product needs 128 bits).
u128 digits_for_limbs(int base, u128 limbs) {
  return (static_cast<u128>(__zrvn_bases[base].logb2) * limbs) >> 58;
}

}  // namespace

extern "C" {

char *mpf_get_str(char *buf, mp_exp_t *exp, int radix, size_t n_digits, mpf_srcptr u) noexcept {
  int base;
  const char *alphabet = radix_alphabet(radix, base);
  if (alphabet == nullptr) return nullptr;

  const size_t max_digits = float_significant_digits(base, u->_mp_prec);
  if (n_digits == 0 || n_digits > max_digits) n_digits = max_digits;
  size_t alloc = 0;
  if (buf == nullptr) {
    alloc = n_digits + 2;
    buf = static_cast<char *>(__zrv_allocate_func(alloc));
  }
  fview a(u);
  if (a.n == 0) {
    *exp = 0;
    buf[0] = '\0';
    if (alloc != 0 && alloc != 1) buf = static_cast<char *>(__zrv_reallocate_func(buf, alloc, 1));
    return buf;
  }

  TmpScope tmp;
  const mp_size_t N = radix_limbs_for_digits(base, n_digits);
  a.keep_top(N);
  // Every digit area has room for n_digits + 131 digits at least (the
  // rounding below reads digit n_digits).
  const size_t min_room = n_digits + 131;
  auto digit_area = [min_room](size_t room) { return room > min_room ? room : min_room; };
  unsigned char *digits = nullptr;
  size_t nd = 0;
  i128 f;  // u = V b^f (approximately)
  const bool scale_up = a.e <= N;
  const u128 ef = digits_for_limbs(base, static_cast<u128>(scale_up ? static_cast<i128>(N) - a.e : static_cast<i128>(a.e) - N));
  f = scale_up ? -static_cast<i128>(ef) : static_cast<i128>(ef);

  if (radix_is_pow2(base)) {
    // Way 1: V = floor(U 2^S).
    const i128 S = 64 * (static_cast<i128>(a.e) - a.n) - f * static_cast<i128>(__zrvn_bases[base].big_base);
    mp_size_t vn;
    mp_ptr vp;
    if (S >= 0) {
      const mp_size_t L = static_cast<mp_size_t>(S / 64);
      const unsigned r = static_cast<unsigned>(S % 64);
      vn = a.n + L + 1;
      vp = ZRV_TMP_LIMBS(tmp, vn);
      mpn_zero(vp, L);
      if (r == 0) {
        mpn_copyi(vp + L, a.d, a.n);
        vp[vn - 1] = 0;
      } else {
        vp[vn - 1] = mpn_lshift(vp + L, a.d, a.n, r);
      }
    } else {
      const i128 L = -S / 64;
      const unsigned r = static_cast<unsigned>(-S % 64);
      vn = L >= a.n ? 0 : a.n - static_cast<mp_size_t>(L);
      vp = ZRV_TMP_LIMBS(tmp, vn + 1);
      if (vn != 0) {
        mp_srcptr src = a.d + static_cast<mp_size_t>(L);
        if (r == 0)
          mpn_copyi(vp, src, vn);
        else
          mpn_rshift(vp, src, vn, r);
      }
    }
    while (vn > 0 && vp[vn - 1] == 0) --vn;
    digits = static_cast<unsigned char *>(
        ZRV_TMP_ALLOC(tmp, digit_area(radix_digits_floor(base, static_cast<mp_bitcnt_t>(64) * vn) + 2)));
    nd = mpn_get_str(digits, base, vp, vn);
  } else if (a.e >= 0 && a.e <= a.n) {
    // Way 2: the digits of the integer part, then |f| fraction digits.
    const mp_size_t ie = a.e, fn = a.n - a.e;
    const size_t m = static_cast<size_t>(ef);
    const size_t int_room = ie == 0 ? 0 : radix_digits_floor(base, static_cast<mp_bitcnt_t>(64) * ie) + 2;
    unsigned char *area = static_cast<unsigned char *>(ZRV_TMP_ALLOC(tmp, digit_area(int_room + m)));
    size_t ni = 0;
    if (ie != 0) {
      mp_ptr ip = ZRV_TMP_LIMBS(tmp, ie);  // the conversion destroys its input
      mpn_copyi(ip, a.d + fn, ie);
      ni = mpn_get_str(area, base, ip, ie);
    }
    if (fraction_digits(area + ni, base, a.d, fn, m)) {
      // Without an integer part V's leading zeros go (V > 0: u's top limb
      // is not zero and m covers more than a limb).
      size_t z = 0;
      if (ie == 0)
        while (z < m && area[z] == 0) ++z;
      if (z < ni + m) {
        digits = area + z;
        nd = ni + m - z;
      }
    }
  }

  if (digits == nullptr) {
    // Way 3: V from the cut power.
    mp_ptr pp = ZRV_TMP_LIMBS(tmp, 2 * (N + 1) + 3);
    mp_ptr scratch = ZRV_TMP_LIMBS(tmp, 2 * (N + 1) + 3);
    i128 ignored;
    const mp_size_t pn = pow_base_truncated(pp, scratch, base, ef, N + 1, ignored);
    mp_ptr vp;
    mp_size_t vn;
    if (scale_up) {
      const i128 off = static_cast<i128>(a.n) - a.e - ignored;
      // Room for the product and a shift up by -off <= N limbs.
      const mp_size_t room = pn + a.n + (off < 0 ? static_cast<mp_size_t>(-off) : 0);
      vp = ZRV_TMP_LIMBS(tmp, room);
      mp_ptr prod = off < 0 ? vp + static_cast<mp_size_t>(-off) : vp;
      mul_any(prod, pp, pn, a.d, a.n);
      mp_size_t prodn = pn + a.n - (prod[pn + a.n - 1] == 0);
      if (off < 0) {
        mpn_zero(vp, static_cast<mp_size_t>(-off));
        vn = prodn + static_cast<mp_size_t>(-off);
      } else {
        vp += static_cast<mp_size_t>(off);
        vn = prodn - static_cast<mp_size_t>(off);
      }
    } else {
      // The dividend: U above zero limbs, N + (ue - N - ignored) limbs in all.
      const mp_size_t nn = static_cast<mp_size_t>(static_cast<i128>(a.e) - ignored);
      mp_ptr np = ZRV_TMP_LIMBS(tmp, nn);
      mpn_zero(np, nn - a.n);
      mpn_copyi(np + (nn - a.n), a.d, a.n);
      vn = nn - pn + 1;
      vp = ZRV_TMP_LIMBS(tmp, vn);
      mpn_tdiv_qr(vp, np, 0, np, nn, pp, pn);
      vn -= vp[vn - 1] == 0;
    }
    digits = static_cast<unsigned char *>(
        ZRV_TMP_ALLOC(tmp, digit_area(radix_digits_floor(base, static_cast<mp_bitcnt_t>(64) * vn) + 2)));
    nd = mpn_get_str(digits, base, vp, vn);
  }

  // Rounding to n_digits.
  i128 x = static_cast<i128>(nd) + f;
  if (nd > n_digits) {
    if (2 * digits[n_digits] >= base) {
      size_t i = n_digits;
      while (i > 0 && digits[i - 1] == base - 1) --i;
      if (i == 0) {
        digits[0] = 1;
        nd = 1;
        ++x;
      } else {
        ++digits[i - 1];
        nd = i;
      }
    } else {
      nd = n_digits;
    }
  }
  while (nd > 0 && digits[nd - 1] == 0) --nd;

  char *s = buf;
  if (a.neg) *s++ = '-';
  for (size_t i = 0; i < nd; ++i) s[i] = alphabet[digits[i]];
  s[nd] = '\0';
  *exp = exp_checked(x);

  const size_t used = static_cast<size_t>(s - buf) + nd + 1;
  if (alloc != 0 && used != alloc) buf = static_cast<char *>(__zrv_reallocate_func(buf, alloc, used));
  return buf;
}

}  // extern "C"
