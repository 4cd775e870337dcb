// Division of a limb vector by a normalized two-limb divisor.
//
// The partial remainder is kept in two registers (r1, r0) < (d1, d0); each
// step brings in the next dividend limb and divides the three limbs by the
// divisor with the 3/2 step, whose reciprocal is computed once.  The top
// two dividend limbs can be >= the divisor, in which case they are reduced
// by one subtraction and the top quotient limb (0 or 1) is returned apart.

#include "mpn/div_limb.h"

using namespace zrv;

extern "C" {

// {q, nn - 2 + qxn} = {n, nn} * B^qxn / {d, 2}, top quotient limb returned;
// the remainder is left in {n, 2}.  d[1] has its top bit set, nn >= 2.
// q must not overlap n except that q = n + 2 is allowed.
mp_limb_t mpn_divrem_by2(mp_ptr q, mp_size_t qxn, mp_ptr n, mp_size_t nn, mp_srcptr d) noexcept {
  ZRV_ASSERT(nn >= 2 && qxn >= 0 && (d[1] & LIMB_HIGHBIT));
  const limb d1 = d[1], d0 = d[0];
  limb r1 = n[nn - 1], r0 = n[nn - 2];
  limb qh = 0;
  if (r1 > d1 || (r1 == d1 && r0 >= d0)) {
    sub_ddmmss(r1, r0, r1, r0, d1, d0);
    qh = 1;
  }
  const limb v = reciprocal_3by2(d1, d0);
  for (mp_size_t i = nn - 3; i >= 0; --i) q[qxn + i] = div_3by2(r1, r0, r1, r0, n[i], d1, d0, v);
  for (mp_size_t i = qxn - 1; i >= 0; --i) q[i] = div_3by2(r1, r0, r1, r0, 0, d1, d0, v);
  n[1] = r1;
  n[0] = r0;
  return qh;
}

}  // extern "C"
