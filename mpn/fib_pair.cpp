// The Fibonacci pair F(n), F(n - 1) by doubling with two squares per bit.
//
// Identities.  With F(-1) = 1, F(0) = 0:
//     F(2k - 1) = F(k)^2 + F(k - 1)^2
//     F(2k + 1) = 4 F(k)^2 - F(k - 1)^2 + 2 (-1)^k
//     F(2k)     = F(2k + 1) - F(2k - 1)
// so one step from the pair (F(k), F(k - 1)) costs two squares, a sum and
// two differences, and reaches either (F(2k + 1), F(2k)) or (F(2k),
// F(2k - 1)) by the next bit of n.
//
// Method.
//   1. Strip low bits of n until the rest, m, is at most 93; the pair for m
//      comes from the table.  mask marks the highest stripped bit.
//   2. For each stripped bit, from the top (k = the bits of n from mask up):
//      a. xp = F(k)^2 and fp = F(k - 1)^2; size doubles (less one when the
//         square's top limb is zero; F(k - 1)^2 <= F(k)^2, so xp decides).
//      b. f1p = xp + fp = F(2k - 1), its carry one limb above.
//      c. fp = 4 xp - fp + 2 (-1)^k: for odd k the 2 is subtracted by setting
//         bit 1 of fp first (a square is 0 or 1 modulo 4, so the bit is clear
//         and setting it adds 2 to the subtrahend); for even k it is added
//         afterwards.  The result's top limb goes one limb above; size grows
//         when it is non-zero (F(2k - 1)'s carry limb then belongs to it too,
//         and otherwise is zero since F(2k - 1) < F(2k + 1)).
//      d. By the next bit: f1p = fp - f1p for a set bit, giving (F(2k + 1),
//         F(2k)); else fp = fp - f1p, giving (F(2k), F(2k - 1)), and size
//         drops by one when F(2k)'s top limb is zero (F(2k) >= F(2k + 1)/2,
//         so never by more).
// Room: the last step squares F(n >> 1) into 2 s limbs and writes one limb
// above, and 2 s + 1 <= FIB_PAIR_LIMBS(n) for every n above 93.

#include "mpn/fib.h"

using namespace zrv;

extern "C" {

mp_size_t mpn_fib_pair_ui(mp_ptr fp, mp_ptr f1p, unsigned long n) noexcept {
  // 1. Strip low bits down to a table index.
  limb mask = 1, m = n;
  while (m > FIB_TABLE_LIMIT) {
    m >>= 1;
    mask <<= 1;
  }
  fp[0] = fibonacci_table[m + 1];
  f1p[0] = fibonacci_table[m];
  mp_size_t size = 1;
  if (mask == 1) return size;

  // 2. One doubling per stripped bit.
  TmpScope tmp;
  mp_ptr xp = ZRV_TMP_LIMBS(tmp, FIB_PAIR_LIMBS(n));
  do {
    // a.
    mpn_sqr(xp, fp, size);
    mpn_sqr(fp, f1p, size);
    size = 2 * size - (xp[2 * size - 1] == 0);
    // b.
    f1p[size] = mpn_add_n(f1p, xp, fp, size);
    // c.
    const bool k_odd = (n & mask) != 0;
    if (k_odd) fp[0] |= 2;
    fp[size] = static_cast<limb>(mpn_rsblsh2_n(fp, fp, xp, size));
    if (!k_odd) mpn_add_1(fp, fp, size + 1, 2);
    size += fp[size] != 0;
    // d.
    mask >>= 1;
    if (n & mask) {
      mpn_sub_n(f1p, fp, f1p, size);
    } else {
      mpn_sub_n(fp, fp, f1p, size);
      size -= fp[size - 1] == 0;
    }
  } while (mask != 1);
  return size;
}

}  // extern "C"
