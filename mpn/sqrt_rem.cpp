// Square root with remainder: S = floor(sqrt(N)), R = N - S^2.
//
// One limb
// --------
// For a normalized limb a (a >= 2^62) the root has 32 bits.  The top nine
// bits of a index a table of 8-bit approximations x0 of 1/sqrt (scaled by
// 2^8).  One Newton step for the inverse square root,
//     x <- x + x (1 - a x^2) / 2,
// done in fixed point on a >> 31, doubles the precision to about 16 bits;
// multiplying by a then gives a root approximation y = a x, and one step
// of Newton's iteration for the root itself,
//     y <- y + x (a - y^2) / 2,
// brings it within one unit of floor(sqrt(a)) from below.  A final
// comparison (x0 + 1)^2 <= a, written x0^2 + 2 x0 <= a - 1 so that nothing
// overflows, adds the missing unit.
//
// Two limbs
// ---------
// N = a1 B + a0 with a1 >= 2^62.  With the one-limb root q of a1 and its
// remainder r1 = a1 - q^2 (so r1 <= 2q), write the root as q 2^32 + q1:
//     N - (q 2^32 + q1)^2 = (r1 2^32 + (a0 >> 32) - 2 q q1) 2^32
//                           + (a0 mod 2^32) - q1^2.
// q1 is the quotient of r1 2^32 + (a0 >> 32) by 2q; both are halved, so
// the hardware divides c = (r1 2^31) | (a0 >> 33) by q.  The quotient may
// reach 2^32, which is one too large in any case, so it is clamped.  The
// remainder is formed on 2^33 (c - q q1) + (a0 mod 2^33) - q1^2; when it
// is negative the root is one too large and one step R += 2S - 1, S -= 1
// repairs both.
//
// Divide and conquer (the Karatsuba square root)
// ----------------------------------------------
// N has 2m limbs and a top limb >= 2^62.  Split m = h + l with l = m/2:
//     N = A B^(2l) + N1 B^l + N0,   A of 2h limbs, N1 and N0 of l limbs.
// 1. (S', R') = root and remainder of A (recursively), so R' <= 2 S'.
// 2. (Q, u) = quotient and remainder of R' B^l + N1 by 2 S'.
// 3. S = S' B^l + Q, R = u B^l + N0 - Q^2.
// 4. If R < 0: R += 2S - 1, S -= 1.
// Because A is normalized, S' >= 2^63 B^(h-1) >= B^l / 2, and the
// tentative S of step 3 is never more than one too large, so step 4 runs
// at most once.  Q may equal B^l (then the correction always runs and
// brings the low half back to B^l - 1).
//
// Dividing by 2S' directly would need a shifted copy of S'; instead the
// code divides by S' and halves: if R' B^l + N1 = Q2 S' + u2, then
// Q = Q2 >> 1 and u = u2 + (Q2 & 1) S'.  R' has one limb more than S'
// when its carry is set; subtracting S' from it first (so Q2 gains B^l)
// keeps the division at l + h by h limbs.  The carries of Q2 and of u
// live in small integers beside the limb vectors.
//
// The early exit (approx)
// -----------------------
// A caller that shifts the root right by k bits afterwards and wants only
// to know whether N was a perfect square passes approx = 2^k - 2.  If the
// tentative S has one of those bits set, S and S - 1 agree above bit k and
// neither has its low k bits all zero, so the root of N (which would have
// them zero) is inexact: the remainder need not be finished.
//
// Normalization in mpn_sqrtrem
// ----------------------------
// The kernel routines want an even number of limbs and a top limb >=
// 2^62.  The input is shifted left by 2c bits (c = half the leading zero
// count) and, when nn is odd, given one zero limb below: N' = N 4^k with
// k = c + 32 (nn odd).  Then floor(sqrt(N')) = floor(sqrt(N)) 2^k + s0
// with s0 < 2^k, and with S = floor(sqrt(N)):
//     N - S^2 = (R' + 2 s0 S' - s0^2) / 4^k    (S' = S 2^k + s0),
// which the code forms as R' += 2 s0 S', R' -= s0^2, then shifts.

#include "mpn/sqrt.h"

#include "mpn/thresholds.h"

