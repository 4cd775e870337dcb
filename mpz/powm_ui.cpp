// Modular powers with a word exponent: mpz_powm_ui(r, b, e, m).
//
// Exponents from POWM_UI_GENERAL_MIN go to mpz_powm.  Below it the power
// takes at most four squarings and four products, too few to repay the
// Montgomery conversions, so a plain left-to-right binary method divides
// after every step.
//
// Normalization.  The divisions want a divisor with its top bit set.  All
// values are kept modulo m' = m 2^cnt (cnt = leading zeros of m's top
// limb), which m divides, so they stay congruent modulo m.  The reciprocal
// of m' (of its top limb, or the 3/2 reciprocal of its top two limbs) is
// formed once.  At the end x < m' is shifted up by cnt and reduced once
// more: (x 2^cnt) mod (m 2^cnt) = (x mod m) 2^cnt, shifted back.
//
// Each reduction of an nn-limb value by the n-limb m' picks its division:
// one limb by the reciprocal steps, two limbs by the two-limb division,
// schoolbook when m' has fewer than DIV_QR_DC_MIN limbs or the dividend
// exceeds it by fewer than that, divide-and-conquer unless the Newton rule
// of the general division holds, else Newton.
//
// Sign.  |b| is powered; a negative b with odd e and a nonzero result
// gives |m| - r.

#include "mpn/div.h"

using namespace zrv;

namespace {

struct Modulus {
  mp_srcptr d;  // m', normalized
  mp_size_t n;
  limb v;                 // n = 1: reciprocal of d[0]
  mpn_div_inverse inv;    // n >= 3: 3/2 reciprocal of d's top limbs
};

// {x, nn} mod m' into {x, n}; returns the normalized size.  q has nn - n + 1
// limbs; w (n limbs) and scratch are used by the Newton division only.
mp_size_t reduce(mp_ptr x, mp_size_t nn, const Modulus &m, mp_ptr q, mp_ptr w, mp_ptr scratch) {
  const mp_size_t n = m.n;
  if (nn < n) return normalize(x, nn);
  if (n == 1) {
    x[0] = mpn_mod_1_preinv(x, nn, m.d[0], m.v);
  } else if (n == 2) {
    mpn_divrem_by2(q, 0, x, nn, m.d);
  } else if (n < DIV_QR_DC_MIN || nn - n < DIV_QR_DC_MIN) {
    mpn_div_qr_schoolbook(q, x, nn, m.d, n, m.inv.inv32);
  } else if (!div_qr_large_quotient_newton(nn, n)) {
    mpn_div_qr_dc(q, x, nn, m.d, n, &m.inv);
  } else {
    mpn_div_qr_newton(q, w, x, nn, m.d, n, scratch);
    mpn_copyi(x, w, n);
  }
  return normalize(x, n);
}

}  // namespace

extern "C" {

// r = b^e mod |m| in [0, |m|); m = 0 is a division by zero.
void __zrvz_powm_ui(mpz_ptr r, mpz_srcptr b, unsigned long e, mpz_srcptr m) noexcept {
  if (e >= POWM_UI_GENERAL_MIN) {
    mp_limb_t el = e;
    const mpz_struct ez{1, 1, &el};
    mpz_powm(r, b, &ez, m);
    return;
  }
  const mp_size_t n = ABSIZ(m);
  if (n == 0) __zrv_divide_by_zero();
  if (e == 1) {
    mpz_mod(r, b, m);
    return;
  }
  if (e == 0) {
    mpz_set_ui(r, (n == 1 && m->_mp_d[0] == 1) ? 0 : 1);
    return;
  }
  mp_size_t bn = ABSIZ(b);
  if (bn == 0) {
    r->_mp_size = 0;
    return;
  }

  TmpScope tmp;
  // m' = m 2^cnt and its reciprocal.
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(m->_mp_d[n - 1]));
  mp_ptr md = ZRV_TMP_LIMBS(tmp, n);
  if (cnt != 0)
    mpn_lshift(md, m->_mp_d, n, cnt);
  else
    mpn_copyi(md, m->_mp_d, n);
  Modulus mod{md, n, 0, {0}};
  if (n == 1)
    mod.v = limb_reciprocal(md[0]);
  else if (n >= 3)
    mod.inv.inv32 = reciprocal_3by2(md[n - 1], md[n - 2]);

  // Working space: the base (reduced when longer than m'), two buffers of
  // 2n + 1 limbs that take turns holding the value and the next product,
  // the quotient and the Newton remainder.
  const mp_size_t pn = std::max(2 * n + 1, bn);
  mp_ptr base = ZRV_TMP_LIMBS(tmp, bn);
  mp_ptr x = ZRV_TMP_LIMBS(tmp, pn);
  mp_ptr t = ZRV_TMP_LIMBS(tmp, pn);
  mp_ptr q = ZRV_TMP_LIMBS(tmp, pn - n + 1);
  mp_ptr w = ZRV_TMP_LIMBS(tmp, n);
  mp_ptr newton = n >= DIV_QR_NEWTON_PREINV_MIN ? ZRV_TMP_HEAP_LIMBS(tmp, mpn_div_qr_newton_scratch(pn, n, 0))
                                                : nullptr;
  mpn_copyi(base, b->_mp_d, bn);
  if (bn > n) bn = reduce(base, bn, mod, q, w, newton);

  mp_size_t xn = bn;
  mpn_copyi(x, base, bn);
  for (int i = LIMB_BITS - 2 - count_leading_zeros(e); i >= 0 && xn != 0; --i) {
    mpn_sqr(t, x, xn);
    xn = reduce(t, 2 * xn, mod, q, w, newton);
    std::swap(x, t);
    if (((e >> i) & 1) && xn != 0) {
      if (xn >= bn)
        mpn_mul(t, x, xn, base, bn);
      else
        mpn_mul(t, base, bn, x, xn);
      xn = reduce(t, xn + bn, mod, q, w, newton);
      std::swap(x, t);
    }
  }

  // Out of the scaled residue system: x mod m = ((x 2^cnt) mod m') / 2^cnt.
  if (xn != 0 && cnt != 0) {
    x[xn] = mpn_lshift(x, x, xn, cnt);
    xn = reduce(x, xn + 1, mod, q, w, newton);
    if (xn != 0) {
      mpn_rshift(x, x, xn, cnt);
      xn -= x[xn - 1] == 0;
    }
  }
  if (b->_mp_size < 0 && (e & 1) && xn != 0) {
    mpn_sub(x, m->_mp_d, n, x, xn);
    xn = normalize(x, n);
  }
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, xn > 0 ? xn : 1);
  mpn_copyi(rp, x, xn);
  r->_mp_size = static_cast<int>(xn);
}

}  // extern "C"
