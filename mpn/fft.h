// Internal interface of the FFT product: the Fermat-residue fold shared
// with mpn/fft_fermat.cpp and the transforms of mpn/fft_transform.cpp.

#ifndef ZRV_MPN_FFT_H
#define ZRV_MPN_FFT_H

#include "zrv-impl.h"

namespace zrv {

// {r, n} + t·B^n reduced modulo B^n + 1, for a small signed count t of
// carries (+) and borrows (-) out of the low n limbs.  Rewrites {r, n} and
// returns the new top limb (0 or 1), so that {r, n} + top·B^n is
// semi-normalised.  Since B^n ≡ -1 the value is r - t.
inline limb fermat_fold(mp_ptr r, mp_size_t n, mp_limb_signed_t t) {
  if (t > 0) {
    // A borrow means r wrapped by B^n ≡ -1: add 1 back.
    if (mpn_sub_1(r, r, n, limb(t))) return mpn_add_1(r, r, n, 1);
    return 0;
  }
  if (t < 0) return mpn_add_1(r, r, n, limb(-t));
  return 0;
}

// Bit-reversal tables for levels 0..k (mpn/fft_transform.cpp): l[i] points
// at 2^i entries inside storage, which holds 2^(k+1) ints.
void fft_bitrev_tables(int **l, int *storage, int k);

// Forward transform of Ap[0], Ap[inc], ..., Ap[(K-1)·inc] (residues of
// n + 1 limbs) with root 2^omega of order K; bit-reversed output.  ll is
// the table of level log2(K); tp has n + 1 limbs.
void fft_forward(mp_ptr *Ap, mp_size_t K, int **ll, mp_bitcnt_t omega, mp_size_t n, mp_size_t inc, mp_ptr tp);

// Inverse transform of Ap[0..K) up to the factor K and the index reversal
// i -> (K - i) mod K; tp has n + 1 limbs.
void fft_inverse(mp_ptr *Ap, mp_size_t K, mp_bitcnt_t omega, mp_size_t n, mp_ptr tp);

}  // namespace zrv

#endif  // ZRV_MPN_FFT_H
