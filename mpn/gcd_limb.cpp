// GCDs of single and double limbs and of a vector and a limb, and the
// single-limb extended Euclid.
//
// Binary GCD of odd numbers.  For odd u != v, gcd(u, v) = gcd(min, |u - v|),
// and |u - v| is even, so its trailing zeros can be stripped without
// changing the (odd) GCD.  Each step at least halves the product u v, so
// single limbs take at most 128 steps and double limbs at most 256.  The
// minimum and the absolute difference are formed with masks, so the loop
// has a single, well predicted branch.
//
// Vector by limb.  The common power of two is counted first; the vector is
// then reduced modulo the odd part of the limb, by the general remainder
// for long vectors and by the Hensel residue for short ones (the residue
// differs from the remainder by a power of B modulo v, harmless because B
// is prime to the odd v), and the two limbs finish by the binary loop.
//
// Extended Euclid on limbs.  Division-based: the binary form would need
// its cofactors corrected by halvings modulo the other operand, which
// costs more than the divisions it saves at this size.

#include "zrv-impl.h"
#include "mpn/thresholds.h"

using namespace zrv;

extern "C" {

// gcd(u, v) for odd u, v.
mp_limb_t mpn_gcd_odd_1(mp_limb_t u, mp_limb_t v) noexcept {
  ZRV_ASSERT((u & v & 1) == 1);
  while (u != v) {
    limb t = u - v;
    limb lt = -static_cast<limb>(u < v);  // all ones when u < v
    int c = count_trailing_zeros(t);
    u = v + (t & lt);      // min(u, v)
    v = (t ^ lt) - lt;     // |u - v|
    v >>= c;
  }
  return u;
}

// gcd(u1:u0, v1:v0) for odd two-limb u, v.
mp_double_limb_t mpn_gcd_odd_2(mp_limb_t u1, mp_limb_t u0, mp_limb_t v1, mp_limb_t v0) noexcept {
  ZRV_ASSERT((u0 & v0 & 1) == 1);
  while ((u1 | v1) != 0) {
    if (u0 != v0) {
      limb t1, t0;
      sub_ddmmss(t1, t0, u1, u0, v1, v0);
      limb lt = -static_cast<limb>(u1 < v1 || (u1 == v1 && u0 < v0));
      int c = count_trailing_zeros(t0);
      // v <- min(u, v): v stays unless u is the smaller.
      if (lt) {
        v1 = u1;
        v0 = u0;
      }
      // u <- |t| >> c over two limbs (|t| by two's complement when t < 0).
      t0 = (t0 ^ lt) - lt;
      t1 = (t1 ^ lt) - lt - (lt & static_cast<limb>(t0 != 0));
      if (c == 0) {
        u0 = t0;
        u1 = t1;
      } else {
        u0 = (t0 >> c) | (t1 << (LIMB_BITS - c));
        u1 = t1 >> c;
      }
    } else {
      if (u1 == v1) return {v0, v1};
      // The difference is (u1 - v1) B; its odd part fits one limb.
      limb d;
      if (u1 < v1) {
        d = v1 - u1;
        v1 = u1;
        v0 = u0;
      } else {
        d = u1 - v1;
      }
      u0 = d >> count_trailing_zeros(d);
      u1 = 0;
    }
  }
  return {mpn_gcd_odd_1(u0, v0), 0};
}

// gcd({up, n}, v); n >= 1, {up, n} != 0, v != 0.
mp_limb_t mpn_gcd_1(mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  ZRV_ASSERT(n >= 1 && v != 0);
  int z = count_trailing_zeros(v);
  v >>= z;
  limb u;
  if (n >= 2) {
    if (up[0] != 0) z = std::min(z, count_trailing_zeros(up[0]));
    // Long vectors: the general remainder.  Short ones: the Hensel
    // residue, r = -{up, n} B^-k (mod v) for some k, with r in [0, v]; its
    // GCD with the odd v is the vector's, and r is 0 or v exactly when v
    // divides the vector.  r = v needs no test of its own: the binary
    // loop returns v at once.
    limb r = n >= GCD_1_MOD_1_MIN ? mpn_mod_1(up, n, v) : mpn_hensel_residue_limb(up, n, v, 0);
    if (r == 0) return v << z;
    u = r >> count_trailing_zeros(r);
  } else {
    u = up[0];
    ZRV_ASSERT(u != 0);
    int zu = count_trailing_zeros(u);
    z = std::min(z, zu);
    u >>= zu;
    if (u < v) std::swap(u, v);
    // A large quotient costs many binary steps; one division removes it.
    if ((u >> 16) > v) {
      u %= v;
      if (u == 0) return v << z;
      u >>= count_trailing_zeros(u);
    }
  }
  return mpn_gcd_odd_1(u, v) << z;
}

// g = gcd(u, v) with g = s u + t v; u, v != 0.
mp_limb_t mpn_gcdext_limb(mp_limb_signed_t *s, mp_limb_signed_t *t, mp_limb_t u, mp_limb_t v) noexcept {
  ZRV_ASSERT(u != 0 && v != 0);
  // u = su U + tu V and v = sv U + tv V, kept modulo B: the true values
  // are bounded by V/g and U/g, so they read back exactly as signed limbs.
  limb su = 1, tu = 0, sv = 0, tv = 1;
  // With u < v the first half-step (reducing u by v) is skipped.
  for (bool skip = u < v;; skip = false) {
    if (!skip) {
      limb q = u / v, r = u % v;
      if (r == 0) {
        *s = static_cast<mp_limb_signed_t>(sv);
        *t = static_cast<mp_limb_signed_t>(tv);
        return v;
      }
      su -= q * sv;
      tu -= q * tv;
      u = r;
    }
    limb q = v / u, r = v % u;
    if (r == 0) {
      *s = static_cast<mp_limb_signed_t>(su);
      *t = static_cast<mp_limb_signed_t>(tu);
      return u;
    }
    sv -= q * su;
    tv -= q * tu;
    v = r;
  }
}

}  // extern "C"
