// Product entry points: mpn_mul (any sizes), mpn_mul_balanced (equal
// sizes) and mpn_sqr.
//
// Each picks its method from the operand sizes alone (thresholds in
// mpn/thresholds.h): schoolbook for short operands, then the Toom-Cook
// family of growing split counts, then the FFT product.  Unbalanced products
// either use a Toom variant made for the size ratio or, when the longer
// operand is much longer, cut it into chunks that are each multiplied by the
// shorter one and summed.  The chunk loop keeps the top vn limbs of the
// running product in r and adds each new chunk product over them:
//
//   r: [ done ............ | top vn of previous ]
//                          [ chunk product w ............ ]
//   r[0..vn) += w[0..vn), the rest of w copied above, the carry propagated.
//
// The Toom routines receive one scratch area, obtained here and handed down
// through their recursive calls; its size depends only on the sizes and is
// given by the *_scratch functions of mpn/mul.h.

#include "zrv-impl.h"
#include "mpn/mul.h"

using namespace zrv;

namespace {

// {r, wn} covers the previous partial product's top vn limbs at r[0..vn):
// add the chunk product {w, wn} (wn > vn) at r and propagate the carry,
// which stops inside the chunk because the sum is itself a product.
inline void add_chunk(mp_ptr r, mp_srcptr w, mp_size_t wn, mp_size_t vn) {
  limb cy = mpn_add_n(r, r, w, vn);
  mpn_copyi(r + vn, w + vn, wn - vn);
  incr_u(r + vn, cy);
}

// The chunk loop of steps 4 to 6: the first c-limb chunk of u times v goes
// to r; while more(un) holds for the remaining length, each further chunk
// product is formed in w and added over the running top; the remainder
// (rest(w, u, un) writes its un + vn limbs) is added the same way.
template <class Chunk, class More, class Rest>
void chunk_loop(mp_ptr r, mp_srcptr u, mp_size_t un, mp_size_t vn, mp_size_t c, mp_ptr w, Chunk chunk, More more,
                Rest rest) {
  chunk(r, u);
  r += c, u += c, un -= c;
  while (more(un)) {
    chunk(w, u);
    add_chunk(r, w, c + vn, vn);
    r += c, u += c, un -= c;
  }
  rest(w, u, un);
  add_chunk(r, w, un + vn, vn);
}

// FFT range: the Schönhage–Strassen product (mpn/fft_mul.cpp, through a
// wrapped product large enough that nothing wraps).  un >= vn.
void mul_fft_range(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) {
  mpn_mul_fft_product(r, u, un, v, vn);
}

// FFT range of the square: the same product with both operands u.
void sqr_fft_range(mp_ptr r, mp_srcptr u, mp_size_t n) {
  mpn_mul_fft_product(r, u, n, u, n);
}

// Short v (vn < MUL_KARATSUBA_MIN): schoolbook, over chunks of
// MUL_SCHOOLBOOK_CHUNK limbs of u when u is long.
void mul_short(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) {
  constexpr mp_size_t C = MUL_SCHOOLBOOK_CHUNK;
  if (un <= C || vn == 1) {
    mpn_mul_schoolbook(r, u, un, v, vn);
    return;
  }
  limb top[MUL_KARATSUBA_MIN];  // the running product's top vn limbs
  mpn_mul_schoolbook(r, u, C, v, vn);
  mpn_copyi(top, r + C, vn);
  r += C, u += C, un -= C;
  while (un > C) {
    mpn_mul_schoolbook(r, u, C, v, vn);
    mpn_add(r, r, C + vn, top, vn);
    mpn_copyi(top, r + C, vn);
    r += C, u += C, un -= C;
  }
  if (un >= vn)
    mpn_mul_schoolbook(r, u, un, v, vn);
  else
    mpn_mul_schoolbook(r, v, vn, u, un);
  mpn_add(r, r, un + vn, top, vn);
}

// 2-piece Toom choice for vn <= un < 3vn.
void mul_toom2_piece(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn, mp_ptr scratch) {
  if (4 * un < 5 * vn)
    mpn_mul_karatsuba(r, u, un, v, vn, scratch);
  else if (4 * un < 7 * vn)
    mpn_mul_toom3x2(r, u, un, v, vn, scratch);
  else
    mpn_mul_toom4x2(r, u, un, v, vn, scratch);
}

// 2-piece Toom range: MUL_KARATSUBA_MIN <= vn < MUL_TOOM3_MIN.
void mul_toom2_range(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) {
  TmpScope tmp;
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mul_toom2_scratch(vn));
  if (un < 3 * vn) {
    mul_toom2_piece(r, u, un, v, vn, scratch);
    return;
  }
  mp_ptr w = ZRV_TMP_LIMBS(tmp, 4 * vn);
  chunk_loop(
      r, u, un, vn, 2 * vn, w, [&](mp_ptr d, mp_srcptr x) { mpn_mul_toom4x2(d, x, 2 * vn, v, vn, scratch); },
      [&](mp_size_t n) { return n >= 3 * vn; },
      [&](mp_ptr d, mp_srcptr x, mp_size_t n) { mul_toom2_piece(d, x, n, v, vn, scratch); });
}

