// Jacobi symbol of two n-limb numbers by GCD-style reduction.
//
// Method.  Euclid's algorithm run on (a, b) changes the symbol in a way
// that depends only on each quotient's low two bits, on which operand it
// reduced, and on the low bits of the operands: the state of
// mpn/jacobi.h follows all of that, so the reduction can use every tool of
// the GCD (half-GCD matrices, Lehmer matrices, the subtract-and-divide
// step) as long as each quotient is reported to the state.  The regimes
// are those of mpn_gcd:
//
//   Half-GCD (n >= JACOBI_HALFGCD_MIN).  The top n - p limbs, p = 2n/3, go
//   through mpn_halfgcd_jacobi; the matrix is applied to the whole with the
//   matrix adjustment.
//   Lehmer (n > 2).  mpn_halfgcd_2limb_jacobi on the leading 128 bits.
//   Tail (n <= 2).  The binary routines, with the operands exchanged first
//   when the state says the symbol is to be read the other way round.
//
// When a matrix step makes no progress the subtract-and-divide step takes
// over with the hook below; if it ends the computation it has found the
// GCD: 1 leaves the sign in the state, anything else makes the symbol 0.
// The half-GCD and Lehmer loops are those of mpn_gcd (gcd_reduce in
// mpn/halfgcd_steps.h) with the Jacobi step observer.  The steps of
// mpn_jacobi_n: scratch, reduction, tail.

#include "mpn/halfgcd_steps.h"
#include "mpn/jacobi.h"

using namespace zrv;

namespace zrv {

// Rows are states, columns d = 0 with q mod 4 = 0..3, then d = 1.
const unsigned char jacobi_update_table[208] = {
    0,  0,  0,  0,  0,  12, 8,  4,   //  0
    1,  1,  1,  1,  1,  13, 9,  5,   //  1
    2,  2,  2,  2,  2,  6,  10, 14,  //  2
    3,  3,  3,  3,  3,  7,  11, 15,  //  3
    4,  16, 6,  18, 4,  0,  12, 8,   //  4
    5,  17, 7,  19, 5,  1,  13, 9,   //  5
    6,  18, 4,  16, 6,  10, 14, 2,   //  6
    7,  19, 5,  17, 7,  11, 15, 3,   //  7
    8,  10, 9,  11, 8,  4,  0,  12,  //  8
    9,  11, 8,  10, 9,  5,  1,  13,  //  9
    10, 9,  11, 8,  10, 14, 2,  6,   // 10
    11, 8,  10, 9,  11, 15, 3,  7,   // 11
    12, 22, 24, 20, 12, 8,  4,  0,   // 12
    13, 23, 25, 21, 13, 9,  5,  1,   // 13
    25, 21, 13, 23, 14, 2,  6,  10,  // 14
    24, 20, 12, 22, 15, 3,  7,  11,  // 15
    16, 6,  18, 4,  16, 16, 16, 16,  // 16
    17, 7,  19, 5,  17, 17, 17, 17,  // 17
    18, 4,  16, 6,  18, 22, 19, 23,  // 18
    19, 5,  17, 7,  19, 23, 18, 22,  // 19
    20, 12, 22, 24, 20, 20, 20, 20,  // 20
    21, 13, 23, 25, 21, 21, 21, 21,  // 21
    22, 24, 20, 12, 22, 19, 23, 18,  // 22
    23, 25, 21, 13, 23, 18, 22, 19,  // 23
    24, 20, 12, 22, 15, 3,  7,  11,  // 24
    25, 21, 13, 23, 14, 2,  6,  10,  // 25
};

void jacobi_hook(void *p, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d) noexcept {
  auto *bitsp = static_cast<unsigned *>(p);
  if (gp != nullptr) {
    ZRV_ASSERT(gn > 0);
    if (gn != 1 || gp[0] != 1) {
      *bitsp = JACOBI_BITS_FAIL;
      return;
    }
  }
  (void)qn;
  if (qp != nullptr) {
    ZRV_ASSERT(qn > 0 && d >= 0);
    *bitsp = jacobi_update(*bitsp, static_cast<unsigned>(d), qp[0]);
  }
}

}  // namespace zrv

extern "C" {

// (a/b) from {ap, n}, {bp, n} (not both top limbs zero, at least one odd)
// and the starting state bits (jacobi_init).  Both operands are destroyed.
int mpn_jacobi_n(mp_ptr ap, mp_ptr bp, mp_size_t n, unsigned bits) noexcept {
  ZRV_ASSERT(n > 0 && (ap[n - 1] | bp[n - 1]) != 0);
  ZRV_ASSERT(((ap[0] | bp[0]) & 1) == 1);
  TmpScope tmp;

  // Scratch: one block for the whole call.
  mp_ptr tp = ZRV_TMP_LIMBS(tmp, gcd_reduce_scratch(n, JACOBI_HALFGCD_MIN));

  // Reduction: half-GCD and Lehmer steps down to two limbs, the state
  // following every quotient.
  jacobi_steps steps{bits};
  n = gcd_reduce(ap, bp, n, JACOBI_HALFGCD_MIN, steps, jacobi_hook, &steps.bits, tp);
  bits = steps.bits;
  if (n == 0) return bits == JACOBI_BITS_FAIL ? 0 : jacobi_finish(bits);

  // Tail: one or two limbs, b the odd one.
  if (bits >= 16) std::swap(ap, bp);
  ZRV_ASSERT(bp[0] & 1);
  if (n == 1) {
    if (bp[0] == 1) return jacobi_finish(bits);
    return mpn_jacobi_base(ap[0], bp[0], static_cast<int>(bits << 1));
  }
  return mpn_jacobi_2(ap, bp, bits & 1);
}

}  // extern "C"
