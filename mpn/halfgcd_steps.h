// halfgcd_steps.h -- the Lehmer step, the half-GCD step and the half-GCD
// recursion, written once for every quantity that rides along with them.
//
// The GCD needs only the reduction matrices.  The Jacobi symbol needs in
// addition every quotient that goes into a matrix (its low two bits and the
// operand it reduced), and it needs exactly those quotients: one short when
// the Lehmer step cuts the last one back, 1 for the opening subtraction,
// nothing for a step that gives up.  The routines below therefore report
// each quotient they record to a step observer, a small value type with
//
//   void quotient(unsigned d, limb q)   q (low limb) taken out of operand
//                                       1 - d: d = 1 when a multiple of b
//                                       left a, d = 0 when one of a left b
//   static constexpr mp_size_t RECURSE_MIN
//                                       size from which the half-GCD recurses
//   static constexpr bool APPROXIMATE   the top-half reduction may use the
//                                       approximate half-GCD (which skips
//                                       quotients, so only without tracking)
//   lehmer(ah, al, bh, bl, M)           the Lehmer step for this observer
//   halfgcd(ap, bp, n, M, tp)           the half-GCD for this observer
//
// The observer of the plain GCD (gcd_steps below) is empty and every call
// on it compiles away; the Jacobi observer (mpn/jacobi.h) carries the
// symbol's state.  The Lehmer step works on a copy of the observer and
// commits it only when it returns a matrix, so a step that gives up leaves
// the state as it found it.

#ifndef ZRV_MPN_HALFGCD_STEPS_H
#define ZRV_MPN_HALFGCD_STEPS_H

#include "mpn/gcd.h"
#include "mpn/thresholds.h"