namespace zrv {

// Entry a - 128 = round(2^12.5 / sqrt(a + 0.5)) - 256 for a = 128..511.
const unsigned char invsqrt_table[384] = {
    255, 253, 251, 249, 247, 245, 243, 242, 240, 238, 236, 234, 233, 231, 229, 228,
    226, 224, 223, 221, 219, 218, 216, 215, 213, 212, 210, 209, 207, 206, 204, 203,
    201, 200, 198, 197, 196, 194, 193, 192, 190, 189, 188, 186, 185, 184, 183, 181,
    180, 179, 178, 176, 175, 174, 173, 172, 170, 169, 168, 167, 166, 165, 164, 163,
    162, 160, 159, 158, 157, 156, 155, 154, 153, 152, 151, 150, 149, 148, 147, 146,
    145, 144, 143, 142, 141, 140, 140, 139, 138, 137, 136, 135, 134, 133, 132, 131,
    131, 130, 129, 128, 127, 126, 126, 125, 124, 123, 122, 121, 121, 120, 119, 118,
    118, 117, 116, 115, 114, 114, 113, 112, 111, 111, 110, 109, 109, 108, 107, 106,
    106, 105, 104, 104, 103, 102, 102, 101, 100, 100, 99,  98,  98,  97,  96,  96,
    95,  94,  94,  93,  92,  92,  91,  90,  90,  89,  89,  88,  87,  87,  86,  86,
    85,  84,  84,  83,  83,  82,  82,  81,  80,  80,  79,  79,  78,  78,  77,  77,
    76,  75,  75,  74,  74,  73,  73,  72,  72,  71,  71,  70,  70,  69,  69,  68,
    68,  67,  67,  66,  66,  65,  65,  64,  64,  63,  63,  62,  62,  61,  61,  60,
    60,  59,  59,  58,  58,  57,  57,  57,  56,  56,  55,  55,  54,  54,  53,  53,
    53,  52,  52,  51,  51,  50,  50,  50,  49,  49,  48,  48,  47,  47,  47,  46,
    46,  45,  45,  45,  44,  44,  43,  43,  43,  42,  42,  41,  41,  41,  40,  40,
    39,  39,  39,  38,  38,  38,  37,  37,  36,  36,  36,  35,  35,  35,  34,  34,
    33,  33,  33,  32,  32,  32,  31,  31,  31,  30,  30,  30,  29,  29,  29,  28,
    28,  27,  27,  27,  26,  26,  26,  25,  25,  25,  24,  24,  24,  24,  23,  23,
    23,  22,  22,  22,  21,  21,  21,  20,  20,  20,  19,  19,  19,  18,  18,  18,
    18,  17,  17,  17,  16,  16,  16,  15,  15,  15,  15,  14,  14,  14,  13,  13,
    13,  12,  12,  12,  12,  11,  11,  11,  10,  10,  10,  10,  9,   9,   9,   9,
    8,   8,   8,   7,   7,   7,   7,   6,   6,   6,   6,   5,   5,   5,   4,   4,
    4,   4,   3,   3,   3,   3,   2,   2,   2,   2,   1,   1,   1,   1,   0,   0,
};

namespace {

using slimb = int64_t;

// Arithmetic right shift of a two's-complement limb.
inline limb sar(limb x, unsigned k) { return static_cast<limb>(static_cast<slimb>(x) >> k); }

}  // namespace

limb sqrtrem_limb(limb a, limb &rem) {
  ZRV_ASSERT(a >= (limb(1) << 62));
  // 8-bit inverse square root from the table.
  limb x0 = 256 + invsqrt_table[(a >> 55) - 128];
  // Newton step on 1/sqrt: t = (1 - a x^2) in fixed point (signed).
  const limb a1 = a >> 31;
  limb t = sar((limb(1) << 49) - 3 * (limb(1) << 16) - a1 * x0 * x0, 16);
  x0 = (x0 << 16) + sar(x0 * t, 18);  // about 16 bits of 1/sqrt(a)
  // y = a x, then one Newton step on the root itself.
  const limb t2 = x0 * (a >> 24);
  t = t2 >> 25;
  t = sar((a << 14) - t * t - (limb(1) << 40), 24);
  x0 = (t2 + sar(x0 * t, 15)) >> 32;
  // x0 is floor(sqrt(a)) or one below it.
  if (x0 * x0 + 2 * x0 <= a - 1) ++x0;
  rem = a - x0 * x0;
  return x0;
}

limb sqrtrem_2limb(mp_ptr s, mp_ptr r, mp_srcptr n) {
  const limb a0 = n[0], a1 = n[1];
  ZRV_ASSERT(a1 >= (limb(1) << 62));
  limb r1;
  const limb q = sqrtrem_limb(a1, r1);  // 2^31 <= q < 2^32, r1 <= 2q
  const limb c = (r1 << 31) | (a0 >> 33);
  limb q1 = c / q;
  q1 -= q1 >> 32;  // 2^32 is too large anyway
  const limb rr = c - q * q1;
  // R = rr 2^33 + (a0 mod 2^33) - q1^2, as a signed two-limb value.
  __int128 rem = (static_cast<__int128>(rr) << 33) + static_cast<__int128>(a0 & ((limb(1) << 33) - 1)) -
                 static_cast<__int128>(q1 * q1);
  limb root = q1 | (q << 32);
  if (rem < 0) {  // the root is one too large
    rem += 2 * static_cast<__int128>(root) - 1;
    --root;
  }
  s[0] = root;
  r[0] = static_cast<limb>(rem);
  return static_cast<limb>(rem >> 64);
}

limb sqrtrem_dc(mp_ptr s, mp_ptr n, mp_size_t m, limb approx, mp_ptr scratch) {
  ZRV_ASSERT(m >= 1 && n[2 * m - 1] >= (limb(1) << 62));
  if (m == 1) return sqrtrem_2limb(s, n, n);
  const mp_size_t l = m / 2, h = m - l;

  // 1. Root and remainder of the top 2h limbs: S' in {s + l, h}, R' in
  // {n + 2l, h} with carry q.
  limb q = h == 1 ? sqrtrem_2limb(s + l, n + 2 * l, n + 2 * l) : sqrtrem_dc(s + l, n + 2 * l, h, 0, scratch);
  if (q) {  // R' >= B^h > S': take S' off now, the quotient gains B^l
    limb borrow = mpn_sub_n(n + 2 * l, n + 2 * l, s + l, h);
    ZRV_ASSERT(borrow == 1);
    (void)borrow;
  }

  // 2. (R' B^l + N1) / S' = Q2 (l + 1 limbs in scratch, plus q B^l), the
  // remainder u2 into {n + l, h}.  Q = Q2 >> 1 goes to {s, l}; its bit of
  // weight B^l stays in q.
  mpn_tdiv_qr(scratch, n + l, 0, n + l, m, s + l, h);
  q += scratch[l];
  limb c = scratch[0] & 1;
  mpn_rshift(s, scratch, l, 1);
  s[l - 1] |= q << 63;
  if (approx & s[0]) return 1;
  q >>= 1;
  if (c) c = mpn_add_n(n + l, n + l, s + l, h);  // u = u2 + S'

  // 3. R = u B^l + N0 - Q^2, the carry of u in c.  Q^2 goes above the
  // remainder, where N's consumed top limbs were; when q is set Q = B^l
  // exactly ({s, l} is zero) and Q^2 = B^2l.
  mpn_sqr(n + m, s, l);
  limb b = q + mpn_sub_n(n, n, n + m, 2 * l);
  if (l != h) b = mpn_sub_1(n + 2 * l, n + 2 * l, 1, b);
  slimb cc = static_cast<slimb>(c) - static_cast<slimb>(b);

  // 4. Negative remainder: the root is one too large.
  if (cc < 0) {
    q = mpn_add_1(s + l, s + l, h, q);  // S = S' B^l + Q in full, carry q
    cc += static_cast<slimb>(2 * q + mpn_addmul_1(n, s, m, 2));
    cc -= static_cast<slimb>(mpn_sub_1(n, n, m, 1));
    mpn_sub_1(s, s, m, 1);
  } else {
    ZRV_ASSERT(q == 0);
  }
  ZRV_ASSERT(cc == 0 || cc == 1);
  return static_cast<limb>(cc);
}

}  // namespace zrv

