// Internal pieces shared by the GCD family: the hook contexts of the
// subtract-and-divide step, the matrix scratch size and small helpers.

#ifndef ZRV_MPN_GCD_H
#define ZRV_MPN_GCD_H

#include "zrv-impl.h"

namespace zrv {

// Context of mpn_gcd's hook: where the GCD goes and its size once found.
struct gcd_store_context {
  mp_ptr gp;
  mp_size_t gn;
};

// Copies a GCD handed to it to ctx->gp; quotients are ignored.
void gcd_store_hook(void *ctx, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d) noexcept;

// Context of the extended GCD's hook.  u0 and u1 are the cofactor vectors
// (un limbs each, one spare limb above) with a = u1 A, b = -u0 A (mod B).
struct gcdext_context {
  mp_ptr gp;         // where the GCD is written
  mp_size_t gn;      // its size once known
  mp_ptr up;         // where the chosen cofactor is written
  mp_size_t *usize;  // its signed size
  mp_size_t un;      // current cofactor size
  mp_ptr u0, u1;     // cofactor vectors
  mp_ptr tp;         // scratch for quotient products
};

// Writes -u0 (take0) or +u1, normalised, as the cofactor at ctx->up.
void gcdext_store_cofactor(gcdext_context *ctx, bool take0) noexcept;

// Records quotients into the cofactors, or stores the GCD and the cofactor.
void gcdext_hook(void *ctx, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d) noexcept;

// Limbs taken by mpn_halfgcd_matrix_init for an n-limb reduction.
constexpr mp_size_t halfgcd_matrix_itch(mp_size_t n) { return 4 * ((n + 1) / 2 + 1); }

// Entry (i, j) of a vector matrix.
inline mp_ptr hgm_entry(const halfgcd_matrix *M, int i, int j) {
  return i == 0 ? (j == 0 ? M->p00 : M->p01) : (j == 0 ? M->p10 : M->p11);
}

// The two leading limbs of a and b (n >= 3 limbs, not both top limbs zero)
// taken at the common bit position that normalises the larger top limb.
inline void top_two_limbs(mp_srcptr ap, mp_srcptr bp, mp_size_t n, limb &ah, limb &al, limb &bh, limb &bl) {
  limb mask = ap[n - 1] | bp[n - 1];
  if (mask & LIMB_HIGHBIT) {
    ah = ap[n - 1];
    al = ap[n - 2];
    bh = bp[n - 1];
    bl = bp[n - 2];
  } else {
    int c = count_leading_zeros(mask);
    ah = (ap[n - 1] << c) | (ap[n - 2] >> (LIMB_BITS - c));
    al = (ap[n - 2] << c) | (ap[n - 3] >> (LIMB_BITS - c));
    bh = (bp[n - 1] << c) | (bp[n - 2] >> (LIMB_BITS - c));
    bl = (bp[n - 2] << c) | (bp[n - 3] >> (LIMB_BITS - c));
  }
}

// Two-limb quotient for the half-GCD steps (quotients are almost always
// tiny, so shift-and-subtract beats a 128-bit division).
// q = (n1:n0) / (d1:d0) by shift and subtract, remainder left in (n1:n0).
// Requires (n1:n0) >= (d1:d0) and d1 != 0; the quotient fits a limb
// because d1 >= 2 bounds it by 2^63.
inline limb div_bitwise(limb &n1, limb &n0, limb d1, limb d0) {
  int k = count_leading_zeros(d1) - count_leading_zeros(n1);
  if (k > 0) {
    d1 = (d1 << k) | (d0 >> (LIMB_BITS - k));
    d0 <<= k;
  }
  limb q = 0;
  for (int i = 0; i <= k; ++i) {
    q <<= 1;
    if (n1 > d1 || (n1 == d1 && n0 >= d0)) {
      sub_ddmmss(n1, n0, n1, n0, d1, d0);
      q |= 1;
    }
    d0 = (d0 >> 1) | (d1 << (LIMB_BITS - 1));
    d1 >>= 1;
  }
  return q;
}

}  // namespace zrv

#endif
