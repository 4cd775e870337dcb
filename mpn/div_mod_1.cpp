// Remainder of a limb vector by one limb, without the quotient.
//
// Plain forms.  The same 2/1 steps as mpn_divrem_1, keeping only r: each
// step's latency is a chain of two dependent multiplications, because the
// next step needs this step's remainder.
//
// Folding forms.  With residues R_i = B^i mod b the vector can be reduced
// k limbs at a time without any division: a two-limb accumulator (h, l)
// stands for a value congruent to the part of a already consumed, and one
// step replaces it by
//     a_0 + a_1 R_1 + ... + a_(k-1) R_(k-1) + l R_k + h R_(k+1)
// where a_(k-1..0) are the next k limbs.  The k+1 products are independent,
// so the multiplier works in parallel and the dependency chain per k limbs
// is one multiply-add.
//
// Bounds.  The sum never overflows two limbs.  Every residue is below b,
// and R_1 = B - floor(B/b) b <= B - k b because the k-limb fold is used
// only when floor(B/b) >= k (k = 1 for any b, k = 2 for b < 2^63, k = 4 for
// b < 2^62).  So the multipliers 1, R_1, ..., R_(k+1) add up to at most
// 1 + (B - k b) + k (b - 1) <= B, and with every limb at most B - 1 the sum
// is at most (B - 1) B < B^2.
//
// Final reduction.  h R_1 + l <= (B-1) b < B b.  Shifted left by cnt (the
// leading zeros of b) it is below B (b 2^cnt), a valid dividend for one
// 2/1 step against the normalized b 2^cnt, whose remainder shifted back by
// cnt is the result.
//
// Residues.  x_1 = 2^cnt B mod (b 2^cnt) = 2^cnt (B mod b) is one 2/1 step
// of (2^cnt, 0); x_(i+1) = x_i B mod (b 2^cnt) is one more step of
// (x_i, 0); R_i = x_i >> cnt is then B^i mod b exactly.

#include "mpn/mod_fold.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// One-limb fold, any b, n >= 2.
limb mod_1_fold1(mp_srcptr a, mp_size_t n, limb b) {
  const FoldPre<2> p = fold_precompute<2>(b);
  const limb R1 = p.R[1], R2 = p.R[2];
  limb h = a[n - 1], l = a[n - 2];
  for (mp_size_t i = n - 3; i >= 0; --i) fold_top(h, l, u128(l) * R1 + a[i], R2);
  return fold_finish(h, l, p);
}

// Two-limb fold, b < 2^63, n >= 2.
limb mod_1_fold2(mp_srcptr a, mp_size_t n, limb b) {
  const FoldPre<3> p = fold_precompute<3>(b);
  const limb R1 = p.R[1], R2 = p.R[2], R3 = p.R[3];
  limb h, l;
  mp_size_t i;
  if (n & 1) {
    h = 0;
    l = a[n - 1];
    i = n - 3;
  } else {
    h = a[n - 1];
    l = a[n - 2];
    i = n - 4;
  }
  for (; i >= 0; i -= 2) {
    u128 s = u128(a[i + 1]) * R1 + a[i];
    s += u128(l) * R2;
    fold_top(h, l, s, R3);
  }
  return fold_finish(h, l, p);
}

// Plain form for a normalized b.
limb mod_1_norm(mp_srcptr a, mp_size_t n, limb b) {
  limb r = a[n - 1];
  if (r >= b) r -= b;
  if (--n == 0) return r;
  if (n < MOD_1_NORM_PREINV_MIN) {
    for (mp_size_t i = n - 1; i >= 0; --i) div_2by1_plain(r, r, a[i], b);
  } else {
    const limb v = limb_reciprocal(b);
    for (mp_size_t i = n - 1; i >= 0; --i) div_2by1_preinv(r, r, a[i], b, v);
  }
  return r;
}

// Remainder steps over {a, n} shifted left by cnt on the fly, starting
// from the (already shifted) remainder r; Step is (r, u1, u0) -> r.
template <class Step>
inline limb mod_1_shifted_steps(mp_srcptr a, mp_size_t n, unsigned cnt, limb r, Step step) {
  const unsigned tnc = 64 - cnt;
  limb n1 = a[n - 1];
  r |= n1 >> tnc;
  for (mp_size_t i = n - 2; i >= 0; --i) {
    limb n0 = a[i];
    r = step(r, (n1 << cnt) | (n0 >> tnc));
    n1 = n0;
  }
  return step(r, n1 << cnt);
}

// Plain form for an unnormalized b.
limb mod_1_unnorm(mp_srcptr a, mp_size_t n, limb b) {
  limb r = 0;
  if (a[n - 1] < b) {
    r = a[n - 1];
    if (--n == 0) return r;
  }
  const unsigned cnt = static_cast<unsigned>(count_leading_zeros(b));
  const limb bs = b << cnt;
  r <<= cnt;
  if (n < MOD_1_UNNORM_PREINV_MIN) {
    r = mod_1_shifted_steps(a, n, cnt, r, [bs](limb rr, limb u0) {
      div_2by1_plain(rr, rr, u0, bs);
      return rr;
    });
  } else {
    const limb v = limb_reciprocal(bs);
    r = mod_1_shifted_steps(a, n, cnt, r, [bs, v](limb rr, limb u0) {
      div_2by1_preinv(rr, rr, u0, bs, v);
      return rr;
    });
  }
  return r >> cnt;
}

}  // namespace

extern "C" {

// {a, n} mod b; b != 0, n >= 0 (n = 0 gives 0).
mp_limb_t mpn_mod_1(mp_srcptr a, mp_size_t n, mp_limb_t b) noexcept {
  ZRV_ASSERT(b != 0 && n >= 0);
  if (n == 0) return 0;
  // Normalized divisor: plain steps for short vectors, else the one-limb
  // fold (the wider folds need spare bits in b).
  if (b & LIMB_HIGHBIT) {
    if (n < MOD_1_NORM_FOLD_MIN) return mod_1_norm(a, n, b);
    return mod_1_fold1(a, n, b);
  }
  // Unnormalized divisor, by length:
  if (n < MOD_1_UNNORM_FOLD_MIN) return mod_1_unnorm(a, n, b);  // plain steps
  if (n < MOD_1_FOLD2_MIN) return mod_1_fold1(a, n, b);          // one-limb fold
  if (n < MOD_1_FOLD4_MIN || b >= (limb(1) << 62))               // two-limb fold; b < 2^62
    return mod_1_fold2(a, n, b);                                 //   is needed for four limbs
  return mod_1_fold4(a, n, fold_precompute<5>(b));                                   // four-limb fold
}

// {a, n} mod b for a normalized b with reciprocal v; n >= 1.
mp_limb_t mpn_mod_1_preinv(mp_srcptr a, mp_size_t n, mp_limb_t b, mp_limb_t v) noexcept {
  ZRV_ASSERT(n >= 1 && (b & LIMB_HIGHBIT));
  limb r = a[n - 1];
  if (r >= b) r -= b;
  for (mp_size_t i = n - 2; i >= 0; --i) div_2by1_preinv(r, r, a[i], b, v);
  return r;
}

}  // extern "C"
