// Rational multiplication and division, cancelling cross factors before
// multiplying, and canonicalisation of arbitrary parts.
//
// For canonical a = n1/d1 and b = n2/d2, the only common factors of
// n1*n2 and d1*d2 are those of n1 with d2 and of n2 with d1.  With
// g1 = gcd(n1, d2) and g2 = gcd(n2, d1):
//
//   a*b = ((n1/g1) * (n2/g2)) / ((d2/g1) * (d1/g2))   in lowest terms,
//
// and the two products are of the already reduced, smaller parts.  For
// a/b the roles of n2 and d2 exchange (g1 = gcd(n1, n2), g2 = gcd(d1, d2)),
// and the sign of n2 moves to the denominator, from where it is taken back
// to the numerator.  A square skips both GCDs: n1 and d1 are coprime, so
// n1^2 and d1^2 are too.
//
// Temporaries, all in temporary space:
//   mul:  g1 min(|n1|, |d2|), g2 min(|n2|, |d1|), t1 max(|n1|, |d2|),
//         t2 max(|n2|, |d1|)
//   div:  g1 min(|n1|, |n2|), t1 max(|n1|, |n2|), g2 min(|d1|, |d2|),
//         t2 max(|d1|, |d2|)
// An exact quotient of x never needs more than |x| limbs (the one-limb
// divisor paths of the exact division ask for exactly that).  The
// result's numerator is written after the source numerators are read for
// the last time, the denominator after the source denominators, so r may
// be a, b or both.

#include "mpq/tmp_record.h"

using namespace zrv;

extern "C" {

void __zrvq_mul(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) noexcept {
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
    __zrvq_set_ui(r, 0, 1);
    return;
  }

  // 3. Temporaries.
  mp_size_t n1n = ABSIZ(n1), d1n = SIZ(d1), n2n = ABSIZ(n2), d2n = SIZ(d2);
  TmpScope tmp;
  mpz_t g1, g2, t1, t2;
  MPQ_TMP_INIT(g1, std::min(n1n, d2n), tmp);
  MPQ_TMP_INIT(g2, std::min(n2n, d1n), tmp);
  MPQ_TMP_INIT(t1, std::max(n1n, d2n), tmp);
  MPQ_TMP_INIT(t2, std::max(n2n, d1n), tmp);

  // 4. Cancel the cross factors, then multiply the reduced parts.
  mpz_gcd(g1, n1, d2);
  mpz_gcd(g2, n2, d1);
  mpz_divexact_by_gcd(t1, n1, g1);
  mpz_divexact_by_gcd(t2, n2, g2);
  mpz_mul(mpq_numref(r), t1, t2);
  mpz_divexact_by_gcd(t1, d2, g1);
  mpz_divexact_by_gcd(t2, d1, g2);
  mpz_mul(mpq_denref(r), t1, t2);
}

void __zrvq_div(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) noexcept {
  mpz_srcptr n1 = mpq_numref(a), d1 = mpq_denref(a);
  mpz_srcptr n2 = mpq_numref(b), d2 = mpq_denref(b);

  // 1. Division by zero.
  if (n2->_mp_size == 0) __zrv_divide_by_zero();

  // 2. The divisor is the destination: invert it in place and multiply.
  if (r == b) {
    if (a == b) {
      __zrvq_set_ui(r, 1, 1);
      return;
    }
    __zrvq_inv(r, r);
    __zrvq_mul(r, r, a);
    return;
  }

  // 3. A zero dividend.
  if (n1->_mp_size == 0) {
    __zrvq_set_ui(r, 0, 1);
    return;
  }

  // 4. Temporaries.
  mp_size_t n1n = ABSIZ(n1), d1n = SIZ(d1), n2n = ABSIZ(n2), d2n = SIZ(d2);
  TmpScope tmp;
  mpz_t g1, g2, t1, t2;
  MPQ_TMP_INIT(g1, std::min(n1n, n2n), tmp);
  MPQ_TMP_INIT(t1, std::max(n1n, n2n), tmp);
  MPQ_TMP_INIT(g2, std::min(d1n, d2n), tmp);
  MPQ_TMP_INIT(t2, std::max(d1n, d2n), tmp);

  // 5. (n1/d1) / (n2/d2) = ((n1/g1) * (d2/g2)) / ((n2/g1) * (d1/g2)).
  mpz_gcd(g1, n1, n2);
  mpz_gcd(g2, d2, d1);
  mpz_divexact_by_gcd(t1, n1, g1);
  mpz_divexact_by_gcd(t2, d2, g2);
  mpz_mul(mpq_numref(r), t1, t2);
  mpz_divexact_by_gcd(t1, n2, g1);
  mpz_divexact_by_gcd(t2, d1, g2);
  mpz_mul(mpq_denref(r), t1, t2);
  if (r->_mp_den._mp_size < 0) {
    r->_mp_den._mp_size = -r->_mp_den._mp_size;
    r->_mp_num._mp_size = -r->_mp_num._mp_size;
  }
}

// Brings arbitrary parts into canonical form: the sign moves to the
// numerator and both parts are divided by their GCD.  A zero denominator
// is a division by zero.
void __zrvq_canonicalize(mpq_ptr q) noexcept {
  mpz_ptr num = mpq_numref(q), den = mpq_denref(q);
  if (den->_mp_size == 0) __zrv_divide_by_zero();
  if (den->_mp_size < 0) {
    den->_mp_size = -den->_mp_size;
    num->_mp_size = -num->_mp_size;
  }
  if (num->_mp_size == 0) {
    __zrvq_set_ui(q, 0, 1);
    return;
  }
  TmpScope tmp;
  mpz_t g;
  MPQ_TMP_INIT(g, std::min<mp_size_t>(ABSIZ(num), ABSIZ(den)), tmp);
  mpz_gcd(g, num, den);
  if (g->_mp_size == 1 && g->_mp_d[0] == 1) return;
  mpz_divexact_by_gcd(num, num, g);
  mpz_divexact_by_gcd(den, den, g);
}

}  // extern "C"
