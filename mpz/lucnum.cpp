// The Lucas number L(n) of a word n.
//
// n <= 92: L(n) = F(n) + 2 F(n - 1) from the Fibonacci table (L(92) is the
// largest Lucas number below 2^64).  Otherwise the even part of n is taken
// off by doubling,
//     L(2m) = L(m)^2 - 2 (-1)^m,
// one square per factor 2, and an odd index n = 2k + 1 (above 92) comes from
// the Fibonacci pair of k:
//     L(2k + 1) = 5 F(k - 1) (2 F(k) + F(k - 1)) - 4 (-1)^k,
// one product and a multiplication by 5 (value + 4 value).
//
// Areas.  r's limbs and a temporary of the same size (FIB_PAIR_LIMBS(n) + 2
// limbs) take turns as the value and as the other area.  Halving n swaps the
// roles once per factor 2 before the odd step, and each doubling square
// writes into the other area and swaps them back, so the final value lands
// in r's own limbs.  The odd step computes the pair into the other area and
// a second temporary, then the product into the value area.

#include "mpn/fib.h"

#include <utility>

using namespace zrv;

namespace {

inline limb lucnum_small(unsigned long n) { return fibonacci_table[n + 1] + 2 * fibonacci_table[n]; }

}  // namespace

extern "C" {

void mpz_lucnum_ui(mpz_ptr r, unsigned long n) noexcept {
  if (n <= LUCNUM_TABLE_LIMIT) {
    MPZ_ENSURE_ALLOC(r, 1)[0] = lucnum_small(n);
    r->_mp_size = 1;
    return;
  }
  const mp_size_t room = FIB_PAIR_LIMBS(n) + 2;
  mp_ptr val = MPZ_ENSURE_ALLOC(r, room);
  TmpScope tmp;
  mp_ptr oth = ZRV_TMP_LIMBS(tmp, room);
  mp_ptr yp = ZRV_TMP_LIMBS(tmp, FIB_PAIR_LIMBS(n / 2));
  mp_size_t size = 0;
  unsigned zeros = 0;

  // Halve while even; the base is a table value or an odd index above 92.
  bool from_table = false;
  while ((n & 1) == 0) {
    std::swap(val, oth);
    ++zeros;
    n /= 2;
    if (n <= LUCNUM_TABLE_LIMIT) {
      val[0] = lucnum_small(n);
      size = 1;
      from_table = true;
      break;
    }
  }
  if (!from_table) {
    // L(2k + 1) = 5 F(k - 1) (2 F(k) + F(k - 1)) - 4 (-1)^k.
    const unsigned long k = n / 2;
    const mp_size_t fsize = mpn_fib_pair_ui(oth, yp, k);
    const mp_size_t ysize = fsize - (yp[fsize - 1] == 0);
    oth[fsize] = mpn_addlsh1_n(oth, yp, oth, fsize);
    const mp_size_t xsize = fsize + (oth[fsize] != 0);
    size = xsize + ysize - (mpn_mul(val, oth, xsize, yp, ysize) == 0);
    val[size] = mpn_addlsh2_n(val, val, val, size);
    size += val[size] != 0;
    if (n & 2) {
      if (mpn_add_1(val, val, size, 4) != 0) val[size++] = 1;
    } else {
      mpn_sub_1(val, val, size, 4);
    }
    size = normalize(val, size);
  }

  // Double back: L(2m) = L(m)^2 - 2 (-1)^m.
  for (; zeros > 0; --zeros) {
    mpn_sqr(oth, val, size);
    size = 2 * size - (oth[2 * size - 1] == 0);
    if (n & 1) {
      if (mpn_add_1(oth, oth, size, 2) != 0) oth[size++] = 1;
      n = 0;
    } else {
      mpn_sub_1(oth, oth, size, 2);
    }
    size = normalize(oth, size);
    std::swap(val, oth);
  }
  ZRV_ASSERT(val == r->_mp_d);
  r->_mp_size = static_cast<int>(size);
}

}  // extern "C"
