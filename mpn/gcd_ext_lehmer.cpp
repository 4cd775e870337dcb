// Extended GCD, Lehmer form, and the cofactor hook of the
// subtract-and-divide step.
//
// Cofactor bookkeeping.  While A and B are reduced to a and b, two
// non-negative vectors u0, u1 (common size un) satisfy
//
//   a = u1 A (mod B),   b = -u0 A (mod B),
//
// starting from u0 = 0, u1 = 1.  A reduction (A'; B') = M (a; b) turns the
// row (u0, u1) into (u0, u1) M: reducing b by q a adds q u1 to u0, reducing
// a by q b adds q u0 to u1.  Because every matrix is unimodular with
// non-negative entries, the cofactors never need signs.  When the GCD is
// found as a the cofactor is +u1, as b it is -u0; when a = b both work and
// the smaller one is taken.
//
// The Lehmer loop applies single-limb matrices to the operands and to the
// cofactor row until one limb is left; the last limb pair is finished by
// the single-limb extended Euclid, whose cofactors (s, t) with
// g = s a + t b combine with the row into s u1 - t u0.
//
// In order: layout, Lehmer loop, last limb, equal limbs, single limb.

#include "mpn/gcd.h"

using namespace zrv;

namespace zrv {

void gcdext_store_cofactor(gcdext_context *ctx, bool take0) noexcept {
  mp_srcptr src = take0 ? ctx->u0 : ctx->u1;
  mp_size_t n = normalize(src, ctx->un);
  mpn_copyi(ctx->up, src, n);
  *ctx->usize = take0 ? -n : n;
}

void gcdext_hook(void *p, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d) noexcept {
  auto *ctx = static_cast<gcdext_context *>(p);
  mp_size_t un = ctx->un;
  if (gp != nullptr) {
    mpn_copyi(ctx->gp, gp, gn);
    ctx->gn = gn;
    // Equal operands: take the smaller cofactor.
    if (d < 0) d = mpn_cmp(ctx->u0, ctx->u1, un) < 0;
    gcdext_store_cofactor(ctx, d == 1);
    return;
  }

  // u0 += q u1 (d = 0) or u1 += q u0 (d = 1).
  mp_ptr u0 = ctx->u0, u1 = ctx->u1;
  if (d) std::swap(u0, u1);
  qn -= qp[qn - 1] == 0;
  ZRV_ASSERT(qn >= 1);
  limb cy;
  if (qn == 1) {
    limb q = qp[0];
    cy = q == 1 ? mpn_add_n(u0, u0, u1, un) : mpn_addmul_1(u0, u1, un, q);
  } else {
    mp_size_t u1n = normalize(u1, un);
    if (u1n == 0) return;
    mp_ptr tp = ctx->tp;
    mul_any(tp, qp, qn, u1, u1n);
    mp_size_t tn = u1n + qn;
    tn -= tp[tn - 1] == 0;
    if (tn >= un) {
      cy = mpn_add(u0, tp, tn, u0, un);
      un = tn;
    } else {
      cy = mpn_add(u0, u0, un, tp, tn);
    }
  }
  u0[un] = cy;
  ctx->un = un + (cy != 0);
}

}  // namespace zrv

extern "C" {

// {gp, result} = gcd(A, B) of {ap, n}, {bp, n} (not both top limbs zero,
// both non-zero), with the cofactor S, G = S A (mod B), written at up with
// signed size *usize.  tp needs 4n + 3 limbs; a and b are destroyed.
mp_size_t mpn_gcdext_lehmer(mp_ptr gp, mp_ptr up, mp_size_t *usize, mp_ptr ap, mp_ptr bp, mp_size_t n,
                               mp_ptr tp) noexcept {
  // Layout: three cofactor vectors of n + 1 limbs, the rest is scratch.
  mp_size_t ualloc = n + 1;
  mpn_zero(tp, 3 * ualloc);
  mp_ptr u0 = tp, u1 = tp + ualloc, u2 = tp + 2 * ualloc;
  tp += 3 * ualloc;
  u1[0] = 1;
  mp_size_t un = 1;
  gcdext_context ctx{gp, 0, up, usize, 0, nullptr, nullptr, nullptr};

  // Lehmer loop: steps down to one limb.
  while (n >= 2) {
    limb ah, al, bh, bl;
    limb mask = ap[n - 1] | bp[n - 1];
    ZRV_ASSERT(mask != 0);
    if (n == 2 && !(mask & LIMB_HIGHBIT)) {
      int c = count_leading_zeros(mask);
      ah = (ap[1] << c) | (ap[0] >> (LIMB_BITS - c));
      al = ap[0] << c;
      bh = (bp[1] << c) | (bp[0] >> (LIMB_BITS - c));
      bl = bp[0] << c;
    } else if (n == 2) {
      ah = ap[1];
      al = ap[0];
      bh = bp[1];
      bl = bp[0];
    } else {
      top_two_limbs(ap, bp, n, ah, al, bh, bl);
    }
    halfgcd_matrix1 M;
    if (mpn_halfgcd_2limb(ah, al, bh, bl, &M)) {
      n = mpn_matrix1_inverse_mul_vector(&M, tp, ap, bp, n);
      std::swap(ap, tp);
      un = mpn_matrix1_mul_vector(&M, u2, u0, u1, un);
      std::swap(u0, u2);
    } else {
      ctx.u0 = u0;
      ctx.u1 = u1;
      ctx.un = un;
      ctx.tp = u2;
      n = mpn_gcd_subtract_divide_step(ap, bp, n, 0, gcdext_hook, &ctx, tp);
      if (n == 0) return ctx.gn;
      un = ctx.un;
    }
  }

  // Last limb: both operands are non-zero single limbs.
  ZRV_ASSERT_ALWAYS(ap[0] > 0);
  ZRV_ASSERT_ALWAYS(bp[0] > 0);

  ctx.u0 = u0;
  ctx.u1 = u1;
  ctx.un = un;

  // Equal limbs: ties take the smaller cofactor.
  if (ap[0] == bp[0]) {
    gp[0] = ap[0];
    gcdext_store_cofactor(&ctx, mpn_cmp(u0, u1, un) < 0);
    return 1;
  }

  // Single limb: extended Euclid, then S = s u1 - t u0.
  mp_limb_signed_t s, t;
  gp[0] = mpn_gcdext_limb(&s, &t, ap[0], bp[0]);
  if (s == 0) {
    gcdext_store_cofactor(&ctx, true);
    return 1;
  }
  if (t == 0) {
    gcdext_store_cofactor(&ctx, false);
    return 1;
  }
  // s and t have opposite signs: |S| = |s| u1 + |t| u0, negative with s.
  bool negate = s < 0;
  limb su = negate ? -static_cast<limb>(s) : static_cast<limb>(s);
  limb tv = negate ? static_cast<limb>(t) : -static_cast<limb>(t);
  limb h1 = mpn_mul_1(up, u1, un, su);
  limb h0 = mpn_addmul_1(up, u0, un, tv);
  mp_size_t rn = un;
  if ((h1 | h0) != 0) {
    limb h = h1 + h0;
    up[rn++] = h;
    if (h < h0) up[rn++] = 1;
  }
  rn = normalize(up, rn);
  *usize = negate ? -rn : rn;
  return 1;
}

}  // extern "C"
