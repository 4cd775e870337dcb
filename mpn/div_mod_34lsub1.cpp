// Residue modulo 2^48 - 1, without any multiplication or division.
//
// 2^192 = (2^48)^4 = 1 modulo 2^48 - 1, so the vector can be summed in
// groups of three limbs as a 192-bit value w2:w1:w0; a carry out of w2
// stands for 2^192 and counts as 1.  The 192-bit sum is then folded into
// 48-bit pieces: 2^64 = 2^16 and 2^128 = 2^32 (mod 2^48 - 1), so
//   w0 -> (w0 mod 2^48) + (w0 >> 48)
//   w1 -> ((w1 mod 2^32) << 16) + (w1 >> 32)
//   w2 -> ((w2 mod 2^16) << 32) + (w2 >> 16)
// The result is congruent to the input but not fully reduced; it stays
// below 2^50 + n/3 or so.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

// Value congruent to {a, n} modulo 2^48 - 1; n >= 1.
mp_limb_t mpn_mod_34lsub1(mp_srcptr a, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  constexpr limb M48 = (limb(1) << 48) - 1;
  limb w0 = 0, w1 = 0, w2 = 0, carries = 0;
  mp_size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    limb c;
    w0 = addc(w0, a[i], 0, c);
    w1 = addc(w1, a[i + 1], c, c);
    w2 = addc(w2, a[i + 2], c, c);
    carries += c;
  }
  if (i < n) {  // one or two leftover top limbs
    limb c;
    w0 = addc(w0, a[i], 0, c);
    w1 = addc(w1, i + 1 < n ? a[i + 1] : 0, c, c);
    w2 = addc(w2, 0, c, c);
    carries += c;
  }
  return (w0 & M48) + (w0 >> 48) + ((w1 & 0xffffffffu) << 16) + (w1 >> 32) + ((w2 & 0xffffu) << 32) +
         (w2 >> 16) + carries;
}

}  // extern "C"