namespace zrv {

// The plain GCD: matrices only.
struct gcd_steps {
  static constexpr mp_size_t RECURSE_MIN = HALFGCD_RECURSE_MIN;
  static constexpr bool APPROXIMATE = true;
  void quotient(unsigned, limb) {}
  int lehmer(limb ah, limb al, limb bh, limb bl, halfgcd_matrix1 *M) {
    return mpn_halfgcd_2limb(ah, al, bh, bl, M);
  }
  mp_size_t halfgcd(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, mp_ptr tp) {
    return mpn_halfgcd(ap, bp, n, M, tp);
  }
};

// Outcome of one reduction inside the Lehmer step.
enum class lehmer_outcome { next, done, one_limb };

// Two-limb phase of the Lehmer step: reduce x = (xh:xl) by y = (yh:yl),
// adding the quotient times the source column (s0, s1) to the target
// column (t0, t1) of the matrix and reporting it with d (1 when x is a, 0
// when x is b).  Stops (done) before x's high limb falls below 2, recording
// the last quotient one short; switches to the one-limb phase when x's
// high limb is below 2^32, shifting both numbers to their top 96 bits.
template <class Obs>
[[gnu::always_inline]] inline lehmer_outcome lehmer_two_limb(limb &xh, limb &xl, limb &yh, limb yl, limb &t0, limb &t1,
                                                            limb s0, limb s1, unsigned d, Obs &o) {
  constexpr limb HALF = limb(1) << 32;
  if (xh == yh) return lehmer_outcome::done;
  if (xh < HALF) {
    xh = (xh << 32) + (xl >> 32);
    yh = (yh << 32) + (yl >> 32);
    return lehmer_outcome::one_limb;
  }
  sub_ddmmss(xh, xl, xh, xl, yh, yl);
  if (xh < 2) return lehmer_outcome::done;
  if (xh <= yh) {
    t0 += s0;
    t1 += s1;
    o.quotient(d, 1);
    return lehmer_outcome::next;
  }
  limb q = div_bitwise(xh, xl, yh, yl);
  if (xh < 2) {
    t0 += q * s0;  // one short: the last subtraction is not taken
    t1 += q * s1;
    o.quotient(d, q);
    return lehmer_outcome::done;
  }
  ++q;
  t0 += q * s0;
  t1 += q * s1;
  o.quotient(d, q);
  return lehmer_outcome::next;
}

// One-limb phase: the same on the top 96 bits in one limb each, stopping
// before x falls below 2^33.  Returns true when the step is done.
template <class Obs>
[[gnu::always_inline]] inline bool lehmer_one_limb(limb &x, limb y, limb &t0, limb &t1, limb s0, limb s1, unsigned d,
                                                   Obs &o) {
  constexpr limb SINGLE_STOP = limb(1) << 33;
  x -= y;
  if (x < SINGLE_STOP) return true;
  if (x <= y) {
    t0 += s0;
    t1 += s1;
    o.quotient(d, 1);
    return false;
  }
  limb q = x / y;
  x %= y;
  if (x < SINGLE_STOP) {
    t0 += q * s0;
    t1 += q * s1;
    o.quotient(d, q);
    return true;
  }
  ++q;
  t0 += q * s0;
  t1 += q * s1;
  o.quotient(d, q);
  return false;
}

// The Lehmer step (mpn/halfgcd_2limb.cpp explains the method): a reduction
// matrix from the top 128 bits (ah:al, bh:bl) of both operands, each
// recorded quotient also reported to obs.  Reducing a by b adds q times
// column 0 to column 1 (d = 1); reducing b by a adds q times column 1 to
// column 0 (d = 0).  Returns 1 with M (and obs updated), or 0 with both
// untouched.
template <class Obs>
inline int lehmer_step(limb ah, limb al, limb bh, limb bl, halfgcd_matrix1 *M, Obs &obs) {
  limb u00, u01, u10, u11;
  Obs o = obs;
  lehmer_outcome step;
  // Too little information in the leading limbs.
  if (ah < 2 || bh < 2) return 0;

  // Opening subtraction: it decides the starting matrix.
  if (ah > bh || (ah == bh && al > bl)) {
    sub_ddmmss(ah, al, ah, al, bh, bl);
    if (ah < 2) return 0;
    u00 = u01 = u11 = 1;
    u10 = 0;
    o.quotient(1, 1);
  } else {
    sub_ddmmss(bh, bl, bh, bl, ah, al);
    if (bh < 2) return 0;
    u00 = u10 = u11 = 1;
    u01 = 0;
    o.quotient(0, 1);
  }
  if (ah < bh) goto reduce_b;

  // Two-limb phase, alternately reducing a by b and b by a.
  for (;;) {
    step = lehmer_two_limb(ah, al, bh, bl, u01, u11, u00, u10, 1, o);
    if (step == lehmer_outcome::done) goto done;
    if (step == lehmer_outcome::one_limb) goto single_a;
  reduce_b:
    step = lehmer_two_limb(bh, bl, ah, al, u00, u10, u01, u11, 0, o);
    if (step == lehmer_outcome::done) goto done;
    if (step == lehmer_outcome::one_limb) goto single_b;
  }

  // One-limb phase.
  for (;;) {
  single_a:
    if (lehmer_one_limb(ah, bh, u01, u11, u00, u10, 1, o)) goto done;
  single_b:
    if (lehmer_one_limb(bh, ah, u00, u10, u01, u11, 0, o)) goto done;
  }

done:
  M->u00 = u00;
  M->u01 = u01;
  M->u10 = u10;
  M->u11 = u11;
  obs = o;
  return 1;
}

// Context of the half-GCD step's subtract-and-divide hook.
template <class Obs>
struct halfgcd_step_context {
  halfgcd_matrix *M;
  Obs *obs;
};

// Quotient hook of the half-GCD step: fold q into column d of M (using the
// space behind the quotient as scratch) and report it.  The GCD is never
// found here; a quotient cut back to zero changes nothing.
template <class Obs>
void halfgcd_step_hook(void *p, mp_srcptr gp, mp_size_t, mp_srcptr qp, mp_size_t qn, int d) noexcept {
  ZRV_ASSERT(gp == nullptr && d >= 0);
  (void)gp;
  qn = normalize(qp, qn);
  if (qn == 0) return;
  auto *ctx = static_cast<halfgcd_step_context<Obs> *>(p);
  // A one-limb quotient needs no scratch (it may be a constant).
  mp_ptr tp = qn > 1 ? const_cast<mp_ptr>(qp) + qn : nullptr;
  mpn_halfgcd_matrix_update_q(ctx->M, qp, qn, static_cast<unsigned>(d), tp);
  ctx->obs->quotient(static_cast<unsigned>(d), qp[0]);
}

// One reduction of {ap, n}, {bp, n} that keeps both above s limbs, folded
// into M and reported to obs: a Lehmer step on the leading 128 bits when
// it succeeds, else the subtract-and-divide step with the floor s.  When
// n = s + 1 and both top limbs are below 4 the leading limbs say too
// little for a Lehmer step and the division is taken directly.  tp needs
// n limbs.  Returns the new size, or 0 when no step is possible.
template <class Obs>
inline mp_size_t halfgcd_step(mp_size_t n, mp_ptr ap, mp_ptr bp, mp_size_t s, halfgcd_matrix *M, Obs &obs,
                              mp_ptr tp) {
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
    if (obs.lehmer(ah, al, bh, bl, &M1)) {
      mpn_halfgcd_matrix_mul_1(M, &M1, tp);
      mpn_copyi(tp, ap, n);
      return mpn_matrix1_inverse_mul_vector(&M1, ap, tp, bp, n);
    }
  }
subtract:
  halfgcd_step_context<Obs> ctx{M, &obs};
  return mpn_gcd_subtract_divide_step(ap, bp, n, s, halfgcd_step_hook<Obs>, &ctx, tp);
}

