// The Lehmer step and the half-GCD with the Jacobi state threaded through.
//
// The symbol's sign after a run of Euclid steps depends only on the
// quotients (their low two bits) and on which operand each one reduced,
// so the GCD machinery can compute it as a side effect: every quotient
// that goes into a reduction matrix also goes through jacobi_update.
// What matters is that the state sees exactly the quotients the matrix
// records: the Lehmer step reports the quotient actually added into M (one
// short when the last one is cut back, 1 for the opening subtraction), and
// it commits the state only when it returns a matrix, so a step that gives
// up leaves the state as it found it.
//
// Both routines are the plain ones (mpn/halfgcd_2limb.cpp and
// mpn/halfgcd.cpp describe them) instantiated with the Jacobi step
// observer (mpn/jacobi.h); the code is in mpn/halfgcd_steps.h.  The
// approximate reduction of the plain half-GCD is not used here, since it
// skips quotients the state would need.  Scratch needs are those of
// mpn_halfgcd (mpn_halfgcd_itch).

#include "mpn/halfgcd_steps.h"
#include "mpn/jacobi.h"

using namespace zrv;

extern "C" {

// The Lehmer step of mpn_halfgcd_2limb, also moving the state *bitsp
// through every recorded quotient.  Returns 1 with M and the new state,
// or 0 with both untouched.
int mpn_halfgcd_2limb_jacobi(mp_limb_t ah, mp_limb_t al, mp_limb_t bh, mp_limb_t bl, halfgcd_matrix1 *M,
                             unsigned *bitsp) noexcept {
  jacobi_steps steps{*bitsp};
  int done = lehmer_step(ah, al, bh, bl, M, steps);
  *bitsp = steps.bits;
  return done;
}

// mpn_halfgcd on {ap, n}, {bp, n} with the state *bitsp moved through
// every quotient; M initialised for at least n limbs, tp of
// mpn_halfgcd_itch(n) limbs.  Returns the new size or 0.
mp_size_t mpn_halfgcd_jacobi(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, unsigned *bitsp,
                             mp_ptr tp) noexcept {
  jacobi_steps steps{*bitsp};
  mp_size_t nn = halfgcd_recursion(ap, bp, n, M, steps, tp);
  *bitsp = steps.bits;
  return nn;
}

}  // extern "C"
