// Integer product mpz_mul.
//
// The destination may be either operand or both.  A destination that is too
// small gets a fresh block of exactly a + b limbs instead of a reallocation
// (its old contents are not needed); if the old block is also an operand's
// storage it stays alive until the product has been written.  A destination
// that is large enough but shares its limbs with an operand gets a copy of
// that operand in temporary space.  The same record passed twice is squared.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

// w = u * v.
void mpz_mul(mpz_ptr w, mpz_srcptr u, mpz_srcptr v) noexcept {
  mp_size_t us = u->_mp_size, vs = v->_mp_size;
  bool neg = (us ^ vs) < 0;
  mp_size_t a = us < 0 ? -us : us, b = vs < 0 ? -vs : vs;
  if (a < b) {
    std::swap(u, v);
    std::swap(a, b);
  }
  if (b == 0) {
    w->_mp_size = 0;
    return;
  }
  if (b == 1) {
    limb v0 = v->_mp_d[0];  // read before w may be reallocated
    mp_ptr wp = MPZ_ENSURE_ALLOC(w, a + 1);
    limb hi = mpn_mul_1(wp, u->_mp_d, a, v0);
    wp[a] = hi;
    mp_size_t n = a + (hi != 0);
    w->_mp_size = static_cast<int>(neg ? -n : n);
    return;
  }

  mp_size_t n = a + b;
  TmpScope tmp;
  mp_srcptr up = u->_mp_d, vp = v->_mp_d;
  mp_ptr wp = w->_mp_d;
  mp_ptr old_block = nullptr;
  mp_size_t old_alloc = 0;
  if (w->_mp_alloc < n) {
    if (n > MPZ_MAX_ALLOC) record_size_overflow();
    if (w->_mp_alloc != 0) {
      if (wp == up || wp == vp) {
        old_block = wp;  // freed after the product
        old_alloc = w->_mp_alloc;
      } else {
        __zrv_free_func(wp, static_cast<size_t>(w->_mp_alloc) * sizeof(limb));
      }
    }
    w->_mp_alloc = static_cast<int>(n);
    wp = static_cast<mp_ptr>(__zrv_allocate_func(static_cast<size_t>(n) * sizeof(limb)));
    w->_mp_d = wp;
  } else if (wp == up) {
    mp_ptr copy = ZRV_TMP_LIMBS(tmp, a);
    mpn_copyi(copy, up, a);
    if (vp == up) vp = copy;
    up = copy;
  } else if (wp == vp) {
    mp_ptr copy = ZRV_TMP_LIMBS(tmp, b);
    mpn_copyi(copy, vp, b);
    vp = copy;
  }

  if (up == vp)
    mpn_sqr(wp, up, a);
  else
    mpn_mul(wp, up, a, vp, b);

  n -= wp[n - 1] == 0;
  w->_mp_size = static_cast<int>(neg ? -n : n);
  if (old_block) __zrv_free_func(old_block, static_cast<size_t>(old_alloc) * sizeof(limb));
}

}  // extern "C"
