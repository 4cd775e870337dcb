// Half-GCD: reduce two n-limb numbers to about n/2 limbs, accumulating the
// reduction as a matrix.
//
// The problem.  Given a, b of n limbs, find M (det 1, non-negative) and
// a', b' with (a; b) = M (a'; b') where a' and b' both still have more than
// s = floor(n/2) + 1 limbs, but where any further Euclid step would take
// one of them to s limbs or fewer.  The entries of M then have at most
// about n/2 limbs: M is a compact record of the first half of Euclid's
// quotient sequence.
//
// Why the top half suffices.  Euclid's quotients of (a, b) depend only on
// the leading digits as long as the remainders stay far from the cut:
// running the half-GCD on the top n - p limbs gives a matrix that is also
// valid for the full operands, and reduces them by about (n - p)/2 limbs
// (the matrix adjustment applies M^-1 to the low p limbs).  This is the
// recursion:
//
//   1. Reduce with a half-GCD of the top half (p = n/2): n shrinks to about
//      3n/4.
//   2. Single steps until n <= 3n/4 + 1, in case the first reduction was
//      short.
//   3. A second recursive half-GCD on the top 2(n - s) - 1 limbs
//      (p = 2s - n + 1), whose result is about s limbs: the two matrices
//      multiply into the answer.
//   4. Single steps until none is possible without going to s limbs.
//
// Each level costs a constant number of products of its size, so the whole
// runs in O(M(n) log n).
//
// One step (mpn_halfgcd_step) is a Lehmer step on the leading 128 bits
// when it succeeds, else the subtract-and-divide step with the floor s,
// whose hook folds each quotient into M.  When n = s + 1 and both top
// limbs are below 4, the leading limbs carry too little information for a
// Lehmer step, and the division is taken directly.
//
// Scratch.  Steps need n limbs (a copy of a, or the quotient and the
// matrix update behind it).  The recursion needs the second matrix plus the
// recursive scratch plus the adjustment's products, which mpn_halfgcd_itch
// bounds by 20 ceil(n/4) + 22 k + 101 limbs, k the depth of the recursion.

#include "mpn/gcd.h"
#include "mpn/thresholds.h"

#include <bit>

using namespace zrv;

namespace {

// Quotient hook of the half-GCD step: fold q into column d of M, using the
// space behind the quotient as scratch.  The GCD is never found here.
void halfgcd_hook(void *p, mp_srcptr gp, mp_size_t, mp_srcptr qp, mp_size_t qn, int d) noexcept {
  ZRV_ASSERT(gp == nullptr && d >= 0);
  (void)gp;
  qn = normalize(qp, qn);
  if (qn == 0) return;
  auto *M = static_cast<halfgcd_matrix *>(p);
  // A one-limb quotient needs no scratch (it may be a constant).
  mp_ptr tp = qn > 1 ? const_cast<mp_ptr>(qp) + qn : nullptr;
  mpn_halfgcd_matrix_update_q(M, qp, qn, static_cast<unsigned>(d), tp);
}

}  // namespace

extern "C" {

// One reduction of {ap, n}, {bp, n} that keeps both above s limbs, folded
// into M; tp needs n limbs.  Returns the new size, or 0 when no step is
// possible.
mp_size_t mpn_halfgcd_step(mp_size_t n, mp_ptr ap, mp_ptr bp, mp_size_t s, halfgcd_matrix *M,
                              mp_ptr tp) noexcept {
  ZRV_ASSERT(n > s && s >= 1);
  limb ah, al, bh, bl;
  limb mask = ap[n - 1] | bp[n - 1];
  ZRV_ASSERT(mask != 0);
  if (n == s + 1) {
    if (mask < 4) goto subtract;
    ah = ap[n - 1];
    al = ap[n - 2];
    bh = bp[n - 1];
    bl = bp[n - 2];
  } else {
    top_two_limbs(ap, bp, n, ah, al, bh, bl);
  }
  {
    halfgcd_matrix1 M1;
    if (mpn_halfgcd_2limb(ah, al, bh, bl, &M1)) {
      mpn_halfgcd_matrix_mul_1(M, &M1, tp);
      mpn_copyi(tp, ap, n);
      return mpn_matrix1_inverse_mul_vector(&M1, ap, tp, bp, n);
    }
  }
subtract:
  return mpn_gcd_subtract_divide_step(ap, bp, n, s, halfgcd_hook, M, tp);
}

// Scratch limbs for mpn_halfgcd on n limbs.
mp_size_t mpn_halfgcd_itch(mp_size_t n) noexcept {
  if (n < HALFGCD_RECURSE_MIN) return n;
  mp_size_t k = std::bit_width(static_cast<limb>((n - 1) / (HALFGCD_RECURSE_MIN - 1)));
  return 20 * ((n + 3) / 4) + 22 * k + HALFGCD_RECURSE_MIN;
}

// Reduces {ap, n}, {bp, n} in place, accumulating into M (initialised for
// at least n limbs); tp needs mpn_halfgcd_itch(n) limbs.  Returns the new
// size (both operands above floor(n/2) + 1 limbs), or 0 if nothing was
// reduced.
mp_size_t mpn_halfgcd(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, mp_ptr tp) noexcept {
  mp_size_t s = n / 2 + 1;
  bool success = false;
  if (n <= s) return 0;  // n <= 2
  ZRV_ASSERT((ap[n - 1] | bp[n - 1]) != 0);
  ZRV_ASSERT(M->alloc > (n + 1) / 2 - 1);

  if (n >= HALFGCD_RECURSE_MIN) {
    mp_size_t n2 = 3 * n / 4 + 1;

    // 1. Half-GCD of the top half, applied to the whole.
    mp_size_t nn = mpn_halfgcd_reduce(M, ap, bp, n, n / 2, tp);
    if (nn) {
      n = nn;
      success = true;
    }

    // 2. Single steps down to about 3n/4.
    while (n > n2) {
      nn = mpn_halfgcd_step(n, ap, bp, s, M, tp);
      if (!nn) return success ? n : 0;
      n = nn;
      success = true;
    }

    // 3. Second recursion on the top 2(n - s) - 1 limbs.
    if (n > s + 2) {
      mp_size_t p = 2 * s - n + 1;
      halfgcd_matrix M1;
      mpn_halfgcd_matrix_init(&M1, n - p, tp);
      mp_ptr scratch = tp + halfgcd_matrix_itch(n - p);
      nn = mpn_halfgcd(ap + p, bp + p, n - p, &M1, scratch);
      if (nn > 0) {
        n = mpn_halfgcd_matrix_adjust(&M1, p + nn, ap, bp, p, scratch);
        mpn_halfgcd_matrix_mul(M, &M1, scratch);
        success = true;
      }
    }
  }

  // 4. Single steps to the end.
  for (;;) {
    mp_size_t nn = mpn_halfgcd_step(n, ap, bp, s, M, tp);
    if (!nn) return success ? n : 0;
    n = nn;
    success = true;
  }
}

}  // extern "C"
