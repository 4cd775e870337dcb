// The forward and inverse transforms of the FFT product (see the essay at
// the top of mpn/fft_mul.cpp), on K residues modulo 2^(64n) + 1.
//
// Both are recursive (depth first, so the working set of the lower levels
// stays in cache).  Each butterfly is
//   t = y·2^e  (a rotation with a shift, mpn_fermat_mul_2exp),
//   (x, y) <- (x + t, x - t),
// the second step in one pass over the limbs (fermat_addsub) instead of an
// addition and a subtraction: the transforms are memory bound, and this
// removes a third of their passes.  When e = 0 the twiddle step is skipped
// and y itself is used.
//
// The butterflies are those of a radix-2 transform, but two levels run in
// one sweep: each step transforms the four quarters of its input (the
// residues of index 0, 1, 2, 3 mod 4 going forward, the four contiguous
// quarters going back) and then does the four butterflies of both levels
// that touch one group of four residues, one group after the other.  Each
// butterfly sees the same inputs as in the level-by-level order, so the
// results are identical; but the group is still in cache for its second
// level, which halves the sweeps over the whole array at the levels whose
// working set exceeds the cache (the top levels of the large transforms).

#include "zrv-impl.h"
#include "mpn/fft.h"

using namespace zrv;

namespace {

// (x, y) <- (x + t, x - t) modulo 2^(64n) + 1, all semi-normalised; t may
// be y.  Index i of x and t is read before index i of x and y is written.
void fermat_addsub(mp_ptr x, mp_ptr y, mp_srcptr t, mp_size_t n) {
  const limb xt = x[n], tt = t[n];
  limb c = 0, b = 0;
  mp_size_t i = 0;
  // Four limbs per step: each carry chain then runs four deep in the flags
  // before it is parked, instead of being saved and restored every limb.
  for (; i + 4 <= n; i += 4) {
    const limb a0 = x[i], a1 = x[i + 1], a2 = x[i + 2], a3 = x[i + 3];
    const limb v0 = t[i], v1 = t[i + 1], v2 = t[i + 2], v3 = t[i + 3];
    // All loads come first (t may be y); each result is stored as soon as
    // it is formed, which keeps the compiler from gathering the stores
    // into vector registers through the stack.
    x[i] = addc(a0, v0, c, c);
    x[i + 1] = addc(a1, v1, c, c);
    x[i + 2] = addc(a2, v2, c, c);
    x[i + 3] = addc(a3, v3, c, c);
    y[i] = subb(a0, v0, b, b);
    y[i + 1] = subb(a1, v1, b, b);
    y[i + 2] = subb(a2, v2, b, b);
    y[i + 3] = subb(a3, v3, b, b);
  }
  for (; i < n; ++i) {
    const limb a = x[i], v = t[i];
    x[i] = addc(a, v, c, c);
    y[i] = subb(a, v, b, b);
  }
  // Sum: top 0..3; c·B^n ≡ B^n - (c - 1), so keep one B^n and take the
  // rest off the bottom (the borrow can at most clear the top).
  const limb cs = xt + tt + c;
  const limb xs = cs > 0 ? cs - 1 : 0;
  x[n] = cs - xs;
  if (xs) decr_u(x, xs);
  // Difference: top -2..1; a negative top is worth its negation at the
  // bottom (the carry can at most set the top to 1).
  const mp_limb_signed_t cd = mp_limb_signed_t(xt - tt - b);
  const limb xd = cd < 0 ? limb(-cd) : 0;
  y[n] = limb(cd) + xd;
  if (xd) incr_u(y, xd);
}

}  // namespace

