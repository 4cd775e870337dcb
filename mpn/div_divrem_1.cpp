// Division of a limb vector by one limb, and the exported reciprocals.
//
// mpn_divrem_1 develops the quotient from the top, one 2/1 step per limb,
// with the remainder r < d carried from step to step.  A normalized d
// (top bit set) is used as it is; otherwise d is shifted left by its
// leading-zero count cnt and the dividend is shifted by the same amount on
// the fly (each step takes the next limb's top bits), which scales the
// remainder by 2^cnt and leaves the quotient unchanged.  For a few limbs
// the plain step (two hardware divides) is cheaper than computing the
// reciprocal; from DIVREM_1_NORM_MIN / DIVREM_1_UNNORM_MIN limbs the
// reciprocal pays for itself.
//
// When the top dividend limb is below d the top quotient limb is 0 and the
// top limb becomes the starting remainder, which saves one step.

#include "mpn/div_limb.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// The steps over the dividend and fraction limbs after the top-limb
// handling.  Div is a functor (r, u1, u0) -> q performing one 2/1 step
// against the already shifted divisor.  u holds un limbs below the part
// already consumed; cnt is the shift applied on the fly (0 for a
// normalized divisor).  q receives un + qxn limbs.
template <class Div>
inline limb divrem_1_steps(mp_ptr q, mp_size_t qxn, mp_srcptr u, mp_size_t un, unsigned cnt, limb r,
                           Div step) {
  if (cnt == 0) {
    for (mp_size_t i = un - 1; i >= 0; --i) q[qxn + i] = step(r, r, u[i]);
  } else if (un > 0) {
    const unsigned tnc = 64 - cnt;
    limb n1 = u[un - 1];
    r |= n1 >> tnc;
    for (mp_size_t i = un - 2; i >= 0; --i) {
      limb n0 = u[i];
      q[qxn + i + 1] = step(r, r, (n1 << cnt) | (n0 >> tnc));
      n1 = n0;
    }
    q[qxn] = step(r, r, n1 << cnt);
  }
  for (mp_size_t i = qxn - 1; i >= 0; --i) q[i] = step(r, r, 0);
  return r;
}

}  // namespace

extern "C" {

// floor((B^2 - 1)/d) - B for a normalized d.
mp_limb_t mpn_limb_reciprocal(mp_limb_t d) noexcept {
  ZRV_ASSERT(d & LIMB_HIGHBIT);
  return limb_reciprocal(d);
}

// floor((B^3 - 1)/(d1*B + d0)) - B for a normalized d1.
mp_limb_t mpn_reciprocal_3by2(mp_limb_t d1, mp_limb_t d0) noexcept {
  ZRV_ASSERT(d1 & LIMB_HIGHBIT);
  return reciprocal_3by2(d1, d0);
}

// {q, un + qxn} = {u, un} * B^qxn / d; returns the remainder.  d != 0.
// q may equal u when qxn = 0 (each step reads its limb before writing).
mp_limb_t mpn_divrem_1(mp_ptr q, mp_size_t qxn, mp_srcptr u, mp_size_t un, mp_limb_t d) noexcept {
  ZRV_ASSERT(d != 0 && un >= 0 && qxn >= 0);
  mp_size_t n = un + qxn;
  if (n == 0) return 0;

  if (d & LIMB_HIGHBIT) {
    limb r = 0;
    if (un > 0) {
      limb top = u[un - 1];
      limb qh = top >= d;
      r = top - (qh ? d : 0);
      q[n - 1] = qh;
      --n;
      --un;
    }
    if (n < DIVREM_1_NORM_MIN) {
      return divrem_1_steps(q, qxn, u, un, 0, r,
                            [d](limb &rr, limb u1, limb u0) { return div_2by1_plain(rr, u1, u0, d); });
    }
    limb v = limb_reciprocal(d);
    return divrem_1_steps(q, qxn, u, un, 0, r,
                          [d, v](limb &rr, limb u1, limb u0) { return div_2by1_preinv(rr, u1, u0, d, v); });
  }

  limb r = 0;
  if (un > 0 && u[un - 1] < d) {
    r = u[un - 1];
    q[n - 1] = 0;
    --n;
    --un;
    if (n == 0) return r;
  }
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(d));
  const limb dn = d << cnt;
  r <<= cnt;
  if (n < DIVREM_1_UNNORM_MIN) {
    r = divrem_1_steps(q, qxn, u, un, cnt, r,
                       [dn](limb &rr, limb u1, limb u0) { return div_2by1_plain(rr, u1, u0, dn); });
  } else {
    limb v = limb_reciprocal(dn);
    r = divrem_1_steps(q, qxn, u, un, cnt, r,
                       [dn, v](limb &rr, limb u1, limb u0) { return div_2by1_preinv(rr, u1, u0, dn, v); });
  }
  return r >> cnt;
}

}  // extern "C"
