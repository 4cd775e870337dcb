// Rational records: initialisation, clearing, assignment, sign changes and
// the inverse.
//
// A rational is two integer records, numerator then denominator, kept in
// canonical form by the arithmetic: denominator positive, the parts
// coprime, zero as 0/1.  Assignment from parts stores them as given (a
// zero numerator forces the denominator to 1); mpq_canonicalize brings
// arbitrary parts into canonical form.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// Copy both parts of src into dst (dst != src), growing dst's parts to the
// source sizes; the numerator's size is left for the caller to set.
inline void copy_parts(mpq_ptr dst, mpq_srcptr src) {
  mpz_ptr dn = mpq_numref(dst), dd = mpq_denref(dst);
  mpz_srcptr sn = mpq_numref(src), sd = mpq_denref(src);
  mp_size_t nn = ABSIZ(sn);
  mp_ptr dp = MPZ_ENSURE_ALLOC(dn, nn);
  mpn_copyi(dp, sn->_mp_d, nn);
  mp_size_t dsize = sd->_mp_size;
  mp_size_t dl = dsize < 0 ? -dsize : dsize;
  dp = MPZ_ENSURE_ALLOC(dd, dl);
  mpn_copyi(dp, sd->_mp_d, dl);
  dd->_mp_size = static_cast<int>(dsize);
}

// z = v, one limb (v != 0).
inline void set_limb(mpz_ptr z, limb v, int sign) {
  mp_ptr p = MPZ_ENSURE_ALLOC(z, 1);
  p[0] = v;
  z->_mp_size = sign;
}

}  // namespace

extern "C" {

// The numerator owns nothing; the denominator owns one limb holding 1.
void mpq_init(mpq_ptr q) noexcept {
  mpz_init(mpq_numref(q));
  mpz_init_set_ui(mpq_denref(q), 1);
}

void mpq_clear(mpq_ptr q) noexcept {
  mpz_clear(mpq_numref(q));
  mpz_clear(mpq_denref(q));
}

void mpq_set(mpq_ptr dst, mpq_srcptr src) noexcept {
  if (dst == src) return;
  copy_parts(dst, src);
  dst->_mp_num._mp_size = src->_mp_num._mp_size;
}

void mpq_neg(mpq_ptr dst, mpq_srcptr src) noexcept {
  int nsize = src->_mp_num._mp_size;
  if (dst != src) copy_parts(dst, src);
  dst->_mp_num._mp_size = -nsize;
}

void mpq_abs(mpq_ptr dst, mpq_srcptr src) noexcept {
  int nsize = src->_mp_num._mp_size;
  if (dst != src) copy_parts(dst, src);
  dst->_mp_num._mp_size = nsize < 0 ? -nsize : nsize;
}

// q = n/d as given; n = 0 gives 0/1, d = 0 stores a zero denominator.
void mpq_set_ui(mpq_ptr q, unsigned long n, unsigned long d) noexcept {
  if (n == 0) {
    q->_mp_num._mp_size = 0;
    d = 1;
  } else {
    set_limb(mpq_numref(q), n, 1);
  }
  mp_ptr p = MPZ_ENSURE_ALLOC(mpq_denref(q), 1);
  p[0] = d;
  q->_mp_den._mp_size = d != 0;
}

void mpq_set_si(mpq_ptr q, long n, unsigned long d) noexcept {
  if (n == 0) {
    mpq_set_ui(q, 0, 1);
    return;
  }
  limb mag = n < 0 ? -static_cast<limb>(n) : static_cast<limb>(n);
  set_limb(mpq_numref(q), mag, n < 0 ? -1 : 1);
  mp_ptr p = MPZ_ENSURE_ALLOC(mpq_denref(q), 1);
  p[0] = d;
  q->_mp_den._mp_size = d != 0;
}

// q = z/1.
void mpq_set_z(mpq_ptr q, mpz_srcptr z) noexcept {
  mpz_set(mpq_numref(q), z);
  mp_ptr p = MPZ_ENSURE_ALLOC(mpq_denref(q), 1);
  p[0] = 1;
  q->_mp_den._mp_size = 1;
}

// Exchanges allocation counts, sizes and limb pointers of both parts.
void mpq_swap(mpq_ptr a, mpq_ptr b) noexcept {
  mpq_struct t = *a;
  *a = *b;
  *b = t;
}

// r = 1/a.  The parts exchange places (limb blocks and all when r is a);
// the sign stays with the numerator.
void mpq_inv(mpq_ptr r, mpq_srcptr a) noexcept {
  int nsize = a->_mp_num._mp_size;
  if (nsize == 0) __zrv_divide_by_zero();
  if (r == a) {
    mpz_struct t = r->_mp_num;
    r->_mp_num = r->_mp_den;
    r->_mp_den = t;
  } else {
    mpz_set(mpq_numref(r), mpq_denref(a));
    mpz_set(mpq_denref(r), mpq_numref(a));
  }
  if (nsize < 0) {
    r->_mp_num._mp_size = -r->_mp_num._mp_size;
    r->_mp_den._mp_size = -r->_mp_den._mp_size;
  }
}

}  // extern "C"