namespace zrv {

// Bit-reversal tables for levels 0..k in storage of 2^(k+1) ints: l[i][j]
// is j with its i low bits reversed.  Level i is built from level i-1: each
// entry t gives 2t at position j and 2t + 1 at position j + 2^(i-1).
void fft_bitrev_tables(int **l, int *storage, int k) {
  l[0] = storage;
  l[0][0] = 0;
  storage += 1;
  for (int i = 1; i <= k; ++i) {
    l[i] = storage;
    const int half = 1 << (i - 1);
    for (int j = 0; j < half; ++j) {
      l[i][j] = 2 * l[i - 1][j];
      l[i][j + half] = 2 * l[i - 1][j] + 1;
    }
    storage += 1 << i;
  }
}

// One butterfly (x, y) <- (x + y·2^e, x - y·2^e); tp holds n + 1 limbs.
inline void butterfly(mp_ptr x, mp_ptr y, mp_bitcnt_t e, mp_size_t n, mp_ptr tp) {
  if (e == 0) {
    fermat_addsub(x, y, y, n);
  } else {
    mpn_fermat_mul_2exp(tp, y, e, n);
    fermat_addsub(x, y, tp, n);
  }
}

// Forward transform of the K residues Ap[0], Ap[inc], ... in place, with
// root 2^omega of order K: natural order in, bit-reversed order out
// (decimation in time).  ll points at the bit-reversal table of level
// log2(K); tp holds n + 1 limbs.
//
// Level by level, the transform of size K is that of the even and of the
// odd residues (size K/2, root ω^2), then the pairs (2j, 2j + 1) combined
// with ω^e, e = entry 2j of this level's table.  Each half is in turn two
// quarters (residues 0 and 2, 1 and 3 mod 4, root ω^4) and its pairs
// (4i, 4i + 2) and (4i + 1, 4i + 3), combined with ω^(2e'), e' = entry 2i
// of the table one level down.  So once the four quarters are done, group
// i needs only its own four residues: two butterflies of the halves, then
// the pairs (4i, 4i + 1) and (4i + 2, 4i + 3) of the whole, j = 2i and
// 2i + 1.
void fft_forward(mp_ptr *Ap, mp_size_t K, int **ll, mp_bitcnt_t omega, mp_size_t n, mp_size_t inc,
                 mp_ptr tp) {
  if (K == 2) {
    fermat_addsub(Ap[0], Ap[inc], Ap[inc], n);
    return;
  }
  const mp_size_t Q = K / 4;
  if (Q >= 2) {
    for (mp_size_t r = 0; r < 4; ++r) fft_forward(Ap + r * inc, Q, ll - 2, 4 * omega, n, 4 * inc, tp);
  }
  const int *lk = ll[0], *lh = ll[-1];
  for (mp_size_t i = 0; i < Q; ++i, Ap += 4 * inc) {
    const mp_bitcnt_t eh = mp_bitcnt_t(lh[2 * i]) * (2 * omega);
    butterfly(Ap[0], Ap[2 * inc], eh, n, tp);
    butterfly(Ap[inc], Ap[3 * inc], eh, n, tp);
    butterfly(Ap[0], Ap[inc], mp_bitcnt_t(lk[4 * i]) * omega, n, tp);
    butterfly(Ap[2 * inc], Ap[3 * inc], mp_bitcnt_t(lk[4 * i + 2]) * omega, n, tp);
  }
}

// Inverse transform, up to the factor K and an index reversal (the root
// used is ω, not ω^-1): bit-reversed order in, natural order out
// (decimation in frequency on contiguous halves).  tp holds n + 1 limbs.
//
// Level by level: the inverse of each contiguous half (root ω^2), then the
// pairs (j, K/2 + j) combined with ω^j.  Each half is two quarters and its
// pairs (j, K/4 + j) with ω^(2j), so after the four quarters, group j
// (residues j, K/4 + j, K/2 + j, 3K/4 + j, j < K/4) takes the two
// butterflies of the halves and then the pairs (j, K/2 + j) and
// (K/4 + j, 3K/4 + j) of the whole, with ω^j and ω^(K/4 + j).
void fft_inverse(mp_ptr *Ap, mp_size_t K, mp_bitcnt_t omega, mp_size_t n, mp_ptr tp) {
  if (K == 2) {
    fermat_addsub(Ap[0], Ap[1], Ap[1], n);
    return;
  }
  const mp_size_t Q = K / 4;
  if (Q >= 2) {
    for (mp_size_t r = 0; r < 4; ++r) fft_inverse(Ap + r * Q, Q, 4 * omega, n, tp);
  }
  for (mp_size_t j = 0; j < Q; ++j) {
    const mp_bitcnt_t eh = mp_bitcnt_t(j) * (2 * omega);
    butterfly(Ap[j], Ap[Q + j], eh, n, tp);
    butterfly(Ap[2 * Q + j], Ap[3 * Q + j], eh, n, tp);
    butterfly(Ap[j], Ap[2 * Q + j], mp_bitcnt_t(j) * omega, n, tp);
    butterfly(Ap[Q + j], Ap[3 * Q + j], mp_bitcnt_t(Q + j) * omega, n, tp);
  }
}

}  // namespace zrv