// 3-piece Toom choice for vn <= un < 5vn/2, by the size ratio.
void mul_toom3_piece(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn, mp_ptr scratch) {
  if (6 * un < 7 * vn)
    mpn_mul_toom3x3(r, u, un, v, vn, scratch);
  else if (2 * un < 3 * vn) {
    if (vn < MUL_TOOM4X3_MIN)
      mpn_mul_toom3x2(r, u, un, v, vn, scratch);
    else
      mpn_mul_toom4x3(r, u, un, v, vn, scratch);
  } else if (6 * un < 11 * vn) {
    if (4 * un < 7 * vn) {
      if (vn < MUL_TOOM5X3_OVER_3X2_MIN)
        mpn_mul_toom3x2(r, u, un, v, vn, scratch);
      else
        mpn_mul_toom5x3(r, u, un, v, vn, scratch);
    } else {
      if (vn < MUL_TOOM5X3_OVER_4X2_MIN)
        mpn_mul_toom4x2(r, u, un, v, vn, scratch);
      else
        mpn_mul_toom5x3(r, u, un, v, vn, scratch);
    }
  } else {
    if (vn < MUL_TOOM6X3_MIN)
      mpn_mul_toom4x2(r, u, un, v, vn, scratch);
    else
      mpn_mul_toom6x3(r, u, un, v, vn, scratch);
  }
}

// Chunk product of the 3-piece loop: 2vn x vn.
void mul_toom3_chunk(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t vn, mp_ptr scratch) {
  if (vn < MUL_TOOM6X3_MIN)
    mpn_mul_toom4x2(r, u, 2 * vn, v, vn, scratch);
  else
    mpn_mul_toom6x3(r, u, 2 * vn, v, vn, scratch);
}

// Toom range: above the 2-piece one.
void mul_toom_range(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) {
  TmpScope tmp;
  if (vn < MUL_TOOM4_MIN || !(3 * un + 12 < 4 * vn)) {
    // Unbalanced operands (or short vn): 3-piece variants.
    mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mul_toom3_scratch(vn));
    if (2 * un < 5 * vn) {
      mul_toom3_piece(r, u, un, v, vn, scratch);
      return;
    }
    mp_ptr w = ZRV_TMP_LIMBS(tmp, (7 * vn) >> 1);
    chunk_loop(
        r, u, un, vn, 2 * vn, w, [&](mp_ptr d, mp_srcptr x) { mul_toom3_chunk(d, x, v, vn, scratch); },
        [&](mp_size_t n) { return 2 * n >= 5 * vn; },
        [&](mp_ptr d, mp_srcptr x, mp_size_t n) { mul_any(d, x, n, v, vn); });
    return;
  }
  // Operands of similar size, vn >= MUL_TOOM4_MIN.
  if (vn < MUL_TOOM6_MIN) {
    mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mul_toom4_scratch(un));
    mpn_mul_toom4x4(r, u, un, v, vn, scratch);
  } else if (vn < MUL_TOOM8_MIN) {
    mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mul_toom6_scratch(un, vn));
    mpn_mul_toom6_flex(r, u, un, v, vn, scratch);
  } else {
    mp_ptr scratch = ZRV_TMP_LIMBS(tmp, mul_toom8_scratch(un, vn));
    mpn_mul_toom8_flex(r, u, un, v, vn, scratch);
  }
}

// FFT range: very unbalanced operands are cut into 3vn-limb chunks.
void mul_fft_chunked(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) {
  if (un < 8 * vn) {
    mul_fft_range(r, u, un, v, vn);
    return;
  }
  TmpScope tmp;
  mp_ptr w = ZRV_TMP_HEAP_LIMBS(tmp, (9 * vn) >> 1);
  chunk_loop(
      r, u, un, vn, 3 * vn, w, [&](mp_ptr d, mp_srcptr x) { mul_fft_range(d, x, 3 * vn, v, vn); },
      [&](mp_size_t n) { return 2 * n >= 7 * vn; },
      [&](mp_ptr d, mp_srcptr x, mp_size_t n) { mul_any(d, x, n, v, vn); });
}

}  // namespace

