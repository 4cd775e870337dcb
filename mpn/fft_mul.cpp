// Schönhage–Strassen multiplication modulo 2^N + 1.
//
// The problem
// -----------
// mpn_fft_mul_mod(op, pl, a, an, b, bn, k) computes a·b modulo
// F = 2^N + 1 with N = 64·pl, for operands of any length.  Multiplying two
// integers of n limbs exactly is the special case pl >= 2n (no wrap); the
// wrapped products of mpn/fft_mul_wrap.cpp reach it through products modulo
// B^n + 1.
//
// Splitting and the negacyclic convolution
// ----------------------------------------
// Cut both operands into K = 2^k pieces of M = N/K bits (l = M/64 limbs):
// a = Σ a_i·2^(iM).  Because 2^(KM) = 2^N ≡ -1, the product modulo F is
// the negacyclic convolution c_i = Σ_{u+v=i} a_u·b_v - Σ_{u+v=i+K} a_u·b_v,
// recombined as Σ c_i·2^(iM).  Each c_i lies strictly between
// -(K-1-i)·2^(2M) and (i+1)·2^(2M), so it is determined by its residue
// modulo any 2^N' + 1 with N' >= 2M + k + 2: the pointwise ring.  N' is
// also a multiple of lcm(64, K) (whole limbs, and K | N' so that the roots
// below are powers of two); n' = N'/64 limbs.
//
// In the ring Z/(2^N'+1) the number 2 is a root of unity of order 2N':
// θ = 2^(N'/K) = 2^Mp satisfies θ^K = 2^N' ≡ -1, and ω = θ^2 has order K.
// Weighting the pieces by θ^i (a'_i = θ^i·a_i) turns the negacyclic
// convolution into a cyclic one, which the FFT over ω computes:
//   1. forward transform of a' and b' (fft_forward, mpn/fft_transform.cpp),
//   2. K pointwise products modulo 2^N' + 1 (fft_pointwise), recursively
//      by this same method when n' is large,
//   3. inverse transform (fft_inverse) and division by K·θ^i.
// Every multiplication by a power of ω or θ is a shift with a few carry
// steps (mpn_fermat_mul_2exp); no multiplication happens outside the
// pointwise products.
//
// The transforms
// --------------
// fft_forward is a radix-2 decimation in time: it transforms the even- and
// the odd-indexed halves with ω^2, then combines pairs (x, y) into
// (x + ω^e·y, x - ω^e·y).  It reads natural order and writes bit-reversed
// order, which is why the exponents e come from the bit-reversal table of
// the level.  fft_inverse works on contiguous halves (decimation in
// frequency), reads bit-reversed order and writes natural order.  It uses ω
// itself instead of ω^-1, so its output comes out index-reversed: entry i
// holds K·c'_{(K-i) mod K}.  The unweighting step undoes both the order and
// the factor K·θ^i at once: it divides entry i by 2^(k + (K-i)·Mp) (and
// entry 0 by 2^k).
//
// Carries and normalisation
// -------------------------
// Residues are semi-normalised (top limb 0 or 1) between butterflies; a
// butterfly without twiddle (the K = 2 base case) lets the top limb of the
// sum reach 2 or 3 and that of the difference -1 or -2, and repairs both at
// once with one short carry chain.  Before unweighting, every residue is
// fully normalised (mpn_fermat_div_2exp), so that the recombination can
// tell a negative coefficient: a residue above (i+1)·B^(2l) stands for
// itself minus 2^N' - 1, which is subtracted at two places.  The sum of the
// shifted coefficients overflows or underflows its pla limbs by at most a
// small count cc, worth -cc·B^(pla-pl) modulo F; it is applied after the
// final reduction by mpn_fermat_reduce.
//
// Sizes
// -----
// pl must be a multiple of 2^k (mpn_fft_next_size gives the smallest such
// size), and n' < pl is needed for the recursion to shrink.  When n' itself
// is large enough to recurse, it is rounded up until it is a multiple of
// 2^k' for the depth k' its own product will use, so that every level
// divides evenly.  mpn_mul_wrap_size and mpn_sqr_wrap_size only return sizes
// for which all of this holds; the fatal checks guard the rest.

#include "zrv-impl.h"
#include "mpn/fft.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace {

