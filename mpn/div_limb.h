// div_limb.h -- division steps on one and two limbs, shared by every
// division routine of the kernel.
//
// Reciprocals.  For a normalized limb d (top bit set) the reciprocal is
//   v = floor((B^2 - 1) / d) - B,
// a limb because B <= (B^2 - 1)/d < 2B.  For a normalized two-limb value
// D = d1*B + d0 the 3/2 reciprocal is v = floor((B^3 - 1) / D) - B.  With v
// a two-limb by one-limb (2/1) or three-limb by two-limb (3/2) division
// costs a few multiplications instead of a hardware divide: the quotient
// estimate from u1*v is never too large and at most two too small, and the
// corrections below are branch-light because the first one is a
// comparison that can be done with masks and the second one is rare.
//
// The plain 2/1 step divides with 32-bit halves and the hardware divide.
// It needs no reciprocal, so it is cheaper when only one or two limbs are
// to be divided.

#ifndef ZRV_MPN_DIV_LIMB_H
#define ZRV_MPN_DIV_LIMB_H

#include "zrv-impl.h"

#include <array>

namespace zrv {

// T[i] = floor((2^19 - 3*2^8) / (256 + i)): an 11-bit approximation of
// 2^19/d9 for the top nine bits d9 of a normalized d, the start of the
// Newton iteration in limb_reciprocal.
inline constexpr std::array<uint16_t, 256> reciprocal_table = [] {
  std::array<uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<uint16_t>((0x80000u - 0x300u) / (256u + i));
  return t;
}();

// v = floor((B^2 - 1)/d) - B for a normalized d.
//
// Three Newton steps from the table give x3 with x3 <= v and v - x3 small;
// the last lines compute (x3 + 1)*d + ... and adjust exactly: with
// (h, l) = x3*d + d, the true reciprocal is x3 - h - d modulo B (h is the
// excess of the approximation in units of B, at most 1 or 2).
constexpr inline limb limb_reciprocal(limb d) {
  limb d9 = d >> 55;                      // 256 .. 511
  limb x0 = reciprocal_table[d9 - 256];   // 11 bits
  limb d40 = (d >> 24) + 1;               // top 40 bits, rounded up
  limb x1 = (x0 << 11) - ((x0 * x0 * d40) >> 40) - 1;                      // 21 bits
  limb x2 = (x1 << 13) + ((x1 * ((limb(1) << 60) - x1 * d40)) >> 47);       // 34 bits
  limb d0 = d & 1;
  limb d63 = (d >> 1) + d0;               // ceil(d/2)
  limb e = ((x2 >> 1) & (limb(0) - d0)) - x2 * d63;
  limb x3 = (x2 << 31) + (limb((u128(x2) * e) >> 64) >> 1);  // 65 bits, top implicit
  u128 p = u128(x3) * d + d;
  limb h = limb(p >> 64);
  return x3 - h - d;
}

// v = floor((B^3 - 1)/(d1*B + d0)) - B for a normalized d1.
//
// Start from the reciprocal of d1 (the quotient estimate for a divisor
// d1*B) and lower it for the influence of d0: first for d1*v + d0 crossing
// a multiple of B, then for the high part of d0*v.
constexpr inline limb reciprocal_3by2(limb d1, limb d0) {
  limb v = limb_reciprocal(d1);
  limb p = d1 * v;
  p += d0;
  if (p < d0) {  // carry out of d1*v + d0
    --v;
    limb mask = -limb(p >= d1);
    v += mask;
    p -= mask & d1;
    p -= d1;
  }
  u128 t = u128(d0) * v;
  limb t1 = limb(t >> 64), t0 = limb(t);
  p += t1;
  if (p < t1) {
    --v;
    if (p >= d1 && (p > d1 || t0 >= d0)) --v;
  }
  return v;
}

// 2/1 step with a reciprocal: divides (u1, u0) by the normalized d with
// u1 < d; returns the quotient limb and stores the remainder in r.
//
// (q1, q0) = u1*v + (u1 + 1, u0) gives the estimate q1 and a fraction q0;
// the remainder candidate u0 - q1*d, compared with q0, decides a single
// add-back; a final comparison with d catches the rare estimate that is
// one too small.
constexpr inline limb div_2by1_preinv(limb &r, limb u1, limb u0, limb d, limb v) {
  u128 qq = u128(u1) * v + ((u128(u1 + 1) << 64) | u0);
  limb q1 = limb(qq >> 64), q0 = limb(qq);
  limb rr = u0 - q1 * d;
  limb mask = -limb(rr > q0);
  q1 += mask;      // q1 -= 1 when the remainder went negative
  rr += mask & d;
  if (ZRV_UNLIKELY(rr >= d)) {
    ++q1;
    rr -= d;
  }
  r = rr;
  return q1;
}

// Plain 2/1 step: (u1, u0) divided by the normalized d, u1 < d, with two
// hardware divisions of 64 by 32 bits.  Each half-quotient from the top
// half of d is at most two too large; m = qhalf * dlow detects it.
constexpr inline limb div_2by1_plain(limb &r, limb u1, limb u0, limb d) {
  const limb dh = d >> 32, dl = d & 0xffffffffu;
  limb q1 = u1 / dh;
  limb r1 = u1 - q1 * dh;
  limb m = q1 * dl;
  r1 = (r1 << 32) | (u0 >> 32);
  if (r1 < m) {
    --q1;
    r1 += d;
    if (r1 >= d && r1 < m) {  // no carry out of the add and still short
      --q1;
      r1 += d;
    }
  }
  r1 -= m;
  limb q0 = r1 / dh;
  limb r0 = r1 - q0 * dh;
  m = q0 * dl;
  r0 = (r0 << 32) | (u0 & 0xffffffffu);
  if (r0 < m) {
    --q0;
    r0 += d;
    if (r0 >= d && r0 < m) {
      --q0;
      r0 += d;
    }
  }
  r0 -= m;
  r = r0;
  return (q1 << 32) | q0;
}

// 3/2 step: divides (u2, u1, u0) by the normalized (d1, d0) with
// (u2, u1) < (d1, d0), v = reciprocal_3by2(d1, d0).  Returns the quotient
// limb; the two-limb remainder goes to (r1, r0).
//
// (q, q0) = u2*v + (u2, u1) estimates the quotient; the remainder for q+1
// is formed, and the comparison of its top limb with the fraction q0
// decides between q+1 and q (adding the divisor back), with a rare final
// increment when the remainder is still >= the divisor.
constexpr inline limb div_3by2(limb &r1, limb &r0, limb u2, limb u1, limb u0, limb d1, limb d0,
                               limb v) {
  u128 qq = u128(u2) * v + ((u128(u2) << 64) | u1);
  limb q = limb(qq >> 64), q0 = limb(qq);
  limb s1 = u1 - d1 * q;
  u128 rem = (u128(s1) << 64) | u0;
  u128 dd = (u128(d1) << 64) | d0;
  rem -= dd;
  rem -= u128(d0) * q;
  ++q;
  limb hi = limb(rem >> 64);
  limb mask = -limb(hi >= q0);
  q += mask;
  rem += dd & ((u128(mask) << 64) | mask);
  if (ZRV_UNLIKELY(rem >= dd)) {
    ++q;
    rem -= dd;
  }
  r1 = limb(rem >> 64);
  r0 = limb(rem);
  return q;
}

}  // namespace zrv

#endif
