// The product of a list of limbs, and the number of factors below n that
// fit in one limb.
//
// Factorials and swing factorials arrive here as lists of word factors,
// each already packed as densely as a limb allows.  Multiplying them one by
// one into a growing product would cost a quadratic number of limb
// operations; splitting the list in halves and multiplying the two half
// products keeps the operands of every big product similar in size, so the
// subquadratic products of mpn_mul do the work.
//
//   Fewer than PRODUCT_SPLIT_MIN factors: a running product at the front of
//     the list itself takes each factor with mpn_mul_1, its carry limb
//     stored above it.  Step i writes list[size] with size <= i, and list[i]
//     has already been read, so the product never overtakes the factors it
//     still needs.  The last factor multiplies into the destination.
//   Otherwise: the upper half list[i..j-1] (i = j/2) is multiplied first,
//     into a temporary; that consumes its entries, so the lower half's
//     product goes into the list from position i on (j - i >= i limbs, and
//     i factors make at most i limbs).  One mpn_mul of the two, the longer
//     first, finishes.
//
// Room: a product of limbs never has more limbs than it has factors, and
// mpn_mul writes un + vn limbs, at most one more than the product's size.

#include "mpz/numtheory.h"
#include "mpn/thresholds.h"

using namespace zrv;

namespace zrv {

mp_size_t product_of_limbs(mp_ptr dst, mp_ptr list, mp_size_t j) {
  if (j < PRODUCT_SPLIT_MIN) {
    mp_size_t size = 1;
    for (mp_size_t i = 1; i < j - 1; ++i) {
      limb cy = mpn_mul_1(list, list, size, list[i]);
      list[size] = cy;
      size += cy != 0;
    }
    if (j == 1) {
      dst[0] = list[0];
      return 1;
    }
    limb cy = mpn_mul_1(dst, list, size, list[j - 1]);
    dst[size] = cy;
    return size + (cy != 0);
  }
  const mp_size_t i = j / 2;
  TmpScope tmp;
  mp_ptr hi = ZRV_TMP_LIMBS(tmp, j - i + 1);
  const mp_size_t hn = product_of_limbs(hi, list + i, j - i);
  mp_ptr lo = list + i;
  const mp_size_t ln = product_of_limbs(lo, list, i);
  limb top = hn >= ln ? mpn_mul(dst, hi, hn, lo, ln) : mpn_mul(dst, lo, ln, hi, hn);
  return hn + ln - (top == 0);
}

}  // namespace zrv

extern "C" {

mp_size_t mpz_product_of_limbs(mpz_ptr x, mp_ptr list, mp_size_t j) noexcept {
  // The product is below 2^(sum of the factors' bit lengths).
  mp_bitcnt_t bits = 0;
  for (mp_size_t i = 0; i < j; ++i) bits += static_cast<mp_bitcnt_t>(64 - count_leading_zeros(list[i] | 1));
  mp_ptr xp = MPZ_ENSURE_ALLOC(x, static_cast<mp_size_t>(bits / 64 + 2));
  mp_size_t n = normalize(xp, product_of_limbs(xp, list, j));
  x->_mp_size = static_cast<int>(n);
  return n;
}

int max_factors_per_limb(mp_limb_t n) noexcept {
  int k = 8;
  while (n > limb_root_table[static_cast<size_t>(k - 1)]) --k;
  return k;
}

}  // extern "C"
