// Rational comparison and equality.
//
// a = n1/d1 against b = n2/d2 compares n1*d2 with n2*d1 (denominators are
// positive).  Signs and zeros decide most cases at once; then the sizes
// of the cross products, bounded from their factors, decide most of the
// rest without multiplying:
//
//   size test: a product of x- and y-limb numbers has x + y or x + y - 1
//   limbs, so with s1 = |n1| + |d2| and s2 = |n2| + |d1|, s1 > s2 + 1
//   means |n1*d2| > |n2*d1|;
//   bit test: the same with bit lengths, a product of x- and y-bit numbers
//   having x + y or x + y - 1 bits.
//
// When b is an integer (d2 = 1, as always for mpq_cmp_z) the first cross
// product is n1 itself, of exactly s1 - 1 limbs and bits1 - 1 bits, which
// sharpens the second test by one (e = 1 below) and saves its product.
// Only when both tests fail are the cross products formed.

#include "zrv-impl.h"

using namespace zrv;

namespace {

constexpr limb ONE_LIMB = 1;

// The sign of n1/d1 - n2/d2, as the size of n1 or of the size difference.
int cmp_parts(mpz_srcptr n1, mpz_srcptr d1, mpz_srcptr n2, mpz_srcptr d2) {
  mp_size_t n1size = n1->_mp_size, n2size = n2->_mp_size;
  mp_size_t d1n = d1->_mp_size, d2n = d2->_mp_size;

  // 1. Zeros and differing signs.
  if (n1size == 0) return n2size < 0 ? 1 : n2size > 0 ? -1 : 0;
  if (n2size == 0 || (n1size ^ n2size) < 0) return n1size < 0 ? -1 : 1;
  int sgn = n1size < 0 ? -1 : 1;
  mp_size_t n1n = n1size < 0 ? -n1size : n1size;
  mp_size_t n2n = n2size < 0 ? -n2size : n2size;
  mp_srcptr n1p = n1->_mp_d, n2p = n2->_mp_d, d1p = d1->_mp_d, d2p = d2->_mp_d;

  // 2. Two integers compare by their numerators.
  limb h1 = d1p[d1n - 1], h2 = d2p[d2n - 1];
  int e = d2n == 1 && d2p[0] == 1;
  if (e && d1n == 1 && d1p[0] == 1) {
    if (n1n != n2n) return n1n > n2n ? sgn : -sgn;
    int c = mpn_cmp(n1p, n2p, n1n);
    return sgn < 0 ? -c : c;
  }

  // 3. Size test on the cross products.
  mp_size_t s1 = n1n + d2n, s2 = n2n + d1n;
  if (s1 > s2 + 1) return sgn;
  if (s2 + e > s1 + 1) return -sgn;

  // 4. Bit test.
  mp_bitcnt_t bits1 = 64 * static_cast<mp_bitcnt_t>(s1) - count_leading_zeros(n1p[n1n - 1]) - count_leading_zeros(h2);
  mp_bitcnt_t bits2 = 64 * static_cast<mp_bitcnt_t>(s2) - count_leading_zeros(n2p[n2n - 1]) - count_leading_zeros(h1);
  if (bits1 > bits2 + 1) return sgn;
  if (bits2 + e > bits1 + 1) return -sgn;

  // 5. Cross-multiply, the longer factor first.
  TmpScope tmp;
  mp_srcptr p1;
  mp_size_t p1n;
  if (e) {
    p1 = n1p;
    p1n = n1n;
  } else {
    mp_ptr t1 = ZRV_TMP_LIMBS(tmp, s1);
    mul_any(t1, n1p, n1n, d2p, d2n);
    p1 = t1;
    p1n = s1 - (t1[s1 - 1] == 0);
  }
  mp_ptr t2 = ZRV_TMP_LIMBS(tmp, s2);
  mul_any(t2, n2p, n2n, d1p, d1n);
  mp_size_t p2n = s2 - (t2[s2 - 1] == 0);

  int c;
  if (p1n != p2n)
    c = p1n > p2n ? 1 : -1;
  else
    c = mpn_cmp(p1, t2, p1n);
  return sgn < 0 ? -c : c;
}

}  // namespace

extern "C" {

int mpq_cmp(mpq_srcptr a, mpq_srcptr b) noexcept {
  return cmp_parts(mpq_numref(a), mpq_denref(a), mpq_numref(b), mpq_denref(b));
}

// a against the integer z, taken as z/1.
int mpq_cmp_z(mpq_srcptr a, mpz_srcptr z) noexcept {
  mpz_struct one;
  return cmp_parts(mpq_numref(a), mpq_denref(a), z, mpz_roinit_n(&one, &ONE_LIMB, 1));
}

// 1 when both parts are identical, size and limbs.
int mpq_equal(mpq_srcptr a, mpq_srcptr b) noexcept {
  mpz_srcptr n1 = mpq_numref(a), d1 = mpq_denref(a);
  mpz_srcptr n2 = mpq_numref(b), d2 = mpq_denref(b);
  if (n1->_mp_size != n2->_mp_size || d1->_mp_size != d2->_mp_size) return 0;
  mp_size_t nn = ABSIZ(n1), dn = ABSIZ(d1);
  for (mp_size_t i = 0; i < nn; ++i)
    if (n1->_mp_d[i] != n2->_mp_d[i]) return 0;
  for (mp_size_t i = 0; i < dn; ++i)
    if (d1->_mp_d[i] != d2->_mp_d[i]) return 0;
  return 1;
}

}  // extern "C"
