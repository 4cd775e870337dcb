// GCD of two limb vectors.
//
// Three regimes, largest first:
//
//   Half-GCD (n >= GCD_HALFGCD_MIN).  The top n - p limbs, p = floor(2n/3),
//   go through the half-GCD, which returns a matrix M and the top limbs
//   reduced to about half their size; M^-1 is then applied to the low p
//   limbs (matrix adjustment), which removes about n/3 limbs from both
//   operands for the price of a few products.  Splitting at 2n/3 rather
//   than n/2 keeps the products unbalanced in the cheap direction.
//
//   Lehmer (2 < n).  The top 128 bits at a common shift give a single-limb
//   matrix (mpn_halfgcd_2limb), applied to the whole operands in one pass;
//   each step removes about one limb.
//
//   Tail (n <= 2).  Double-limb and single-limb binary GCD.
//
// When a matrix step gives nothing (operands of very different size, or
// very close), the subtract-and-divide step takes over; it may also find
// the GCD, which its hook copies to gp.  The half-GCD and Lehmer loops are
// gcd_reduce (mpn/halfgcd_steps.h), shared with the Jacobi symbol.
//
// The steps of mpn_gcd: scratch (one block for the call), balance (one
// division brings the longer operand to the shorter one's size),
// reduction (the two loops above), tail (the binary routines).
//
// At least one operand is odd on entry and every reduction is unimodular,
// so at least one operand stays odd; the tail relies on this.

#include "mpn/halfgcd_steps.h"

using namespace zrv;

extern "C" {

// {gp, result} = gcd({up, un}, {vp, n}); un >= n >= 1, vp[n - 1] != 0, at
// least one operand odd.  Both operands are destroyed; gp needs n limbs and
// may equal vp.
mp_size_t mpn_gcd(mp_ptr gp, mp_ptr up, mp_size_t un, mp_ptr vp, mp_size_t n) noexcept {
  ZRV_ASSERT(un >= n && n >= 1 && vp[n - 1] != 0);
  ZRV_ASSERT(((up[0] | vp[0]) & 1) == 1);
  TmpScope tmp;

  // Scratch: one block for the whole call.
  mp_size_t talloc = gcd_reduce_scratch(n, GCD_HALFGCD_MIN);
  if (un > n) talloc = std::max(talloc, un - n + 1);
  mp_ptr tp = ZRV_TMP_LIMBS(tmp, talloc);

  // Balance: bring u down to n limbs.
  if (un > n) {
    mpn_tdiv_qr(tp, up, 0, up, un, vp, n);
    if (mpn_zero_p(up, n)) {
      mpn_copyi(gp, vp, n);
      return n;
    }
  }

  // Reduction: half-GCD and Lehmer steps down to two limbs.
  gcd_store_context ctx{gp, 0};
  gcd_steps steps;
  n = gcd_reduce(up, vp, n, GCD_HALFGCD_MIN, steps, gcd_store_hook, &ctx, tp);
  if (n == 0) return ctx.gn;

  // Tail: two limbs or one; make u the odd operand.
  if ((up[0] & 1) == 0) std::swap(up, vp);
  ZRV_ASSERT(up[0] & 1);
  if (n == 1) {
    ZRV_ASSERT(vp[0] != 0);
    gp[0] = mpn_gcd_odd_1(up[0], vp[0] >> count_trailing_zeros(vp[0]));
    return 1;
  }
  limb v0 = vp[0], v1 = vp[1];
  if (v0 == 0) {
    v0 = v1;
    v1 = 0;
  }
  ZRV_ASSERT(v0 != 0);
  if ((v0 & 1) == 0) {
    int c = count_trailing_zeros(v0);
    v0 = (v0 >> c) | (v1 << (LIMB_BITS - c));
    v1 >>= c;
  }
  mp_double_limb_t g = mpn_gcd_odd_2(up[1], up[0], v1, v0);
  gp[0] = g.d0;
  gp[1] = g.d1;
  return 1 + (g.d1 != 0);
}

}  // extern "C"
