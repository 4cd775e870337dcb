// The subtract-and-divide step, the fallback of every GCD-type loop.
//
// A Lehmer or half-GCD step fails when the leading limbs say too little:
// one operand is much smaller than the other, or the two are very close.
// Then one subtraction b - a (which handles the close case cheaply and
// exactly) followed by one full division of the larger operand by the
// smaller (which handles the unbalanced case) always makes progress.
//
// Two modes share the code.  With the size floor s = 0 (plain and extended
// GCD) the step may finish the computation: when an operand becomes zero
// or the two become equal, the hook receives the GCD.  With s > 0 (inside
// a half-GCD) no operand may be reduced to s limbs or fewer: a subtraction
// that would do so is undone, and a division whose remainder would be too
// small takes one quotient less (adding the divisor back), which leaves a
// remainder above the divisor's s + 1 limbs.
//
// Every reduction is reported to the hook as a quotient together with
// d, the operand it reduced in the caller's labelling: d = 0 when a
// multiple of a was subtracted from b, d = 1 when a multiple of b was
// subtracted from a.  The step swaps its local pointers freely and keeps
// the labelling in a flag.
//
// The step in order: order (a < b), floor (a too small), subtract (b - a),
// record (report the subtraction), divide (b mod a), short remainder (one
// quotient less within a half-GCD), report (the quotient).

#include "mpn/gcd.h"

using namespace zrv;

namespace {

const limb one_limb = 1;

}  // namespace

namespace zrv {

void gcd_store_hook(void *p, mp_srcptr gp, mp_size_t gn, mp_srcptr, mp_size_t, int) noexcept {
  if (gp == nullptr) return;
  auto *ctx = static_cast<gcd_store_context *>(p);
  mpn_copyi(ctx->gp, gp, gn);
  ctx->gn = gn;
}

}  // namespace zrv

extern "C" {

// One subtraction and one division on {ap, n}, {bp, n} (not both top
// limbs zero), reporting through hook; tp needs n limbs (the quotient goes
// at its start and hooks may use the space behind it).  Returns the new
// size, or 0 when the GCD was handed to the hook (s = 0) or no reduction
// keeps both operands above s limbs (s > 0).
mp_size_t mpn_gcd_subtract_divide_step(mp_ptr ap, mp_ptr bp, mp_size_t n, mp_size_t s, gcd_step_hook *hook,
                                          void *ctx, mp_ptr tp) noexcept {
  ZRV_ASSERT(n > 0 && (ap[n - 1] | bp[n - 1]) != 0);
  mp_size_t an = normalize(ap, n), bn = normalize(bp, n);
  int swapped = 0;

  // Order: arrange a < b.
  if (an == bn) {
    int c = mpn_cmp(ap, bp, an);
    if (c == 0) {
      // Equal operands: for the extended GCD, d = -1 lets the hook pick
      // the smaller cofactor.
      if (s == 0) hook(ctx, ap, an, nullptr, 0, -1);
      return 0;
    }
    if (c > 0) {
      std::swap(ap, bp);
      swapped ^= 1;
    }
  } else if (an > bn) {
    std::swap(ap, bp);
    std::swap(an, bn);
    swapped ^= 1;
  }

  // Floor: a too small (with s = 0: a is zero and b is the GCD).
  if (an <= s) {
    if (s == 0) hook(ctx, bp, bn, nullptr, 0, swapped ^ 1);
    return 0;
  }

  // Subtract: b <- b - a, undone if it leaves b too small.
  [[maybe_unused]] limb bw = mpn_sub(bp, bp, bn, ap, an);
  ZRV_ASSERT(bw == 0);
  bn = normalize(bp, bn);
  if (bn <= s) {
    limb cy = mpn_add(bp, ap, an, bp, bn);
    if (cy) bp[an] = cy;
    return 0;
  }

  // Record: report the subtraction and re-arrange a < b.
  if (an == bn) {
    int c = mpn_cmp(ap, bp, an);
    if (c == 0) {
      if (s > 0) {
        // b - a = a: the subtraction stands as a reduction of its own.
        // The step reports it with the common size rather than 0, since
        // the caller's operands and matrix have already changed.
        hook(ctx, nullptr, 0, &one_limb, 1, swapped);
        return an;
      }
      hook(ctx, bp, bn, nullptr, 0, swapped);
      return 0;
    }
    hook(ctx, nullptr, 0, &one_limb, 1, swapped);
    if (c > 0) {
      std::swap(ap, bp);
      swapped ^= 1;
    }
  } else {
    hook(ctx, nullptr, 0, &one_limb, 1, swapped);
    if (an > bn) {
      std::swap(ap, bp);
      std::swap(an, bn);
      swapped ^= 1;
    }
  }

  // Divide: b <- b mod a, quotient at tp.
  mpn_tdiv_qr(tp, bp, 0, bp, bn, ap, an);
  mp_size_t qn = bn - an + 1;
  bn = normalize(bp, an);

  // Short remainder: one of s limbs or fewer.
  mp_size_t rn = an;
  if (bn <= s) {
    if (s == 0) {
      hook(ctx, ap, an, tp, qn, swapped);
      return 0;
    }
    // One quotient less: b <- b + a.
    if (bn == 0) {
      mpn_copyi(bp, ap, an);
    } else {
      limb cy = mpn_add(bp, ap, an, bp, bn);
      if (cy) {
        bp[an] = cy;
        ++rn;
      }
    }
    decr_u(tp, 1);
  }

  // Report: the quotient of the division.
  hook(ctx, nullptr, 0, tp, qn, swapped);
  return rn;
}

}  // extern "C"