// The pointwise ring for pieces of M bits at depth k: n' limbs with
// 64·n' >= 2M + k + 2, a multiple of lcm(64, 2^k), rounded further so that a
// recursive product of that size divides evenly.
mp_size_t fft_residue_size(mp_bitcnt_t M, int k, int sqr) {
  const mp_bitcnt_t maxLK = std::max<mp_bitcnt_t>(mp_bitcnt_t(1) << k, 64);
  const mp_bitcnt_t Nprime = (1 + (2 * M + k + 2) / maxLK) * maxLK;
  mp_size_t nprime = mp_size_t(Nprime / 64);
  if (nprime >= (sqr ? SQR_FERMAT_FFT_MIN : MUL_FERMAT_FFT_MIN)) {
    for (;;) {
      const mp_size_t K2 = mp_size_t(1) << mpn_fft_choose_k(nprime, sqr);
      if ((nprime & (K2 - 1)) == 0) break;
      nprime = (nprime + K2 - 1) & -K2;
    }
  }
  return nprime;
}

// Cut {x, xn} into K weighted residues of n' + 1 limbs: Ap[i] points into A
// and receives piece i (l limbs) times 2^(i·Mp) modulo 2^(64n') + 1.  x is
// first reduced modulo B^(K·l) + 1 when it is longer than K·l limbs.  T is
// n' + 1 limbs of scratch.
void fft_split(mp_ptr A, mp_ptr *Ap, mp_size_t K, mp_size_t nprime, mp_srcptr x, mp_size_t xn,
               mp_size_t l, mp_bitcnt_t Mp, mp_ptr T) {
  TmpScope tmp;
  const mp_size_t Kl = K * l;
  while (xn > Kl && x[xn - 1] == 0) --xn;
  if (xn > Kl) {
    // B^(K·l) ≡ -1: chunks of K·l limbs enter with alternating signs.
    mp_ptr t = ZRV_TMP_HEAP_LIMBS(tmp, Kl + 1);
    mp_limb_signed_t c;  // value = {t, Kl} + c: +1 per borrow, -1 per carry
    if (xn <= 2 * Kl) {
      c = mp_limb_signed_t(mpn_sub(t, x, Kl, x + Kl, xn - Kl));
    } else {
      c = mp_limb_signed_t(mpn_sub_n(t, x, x + Kl, Kl));
      mp_srcptr y = x + 2 * Kl;
      mp_size_t yn = xn - 2 * Kl;
      bool add = true;
      while (yn > 0) {
        const mp_size_t len = std::min(yn, Kl);
        if (add)
          c -= mp_limb_signed_t(mpn_add(t, t, Kl, y, len));
        else
          c += mp_limb_signed_t(mpn_sub(t, t, Kl, y, len));
        y += len;
        yn -= len;
        add = !add;
      }
    }
    t[Kl] = fermat_fold(t, Kl, -c);
    x = t;
    xn = Kl + 1;
  }
  for (mp_size_t i = 0; i < K; ++i) {
    Ap[i] = A + i * (nprime + 1);
    if (xn > 0) {
      const mp_size_t j = (l <= xn && i < K - 1) ? l : xn;
      mpn_copyi(T, x, j);
      mpn_zero(T + j, nprime + 1 - j);
      mpn_fermat_mul_2exp(Ap[i], T, mp_bitcnt_t(i) * Mp, nprime);
      x += j;
      xn -= j;
    } else {
      mpn_zero(Ap[i], nprime + 1);
    }
  }
  const mp_size_t nl = xn;
  ZRV_ASSERT_ALWAYS(nl == 0);
}

limb fft_convolve(mp_ptr op, mp_size_t pl, int k, mp_ptr *Ap, mp_ptr *Bp, mp_ptr B, mp_size_t nprime,
                  mp_size_t l, mp_bitcnt_t Mp, int **fft_l, mp_ptr T, int sqr);

