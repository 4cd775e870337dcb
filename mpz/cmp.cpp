// Integer comparisons.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

int mpz_cmp(mpz_srcptr u, mpz_srcptr v) noexcept {
  int us = u->_mp_size, vs = v->_mp_size;
  if (us != vs) return us > vs ? 1 : -1;
  // Equal sizes mean equal signs, so the magnitudes decide; for negative values the larger
  // magnitude is the smaller number, hence the negation.
  int c = mpn_cmp(u->_mp_d, v->_mp_d, us < 0 ? -us : us);
  return us < 0 ? -c : c;
}

int mpz_cmp_ui(mpz_srcptr u, unsigned long v) noexcept {
  int us = u->_mp_size;
  if (us == 0) return v != 0 ? -1 : 0;
  if (us == 1) {
    limb a = u->_mp_d[0];
    return a > v ? 1 : a < v ? -1 : 0;
  }
  // Reached for any negative u, which is below every unsigned v, and for two or more limbs, whose
  // magnitude exceeds any single limb.
  return us > 0 ? 1 : -1;
}

// Returns |u.size| - |v.size| when the sizes differ (not reduced to +-1).
int mpz_cmpabs(mpz_srcptr u, mpz_srcptr v) noexcept {
  int un = ABSIZ(u), vn = ABSIZ(v);
  if (un != vn) return un - vn;
  return mpn_cmp(u->_mp_d, v->_mp_d, un);
}

int mpz_cmpabs_ui(mpz_srcptr u, unsigned long v) noexcept {
  int un = ABSIZ(u);
  if (un == 0) return v != 0 ? -1 : 0;
  if (un == 1) {
    limb a = u->_mp_d[0];
    return a > v ? 1 : a < v ? -1 : 0;
  }
  // Two or more limbs always exceed v.
  return 1;
}

}  // extern "C"
