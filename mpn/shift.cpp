// Bit shifts of limb vectors by 1 to 63 bits.
//
// lshift runs from the most significant limb down, so rp may start at or
// above up; rshift runs upward, so rp may start at or below up.

#include "zrv-impl.h"
#include "mpn/kernel_select.h"

using namespace zrv;

extern "C" {

// {rp, n} = low n limbs of {up, n} << cnt; returns the bits shifted out.
mp_limb_t mpn_portable_lshift(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) noexcept {
  ZRV_ASSERT(n >= 1 && cnt >= 1 && cnt <= 63);
  const unsigned tnc = 64 - cnt;
  limb high = up[n - 1];
  limb ret = high >> tnc;
  mp_size_t i = n - 1;
  for (; i >= 2; i -= 2) {
    limb l1 = up[i - 1], l2 = up[i - 2];
    rp[i] = (high << cnt) | (l1 >> tnc);
    rp[i - 1] = (l1 << cnt) | (l2 >> tnc);
    high = l2;
  }
  if (i == 1) {
    limb l1 = up[0];
    rp[1] = (high << cnt) | (l1 >> tnc);
    high = l1;
  }
  rp[0] = high << cnt;
  return ret;
}

// {rp, n} = {up, n} >> cnt; returns the bits shifted out, in the high bits.
mp_limb_t mpn_portable_rshift(mp_ptr rp, mp_srcptr up, mp_size_t n, unsigned int cnt) noexcept {
  ZRV_ASSERT(n >= 1 && cnt >= 1 && cnt <= 63);
  const unsigned tnc = 64 - cnt;
  limb low = up[0];
  limb ret = low << tnc;
  mp_size_t i = 0;
  for (; i + 2 < n; i += 2) {
    limb h1 = up[i + 1], h2 = up[i + 2];
    rp[i] = (low >> cnt) | (h1 << tnc);
    rp[i + 1] = (h1 >> cnt) | (h2 << tnc);
    low = h2;
  }
  if (i + 1 < n) {
    limb h1 = up[i + 1];
    rp[i] = (low >> cnt) | (h1 << tnc);
    low = h1;
    ++i;
  }
  rp[i] = low >> cnt;
  return ret;
}

}  // extern "C"
