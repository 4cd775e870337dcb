// Powers of floats by machine words: left-to-right binary powering.
//
// r = b^e for e >= 2 with k = index of e's top bit: a temporary of k more
// bits than r's precision starts at b and is squared for every lower bit
// of e (and multiplied by b where the bit is set); the last step writes r.
// Each product truncates, and the k extra bits absorb the error that k
// squarings accumulate in the low limbs.  An exponent that leaves the
// range of _mp_exp is caught by the product that produces it.

#include "mpf/float.h"

using namespace zrv;

extern "C" {

void mpf_pow_ui(mpf_ptr r, mpf_srcptr b, unsigned long e) noexcept {
  if (e == 0) {
    mpf_set_ui(r, 1);
    return;
  }
  if (e == 1) {
    mpf_set(r, b);
    return;
  }
  const int k = 63 - count_leading_zeros(e);
  mpf_t t;
  mpf_init2(t, mpf_get_prec(r) + static_cast<mp_bitcnt_t>(k));
  mpf_set(t, b);
  for (int i = k - 1; i >= 1; --i) {
    mpf_mul(t, t, t);
    if ((e >> i) & 1) mpf_mul(t, t, b);
  }
  if (e & 1) {
    mpf_mul(t, t, t);
    mpf_mul(r, t, b);
  } else {
    mpf_mul(r, t, t);
  }
  mpf_clear(t);
}

}  // extern "C"
