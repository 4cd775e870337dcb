// k-th roots with remainder, and powers of a limb vector by one limb.
//
// Method.  The root of u (un limbs) is built from its top bits down by a
// Newton iteration whose precision roughly doubles per step, in the style
// of the square root's divide-and-conquer but with a division by k x^(k-1)
// in place of the division by 2x.
//
// Scaled roots.  Let xnb + 1 be the bit length of the root t = floor(u^(1/k))
// and, for s <= xnb, let t_s = floor(u^(1/k) / 2^(xnb - s)), an (s+1)-bit
// number.  Because floor(floor(u / 2^(k m))^(1/k)) = floor(u^(1/k) / 2^m),
// t_s is also the exact k-th root of the scaled input R_s = u >> k(xnb - s):
// every precision works on a truncated copy of u and has an exact answer.
//
// First approximation.  With unb + 1 the bit length of u and x the eight
// bits after its leading one, log2 u < unb + (L[x] + 1)/256, where L is the
// logarithm table below (each entry is taken at the upper end of its
// interval and rounded down).  v = floor((256 unb + L[x]) / k) then gives
// 256 log2(t) < v + 1, and with xnb = v >> 8, f = v & 255 and the exponential
// table E (same rounding), u^(1/k) < 2^xnb (256 + E[f] + 1) / 256.  So the
// nine-bit value 256 | E[f] is never below t_8: the start is an upper bound.
//
// Precision schedule.  sizes[0] = xnb and each smaller precision is
// (s + logk)/2 (or s - 1 once s <= logk) until it is at most 8, where logk
// is about log2(k) + 1.  The slack logk keeps the Newton error below one
// unit: from the exact root r of precision s, one step to precision
// s + b (b = next size - s) gives a candidate whose error is about
// (k-1)/2 * 2^b / r <= (k-1) 2^(b - s - 1) < 1 for b <= s - logk + 1.
//
// One step (precision s to s + b).  With r = t_s exact, W = r^(k-1) and
// N = R_(s+b) - r^k 2^(kb) truncated to its top bits, the candidate is
//     r 2^b + min(floor((u >> (kk - b) - r^k 2^b) / (k W)), 2^b - 1),
// kk = k(xnb - s).  The tangent of the convex x^k lies below the curve, so
// the unclamped candidate is never below t_(s+b); truncating the dividend's
// low k b - b bits only moves it by the nested floor, and since
// t_(s+b) < (r+1) 2^b the clamp keeps it an upper bound too.  The next step
// therefore only ever corrects downwards: while r^k > R_s, r -= 1.
//
// Sizes.  Every candidate r of precision s has at most s + 1 bits, so all
// powers are bounded by k (xnb + 1) bits; xnb <= unb / k gives the buffers
// below.  The remainder is R_s - r^k >= 0 after the correction (fatal check
// "rn >= qn" otherwise).
//
// Approximate mode.  Called with u padded by k zero limbs, the root has one
// extra low limb.  The last correction is only needed when that limb is 0 or
// 1: a candidate's error is at most one unit, so a low limb >= 2 both leaves
// the upper limbs right and proves the root inexact.

#include "mpn/root.h"

#include <algorithm>

using namespace zrv;

