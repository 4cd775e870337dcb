// Rational addition and subtraction, cancelling with GCDs as it goes.
//
// For a = n1/d1 and b = n2/d2 in canonical form let g = gcd(d1, d2).
//
//   g = 1:  a +- b = (n1*d2 +- n2*d1) / (d1*d2), already in lowest terms:
//           a prime dividing d1 divides neither n1 nor d2, so it does not
//           divide the numerator; likewise for d2.
//
//   g > 1:  with t = n1*(d2/g) +- n2*(d1/g), a +- b = t / (d1*(d2/g)).
//           A prime p dividing d1/g or d2/g (but not both, those are
//           coprime) cannot divide t, by the argument above.  So any
//           common factor of t and the denominator divides g, and one
//           more GCD, g' = gcd(t, g), finishes the job:
//           a +- b = (t/g') / ((d2/g') * (d1/g)).
//
// The second GCD involves only the small g, and the usual case of coprime
// denominators (integers, random operands) skips it and both exact
// divisions.  All intermediates live in temporary space sized from the
// operands:
//
//   g   min(|d1|, |d2|)                 gcd(d1, d2), later gcd(t, g)
//   t1  |n1| + |d2|                     n1*d2 or n1*(d2/g), later d2/g'
//   t2  |n2| + |d1|                     n2*d1 or d1/g
//   t   max(|n1|+|d2|, |n2|+|d1|)+2-|g|  d2/g, then n2*(d1/g), then the sum
//
// (t's bound: n1*(d2/g) and n2*(d1/g) each have at most that size less
// two, since |d/g| <= |d| - |g| + 1, and the sum one limb more; mpz_add
// ensures max + 1 limbs of its destination.)  The result's numerator is
// written only when both source numerators are no longer needed, and its
// denominator last, so r may be a, b or both.

#include "zrv-impl.h"

using namespace zrv;

namespace {

using aors_fn = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr) noexcept;

inline bool is_one(mpz_srcptr z) { return z->_mp_size == 1 && z->_mp_d[0] == 1; }

void add_or_sub(mpq_ptr r, mpq_srcptr a, mpq_srcptr b, aors_fn aors) {
  mpz_srcptr n1 = mpq_numref(a), d1 = mpq_denref(a);
  mpz_srcptr n2 = mpq_numref(b), d2 = mpq_denref(b);
  mp_size_t n1n = ABSIZ(n1), d1n = SIZ(d1), n2n = ABSIZ(n2), d2n = SIZ(d2);
  ZRV_ASSERT(d1n > 0 && d2n > 0);

  TmpScope tmp;
  const mp_size_t gcap = std::min(d1n, d2n), t1cap = n1n + d2n, t2cap = n2n + d1n;
  TmpInt g(ZRV_TMP_LIMBS(tmp, gcap), gcap);
  TmpInt t1(ZRV_TMP_LIMBS(tmp, t1cap), t1cap);
  TmpInt t2(ZRV_TMP_LIMBS(tmp, t2cap), t2cap);

  mpz_gcd(g, d1, d2);
  if (is_one(g)) {
    mpz_mul(t1, n1, d2);
    mpz_mul(t2, n2, d1);
    aors(mpq_numref(r), t1, t2);
    mpz_mul(mpq_denref(r), d1, d2);
    return;
  }

  const mp_size_t tcap = std::max(n1n + d2n, n2n + d1n) + 2 - SIZ(g);
  TmpInt t(ZRV_TMP_LIMBS(tmp, tcap), tcap);
  mpz_divexact_by_gcd(t, d2, g);   // t = d2/g
  mpz_divexact_by_gcd(t2, d1, g);  // t2 = d1/g
  mpz_mul(t1, n1, t);              // t1 = n1*(d2/g)
  mpz_mul(t, n2, t2);              // t = n2*(d1/g)
  aors(t, t1, t);
  mpz_gcd(g, t, g);
  if (is_one(g)) {
    mpz_set(mpq_numref(r), t);
    mpz_mul(mpq_denref(r), d2, t2);
  } else {
    mpz_divexact_by_gcd(mpq_numref(r), t, g);
    mpz_divexact_by_gcd(t1, d2, g);
    mpz_mul(mpq_denref(r), t1, t2);
  }
}

}  // namespace

extern "C" {

void mpq_add(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) noexcept { add_or_sub(r, a, b, mpz_add); }

void mpq_sub(mpq_ptr r, mpq_srcptr a, mpq_srcptr b) noexcept { add_or_sub(r, a, b, mpz_sub); }

}  // extern "C"
