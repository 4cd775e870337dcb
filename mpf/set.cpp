// Assignments to floats: from floats, machine words, doubles, integers and
// rationals, and the initialise-and-assign forms.
//
// A float source is copied by the truncating copy: the top min(n, P) limbs,
// the exponent and the sign (low limbs below the destination's precision
// are dropped, never rounded).  An integer {zp, n} is the float
// 0.zp[n-1]...zp[0] * B^n, so it takes the same copy with exponent n.
//
// A rational a/b (numerator of na limbs, denominator of nb) becomes the
// quotient of P = p + 1 limbs: the dividend needs nb + p limbs, so the
// numerator goes above z = nb + p - na zero limbs (z > 0) or loses its -z
// lowest limbs (z <= 0), and the quotient-only kernel division writes the
// P limbs straight into the destination.  The quotient of two normalised
// numbers has its top non-zero limb at P - 1 or P - 2, so at most one zero
// top limb is dropped (with the exponent na - nb + 1 lowered by one).
//
// A double becomes two limbs and an exponent through __zrv_extract_double,
// exactly.

#include "mpf/float.h"

using namespace zrv;

extern "C" {

void mpf_set(mpf_ptr r, mpf_srcptr u) noexcept { copy_truncated(r, u, u->_mp_size < 0); }

void mpf_set_ui(mpf_ptr r, unsigned long v) noexcept {
  r->_mp_d[0] = v;
  r->_mp_size = v != 0;
  r->_mp_exp = v != 0;
}

void mpf_set_si(mpf_ptr r, long v) noexcept {
  r->_mp_d[0] = v < 0 ? -static_cast<limb>(v) : static_cast<limb>(v);
  r->_mp_size = v < 0 ? -1 : v != 0;
  r->_mp_exp = v != 0;
}

void mpf_set_d(mpf_ptr r, double d) noexcept {
  if (double_is_special(d)) __zrv_invalid_operation();
  if (d == 0) {
    set_zero(r);
    return;
  }
  r->_mp_exp = __zrv_extract_double(r->_mp_d, d);
  r->_mp_size = d < 0 ? -2 : 2;
}

void mpf_set_z(mpf_ptr r, mpz_srcptr z) noexcept {
  mpf_struct view;
  view._mp_prec = 0;
  view._mp_size = z->_mp_size;
  view._mp_exp = ABSIZ(z);
  view._mp_d = z->_mp_d;
  copy_truncated(r, &view, z->_mp_size < 0);
}

void mpf_set_q(mpf_ptr r, mpq_srcptr q) noexcept {
  mpz_srcptr num = mpq_numref(q);
  mpz_srcptr den = mpq_denref(q);
  const mp_size_t na = ABSIZ(num);
  if (na == 0) {
    set_zero(r);
    return;
  }
  const mp_size_t nb = ABSIZ(den);
  const mp_size_t p = r->_mp_prec;
  const mp_size_t nn = nb + p;  // dividend limbs
  const mp_size_t z = nn - na;
  TmpScope tmp;
  mp_ptr block = ZRV_TMP_LIMBS(tmp, nn + 1);  // the dividend (z > 0) and scratch
  mp_srcptr np;
  if (z > 0) {
    mpn_zero(block, z);
    mpn_copyi(block + z, num->_mp_d, na);
    np = block;
  } else {
    np = num->_mp_d - z;
  }
  mp_ptr rp = r->_mp_d;
  mpn_div_q(rp, np, nn, den->_mp_d, nb, block);
  mp_size_t rn = p + 1;
  mp_exp_t e = na - nb + 1;
  if (rp[rn - 1] == 0) {
    --rn;
    --e;
  }
  r->_mp_size = static_cast<int>(num->_mp_size < 0 ? -rn : rn);
  r->_mp_exp = e;
}

void mpf_init_set(mpf_ptr r, mpf_srcptr u) noexcept {
  mpf_init(r);
  mpf_set(r, u);
}

void mpf_init_set_ui(mpf_ptr r, unsigned long v) noexcept {
  mpf_init(r);
  mpf_set_ui(r, v);
}

void mpf_init_set_si(mpf_ptr r, long v) noexcept {
  mpf_init(r);
  mpf_set_si(r, v);
}

void mpf_init_set_d(mpf_ptr r, double d) noexcept {
  mpf_init(r);
  mpf_set_d(r, d);
}

}  // extern "C"
