// Modular powers of integers: mpz_powm(r, b, e, m) = b^e mod |m|, in
// [0, |m|), for any sign of b, e and m.
//
// Signs.  The sign of m is ignored.  A negative exponent stands for the
// inverse: b is replaced by b^-1 mod |m| (which lies in [0, |m|)) and e by
// |e|; a base without an inverse is a division by zero.  For the base that
// is finally powered, |b|^e mod |m| is computed and, when that base is
// negative and e odd, a nonzero result r becomes |m| - r (so that
// (-b)^e = -(b^e)).  After an inversion the base is never negative, so
// the sign rule never applies there: (-2)^-1 mod 7 is 3.  The results
// are those of Python's pow(b, e, abs(m)).
//
// Special cases.  e = 0 gives 1 mod |m| (0 for |m| = 1), also for b = 0;
// b = 0 with e > 0 gives 0; e = 1 is one remainder.  Everything else is
// one call of the kernel power for any modulus (Montgomery sliding window
// on the odd part of m, combined with the power modulo the power of two
// of an even m).  The result is formed in temporary space and copied, so
// r may be any of b, e and m.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// An integer record that clears itself.
struct OwnedZ {
  mpz_t z;
  OwnedZ() { mpz_init(z); }
  ~OwnedZ() { mpz_clear(z); }
  OwnedZ(const OwnedZ &) = delete;
  OwnedZ &operator=(const OwnedZ &) = delete;
};

}  // namespace

extern "C" {

// r = b^e mod |m| in [0, |m|); e may be negative (b must then be
// invertible modulo m); m = 0 is a division by zero.
void __zrvz_powm(mpz_ptr r, mpz_srcptr b, mpz_srcptr e, mpz_srcptr m) noexcept {
  const mp_size_t n = ABSIZ(m);
  if (n == 0) __zrv_divide_by_zero();
  mp_size_t en = e->_mp_size;
  if (en == 0) {
    mpz_set_ui(r, (n == 1 && m->_mp_d[0] == 1) ? 0 : 1);
    return;
  }
  OwnedZ inverse;
  if (en < 0) {
    if (!mpz_invert(inverse.z, b, m)) __zrv_divide_by_zero();
    b = inverse.z;
    en = -en;
  }
  const mp_size_t bn = ABSIZ(b);
  if (bn == 0) {
    r->_mp_size = 0;
    return;
  }
  mp_srcptr ep = e->_mp_d;
  if (en == 1 && ep[0] == 1) {
    mpz_mod(r, b, m);
    return;
  }

  TmpScope tmp;
  mp_srcptr mp = m->_mp_d;
  mp_ptr res = ZRV_TMP_LIMBS(tmp, n);
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mpn_powm_even_combine_scratch(mp, n));
  mpn_powm_even_combine(res, b->_mp_d, bn, ep, en, mp, n, scratch);
  mp_size_t rn = normalize(res, n);
  if (b->_mp_size < 0 && (ep[0] & 1) && rn != 0) {
    mpn_sub(res, mp, n, res, rn);
    rn = normalize(res, n);
  }
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, rn > 0 ? rn : 1);
  mpn_copyi(rp, res, rn);
  r->_mp_size = static_cast<int>(rn);
}

}  // extern "C"