namespace zrv {

// L[x] = min(255, floor(256 log2(1 + (x + 1)/256))).
const unsigned char root_log_table[256] = {
      1,   2,   4,   5,   7,   8,   9,  11,  12,  14,  15,  16,  18,  19,  21,  22,
     23,  25,  26,  27,  29,  30,  31,  33,  34,  35,  37,  38,  39,  40,  42,  43,
     44,  46,  47,  48,  49,  51,  52,  53,  54,  56,  57,  58,  59,  61,  62,  63,
     64,  65,  67,  68,  69,  70,  71,  73,  74,  75,  76,  77,  78,  80,  81,  82,
     83,  84,  85,  87,  88,  89,  90,  91,  92,  93,  94,  96,  97,  98,  99, 100,
    101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
    118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 131, 132, 133, 134,
    135, 136, 137, 138, 139, 140, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
    150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 162, 163, 164,
    165, 166, 167, 168, 169, 170, 171, 172, 173, 173, 174, 175, 176, 177, 178, 179,
    180, 181, 181, 182, 183, 184, 185, 186, 187, 188, 188, 189, 190, 191, 192, 193,
    194, 194, 195, 196, 197, 198, 199, 200, 200, 201, 202, 203, 204, 205, 205, 206,
    207, 208, 209, 209, 210, 211, 212, 213, 214, 214, 215, 216, 217, 218, 218, 219,
    220, 221, 222, 222, 223, 224, 225, 225, 226, 227, 228, 229, 229, 230, 231, 232,
    232, 233, 234, 235, 235, 236, 237, 238, 239, 239, 240, 241, 242, 242, 243, 244,
    245, 245, 246, 247, 247, 248, 249, 250, 250, 251, 252, 253, 253, 254, 255, 255,
};

// E[y] = min(255, floor(256 (2^((y + 1)/256) - 1))).
const unsigned char root_exp_table[256] = {
      0,   1,   2,   2,   3,   4,   4,   5,   6,   7,   7,   8,   9,   9,  10,  11,
     12,  12,  13,  14,  14,  15,  16,  17,  17,  18,  19,  20,  20,  21,  22,  23,
     23,  24,  25,  26,  26,  27,  28,  29,  30,  30,  31,  32,  33,  33,  34,  35,
     36,  37,  37,  38,  39,  40,  41,  41,  42,  43,  44,  45,  45,  46,  47,  48,
     49,  50,  50,  51,  52,  53,  54,  55,  55,  56,  57,  58,  59,  60,  61,  61,
     62,  63,  64,  65,  66,  67,  67,  68,  69,  70,  71,  72,  73,  74,  75,  75,
     76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  86,  87,  88,  89,  90,
     91,  92,  93,  94,  95,  96,  97,  98,  99, 100, 101, 102, 103, 104, 105, 106,
    107, 108, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 119, 120, 121, 122,
    123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138,
    139, 140, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 154, 155, 156,
    157, 158, 159, 160, 161, 163, 164, 165, 166, 167, 168, 169, 171, 172, 173, 174,
    175, 176, 178, 179, 180, 181, 182, 183, 185, 186, 187, 188, 189, 191, 192, 193,
    194, 196, 197, 198, 199, 200, 202, 203, 204, 205, 207, 208, 209, 210, 212, 213,
    214, 216, 217, 218, 219, 221, 222, 223, 225, 226, 227, 229, 230, 231, 232, 234,
    235, 236, 238, 239, 240, 242, 243, 245, 246, 247, 249, 250, 251, 253, 254, 255,
};

}  // namespace zrv

namespace {

// {d, ..} = {u, un} >> p (p a bit count); returns the normalized size.
mp_size_t rshift_bits(mp_ptr d, mp_srcptr u, mp_size_t un, mp_bitcnt_t p) {
  const mp_size_t skip = static_cast<mp_size_t>(p / LIMB_BITS);
  const unsigned c = static_cast<unsigned>(p % LIMB_BITS);
  if (skip >= un) return 0;
  const mp_size_t n = un - skip;
  if (c == 0)
    mpn_copyi(d, u + skip, n);
  else
    mpn_rshift(d, u + skip, n, c);
  return normalize(d, n);
}

// {d, ..} = {s, n} << b (n >= 1, s normalized); returns the normalized size.
// d must not overlap s.
mp_size_t lshift_bits(mp_ptr d, mp_srcptr s, mp_size_t n, mp_bitcnt_t b) {
  const mp_size_t skip = static_cast<mp_size_t>(b / LIMB_BITS);
  const unsigned c = static_cast<unsigned>(b % LIMB_BITS);
  mpn_zero(d, skip);
  if (c == 0) {
    mpn_copyi(d + skip, s, n);
    return n + skip;
  }
  const limb hi = mpn_lshift(d + skip, s, n, c);
  d[n + skip] = hi;
  return n + skip + (hi != 0);
}

// Bit count of the root's first approximation step: xnb (the root has
// xnb + 1 bits) and the nine-bit start 256 | E[f].  unb >= k.
limb root_log_start(mp_bitcnt_t unb, limb uh, limb k, mp_bitcnt_t &xnb) {
  const limb l = root_log_table[uh >> 56];
  limb f;
  if (unb < (limb(1) << 56)) {
    const limb v = ((unb << 8) | l) / k;
    xnb = v >> 8;
    f = v & 255;
  } else {
    xnb = unb / k;
    f = (((unb % k) << 8) | l) / k;
  }
  return 256 | root_exp_table[f];
}

}  // namespace