extern "C" {

// {r, un+vn} = {u, un} * {v, vn}, un >= vn >= 1; returns r[un+vn-1].  r
// must not overlap u or v.
mp_limb_t mpn_mul(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) noexcept {
  ZRV_ASSERT(un >= vn && vn >= 1);
  if (un < MUL_KARATSUBA_MIN)                        // 1. short: schoolbook
    mpn_mul_schoolbook(r, u, un, v, vn);
  else if (un == vn)                                 // 2. balanced
    mpn_mul_balanced(r, u, v, un);
  else if (vn < MUL_KARATSUBA_MIN)                   // 3. short v: (chunked) schoolbook
    mul_short(r, u, un, v, vn);
  else if (vn < MUL_TOOM3_MIN)                       // 4. 2-piece Toom range
    mul_toom2_range(r, u, un, v, vn);
  else if (((un + vn) >> 1) < MUL_FFT_MIN || 3 * vn < MUL_FFT_MIN)
    mul_toom_range(r, u, un, v, vn);                 // 5. Toom range
  else
    mul_fft_chunked(r, u, un, v, vn);                // 6. FFT range
  return r[un + vn - 1];
}

// {r, 2n} = {u, n} * {v, n}, n >= 1; r must not overlap u or v.
void mpn_mul_balanced(mp_ptr r, mp_srcptr u, mp_srcptr v, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  if (n < MUL_KARATSUBA_MIN) {
    mpn_mul_schoolbook(r, u, n, v, n);
  } else if (n < MUL_TOOM3_MIN) {
    limb scratch[BALANCED_TOOM2_SCRATCH];
    mpn_mul_karatsuba(r, u, n, v, n, scratch);
  } else if (n < MUL_TOOM4_MIN) {
    TmpScope tmp;
    mpn_mul_toom3x3(r, u, n, v, n, ZRV_TMP_LIMBS(tmp, balanced_toom3_scratch(n)));
  } else if (n < MUL_TOOM6_MIN) {
    TmpScope tmp;
    mpn_mul_toom4x4(r, u, n, v, n, ZRV_TMP_LIMBS(tmp, balanced_toom4_scratch(n)));
  } else if (n < MUL_TOOM8_MIN) {
    TmpScope tmp;
    mpn_mul_toom6_flex(r, u, n, v, n, ZRV_TMP_LIMBS(tmp, balanced_toom6_scratch(n)));
  } else if (n < MUL_FFT_MIN) {
    TmpScope tmp;
    mpn_mul_toom8_flex(r, u, n, v, n, ZRV_TMP_LIMBS(tmp, balanced_toom8_scratch(n)));
  } else {
    mul_fft_range(r, u, n, v, n);
  }
}

// {r, 2n} = {u, n}^2, n >= 1; r must not overlap u.
void mpn_sqr(mp_ptr r, mp_srcptr u, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1);
  if (n < SQR_KARATSUBA_MIN) {
    mpn_sqr_schoolbook(r, u, n);
  } else if (n < SQR_TOOM3_MIN) {
    limb scratch[SQR_TOOM2_SCRATCH];
    mpn_sqr_karatsuba(r, u, n, scratch);
  } else if (n < SQR_TOOM4_MIN) {
    TmpScope tmp;
    mpn_sqr_toom3(r, u, n, ZRV_TMP_LIMBS(tmp, sqr_toom3_scratch(n)));
  } else if (n < SQR_TOOM6_MIN) {
    TmpScope tmp;
    mpn_sqr_toom4(r, u, n, ZRV_TMP_LIMBS(tmp, sqr_toom4_scratch(n)));
  } else if (n < SQR_TOOM8_MIN) {
    TmpScope tmp;
    mpn_sqr_toom6(r, u, n, ZRV_TMP_LIMBS(tmp, sqr_toom6_scratch(n)));
  } else if (n < SQR_FFT_MIN) {
    TmpScope tmp;
    mpn_sqr_toom8(r, u, n, ZRV_TMP_LIMBS(tmp, sqr_toom8_scratch(n)));
  } else {
    sqr_fft_range(r, u, n);
  }
}

}  // extern "C"
