// Floats to machine numbers: doubles, words, the fits predicates and the
// integer test.
//
// Doubles.  A truncating conversion needs only the top two limbs (at least
// 65 significant bits), so mpn_get_d gets those with the binary exponent of
// their lowest bit.  Exponents beyond +-2^20 limbs are clamped first: the
// value is then at least 2^(64 (2^20 - 1)) or below 2^(-64 2^20 + 128),
// an infinity or a zero either way, and the clamp keeps 64 * exponent far
// from overflowing.
//
// Words.  The limb of weight B^0 is d[n - e] (e = exponent >= 1), or zero
// when the stored limbs end above it (n < e).  mpf_get_si maps it so that
// a value of -2^63 comes back as LONG_MIN; higher limbs are ignored.
//
// Fits.  |u| < 1 truncates to zero and fits every type; otherwise only a
// value with exponent 1 can, and its top limb alone decides (the fraction
// limbs below it truncate away).

#include "mpf/float.h"

using namespace zrv;

namespace {

constexpr mp_exp_t GET_D_EXP_CLAMP = mp_exp_t(1) << 20;

// The limb of weight B^0, or 0.
limb units_limb(mpf_srcptr u) {
  fview v(u);
  if (v.e <= 0 || v.n < v.e) return 0;
  return v.d[v.n - v.e];
}

// The fits rule: |u| < 1 fits; a negative u never fits an unsigned type;
// else exponent 1 and the top limb within the limit of u's sign.
int fits(mpf_srcptr u, limb pos_limit, limb neg_limit) {
  if (u->_mp_exp < 1 || u->_mp_size == 0) return 1;
  if (u->_mp_exp != 1) return 0;
  fview v(u);
  return v.d[v.n - 1] <= (v.neg ? neg_limit : pos_limit);
}

}  // namespace

extern "C" {

double mpf_get_d(mpf_srcptr u) noexcept {
  fview v(u);
  if (v.n == 0) return 0.0;
  v.keep_top(2);
  mp_exp_t e = v.e;
  if (e > GET_D_EXP_CLAMP) e = GET_D_EXP_CLAMP;
  if (e < -GET_D_EXP_CLAMP) e = -GET_D_EXP_CLAMP;
  return mpn_get_d(v.d, v.n, u->_mp_size, 64 * (e - v.n));
}

// The exponent 64 e - c (c: leading zeros of the top limb) may need more
// than 64 bits for exponents beyond 2^57 limbs: the overflow report.
double mpf_get_d_2exp(long *exp, mpf_srcptr u) noexcept {
  fview v(u);
  if (v.n == 0) {
    *exp = 0;
    return 0.0;
  }
  v.keep_top(2);
  const int c = count_leading_zeros(v.d[v.n - 1]);
  *exp = exp_checked(64 * static_cast<i128>(v.e) - c);
  return mpn_get_d(v.d, v.n, u->_mp_size, c - 64 * v.n);
}

unsigned long mpf_get_ui(mpf_srcptr u) noexcept { return units_limb(u); }

long mpf_get_si(mpf_srcptr u) noexcept {
  const limb w = units_limb(u);
  if (u->_mp_size > 0) return static_cast<long>(w & ~LIMB_HIGHBIT);
  if (w == 0) return 0;
  return -1 - static_cast<long>((w - 1) & ~LIMB_HIGHBIT);
}

int mpf_fits_ulong_p(mpf_srcptr u) noexcept { return fits(u, LIMB_MAX, 0); }
int mpf_fits_uint_p(mpf_srcptr u) noexcept { return fits(u, 0xffffffffu, 0); }
int mpf_fits_ushort_p(mpf_srcptr u) noexcept { return fits(u, 0xffff, 0); }
int mpf_fits_slong_p(mpf_srcptr u) noexcept { return fits(u, LIMB_HIGHBIT - 1, LIMB_HIGHBIT); }
int mpf_fits_sint_p(mpf_srcptr u) noexcept { return fits(u, 0x7fffffff, 0x80000000u); }
int mpf_fits_sshort_p(mpf_srcptr u) noexcept { return fits(u, 0x7fff, 0x8000); }

// An integer when every limb below the units is zero: with the zero limbs
// stripped from the low end, the m limbs left all lie at or above B^0.
int mpf_integer_p(mpf_srcptr u) noexcept {
  fview v(u);
  if (v.n == 0) return 1;
  if (v.e <= 0) return 0;
  mp_size_t low = 0;
  while (v.d[low] == 0) ++low;
  return v.e >= v.n - low;
}

}  // extern "C"
