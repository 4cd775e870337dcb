// Interim forms of the wider Toom-Cook products: exact products built from
// the 2-way routine over chunks of the longer operand.  Each is replaced by
// its real split as it lands.

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

void kara_n(mp_ptr r, mp_srcptr a, mp_srcptr b, mp_size_t n) {
  if (n < MUL_KARATSUBA_MIN) {
    __zrvn_mul_schoolbook(r, a, n, b, n);
    return;
  }
  TmpScope tmp;
  mp_ptr ws = ZRV_TMP_LIMBS(tmp, 2 * n + 128);
  __zrvn_mul_karatsuba(r, a, n, b, n, ws);
}

void generic_mul(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn) {
  if (bn < MUL_KARATSUBA_MIN) {
    __zrvn_mul_schoolbook(r, a, an, b, bn);
    return;
  }
  TmpScope tmp;
  mp_ptr w = ZRV_TMP_LIMBS(tmp, 2 * bn);
  __zrvn_zero(r, an + bn);
  mp_size_t k = 0;
  for (; k + bn <= an; k += bn) {
    kara_n(w, a + k, b, bn);
    __zrvn_add(r + k, r + k, an + bn - k, w, 2 * bn);
  }
  if (k < an) {
    mp_size_t rem = an - k;
    generic_mul(w, b, bn, a + k, rem);
    __zrvn_add(r + k, r + k, an + bn - k, w, rem + bn);
  }
}

void generic_sqr(mp_ptr r, mp_srcptr a, mp_size_t n) {
  TmpScope tmp;
  mp_ptr ws = ZRV_TMP_LIMBS(tmp, 2 * n + 128);
  __zrvn_sqr_karatsuba(r, a, n, ws);
}

}  // namespace

extern "C" {

#define PENDING_MUL(name) \
  void name(mp_ptr r, mp_srcptr a, mp_size_t an, mp_srcptr b, mp_size_t bn, mp_ptr) noexcept { \
    generic_mul(r, a, an, b, bn); \
  }
PENDING_MUL(__zrvn_mul_toom6_flex)
PENDING_MUL(__zrvn_mul_toom8_flex)

#define PENDING_SQR(name) \
  void name(mp_ptr r, mp_srcptr a, mp_size_t n, mp_ptr) noexcept { generic_sqr(r, a, n); }
PENDING_SQR(__zrvn_sqr_toom6)
PENDING_SQR(__zrvn_sqr_toom8)

}  // extern "C"
