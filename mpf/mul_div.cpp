// Float products and quotients, with floats and with machine words.
//
// Products (mpf_mul).  Each operand is cut to its top p limbs and the
// exact product of what is left (a square when both operands are the same
// limbs) has nu + nv limbs, or one fewer when its top limb is zero; the
// top P = p + 1 of them are kept, so the cost is that of one p by p kernel
// product plus a copy.
//
// Products by a word (mpf_mul_ui).  When u has more than p limbs, only the
// top p are multiplied, but the limbs below can carry into them.  That
// carry is estimated from the top down: the high word of the product of
// the first dropped limb is the carry so far and its low word lo the part
// that a carry from further down would have to overflow; each lower limb's
// high word is added to lo (an overflow adds one to the carry) and the
// scan stops as soon as lo is not B - 1, since a carry from below adds at
// most one to it (and a scan that reaches u's lowest limb has nothing
// below it), so the carry is exact: the result is the exact product u w
// cut below its top p or p + 1 limbs.
//
// Quotients (mpf_div).  The quotient is to have P limbs: u goes above
// z = P - (nu - nv + 1) zero limbs (or loses its -z lowest limbs) and the
// kernel's quotient-only division by the whole of v writes P limbs; its
// top limb is zero when u's top limbs are below v's, and then the
// quotient has p limbs and the exponent ue - ve + 1 drops by one.
// mpf_div_ui divides P limbs of u by the word, mpf_ui_div puts the word
// above nv + p - 1 zero limbs so that the quotient has P limbs again.
//
// A zero divisor signals division by zero before anything else is looked
// at, also when the dividend is zero.

#include "mpf/float.h"

using namespace zrv;

namespace {

// r = {qp, qn} with a top limb that may be zero (then one limb fewer and
// the exponent e - 1).
void store_quotient(mpf_ptr r, mp_size_t qn, bool neg, i128 e) {
  mp_ptr qp = r->_mp_d;
  if (qp[qn - 1] == 0) {
    --qn;
    --e;
  }
  r->_mp_size = static_cast<int>(neg ? -qn : qn);
  r->_mp_exp = exp_checked(e);
}

}  // namespace

extern "C" {

void mpf_mul(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) noexcept {
  fview a(u), b(v);
  if (a.n == 0 || b.n == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t p = r->_mp_prec;
  const bool square = a.d == b.d && a.n == b.n;
  a.keep_top(p);
  b.keep_top(p);
  TmpScope tmp;
  const mp_size_t tn = a.n + b.n;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, tn);
  if (square)
    mpn_sqr(t, a.d, a.n);
  else if (a.n >= b.n)
    mpn_mul(t, a.d, a.n, b.d, b.n);
  else
    mpn_mul(t, b.d, b.n, a.d, a.n);
  mp_size_t n = tn - (t[tn - 1] == 0);
  const i128 e = static_cast<i128>(a.e) + b.e - (tn - n);
  mp_srcptr top = t;
  if (n > p + 1) {
    top += n - (p + 1);
    n = p + 1;
  }
  store(r, top, n, a.neg != b.neg, exp_checked(e));
}

void mpf_mul_ui(mpf_ptr r, mpf_srcptr u, unsigned long w) noexcept {
  fview a(u);
  if (a.n == 0 || w == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t p = r->_mp_prec;
  limb cin = 0;
  if (a.n > p) {
    // The carry into the kept limbs from the dropped ones (see above).
    mp_size_t i = a.n - p - 1;
    limb lo;
    cin = umul_ppmm(lo, a.d[i], w);
    while (i-- > 0) {
      limb plo;
      const limb phi = umul_ppmm(plo, a.d[i], w);
      const limb sum = lo + phi;
      cin += sum < lo;
      if (sum != LIMB_MAX) break;
      lo = plo;
    }
    a.keep_top(p);
  }
  mp_ptr rp = r->_mp_d;
  if (rp != a.d) mpn_copyi(rp, a.d, a.n);  // rp is below a.d when r is u
  const limb cy = mpn_mul_1c(rp, rp, a.n, w, cin);
  mp_size_t n = a.n;
  i128 e = a.e;
  if (cy != 0) {
    rp[n++] = cy;
    ++e;
  }
  r->_mp_size = static_cast<int>(a.neg ? -n : n);
  r->_mp_exp = exp_checked(e);
}

void mpf_div(mpf_ptr r, mpf_srcptr u, mpf_srcptr v) noexcept {
  fview a(u), b(v);
  if (b.n == 0) __zrv_divide_by_zero();
  if (a.n == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t P = r->_mp_prec + 1;
  const mp_size_t z = P - (a.n - b.n + 1);
  const mp_size_t nn = a.n + z;  // dividend limbs, P + nv - 1 >= nv
  mp_ptr rp = r->_mp_d;
  TmpScope tmp;
  mp_srcptr dp = b.d;
  if (rp == b.d) {
    mp_ptr copy = ZRV_TMP_LIMBS(tmp, b.n);
    mpn_copyi(copy, b.d, b.n);
    dp = copy;
  }
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, nn + 1);
  mp_srcptr np;
  if (z > 0 || rp == a.d) {
    // The dividend laid out in the scratch area (the quotient would
    // overwrite u's limbs in place).
    if (z > 0) {
      mpn_zero(scratch, z);
      mpn_copyi(scratch + z, a.d, a.n);
    } else {
      mpn_copyi(scratch, a.d - z, nn);
    }
    np = scratch;
  } else {
    np = a.d - z;
  }
  mpn_div_q(rp, np, nn, dp, b.n, scratch);
  store_quotient(r, P, a.neg != b.neg, static_cast<i128>(a.e) - b.e + 1);
}

void mpf_div_ui(mpf_ptr r, mpf_srcptr u, unsigned long w) noexcept {
  if (w == 0) __zrv_divide_by_zero();
  fview a(u);
  if (a.n == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t P = r->_mp_prec + 1;
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, P);
  if (a.n >= P) {
    mpn_copyi(t, a.d + (a.n - P), P);
  } else {
    mpn_zero(t, P - a.n);
    mpn_copyi(t + (P - a.n), a.d, a.n);
  }
  mpn_divrem_1(r->_mp_d, 0, t, P, w);
  store_quotient(r, P, a.neg, a.e);
}

void mpf_ui_div(mpf_ptr r, unsigned long w, mpf_srcptr v) noexcept {
  fview b(v);
  if (b.n == 0) __zrv_divide_by_zero();
  if (w == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t p = r->_mp_prec;
  const mp_size_t nn = b.n + p;
  TmpScope tmp;
  mp_ptr rp = r->_mp_d;
  mp_srcptr dp = b.d;
  if (rp == b.d) {
    mp_ptr copy = ZRV_TMP_LIMBS(tmp, b.n);
    mpn_copyi(copy, b.d, b.n);
    dp = copy;
  }
  mp_ptr np = ZRV_TMP_LIMBS(tmp, nn);
  mpn_zero(np, nn - 1);
  np[nn - 1] = w;
  mp_ptr rem = ZRV_TMP_LIMBS(tmp, b.n);
  mpn_tdiv_qr(rp, rem, 0, np, nn, dp, b.n);
  store_quotient(r, p + 1, b.neg, 2 - static_cast<i128>(b.e));
}

}  // extern "C"
