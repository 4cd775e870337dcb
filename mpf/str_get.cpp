// Floats to text: mpf_get_str.
//
// The result is a digit string DIGITS and an exponent x with
// u = 0.DIGITS * base^x, at most n_digits digits, rounded to nearest on
// the first dropped digit, with trailing zeros removed.  n_digits = 0 (or
// a count beyond what u's precision can carry) means the significant
// digits of the precision: floor(log_b(2) 64 (p - 1)) + 2.
//
// Method.  Let N be the number of limbs that hold n_digits digits and U
// the top min(n, N) limbs of u (as an integer, u = U B^(ue - nu)).  The
// digits are those of an integer V = u b^(-f) for a scale f chosen so
// that V has about N limbs, converted by the kernel's subquadratic
// limbs-to-string conversion:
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
// Sizes.  Digit counts of limb counts are worked out in 128 bits (64
// times an exponent of up to 2^63 limbs does not fit 64 bits), and the
// exponent x, which must fit the caller's mp_exp_t, goes through the
// overflow report when it does not.  Digits are produced in a temporary
// area sized for the kernel conversion and copied out, so a caller's
// buffer needs only n_digits + 2 bytes (sign and terminator).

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
  // The power to N + 1 limbs and its scratch, then V.
  mp_ptr pp = ZRV_TMP_LIMBS(tmp, 2 * (N + 1) + 3);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, 2 * (N + 1) + 3);
  i128 ignored;
  mp_ptr vp;
  mp_size_t vn;
  i128 f;  // u = V b^f (approximately)
  if (a.e <= N) {
    const u128 limbs = static_cast<u128>(static_cast<i128>(N) - a.e);
    const u128 ef = digits_for_limbs(base, limbs);
    const mp_size_t pn = pow_base_truncated(pp, scratch, base, ef, N + 1, ignored);
    const i128 off = static_cast<i128>(a.n) - a.e - ignored;
    // Room for the product and a shift up by -off <= N limbs.
    const mp_size_t room = pn + a.n + (off < 0 ? static_cast<mp_size_t>(-off) : 0);
    vp = ZRV_TMP_LIMBS(tmp, room);
    mp_ptr prod = off < 0 ? vp + static_cast<mp_size_t>(-off) : vp;
    if (pn >= a.n)
      mpn_mul(prod, pp, pn, a.d, a.n);
    else
      mpn_mul(prod, a.d, a.n, pp, pn);
    mp_size_t prodn = pn + a.n - (prod[pn + a.n - 1] == 0);
    if (off < 0) {
      mpn_zero(vp, static_cast<mp_size_t>(-off));
      vn = prodn + static_cast<mp_size_t>(-off);
    } else {
      vp += static_cast<mp_size_t>(off);
      vn = prodn - static_cast<mp_size_t>(off);
    }
    f = -static_cast<i128>(ef);
  } else {
    const u128 limbs = static_cast<u128>(static_cast<i128>(a.e) - N);
    const u128 ef = digits_for_limbs(base, limbs);
    const mp_size_t pn = pow_base_truncated(pp, scratch, base, ef, N + 1, ignored);
    // The dividend: U above zero limbs, N + (ue - N - ignored) limbs in all.
    const mp_size_t nn = static_cast<mp_size_t>(static_cast<i128>(a.e) - ignored);
    mp_ptr np = ZRV_TMP_LIMBS(tmp, nn);
    mpn_zero(np, nn - a.n);
    mpn_copyi(np + (nn - a.n), a.d, a.n);
    vn = nn - pn + 1;
    vp = ZRV_TMP_LIMBS(tmp, vn);
    mpn_tdiv_qr(vp, np, 0, np, nn, pp, pn);
    vn -= vp[vn - 1] == 0;
    f = static_cast<i128>(ef);
  }

  // The digits of V, then rounding to n_digits.
  const size_t room = radix_digits_floor(base, static_cast<mp_bitcnt_t>(64) * vn) + 2;
  auto *digits = static_cast<unsigned char *>(ZRV_TMP_ALLOC(tmp, room > n_digits + 131 ? room : n_digits + 131));
  size_t nd = mpn_get_str(digits, base, vp, vn);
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
