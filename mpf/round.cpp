// Sign changes and rounding of floats to integers.
//
// The integer part of u = {up, n, e} (e >= 1) is its top min(n, e) limbs;
// the rounding operations keep at most P of them.  mpf_trunc drops the
// rest.  mpf_ceil and mpf_floor (one routine with a direction) add one
// unit at the lowest kept limb when the direction points away from zero
// on u's side and something non-zero was dropped below it (fraction limbs,
// or integer limbs beyond the precision); a carry out of the top makes the
// result the single limb 1 one limb higher.  |u| < 1 gives 0 or, rounding
// away from zero, +-1.

#include "mpf/float.h"

using namespace zrv;

namespace {

// dir = 1: ceiling, -1: floor, 0: toward zero.
void round_int(mpf_ptr r, mpf_srcptr u, int dir) {
  fview a(u);
  if (a.n == 0) {
    set_zero(r);
    return;
  }
  const int sign = a.neg ? -1 : 1;
  if (a.e <= 0) {
    if (dir != sign) {
      set_zero(r);
      return;
    }
    r->_mp_d[0] = 1;
    r->_mp_size = dir;
    r->_mp_exp = 1;
    return;
  }
  mp_size_t k = a.n;
  if (a.e < k) k = static_cast<mp_size_t>(a.e);
  if (r->_mp_prec + 1 < k) k = r->_mp_prec + 1;
  const bool dropped_nonzero = dir == sign && !mpn_zero_p(a.d, a.n - k);
  a.keep_top(k);
  mp_ptr rp = r->_mp_d;
  if (rp != a.d) mpn_copyi(rp, a.d, k);  // rp is below a.d when r is u
  i128 e = a.e;
  if (dropped_nonzero && mpn_add_1(rp, rp, k, 1) != 0) {
    rp[0] = 1;
    k = 1;
    ++e;
  }
  r->_mp_size = static_cast<int>(a.neg ? -k : k);
  r->_mp_exp = exp_checked(e);
}

}  // namespace

extern "C" {

void mpf_neg(mpf_ptr r, mpf_srcptr u) noexcept {
  if (r == u) {
    r->_mp_size = -r->_mp_size;
    return;
  }
  copy_truncated(r, u, u->_mp_size > 0);
}

void mpf_abs(mpf_ptr r, mpf_srcptr u) noexcept {
  if (r == u) {
    if (r->_mp_size < 0) r->_mp_size = -r->_mp_size;
    return;
  }
  copy_truncated(r, u, false);
}

void mpf_trunc(mpf_ptr r, mpf_srcptr u) noexcept { round_int(r, u, 0); }
void mpf_ceil(mpf_ptr r, mpf_srcptr u) noexcept { round_int(r, u, 1); }
void mpf_floor(mpf_ptr r, mpf_srcptr u) noexcept { round_int(r, u, -1); }

}  // extern "C"
