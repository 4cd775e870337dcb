// Rational multiplication and division, cancelling cross factors before
// multiplying, and canonicalisation of arbitrary parts.
//
// Both reduce to one step, the product of two fractions u1/u2 and v1/v2
// of which u1/v2 and v1/u2 are in lowest terms: then the only common
// factors of u1*v1 and u2*v2 are those of u1 with u2 and of v1 with v2,
// and with g1 = gcd(u1, u2), g2 = gcd(v1, v2)
//
//   (u1*v1) / (u2*v2) = ((u1/g1) * (v1/g2)) / ((u2/g1) * (v2/g2))
//
// in lowest terms, the two products being of the already reduced, smaller
// parts.  For canonical a = n1/d1 and b = n2/d2, a*b is that step on
// u = n1/d2, v = n2/d1 and a/b on u = n1/n2, v = d2/d1; in a/b the sign of
// n2 lands in the denominator, from where it is taken back to the
// numerator.  A square skips both GCDs: n1 and d1 are coprime, so n1^2
// and d1^2 are too.
//
// Temporaries, all in temporary space: g1 min(|u1|, |u2|), t1 max(|u1|,
// |u2|), g2 min(|v1|, |v2|), t2 max(|v1|, |v2|).  An exact quotient of x
// never needs more than |x| limbs (the one-limb divisor paths of the exact
// division ask for exactly that).  The result's numerator is written once
// u1 and v1 have been read for the last time, and its denominator last, so
// r may be any operand whose numerator is neither u2 nor v2: a or b or both
// for a product, a for a quotient (a quotient into its own divisor inverts
// the divisor in place and multiplies instead).

#include "zrv-impl.h"

using namespace zrv;

namespace {

// r = (u1*v1) / (u2*v2) in lowest terms, for nonzero u1, u2, v1, v2 with
// gcd(u1, v2) = gcd(v1, u2) = 1; r's numerator may be u1 or v1 but not u2
// or v2.  The denominator keeps the sign of u2*v2.
void cross_reduced_product(mpq_ptr r, mpz_srcptr u1, mpz_srcptr u2, mpz_srcptr v1, mpz_srcptr v2) {
  mp_size_t u1n = ABSIZ(u1), u2n = ABSIZ(u2), v1n = ABSIZ(v1), v2n = ABSIZ(v2);
  TmpScope tmp;
  const mp_size_t g1cap = std::min(u1n, u2n), t1cap = std::max(u1n, u2n);
  const mp_size_t g2cap = std::min(v1n, v2n), t2cap = std::max(v1n, v2n);
  TmpInt g1(ZRV_TMP_LIMBS(tmp, g1cap), g1cap);
  TmpInt t1(ZRV_TMP_LIMBS(tmp, t1cap), t1cap);
  TmpInt g2(ZRV_TMP_LIMBS(tmp, g2cap), g2cap);
  TmpInt t2(ZRV_TMP_LIMBS(tmp, t2cap), t2cap);

  mpz_gcd(g1, u1, u2);
  mpz_gcd(g2, v1, v2);
  mpz_divexact_by_gcd(t1, u1, g1);
  mpz_divexact_by_gcd(t2, v1, g2);
  mpz_mul(mpq_numref(r), t1, t2);
  mpz_divexact_by_gcd(t1, u2, g1);
  mpz_divexact_by_gcd(t2, v2, g2);
  mpz_mul(mpq_denref(r), t1, t2);
}

}  // namespace

extern "C" {

void mpq_mul(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) noexcept {
  mpz_srcptr n1 = mpq_numref(a), d1 = mpq_denref(a);
  mpz_srcptr n2 = mpq_numref(b), d2 = mpq_denref(b);

  if (a == b) {
    // 1. A square: no common factors to cancel.
    mpz_mul(mpq_numref(r), n1, n1);
    mpz_mul(mpq_denref(r), d1, d1);
    return;
  }
  if (n1->_mp_size == 0 || n2->_mp_size == 0) {
    // 2. A zero factor.
    mpq_set_ui(r, 0, 1);
    return;
  }

  // 3. (n1/d1) * (n2/d2) = (n1*n2) / (d2*d1): cancel the cross factors,
  //    then multiply the reduced parts.
  cross_reduced_product(r, n1, d2, n2, d1);
}

void mpq_div(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) noexcept {
  mpz_srcptr n1 = mpq_numref(a), d1 = mpq_denref(a);
  mpz_srcptr n2 = mpq_numref(b), d2 = mpq_denref(b);

  // 1. Division by zero.
  if (n2->_mp_size == 0) __zrv_divide_by_zero();

  // 2. The divisor is the destination: invert it in place and multiply.
  if (r == b) {
    if (a == b) {
      mpq_set_ui(r, 1, 1);
      return;
    }
    mpq_inv(r, r);
    mpq_mul(r, r, a);
    return;
  }

  // 3. A zero dividend.
  if (n1->_mp_size == 0) {
    mpq_set_ui(r, 0, 1);
    return;
  }

  // 4. (n1/d1) / (n2/d2) = (n1*d2) / (n2*d1), with n2's sign moved back to
  //    the numerator.
  cross_reduced_product(r, n1, n2, d2, d1);
  if (r->_mp_den._mp_size < 0) {
    r->_mp_den._mp_size = -r->_mp_den._mp_size;
    r->_mp_num._mp_size = -r->_mp_num._mp_size;
  }
}

// Brings arbitrary parts into canonical form: the sign moves to the
// numerator and both parts are divided by their GCD.  A zero denominator
// is a division by zero.
void mpq_canonicalize(mpq_ptr q) noexcept {
  mpz_ptr num = mpq_numref(q), den = mpq_denref(q);
  if (den->_mp_size == 0) __zrv_divide_by_zero();
  if (den->_mp_size < 0) {
    den->_mp_size = -den->_mp_size;
    num->_mp_size = -num->_mp_size;
  }
  if (num->_mp_size == 0) {
    mpq_set_ui(q, 0, 1);
    return;
  }
  TmpScope tmp;
  const mp_size_t gcap = std::min<mp_size_t>(ABSIZ(num), ABSIZ(den));
  TmpInt g(ZRV_TMP_LIMBS(tmp, gcap), gcap);
  mpz_gcd(g, num, den);
  if (g->_mp_size == 1 && g->_mp_d[0] == 1) return;
  mpz_divexact_by_gcd(num, num, g);
  mpz_divexact_by_gcd(den, den, g);
}

}  // extern "C"