using namespace zrv;

extern "C" {

// {s, (nn + 1)/2} = floor(sqrt({n, nn})); the remainder goes to {r, nn}
// (only its low limbs up to the returned size are meaningful) unless r is
// null.  Returns the remainder's limb count, 0 exactly for a perfect
// square.  nn >= 1, n[nn-1] != 0; s must not overlap n or r; r may equal
// n or be separate from it.
mp_size_t mpn_sqrtrem(mp_ptr s, mp_ptr r, mp_srcptr n, mp_size_t nn) noexcept {
  ZRV_ASSERT(nn >= 1 && n[nn - 1] != 0);
  const limb high = n[nn - 1];
  unsigned c = (high >> 62) != 0 ? 0 : static_cast<unsigned>(count_leading_zeros(high)) / 2;

  if (nn == 1) {
    limb rem;
    if (c == 0) {
      s[0] = sqrtrem_limb(high, rem);
    } else {
      const limb root = sqrtrem_limb(high << (2 * c), rem) >> c;
      s[0] = root;
      rem = high - root * root;
    }
    if (r) r[0] = rem;
    return rem != 0;
  }

  if (nn == 2) {
    limb rt[2];
    mp_ptr rp = r ? r : rt;
    if (c == 0) {
      rp[1] = sqrtrem_2limb(s, rp, n);
      return rp[1] ? 2 : rp[0] != 0;
    }
    // Below 2^126 the root is below 2^63 and the remainder fits one limb.
    limb t[2] = {n[0] << (2 * c), (n[1] << (2 * c)) | (n[0] >> (64 - 2 * c))};
    sqrtrem_2limb(s, t, t);
    s[0] >>= c;
    rp[0] = n[0] - s[0] * s[0];
    return rp[0] != 0;
  }

  const mp_size_t tn = (nn + 1) / 2;
  if (r == nullptr && nn >= SQRT_NOREM_DC_MIN) return sqrt_dc(s, n, tn, c, static_cast<int>(nn & 1));

  TmpScope tmp;
  mp_ptr scratch = ZRV_TMP_LIMBS(tmp, tn / 2 + 1);
  if ((nn & 1) || c) {
    // N' = N 4^k in 2tn limbs, k = c + 32 (nn odd).
    const mp_size_t odd = nn & 1;
    mp_ptr tp = ZRV_TMP_LIMBS(tmp, 2 * tn + 1);
    tp[0] = 0;
    if (c)
      mpn_lshift(tp + odd, n, nn, 2 * c);
    else
      mpn_copyi(tp + odd, n, nn);
    c += odd ? 32 : 0;
    const limb mask = (limb(1) << c) - 1;
    limb rl = sqrtrem_dc(s, tp, tn, r ? 0 : mask - 1, scratch);
    if (r == nullptr && rl) {  // inexact: only the root is wanted
      mpn_rshift(s, s, tn, c);
      return 1;
    }
    // Drop the low k bits s0 of the root: R += 2 s0 S', R -= s0^2.
    const limb s0 = s[0] & mask;
    rl += mpn_addmul_1(tp, s, tn, 2 * s0);
    limb sq[2];
    sq[1] = umul_ppmm(sq[0], s0, s0);
    rl -= mpn_sub(tp, tp, tn, sq, 2);
    mpn_rshift(s, s, tn, c);
    tp[tn] = rl;
    mp_ptr rp = r ? r : ZRV_TMP_LIMBS(tmp, tn + 1);
    mp_size_t rn;
    if (2 * c >= 64) {  // the low limb of R' is all dropped
      if (2 * c > 64)
        mpn_rshift(rp, tp + 1, tn, 2 * c - 64);
      else
        mpn_copyi(rp, tp + 1, tn);
      rn = tn;
    } else {
      mpn_rshift(rp, tp, tn + 1, 2 * c);
      rn = tn + 1;
    }
    return normalize(rp, rn);
  }

  // Even size, normalized: the root is taken in place in a copy of n.
  mp_ptr rp = r ? r : ZRV_TMP_LIMBS(tmp, nn);
  if (rp != n) mpn_copyi(rp, n, nn);
  rp[tn] = sqrtrem_dc(s, rp, tn, 0, scratch);
  return normalize(rp, tn + 1);
}

}  // extern "C"
