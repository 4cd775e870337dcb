// Float comparisons: with floats, machine words, integers and doubles; the
// bitwise prefix test mpf_eq and the relative difference.
//
// Two floats of one sign compare by exponent first (the top limbs are
// non-zero, so a larger exponent means a larger magnitude), then by their
// limbs aligned at the top; zero limbs at the low ends do not count, and
// of two operands agreeing on their common limbs the one with more
// (non-zero-ended) limbs is larger.  A zero compares below every positive
// and above every negative value, whatever its exponent field says: zero
// is recognised by its size alone.
//
// mpf_eq compares the first n_bits bits of u and v counted from each one's
// leading one bit: equal signs, exponents and top-limb bit lengths first,
// then the covering limbs, a limb missing from the shorter operand
// counting as zero, and in the last limb only the bits inside the count.

#include "mpf/float.h"

using namespace zrv;

namespace {

// -1, 0, 1 comparing the magnitudes of u and v (both non-zero).
int cmp_abs(const fview &u, const fview &v) {
  if (u.e != v.e) return u.e > v.e ? 1 : -1;
  mp_size_t un = u.n, vn = v.n;
  mp_srcptr up = u.d, vp = v.d;
  while (up[0] == 0) {
    ++up;
    --un;
  }
  while (vp[0] == 0) {
    ++vp;
    --vn;
  }
  const mp_size_t m = un < vn ? un : vn;
  for (mp_size_t i = 1; i <= m; ++i) {
    const limb a = up[un - i], b = vp[vn - i];
    if (a != b) return a > b ? 1 : -1;
  }
  return un == vn ? 0 : (un > vn ? 1 : -1);
}

// u against a non-negative word magnitude w at exponent 1 (w != 0, u > 0).
int cmp_abs_word(const fview &u, limb w) {
  if (u.e != 1) return u.e < 1 ? -1 : 1;
  const limb top = u.d[u.n - 1];
  if (top != w) return top > w ? 1 : -1;
  for (mp_size_t i = 0; i + 1 < u.n; ++i)
    if (u.d[i] != 0) return 1;
  return 0;
}

}  // namespace

extern "C" {

// Signs that differ decide at once; a zero u against a negative v is
// positive (the zero is the larger).
int mpf_cmp(mpf_srcptr u, mpf_srcptr v) noexcept {
  const int us = u->_mp_size, vs = v->_mp_size;
  if ((us ^ vs) < 0) return us >= 0 ? 1 : -1;
  if (us == 0) return vs == 0 ? 0 : -1;
  if (vs == 0) return 1;
  const int c = cmp_abs(fview(u), fview(v));
  return us < 0 ? -c : c;
}

int mpf_cmp_ui(mpf_srcptr u, unsigned long w) noexcept {
  const int us = u->_mp_size;
  if (us < 0) return -1;
  if (w == 0) return us != 0;
  if (us == 0) return -1;
  return cmp_abs_word(fview(u), w);
}

int mpf_cmp_si(mpf_srcptr u, long w) noexcept {
  const int us = u->_mp_size;
  if ((us < 0) != (w < 0)) return us >= 0 ? 1 : -1;
  if (us == 0) return w == 0 ? 0 : -1;  // here w >= 0
  if (w == 0) return 1;                 // here u > 0
  const limb aw = w < 0 ? -static_cast<limb>(w) : static_cast<limb>(w);
  const int c = cmp_abs_word(fview(u), aw);
  return us < 0 ? -c : c;
}

int mpf_cmp_z(mpf_srcptr u, mpz_srcptr z) noexcept {
  mpf_struct view;
  view._mp_prec = 0;
  view._mp_size = z->_mp_size;
  view._mp_exp = ABSIZ(z);
  view._mp_d = z->_mp_d;
  return mpf_cmp(u, &view);
}

// A NaN is an invalid operation; infinities are beyond every float; 0.0
// answers with u's signed size itself.
int mpf_cmp_d(mpf_srcptr u, double d) noexcept {
  if (double_is_special(d)) {
    if (d != d) __zrv_invalid_operation();
    return d < 0 ? 1 : -1;
  }
  if (d == 0) return u->_mp_size;
  limb t[2];
  mpf_struct view;
  view._mp_prec = 1;
  view._mp_exp = __zrv_extract_double(t, d);
  view._mp_size = d < 0 ? -2 : 2;
  view._mp_d = t;
  return mpf_cmp(u, &view);
}

int mpf_eq(mpf_srcptr u, mpf_srcptr v, mp_bitcnt_t n_bits) noexcept {
  const int us = u->_mp_size, vs = v->_mp_size;
  if ((us ^ vs) < 0) return 0;
  if (us == 0) return vs == 0;
  if (vs == 0) return 0;
  fview a(u), b(v);
  if (a.e != b.e) return 0;
  const int c = count_leading_zeros(a.d[a.n - 1]);
  if ((b.d[b.n - 1] >> (63 - c)) != 1) return 0;  // leading ones at different places

  // Count the bits from the top of the top limb; a count beyond both
  // operands' lengths compares them whole.
  constexpr mp_bitcnt_t BITS_CAP = mp_bitcnt_t(1) << 62;
  if (n_bits > BITS_CAP) n_bits = BITS_CAP;
  n_bits += static_cast<mp_bitcnt_t>(c);
  const mp_size_t L = static_cast<mp_size_t>((n_bits + 63) / 64);
  if (L == 0) return 1;  // no bit to compare
  a.keep_top(L);
  b.keep_top(L);
  const fview &shorter = a.n <= b.n ? a : b;
  const fview &longer = a.n <= b.n ? b : a;
  const mp_size_t m = shorter.n, M = longer.n;
  for (mp_size_t i = 1; i < m; ++i)
    if (a.d[a.n - i] != b.d[b.n - i]) return 0;
  n_bits -= 64 * static_cast<mp_bitcnt_t>(M - 1);
  limb d;
  if (M > m) {
    if (a.d[a.n - m] != b.d[b.n - m]) return 0;
    for (mp_size_t i = m + 1; i < M; ++i)
      if (longer.d[longer.n - i] != 0) return 0;
    d = longer.d[0];
  } else {
    d = a.d[0] ^ b.d[0];
  }
  if (n_bits < 64) d >>= 64 - n_bits;
  return d == 0;
}

// r = |x - y| / x, with x - y formed at p + nx limbs so that the
// subtraction keeps every limb that the quotient can use.
void mpf_reldiff(mpf_ptr r, mpf_srcptr x, mpf_srcptr y) noexcept {
  const mp_size_t nx = fview(x).n;
  if (nx == 0) {
    mpf_set_ui(r, y->_mp_size != 0);
    return;
  }
  const mp_size_t dp = r->_mp_prec + nx;
  TmpScope tmp;
  mpf_struct d;
  d._mp_prec = static_cast<int>(dp);
  d._mp_size = 0;
  d._mp_exp = 0;
  d._mp_d = ZRV_TMP_LIMBS(tmp, dp + 1);
  mpf_sub(&d, x, y);
  d._mp_size = d._mp_size < 0 ? -d._mp_size : d._mp_size;
  mpf_div(r, &d, x);
}

}  // extern "C"