namespace zrv {

// {root, ceil(un/k)} = floor({u, un}^(1/k)) (for approx: see the file
// comment); remainder to rem when rem is not null.  Returns the remainder's
// normalized size, or without rem a value that is nonzero iff the root is
// inexact.  k >= 3 (k = 2 also works), u[un-1] != 0; root and rem must not
// overlap u.
mp_size_t rootrem_internal(mp_ptr root, mp_ptr rem, mp_srcptr u, mp_size_t un, limb k, int approx) {
  // Limbs written to root: ceil(un/k), one fewer in approximate mode.
  const mp_size_t root_limbs = (k >= limb(un) ? 1 : (un - 1) / static_cast<mp_size_t>(k) + 1) - (approx ? 1 : 0);
  const mp_bitcnt_t unb = static_cast<mp_bitcnt_t>(un) * LIMB_BITS - 1 - count_leading_zeros(u[un - 1]);

  // 1. k above the bit count: the root is 1.
  if (unb < k) {
    root[0] = 1;
    mpn_zero(root + 1, root_limbs - 1);
    if (rem == nullptr) return !(un == 1 && u[0] == 1);
    mpn_sub_1(rem, u, un, 1);
    return normalize(rem, un);
  }

  // 2. The 64 bits after the leading one.
  const unsigned lz = static_cast<unsigned>(count_leading_zeros(u[un - 1]));
  const limb below = un >= 2 ? u[un - 2] : 0;
  const limb uh = lz == LIMB_BITS - 1 ? below : (u[un - 1] << (lz + 1)) | (below >> (LIMB_BITS - 1 - lz));
  mp_bitcnt_t xnb;
  limb start = root_log_start(unb, uh, k, xnb);

  // 3. Precisions.
  constexpr mp_bitcnt_t snb = 8;
  unsigned logk = 3;
  for (limb h = (k - 1) >> 2; h != 0; h >>= 1) ++logk;
  mp_bitcnt_t sizes[66];
  int ni = 0;
  sizes[0] = xnb;
  while (sizes[ni] > snb) {
    const mp_bitcnt_t s = sizes[ni];
    ZRV_ASSERT_ALWAYS(ni < (64 - 0) + 1);
    sizes[++ni] = s > logk ? (s + logk) / 2 : s - 1;
  }
  ZRV_ASSERT_ALWAYS(ni < (64 - 0) + 1);
  start >>= snb - sizes[ni];

  // 4. Buffers (limbs):
  //   rp   root candidate                 xnb/64 + 2
  //   r2   shifted root                   xnb/64 + 2
  //   wp   W = r^(k-1), then k W          pn
  //   qp   Q = r^k                        pn
  //   tp   pow scratch, then Q 2^b        pn + xnb/64 + 2
  //   np   R = u >> kk, then N            un + 1
  //   dq   quotient N / kW                un + 2
  //   ds   division scratch               un + 2
  const mp_size_t xl = static_cast<mp_size_t>(xnb / LIMB_BITS) + 2;
  const mp_size_t pn = static_cast<mp_size_t>((k * (xnb + 1)) / LIMB_BITS) + 3;
  TmpScope tmp;
  mp_ptr rp = ZRV_TMP_LIMBS(tmp, 2 * xl + 3 * pn + xl + 3 * (un + 2));
  mp_ptr r2 = rp + xl;
  mp_ptr wp = r2 + xl;
  mp_ptr qp = wp + pn;
  mp_ptr tp = qp + pn;
  mp_ptr np = tp + pn + xl;
  mp_ptr dq = np + un + 2;
  mp_ptr ds = dq + un + 2;

  rp[0] = start;
  mp_size_t rn = 1;
  mp_size_t wn = 0, qn = 0;

  // 5. From the smallest precision up; the last pass (i = 0) is the final
  // correction against u itself.
  for (int i = ni;; --i) {
    const mp_bitcnt_t s = sizes[i];
    const mp_bitcnt_t kk = k * (xnb - s);
    const mp_size_t Rn = rshift_bits(np, u, un, kk);
    if (i == 0 && approx && rp[0] >= 2) {
      // Approximate mode: the upper limbs are right and the root inexact.
      mpn_copyi(root, rp + 1, rn - 1);
      mpn_zero(root + rn - 1, root_limbs - (rn - 1));
      return 1;
    }
    for (;;) {
      wn = mpn_pow_limb_vec(wp, rp, rn, k - 1, tp);
      if (wn >= rn) {
        mpn_mul(qp, wp, wn, rp, rn);
      } else {
        mpn_mul(qp, rp, rn, wp, wn);
      }
      qn = normalize(qp, wn + rn);
      if (qn < Rn || (qn == Rn && mpn_cmp(qp, np, qn) <= 0)) break;
      mpn_sub_1(rp, rp, rn, 1);
      rn = normalize(rp, rn);
    }
    ZRV_ASSERT_ALWAYS(Rn >= qn);
    if (i == 0) {
      if (rem != nullptr) {
        if (qn > 0)
          mpn_sub(rem, np, Rn, qp, qn);
        else
          mpn_copyi(rem, np, Rn);
        const mp_size_t remn = normalize(rem, Rn);
        mpn_copyi(root, rp, rn);
        mpn_zero(root + rn, root_limbs - rn);
        return remn;
      }
      const int inexact = !(qn == Rn && mpn_cmp(qp, np, qn) == 0);
      if (approx) {
        mpn_copyi(root, rp + 1, rn - 1);
        mpn_zero(root + rn - 1, root_limbs - (rn - 1));
      } else {
        mpn_copyi(root, rp, rn);
        mpn_zero(root + rn, root_limbs - rn);
      }
      return inexact;
    }

    // Newton step to the next precision: N = (u >> (kk - b)) - Q 2^b.
    const mp_bitcnt_t b = sizes[i - 1] - s;
    mp_size_t nn = rshift_bits(np, u, un, kk - b);
    const mp_size_t tn = lshift_bits(tp, qp, qn, b);
    mpn_sub(np, np, nn, tp, tn);
    nn = normalize(np, nn);
    // D = k W.
    const limb cy = mpn_mul_1(wp, wp, wn, k);
    wp[wn] = cy;
    wn += (cy != 0);
    // Low b bits of the new root: 0, the quotient, or all ones.
    rn = lshift_bits(r2, rp, rn, b);
    std::swap(rp, r2);
    if (nn >= wn) {
      mpn_div_q(dq, np, nn, wp, wn, ds);
      const mp_size_t dqn = normalize(dq, nn - wn + 1);
      const mp_size_t bl = static_cast<mp_size_t>((b + LIMB_BITS - 1) / LIMB_BITS);
      const bool fits = dqn == 0 || static_cast<mp_bitcnt_t>(dqn) * LIMB_BITS -
                                            static_cast<mp_bitcnt_t>(count_leading_zeros(dq[dqn - 1])) <= b;
      if (fits) {
        for (mp_size_t j = 0; j < dqn; ++j) rp[j] |= dq[j];
      } else {
        // All ones; a partial top limb keeps the root's bits above b.
        const mp_size_t full = static_cast<mp_size_t>(b / LIMB_BITS);
        for (mp_size_t j = 0; j < full; ++j) rp[j] = ~limb(0);
        if (full < bl) rp[full] |= (limb(1) << (b % LIMB_BITS)) - 1;
      }
    }
    rn = normalize(rp, std::max<mp_size_t>(rn, 1));
  }
}

}  // namespace zrv

