// Low halves of products and squares: {r, n} = (u * v) mod B^n.
//
// Small sizes use the schoolbook low half (mpn_mul_low_schoolbook).  In the
// middle range the operands are split at l = n - h with a short top part h:
//
//   u v mod B^n = u_lo v_lo                      (full l x l product)
//               + (u_hi v_lo + u_lo v_hi) B^l     (only their low h limbs)
//
// where u_hi, v_hi are the top h limbs and the second line's factors are
// cut to their low h limbs as well, since everything at or above B^n is
// discarded.  The two corner products are low halves again, so the method
// recurses on them; a smaller h moves more work into the fast full product,
// which is why h shrinks relative to n as the full product gets faster.
// For a square both corner products are equal and the term is doubled.
// Large sizes take the low half of a full FFT product.

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

inline void mul_low_rec(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t h) {
  if (h >= MUL_LOW_SPLIT_MIN)
    mpn_mul_low_split(r, u, v, h);
  else
    mpn_mul_low_schoolbook(r, u, v, h);
}

}  // namespace

extern "C" {

// {r, n} = low n limbs of {u, n} * {v, n}, split at n - h (see above).
void mpn_mul_low_split(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept {
  constexpr const mp_size_t *B = MUL_LOW_SPLIT_BANDS;
  mp_size_t h = n < B[0] ? 11 * n / 36 : n < B[1] ? 9 * n / 40 : n < B[2] ? 7 * n / 39 : n / 10;
  mp_size_t l = n - h;
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, 2 * n);
  mpn_mul_balanced(t, u, v, l);
  mpn_copyi(r, t, n);
  mul_low_rec(t, u + l, v, h);
  mpn_add_n(r + l, r + l, t, h);
  mul_low_rec(t, u, v + l, h);
  mpn_add_n(r + l, r + l, t, h);
}

// {r, n} = low n limbs of {u, n}^2, split at n - h.
void mpn_sqr_low_split(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept {
  constexpr const mp_size_t *B = SQR_LOW_SPLIT_BANDS;
  mp_size_t h = n < B[0] ? 11 * n / 36 : n < B[1] ? 9 * n / 40 : n < B[2] ? 7 * n / 39 : n / 10;
  mp_size_t l = n - h;
  TmpScope tmp;
  mp_ptr t = ZRV_TMP_LIMBS(tmp, 2 * n);
  mpn_sqr(t, u, l);
  mpn_copyi(r, t, n);
  if (h >= MUL_LOW_SPLIT_MIN)
    mpn_mul_low(t, u + l, u, h);
  else
    mpn_mul_low_schoolbook(t, u + l, u, h);
  mpn_addlsh1_n(r + l, r + l, t, h);
}

// {r, n} = low n limbs of {u, n} * {v, n}, n >= 1; r must not overlap u, v.
void mpn_mul_low(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  if (n < MUL_LOW_SPLIT_MIN) {
    mpn_mul_low_schoolbook(r, u, v, n);
  } else if (n < MUL_LOW_FFT_MIN) {
    mpn_mul_low_split(r, u, v, n);
  } else {
    // FFT range: the full product (mpn_mul_balanced is in its FFT range
    // here), of which the low half is kept.
    TmpScope tmp;
    mp_ptr t = ZRV_TMP_LIMBS(tmp, 2 * n);
    mpn_mul_balanced(t, u, v, n);
    mpn_copyi(r, t, n);
  }
}

// {r, n} = low n limbs of {u, n}^2, n >= 1; r must not overlap u.
void mpn_sqr_low(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  if (n < SQR_LOW_SCHOOLBOOK_MIN) {
    mpn_mul_low_schoolbook(r, u, u, n);
  } else if (n < SQR_LOW_SPLIT_MIN) {
    mpn_sqr_low_schoolbook(r, u, n);
  } else if (n < SQR_LOW_FFT_MIN) {
    mpn_sqr_low_split(r, u, n);
  } else {
    // FFT range: the full square (mpn_sqr is in its FFT range here).
    TmpScope tmp;
    mp_ptr t = ZRV_TMP_LIMBS(tmp, 2 * n);
    mpn_sqr(t, u, n);
    mpn_copyi(r, t, n);
  }
}

}  // extern "C"