// The half-GCD recursion (mpn/halfgcd.cpp explains it) on {ap, n},
// {bp, n}, accumulating into M (initialised for at least n limbs) and
// reporting every quotient to obs; tp needs mpn_halfgcd_itch(n) limbs.
// Returns the new size, or 0 if nothing was reduced.
template <class Obs>
mp_size_t halfgcd_recursion(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, Obs &obs, mp_ptr tp) {
  mp_size_t s = n / 2 + 1;
  bool success = false;
  if (n <= s) return 0;  // n <= 2
  ZRV_ASSERT((ap[n - 1] | bp[n - 1]) != 0);
  ZRV_ASSERT(M->alloc > (n + 1) / 2 - 1);

  if (n >= Obs::RECURSE_MIN) {
    mp_size_t n2 = 3 * n / 4 + 1;

    // Top half: a half-GCD of the top n - n/2 limbs, applied to the whole.
    mp_size_t p = n / 2;
    mp_size_t nn;
    if constexpr (Obs::APPROXIMATE) {
      nn = mpn_halfgcd_reduce(M, ap, bp, n, p, tp);
    } else {
      nn = obs.halfgcd(ap + p, bp + p, n - p, M, tp);
      if (nn > 0) nn = mpn_halfgcd_matrix_adjust(M, p + nn, ap, bp, p, tp);
    }
    if (nn) {
      n = nn;
      success = true;
    }

    // Catch-up steps: single steps down to about 3n/4.
    while (n > n2) {
      nn = halfgcd_step(n, ap, bp, s, M, obs, tp);
      if (!nn) return success ? n : 0;
      n = nn;
      success = true;
    }

    // Second half: a half-GCD of the top 2(n - s) - 1 limbs, its matrix
    // multiplied into M.
    if (n > s + 2) {
      p = 2 * s - n + 1;
      halfgcd_matrix M1;
      mpn_halfgcd_matrix_init(&M1, n - p, tp);
      mp_ptr scratch = tp + halfgcd_matrix_itch(n - p);
      nn = obs.halfgcd(ap + p, bp + p, n - p, &M1, scratch);
      if (nn > 0) {
        n = mpn_halfgcd_matrix_adjust(&M1, p + nn, ap, bp, p, scratch);
        mpn_halfgcd_matrix_mul(M, &M1, scratch);
        success = true;
      }
    }
  }

  // Final steps: single steps until none keeps both operands above s limbs.
  for (;;) {
    mp_size_t nn = halfgcd_step(n, ap, bp, s, M, obs, tp);
    if (!nn) return success ? n : 0;
    n = nn;
    success = true;
  }
}

// The reduction loop shared by mpn_gcd and mpn_jacobi_n on {ap, n},
// {bp, n}: half-GCD reductions of the top n - 2n/3 limbs from halfgcd_min
// limbs up, then Lehmer steps down to two limbs, with the subtract-and-
// divide step (hook, ctx) whenever a matrix step makes no progress.  tp
// holds gcd_reduce_scratch(n, halfgcd_min) limbs; a Lehmer product goes
// there and the pointers ap and tp then trade places.  Returns the size
// left (1 or 2), or 0 when the subtract-and-divide step finished the
// computation through its hook.
inline mp_size_t gcd_reduce_scratch(mp_size_t n, mp_size_t halfgcd_min) {
  if (n < halfgcd_min) return n;
  mp_size_t p = 2 * n / 3;
  return std::max(n, halfgcd_matrix_itch(n - p) + std::max(mpn_halfgcd_itch(n - p), p + n - 1));
}

template <class Obs>
inline mp_size_t gcd_reduce(mp_ptr &ap, mp_ptr bp, mp_size_t n, mp_size_t halfgcd_min, Obs &obs,
                            gcd_step_hook *hook, void *ctx, mp_ptr &tp) {
  // Half-GCD reductions.
  while (n >= halfgcd_min) {
    mp_size_t p = 2 * n / 3;
    halfgcd_matrix M;
    mpn_halfgcd_matrix_init(&M, n - p, tp);
    mp_ptr scratch = tp + halfgcd_matrix_itch(n - p);
    mp_size_t nn = obs.halfgcd(ap + p, bp + p, n - p, &M, scratch);
    if (nn > 0) {
      n = mpn_halfgcd_matrix_adjust(&M, p + nn, ap, bp, p, scratch);
    } else {
      n = mpn_gcd_subtract_divide_step(ap, bp, n, 0, hook, ctx, tp);
      if (n == 0) return 0;
    }
  }

  // Lehmer steps; the product goes to the scratch, which then takes a's
  // place.
  while (n > 2) {
    limb ah, al, bh, bl;
    top_two_limbs(ap, bp, n, ah, al, bh, bl);
    halfgcd_matrix1 M;
    if (obs.lehmer(ah, al, bh, bl, &M)) {
      n = mpn_matrix1_inverse_mul_vector(&M, tp, ap, bp, n);
      std::swap(ap, tp);
    } else {
      n = mpn_gcd_subtract_divide_step(ap, bp, n, 0, hook, ctx, tp);
      if (n == 0) return 0;
    }
  }
  return n;
}

}  // namespace zrv

#endif  // ZRV_MPN_HALFGCD_STEPS_H