extern "C" {

// {r, ..} = {b, bn}^e; returns the normalized size of r.  bn >= 1, b
// normalized; r and tmp each hold the full result (bn e limbs).  Neither
// may overlap b or each other.
mp_size_t mpn_pow_limb_vec(mp_ptr r, mp_srcptr b, mp_size_t bn, mp_limb_t e, mp_ptr tmp) noexcept {
  if (e == 0) {
    r[0] = 1;
    return 1;
  }
  if (e == 1) {
    mpn_copyi(r, b, bn);
    return bn;
  }
  // Operations: one square per bit below the top, one product per set bit
  // among them.  The first result goes to r when the count is odd, so the
  // last one lands in r.
  const int top = LIMB_BITS - 1 - count_leading_zeros(e);
  const int ops = top + std::popcount(e) - 1;
  mp_ptr dst = (ops & 1) ? r : tmp;
  mp_ptr other = (ops & 1) ? tmp : r;
  mp_srcptr x = b;
  mp_size_t xn = bn;
  for (int bit = top - 1; bit >= 0; --bit) {
    mpn_sqr(dst, x, xn);
    xn = normalize(dst, 2 * xn);
    x = dst;
    std::swap(dst, other);
    if ((e >> bit) & 1) {
      if (bn == 1) {
        const limb cy = mpn_mul_1(dst, x, xn, b[0]);
        dst[xn] = cy;
        xn += (cy != 0);
      } else {
        mpn_mul(dst, x, xn, b, bn);
        xn = normalize(dst, xn + bn);
      }
      x = dst;
      std::swap(dst, other);
    }
  }
  return xn;
}

// {root, ceil(un/k)} = floor({u, un}^(1/k)); remainder to {rem, un} unless
// rem is null.  Returns the remainder's normalized size; with rem null the
// result is nonzero iff the root is inexact.  k >= 2, u[un-1] != 0; root
// and rem must not overlap u.
mp_size_t mpn_rootrem(mp_ptr root, mp_ptr rem, mp_srcptr u, mp_size_t un, mp_limb_t k) noexcept {
  ZRV_ASSERT(un >= 1 && u[un - 1] != 0 && k >= 2);
  if (k == 2) return mpn_sqrtrem(root, rem, u, un);
  // Without the remainder and with a long input, work on u B^k: the root
  // gains a low limb whose value usually makes the last correction, a full
  // k-th power, unnecessary.
  if (rem == nullptr && static_cast<limb>((un + 2) / 3) > k) {
    TmpScope tmp;
    const mp_size_t kn = static_cast<mp_size_t>(k);
    mp_ptr up = ZRV_TMP_LIMBS(tmp, un + kn + (un - 1) / kn + 2);
    mpn_zero(up, kn);
    mpn_copyi(up + kn, u, un);
    return zrv::rootrem_internal(root, nullptr, up, un + kn, k, 1);
  }
  return zrv::rootrem_internal(root, rem, u, un, k, 0);
}

}  // extern "C"
