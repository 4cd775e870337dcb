// Float square roots: mpf_sqrt and mpf_sqrt_ui.
//
// sqrt(0.U B^e) with U of t = 2p - odd limbs, odd = e mod 2: the radicand
// U (u's top t limbs, or u above zero limbs) has an even number of limbs
// below the point after the exponent is made even, so its kernel root
// (remainder-free) has exactly p = ceil(t / 2) limbs and
//     sqrt(u) = 0.sqrt(U) * B^((e + odd) / 2),
// the exponent being the ceiling of e / 2 for either sign of e.  The root
// is truncated; its low limb may be zero (sqrt(4) = 0.{2, 0} * B).
// A word w is the radicand w above 2p - 2 zero limbs, whose p-limb root
// sits at exponent 1.

#include "mpf/float.h"

using namespace zrv;

extern "C" {

void mpf_sqrt(mpf_ptr r, mpf_srcptr u) noexcept {
  fview a(u);
  if (a.neg) __zrv_sqrt_of_negative();
  if (a.n == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t p = r->_mp_prec;
  const int odd = static_cast<int>(a.e & 1);
  const mp_size_t t = 2 * p - odd;
  TmpScope tmp;
  mp_srcptr np;
  if (a.n >= t && r->_mp_d != a.d) {
    np = a.d + (a.n - t);
  } else {
    mp_ptr w = ZRV_TMP_LIMBS(tmp, t);
    if (a.n >= t) {
      mpn_copyi(w, a.d + (a.n - t), t);
    } else {
      mpn_zero(w, t - a.n);
      mpn_copyi(w + (t - a.n), a.d, a.n);
    }
    np = w;
  }
  mpn_sqrtrem(r->_mp_d, nullptr, np, t);
  r->_mp_size = static_cast<int>(p);
  r->_mp_exp = exp_checked((static_cast<i128>(a.e) + odd) / 2);
}

void mpf_sqrt_ui(mpf_ptr r, unsigned long w) noexcept {
  if (w <= 1) {
    r->_mp_d[0] = w;
    r->_mp_size = static_cast<int>(w);
    r->_mp_exp = static_cast<mp_exp_t>(w);
    return;
  }
  const mp_size_t p = r->_mp_prec;
  const mp_size_t t = 2 * p - 1;
  TmpScope tmp;
  mp_ptr np = ZRV_TMP_LIMBS(tmp, t);
  mpn_zero(np, t - 1);
  np[t - 1] = w;
  mpn_sqrtrem(r->_mp_d, nullptr, np, t);
  r->_mp_size = static_cast<int>(p);
  r->_mp_exp = 1;
}

}  // extern "C"
