// Internal helpers shared by the FFT product and the Fermat-residue
// arithmetic (mpn/fermat.cpp, mpn/mul_fft.cpp).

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

}  // namespace zrv

#endif  // ZRV_MPN_FFT_H
