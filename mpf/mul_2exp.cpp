// Multiplication and division of floats by powers of two.
//
// With bits = 64 L + s, a whole-limb part L only moves the exponent.  The
// bit part s shifts the limbs: u 2^s = (u << s) and u / 2^s =
// (u << (64 - s)) / B, so both directions are one left or right shift by
// s or 64 - s with the exponent adjusted by the limb that the shift adds.
//   s = 0      the truncating copy, exponent ue + L or ue - L;
//   n > p      the top p limbs shifted right (by 64 - s to multiply, by s
//              to divide) into limbs 1..p, the bits shifted out forming
//              limb 0: p + 1 limbs, or p when limb p came out zero;
//   n <= p     the n limbs shifted left (by s to multiply, by 64 - s to
//              divide), the carry out becoming limb n when non-zero.
// A right shift by 64 - s into one limb higher equals a left shift by s,
// so the exponent is ue + L + adj for products and ue - L - 1 + adj for
// quotients, adj = 1 when the result has the extra top limb.  Shifts move
// limbs within one block in the directions the kernel allows (right
// shifts downward: the kept limbs start at least one limb above r's
// block when r is u and n > p).

#include "mpf/float.h"

using namespace zrv;

namespace {

void shift(mpf_ptr r, mpf_srcptr u, mp_bitcnt_t bits, bool up) {
  fview a(u);
  if (a.n == 0) {
    set_zero(r);
    return;
  }
  const i128 L = static_cast<i128>(bits / 64);
  const unsigned s = static_cast<unsigned>(bits % 64);
  const i128 base = up ? a.e + L : a.e - L;
  if (s == 0) {
    copy_truncated(r, u, a.neg);
    r->_mp_exp = exp_checked(base);
    return;
  }
  const mp_size_t p = r->_mp_prec;
  mp_ptr rp = r->_mp_d;
  mp_size_t n;
  limb top;
  if (a.n > p) {
    a.keep_top(p);
    rp[0] = mpn_rshift(rp + 1, a.d, p, up ? 64 - s : s);
    top = rp[p];
    n = p + (top != 0);
  } else {
    top = mpn_lshift(rp, a.d, a.n, up ? s : 64 - s);
    rp[a.n] = top;
    n = a.n + (top != 0);
  }
  const int adj = top != 0;
  r->_mp_size = static_cast<int>(a.neg ? -n : n);
  r->_mp_exp = exp_checked(up ? base + adj : base - 1 + adj);
}

}  // namespace

extern "C" {

void mpf_mul_2exp(mpf_ptr r, mpf_srcptr u, mp_bitcnt_t bits) noexcept { shift(r, u, bits, true); }

void mpf_div_2exp(mpf_ptr r, mpf_srcptr u, mp_bitcnt_t bits) noexcept { shift(r, u, bits, false); }

}  // extern "C"
