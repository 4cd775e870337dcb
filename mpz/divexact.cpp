// Exact division of signed integers: by an integer, and the form
// specialised for small positive divisors that the rational layer
// uses after cancelling a common factor.
//
// The divisor must divide the dividend.  Exact division works from the low
// end (Hensel division), which needs no quotient estimates and no
// remainder, so it is markedly cheaper than a general division.  With a
// divisor that does not divide, the quotient is an unspecified value but
// the record stays well formed.  A zero divisor reaches the
// division-by-zero routine, as in every other division.
//
// In mpz_divexact_by_gcd the small divisors 3 and 5, which divide B - 1,
// are handled by mpn_divexact_dbm1: one multiplication by (B - 1)/d per
// limb instead of the inverse-based loop.  Powers of two in the divisor
// are shifted out first.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

// q = n / d, where d divides n.
void mpz_divexact(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) noexcept {
  mp_size_t ns = n->_mp_size, ds = d->_mp_size;
  mp_size_t nn = ns < 0 ? -ns : ns, dn = ds < 0 ? -ds : ds;
  if (dn == 0) __zrv_divide_by_zero();
  if (nn < dn) {  // also n = 0
    q->_mp_size = 0;
    return;
  }
  mp_size_t qn = nn - dn + 1;
  TmpScope tmp;
  // The kernel wants q apart from both sources: when q is one of them the
  // quotient is formed in temporary space and copied at the end.
  bool aside = q == n || q == d;
  mp_ptr qp = aside ? ZRV_TMP_LIMBS(tmp, qn) : MPZ_ENSURE_ALLOC(q, qn);
  mpn_div_exact(qp, n->_mp_d, nn, d->_mp_d, dn);
  qn = normalize(qp, qn);
  if (aside) mpn_copyi(MPZ_ENSURE_ALLOC(q, qn), qp, qn);
  q->_mp_size = static_cast<int>((ns ^ ds) < 0 ? -qn : qn);
}

// q = n / d for a positive d that divides n.
void mpz_divexact_by_gcd(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) noexcept {
  if (n->_mp_size == 0) {
    q->_mp_size = 0;
    return;
  }
  if (d->_mp_size != 1) {
    mpz_divexact(q, n, d);
    return;
  }
  limb v = d->_mp_d[0];
  mpz_srcptr src = n;
  if ((v & 1) == 0) {
    int t = count_trailing_zeros(v);
    mpz_tdiv_q_2exp(q, n, static_cast<mp_bitcnt_t>(t));
    src = q;
    v >>= t;
  }
  if (v == 1) {
    if (src != q) mpz_set(q, src);
    return;
  }
  mp_size_t ss = src->_mp_size;
  mp_size_t sn = ss < 0 ? -ss : ss;
  if (sn == 0) {  // only when d does not divide n
    q->_mp_size = 0;
    return;
  }
  mp_ptr qp = MPZ_ENSURE_ALLOC(q, sn);
  mp_srcptr sp = src->_mp_d;  // read after q has grown; q may be the source
  if (v == 3)
    mpn_divexact_dbm1(qp, sp, sn, LIMB_MAX / 3, 0);
  else if (v == 5)
    mpn_divexact_dbm1(qp, sp, sn, LIMB_MAX / 5, 0);
  else
    mpn_divexact_limb(qp, sp, sn, v);
  sn = normalize(qp, sn);
  q->_mp_size = static_cast<int>(ss < 0 ? -sn : sn);
}

}  // extern "C"