// Ap[i] = Ap[i]·Bp[i] modulo 2^(64n) + 1 for i < K (squares when Ap == Bp).
// Small residues take one full product and a fold; large ones recurse into
// a Schönhage–Strassen product of their own.  All space is heap space.
void fft_pointwise(mp_ptr *Ap, mp_ptr *Bp, mp_size_t n, mp_size_t K) {
  TmpScope tmp;
  const int sqr = (Ap == Bp);
  if (n < (sqr ? SQR_FERMAT_FFT_MIN : MUL_FERMAT_FFT_MIN)) {
    mp_ptr tp = ZRV_TMP_HEAP_LIMBS(tmp, 2 * n);
    for (mp_size_t i = 0; i < K; ++i) {
      mp_ptr a = Ap[i];
      mp_srcptr b = Bp[i];
      if (sqr)
        mpn_sqr(tp, a, n);
      else
        mpn_mul_balanced(tp, a, b, n);
      // (a0 + a1·B^n)(b0 + b1·B^n) with a1, b1 in {0, 1}: the cross terms
      // go in at B^n, a1·b1 at B^(2n) ≡ 1 together with their carries.
      limb cc = 0;
      if (a[n] != 0) cc = mpn_add_n(tp + n, tp + n, b, n);
      if (b[n] != 0) cc += mpn_add_n(tp + n, tp + n, a, n) + a[n];
      if (cc != 0) {
        cc = mpn_add_1(tp, tp, 2 * n, cc);
        tp[0] += cc;  // cannot carry: tp is tiny after wrapping
      }
      // low - high, B^n ≡ -1.
      if (mpn_sub_n(a, tp, tp + n, n))
        a[n] = mpn_add_1(a, a, n, 1);
      else
        a[n] = 0;
    }
    return;
  }

  const int k = mpn_fft_choose_k(n, sqr);
  const mp_size_t K2 = mp_size_t(1) << k;
  ZRV_ASSERT_ALWAYS((n & (K2 - 1)) == 0);
  const mp_bitcnt_t M2 = mp_bitcnt_t(n) * 64 >> k;
  const mp_size_t l2 = n >> k;
  const mp_size_t nprime2 = fft_residue_size(M2, k, sqr);
  ZRV_ASSERT_ALWAYS(nprime2 < n);
  const mp_bitcnt_t Mp2 = mp_bitcnt_t(nprime2) * 64 >> k;

  auto **Ap2 = static_cast<mp_ptr *>(tmp.heap(2 * K2 * sizeof(mp_ptr)));
  mp_ptr *Bp2 = Ap2 + K2;
  mp_ptr A2 = ZRV_TMP_HEAP_LIMBS(tmp, 2 * (nprime2 + 1) * K2);
  mp_ptr B2 = A2 + (nprime2 + 1) * K2;
  mp_ptr T2 = ZRV_TMP_HEAP_LIMBS(tmp, 2 * (nprime2 + 1));
  auto **fft_l = static_cast<int **>(tmp.heap((k + 1) * sizeof(int *)));
  int *storage = static_cast<int *>(tmp.heap((size_t(2) << k) * sizeof(int)));
  fft_bitrev_tables(fft_l, storage, k);

  for (mp_size_t i = 0; i < K; ++i) {
    mp_ptr a = Ap[i];
    mp_ptr b = Bp[i];
    mpn_fermat_normalize(a, n);
    if (!sqr) mpn_fermat_normalize(b, n);
    fft_split(A2, Ap2, K2, nprime2, a, n + 1, l2, Mp2, T2);
    if (!sqr) fft_split(B2, Bp2, K2, nprime2, b, n + 1, l2, Mp2, T2);
    a[n] = fft_convolve(a, n, k, Ap2, Bp2, B2, nprime2, l2, Mp2, fft_l, T2, sqr);
  }
}

