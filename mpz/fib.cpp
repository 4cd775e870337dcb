// The Fibonacci number F(n) of a word n.
//
// n <= 93: one table read.  Otherwise the pair (F(k), F(k - 1)) for
// k = floor(n/2) comes from mpn_fib_pair_ui, and one product finishes:
//     n odd:  F(2k + 1) = (2 F(k) + F(k - 1)) (2 F(k) - F(k - 1)) + 2 (-1)^k
//     n even: F(2k)     = F(k) (F(k) + 2 F(k - 1))
// Both factors of each product are formed with their carry limb on top, so
// the product is an ordinary mpn_mul and its size is the sum of the two
// sizes less the product's zero top limb.  The final +-2 of the odd case is
// propagated through the limbs (it never carries in practice, as the
// product's low limb would have to be 0 or 1, or 2^64 - 2 or 2^64 - 1).
//
// Areas: the pair needs FIB_PAIR_LIMBS(k) limbs each; with one spare limb
// for the carry limb of a factor, the temporary holds two areas of
// FIB_PAIR_LIMBS(k) + 1 limbs, and r twice that for the product.

#include "mpn/fib.h"

using namespace zrv;

extern "C" {

void mpz_fib_ui(mpz_ptr r, unsigned long n) noexcept {
  if (n <= FIB_TABLE_LIMIT) {
    MPZ_ENSURE_ALLOC(r, 1)[0] = fibonacci_table[n + 1];
    r->_mp_size = n != 0;
    return;
  }
  const unsigned long k = n / 2;
  const mp_size_t size = FIB_PAIR_LIMBS(k) + 1;
  mp_ptr rp = MPZ_ENSURE_ALLOC(r, 2 * size);
  TmpScope tmp;
  mp_ptr xp = ZRV_TMP_LIMBS(tmp, 2 * size);
  mp_ptr yp = xp + size;
  const mp_size_t fsize = mpn_fib_pair_ui(xp, yp, k);
  mp_size_t rsize;
  if (n & 1) {
    const limb c = mpn_lshift(rp, xp, fsize, 1);  // 2 F(k)
    xp[fsize] = c + mpn_add_n(xp, rp, yp, fsize);
    const mp_size_t xsize = fsize + (xp[fsize] != 0);
    yp[fsize] = c - mpn_sub_n(yp, rp, yp, fsize);
    const mp_size_t ysize = fsize + static_cast<mp_size_t>(yp[fsize]);
    rsize = xsize + ysize - (mpn_mul(rp, xp, xsize, yp, ysize) == 0);
    if (n & 2) {
      mpn_sub_1(rp, rp, rsize, 2);
    } else if (mpn_add_1(rp, rp, rsize, 2) != 0) {
      rp[rsize++] = 1;
    }
  } else {
    yp[fsize] = mpn_addlsh1_n(yp, xp, yp, fsize);
    const mp_size_t ysize = fsize + (yp[fsize] != 0);
    rsize = ysize + fsize - (mpn_mul(rp, yp, ysize, xp, fsize) == 0);
  }
  r->_mp_size = static_cast<int>(normalize(rp, rsize));
}

}  // extern "C"
