// Multiplication of a limb vector by one limb, plain and accumulating.
//
// Each step forms the 128-bit product up[i] * v, adds the running carry (and
// rp[i] for addmul) into it and keeps the high half as the next carry; the
// sum cannot overflow 128 bits because (B-1)^2 + 2(B-1) = B^2 - 1.  The body
// is unrolled by two so that consecutive multiplies overlap.

#include "zrv-impl.h"
#include "mpn/kernel_select.h"

using namespace zrv;

extern "C" {

// {rp, n} = low n limbs of {up, n} * v + c; returns the high limb.
mp_limb_t mpn_portable_mul_1c(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v, mp_limb_t c) noexcept {
  mp_size_t i = 0;
  if (n & 1) {
    u128 p = u128(up[0]) * v + c;
    rp[0] = limb(p);
    c = limb(p >> 64);
    i = 1;
  }
  for (; i < n; i += 2) {
    u128 p0 = u128(up[i]) * v + c;
    u128 p1 = u128(up[i + 1]) * v + limb(p0 >> 64);
    rp[i] = limb(p0);
    rp[i + 1] = limb(p1);
    c = limb(p1 >> 64);
  }
  return c;
}

mp_limb_t mpn_portable_mul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  return mpn_portable_mul_1c(rp, up, n, v, 0);
}

// {rp, n} += {up, n} * v; returns the carry limb.
mp_limb_t mpn_portable_addmul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  limb c = 0;
  mp_size_t i = 0;
  if (n & 1) {
    u128 p = u128(up[0]) * v + rp[0] + c;
    rp[0] = limb(p);
    c = limb(p >> 64);
    i = 1;
  }
  for (; i < n; i += 2) {
    u128 p0 = u128(up[i]) * v + rp[i] + c;
    u128 p1 = u128(up[i + 1]) * v + rp[i + 1] + limb(p0 >> 64);
    rp[i] = limb(p0);
    rp[i + 1] = limb(p1);
    c = limb(p1 >> 64);
  }
  return c;
}

// {rp, n} -= {up, n} * v; returns the borrow limb.
mp_limb_t mpn_portable_submul_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  limb c = 0;
  for (mp_size_t i = 0; i < n; ++i) {
    u128 p = u128(up[i]) * v + c;  // < B^2, high part absorbs the borrow below
    limb lo = limb(p);
    limb r = rp[i];
    limb d = r - lo;
    c = limb(p >> 64) + (r < lo);
    rp[i] = d;
  }
  return c;
}

}  // extern "C"
