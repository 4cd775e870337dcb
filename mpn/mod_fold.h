// mod_fold.h -- the folding forms of the single-limb remainder: the
// precomputed residues R_i = B^i mod b of a divisor b and the four-limb
// fold, shared by mpn_mod_1 (mpn/mod_1.cpp) and the trial division of the
// perfect-power test, whose table holds the precomputation of every group
// of primes (computed at compile time).
//
// With R_i the vector is reduced k limbs at a time without any division:
// a two-limb accumulator (h, l) stands for a value congruent to the part
// of a already consumed, and one step replaces it by
//     a_0 + a_1 R_1 + ... + a_(k-1) R_(k-1) + l R_k + h R_(k+1)
// where a_(k-1..0) are the next k limbs.  The sum never overflows two limbs
// while 1 + R_1 + ... + R_(k+1) <= B, which holds when floor(B/b) >= k
// (R_1 = B - floor(B/b) b <= B - k b and every other R_i <= b - 1); the
// four-limb fold therefore needs b < 2^62.  The final reduction of
// h R_1 + l < B b is one 2/1 step against b 2^cnt (see mpn/mod_1.cpp).

#ifndef ZRV_MPN_MOD_FOLD_H
#define ZRV_MPN_MOD_FOLD_H

#include "mpn/div_limb.h"

namespace zrv {

// Reciprocal, shift and residues R_1 .. R_K of one folding form.
template <int K>
struct FoldPre {
  limb bs;    // b << cnt
  limb binv;  // reciprocal of bs
  unsigned cnt;
  limb R[K + 1];  // R[i] = B^i mod b, R[0] unused
};

template <int K>
constexpr FoldPre<K> fold_precompute(limb b) {
  FoldPre<K> p{};
  p.cnt = static_cast<unsigned>(count_leading_zeros(b));
  p.bs = b << p.cnt;
  p.binv = limb_reciprocal(p.bs);
  limb x;
  div_2by1_preinv(x, limb(1) << p.cnt, 0, p.bs, p.binv);
  p.R[1] = x >> p.cnt;
  for (int i = 2; i <= K; ++i) {
    div_2by1_preinv(x, x, 0, p.bs, p.binv);
    p.R[i] = x >> p.cnt;
  }
  return p;
}

// (h, l) = s + h * rtop (cannot overflow, see the bounds above).
constexpr inline void fold_top(limb &h, limb &l, u128 s, limb rtop) {
  u128 t = s + u128(h) * rtop;
  h = limb(t >> 64);
  l = limb(t);
}

// Exact remainder of the accumulator value h B + l.
template <int K>
constexpr inline limb fold_finish(limb h, limb l, const FoldPre<K> &p) {
  u128 f = u128(h) * p.R[1] + l;
  limb fh = limb(f >> 64), fl = limb(f);
  if (p.cnt != 0) {
    fh = (fh << p.cnt) | (fl >> (64 - p.cnt));
    fl <<= p.cnt;
  }
  limb r;
  div_2by1_preinv(r, fh, fl, p.bs, p.binv);
  return r >> p.cnt;
}

// Four-limb fold with the precomputation p of b < 2^62, n >= 1.  The top
// n mod 4 limbs (4 when n is a multiple of 4) start the accumulator.
inline limb mod_1_fold4(mp_srcptr a, mp_size_t n, const FoldPre<5> &p) {
  const limb R1 = p.R[1], R2 = p.R[2], R3 = p.R[3], R4 = p.R[4], R5 = p.R[5];
  limb h = 0, l;
  mp_size_t i;
  switch (n & 3) {
    case 0: {
      u128 s = u128(a[n - 1]) * R3 + u128(a[n - 2]) * R2 + u128(a[n - 3]) * R1 + a[n - 4];
      h = limb(s >> 64);
      l = limb(s);
      i = n - 8;
      break;
    }
    case 1:
      l = a[n - 1];
      i = n - 5;
      break;
    case 2:
      h = a[n - 1];
      l = a[n - 2];
      i = n - 6;
      break;
    default: {
      u128 s = u128(a[n - 1]) * R2 + u128(a[n - 2]) * R1 + a[n - 3];
      h = limb(s >> 64);
      l = limb(s);
      i = n - 7;
      break;
    }
  }
  for (; i >= 0; i -= 4) {
    u128 s = u128(a[i + 1]) * R1 + a[i];
    s += u128(a[i + 2]) * R2;
    s += u128(a[i + 3]) * R3;
    s += u128(l) * R4;
    fold_top(h, l, s, R5);
  }
  return fold_finish(h, l, p);
}

}  // namespace zrv

#endif