// The product of the split operands (residues Ap[0..K), and Bp[0..K) unless
// sqr) modulo B^pl + 1: transforms, pointwise products, unweighting and
// recombination.  Writes {op, pl} and returns the top limb (0 or 1).  B is
// overwritten (it receives the recombined coefficients: l·(K-1) + n' + 1
// limbs), Bp is reassigned, T holds 2n' + 2 limbs.
limb fft_convolve(mp_ptr op, mp_size_t pl, int k, mp_ptr *Ap, mp_ptr *Bp, mp_ptr B, mp_size_t nprime,
                  mp_size_t l, mp_bitcnt_t Mp, int **fft_l, mp_ptr T, int sqr) {
  const mp_size_t K = mp_size_t(1) << k;

  // Steps 1-3 of the method: transform, multiply, transform back.
  fft_forward(Ap, K, fft_l + k, 2 * Mp, nprime, 1, T);
  if (!sqr) fft_forward(Bp, K, fft_l + k, 2 * Mp, nprime, 1, T);
  fft_pointwise(Ap, sqr ? Ap : Bp, nprime, K);
  fft_inverse(Ap, K, 2 * Mp, nprime, T);

  // Unweighting, with the index reversal of the inverse transform: entry i
  // divided by K·θ^(K-i).  Bp[i] takes the storage of Ap[i-1], which has
  // already been read; Bp[0] lives in the upper half of T.
  Bp[0] = T + nprime + 1;
  mpn_fermat_div_2exp(Bp[0], Ap[0], mp_bitcnt_t(k), nprime);
  for (mp_size_t i = 1; i < K; ++i) {
    Bp[i] = Ap[i - 1];
    mpn_fermat_div_2exp(Bp[i], Ap[i], mp_bitcnt_t(k) + mp_bitcnt_t(K - i) * Mp, nprime);
  }

  // Recombination: p = Σ c_i·B^(i·l) over pla limbs, with the overflow
  // (or underflow) of the top counted in cc.  Coefficient i is Bp[(K-i) mod
  // K]; a residue above (i+1)·B^(2l) stands for a negative value, residue
  // - (B^n' + 1): subtract 1 at i·l and at i·l + n'.
  mp_ptr p = B;
  const mp_size_t pla = l * (K - 1) + nprime + 1;
  mpn_zero(p, pla);
  mpn_zero(T, nprime + 1);
  mp_limb_signed_t cc = 0;
  for (mp_size_t i = K - 1; i >= 0; --i) {
    mp_srcptr c = Bp[(K - i) & (K - 1)];
    const mp_size_t sh = i * l, lo = sh + nprime;
    cc += mp_limb_signed_t(mpn_add(p + sh, p + sh, pla - sh, c, nprime + 1));
    T[2 * l] = limb(i + 1);
    if (mpn_cmp(c, T, nprime + 1) > 0) {
      cc -= mp_limb_signed_t(mpn_sub_1(p + sh, p + sh, pla - sh, 1));
      cc -= mp_limb_signed_t(mpn_sub_1(p + lo, p + lo, pla - lo, 1));
    }
  }

  // pl < pla < 2·pl (n' < pl and n' > 2l): reduce p, then add the
  // overflow cc·B^pla ≡ -cc·B^(pla-pl).
  limb top = mpn_fermat_reduce(op, pl, p, pla);
  if (cc != 0) {
    const mp_size_t d = pla - pl;
    mp_limb_signed_t t = mp_limb_signed_t(top);
    if (cc > 0)
      t -= mp_limb_signed_t(mpn_sub_1(op + d, op + d, pl - d, limb(cc)));
    else
      t += mp_limb_signed_t(mpn_add_1(op + d, op + d, pl - d, limb(-cc)));
    top = fermat_fold(op, pl, t);
  }
  return top;
}

}  // namespace

extern "C" {

// The smallest multiple of 2^k that is >= pl.
mp_size_t mpn_fft_next_size(mp_size_t pl, int k) noexcept {
  const mp_size_t K = mp_size_t(1) << k;
  return (pl + K - 1) & -K;
}

// {op, pl} + top·B^pl = {a, an}·{b, bn} mod B^pl + 1, by a transform of
// depth k; returns top (0 or 1).  pl must be a multiple of 2^k; a square
// when a and b are the same vector with an = bn.  op may coincide with a or
// b: both are split into working space before op is written.
mp_limb_t mpn_fft_mul_mod(mp_ptr op, mp_size_t pl, mp_srcptr a, mp_size_t an, mp_srcptr b,
                             mp_size_t bn, int k) noexcept {
  const int sqr = (a == b && an == bn);
  ZRV_ASSERT_ALWAYS(mpn_fft_next_size (pl, k) == pl);
  const mp_size_t K = mp_size_t(1) << k;
  const mp_bitcnt_t M = mp_bitcnt_t(pl) * 64 >> k;  // bits per piece
  const mp_size_t l = mp_size_t(M / 64);
  const mp_size_t nprime = fft_residue_size(M, k, sqr);
  ZRV_ASSERT_ALWAYS(nprime < pl);
  const mp_bitcnt_t Mp = mp_bitcnt_t(nprime) * 64 >> k;

  TmpScope tmp;
  auto **fft_l = static_cast<int **>(tmp.heap((k + 1) * sizeof(int *)));
  int *storage = static_cast<int *>(tmp.heap((size_t(2) << k) * sizeof(int)));
  fft_bitrev_tables(fft_l, storage, k);
  mp_ptr T = ZRV_TMP_HEAP_LIMBS(tmp, 2 * nprime + 2);
  mp_ptr A = ZRV_TMP_HEAP_LIMBS(tmp, K * (nprime + 1));
  // A square transforms one operand only; B is then just the area of the
  // recombined coefficients.
  mp_ptr B = ZRV_TMP_HEAP_LIMBS(tmp, sqr ? l * (K - 1) + nprime + 1 : K * (nprime + 1));
  auto **Ap = static_cast<mp_ptr *>(tmp.heap(2 * K * sizeof(mp_ptr)));
  mp_ptr *Bp = Ap + K;

  fft_split(A, Ap, K, nprime, a, an, l, Mp, T);
  if (!sqr) fft_split(B, Bp, K, nprime, b, bn, l, Mp, T);
  return fft_convolve(op, pl, k, Ap, Bp, B, nprime, l, Mp, fft_l, T, sqr);
}

}  // extern "C"
