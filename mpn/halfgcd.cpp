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
//   Top half.  A half-GCD of the top half (p = n/2), applied to the whole:
//      n shrinks to about 3n/4.  From HALFGCD_REDUCE_APPR_MIN limbs the
//      matrix comes from the approximate half-GCD (mpn/halfgcd_reduce.cpp).
//   Catch-up steps.  Single steps until n <= 3n/4 + 1, in case the first
//      reduction was short.
//   Second half.  A second recursive half-GCD on the top 2(n - s) - 1
//      limbs (p = 2s - n + 1), whose result is about s limbs: the two
//      matrices multiply into the answer.
//   Final steps.  Single steps until none is possible without going to s
//      limbs.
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
// The recursion and the step are written once, in mpn/halfgcd_steps.h, for
// this plain form and for the Jacobi symbol's form (mpn/halfgcd_jacobi.cpp),
// which reports every quotient to the symbol's state.
//
// Scratch.  Write T(n) for the limbs the recursion on n limbs writes.
// Below HALFGCD_RECURSE_MIN only steps run, and a step needs n limbs (a
// copy of a, or the quotient and the matrix update behind it).  Above it,
// with s = floor(n/2) + 1:
//   - the top half recurses on ceil(n/2) limbs at tp, T(ceil(n/2)), then
//     adjusts with 2 (p + M.size) <= 2 (floor(n/2) + ceil(n/4) + 1) limbs
//     (from HALFGCD_REDUCE_APPR_MIN the reduction driver first copies the
//     top limbs, ceil(n/2) each, and recurses behind them: n + T(n/2));
//   - the second half starts from n' <= floor(3n/4) + 1 limbs, so it works
//     on m = 2(n' - s) - 1 <= n/2 limbs; its matrix M1 takes
//     4 (floor((m + 1)/2) + 1) <= n + 4 limbs at tp, and behind it the
//     larger of T(m), the adjustment (2 (p' + M1.size) <= 2 n') and the
//     2x2 matrix product (3 (M.size + M1.size) + 5, both sizes about n/4);
// so T(n) <= n + 4 + max(T(n/2), 3n/2 + 11), which solves to 2.5 n plus a
// few limbs: the second half's matrix with its adjustment or product
// behind it.  (Measured high-water mark: 2.5 n + 6 limbs from 101 to 40000
// limbs, for this form and the approximate one alike.)
//
// mpn_halfgcd_itch returns 20 ceil(n/4) + 22 k + 101, k the depth of the
// recursion.  It is a bound by induction on the depth: with
// T(n/2) <= 5 n/2 + 22 (k - 1) + 101 the recurrence gives at most
// n + 4 + 5 n/2 + 22 (k - 1) + 101 plus the roundings of the halvings,
// which the 22 limbs a level absorb; the 101 covers the step-only sizes.
// Its leading term, 5 n, is twice what the recursion needs.  The formula
// stays as it is: every caller (the GCD, the extended GCD, the Jacobi
// symbol, the reduction driver) sizes its temporary block with it, so it
// decides the allocation sizes those routines make.

#include "mpn/halfgcd_steps.h"

#include <bit>

using namespace zrv;

extern "C" {

// One reduction of {ap, n}, {bp, n} that keeps both above s limbs, folded
// into M; tp needs n limbs.  Returns the new size, or 0 when no step is
// possible.
mp_size_t mpn_halfgcd_step(mp_size_t n, mp_ptr ap, mp_ptr bp, mp_size_t s, halfgcd_matrix *M,
                           mp_ptr tp) noexcept {
  gcd_steps steps;
  return halfgcd_step(n, ap, bp, s, M, steps, tp);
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
  gcd_steps steps;
  return halfgcd_recursion(ap, bp, n, M, steps, tp);
}

}  // extern "C"
