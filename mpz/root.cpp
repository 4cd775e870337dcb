// Integer square roots, k-th roots and the perfect-square and
// perfect-power tests.
//
// The limb work is the kernel's: mpn_sqrtrem and mpn_rootrem without the
// remainder (which then only report whether the root is exact), and
// mpn_is_square.  This layer handles signs, zero, the errors and aliasing:
// when the destination is the source the root goes to temporary space
// first, otherwise straight into the (grown) destination.

#include "zrv-impl.h"

using namespace zrv;

extern "C" {

// r = floor(sqrt(u)); u < 0 is the square root of a negative number.
void __zrvz_sqrt(mpz_ptr r, mpz_srcptr u) noexcept {
  const mp_size_t n = u->_mp_size;
  if (n < 0) __zrv_sqrt_of_negative();
  if (n == 0) {
    r->_mp_size = 0;
    return;
  }
  const mp_size_t rn = (n + 1) / 2;
  if (r == u) {
    TmpScope tmp;
    mp_ptr s = ZRV_TMP_LIMBS(tmp, rn);
    mpn_sqrtrem(s, nullptr, u->_mp_d, n);
    mpn_copyi(r->_mp_d, s, rn);
  } else {
    mp_ptr rp = MPZ_ENSURE_ALLOC(r, rn);
    mpn_sqrtrem(rp, nullptr, u->_mp_d, n);
  }
  r->_mp_size = static_cast<int>(rn);
}

// r = the n-th root of u truncated towards zero (r may be null); returns 1
// when it is exact.  An even root of a negative u is the square root of a
// negative number, n = 0 a division by zero.
int __zrvz_root(mpz_ptr r, mpz_srcptr u, unsigned long n) noexcept {
  const mp_size_t us = u->_mp_size;
  if (us < 0 && (n & 1) == 0) __zrv_sqrt_of_negative();
  if (n == 0) __zrv_divide_by_zero();
  if (us == 0) {
    if (r != nullptr) r->_mp_size = 0;
    return 1;
  }
  const mp_size_t un = us < 0 ? -us : us;
  const mp_size_t rn = static_cast<mp_size_t>(static_cast<unsigned long>(un - 1) / n) + 1;
  TmpScope tmp;
  mp_ptr s = (r != nullptr && r != u) ? MPZ_ENSURE_ALLOC(r, rn) : ZRV_TMP_LIMBS(tmp, rn);
  int exact;
  if (n == 1) {
    mpn_copyi(s, u->_mp_d, un);
    exact = 1;
  } else {
    exact = mpn_rootrem(s, nullptr, u->_mp_d, un, n) == 0;
  }
  if (r != nullptr) {
    if (s != r->_mp_d) mpn_copyi(r->_mp_d, s, rn);
    r->_mp_size = static_cast<int>(us < 0 ? -rn : rn);
  }
  return exact;
}

// Is u a perfect square?  Negative numbers are not; zero is.
int __zrvz_perfect_square_p(mpz_srcptr u) noexcept {
  const mp_size_t n = u->_mp_size;
  if (n < 0) return 0;
  if (n == 0) return 1;
  return mpn_is_square(u->_mp_d, n);
}

// Is u = x^k for integers x and k >= 2?  0, 1 and -1 are; a negative u
// only through an odd k.
int __zrvz_perfect_power_p(mpz_srcptr u) noexcept { return mpn_is_perfect_power(u->_mp_d, u->_mp_size); }

}  // extern "C"
