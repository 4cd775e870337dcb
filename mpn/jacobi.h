// Internal pieces of the Jacobi-symbol kernel: the sign-tracking state
// carried through GCD-style reductions, and its transition table.
//
// The state packs what the final sign needs to know about the low bits of
// the two operands together with the sign accumulated so far:
//   bits = 4 (a mod 4) + (b AND 2) + s
// at the start; every quotient q taken out of one operand moves it to
//   jacobi_update_table[8 bits + 4 d + (q mod 4)]
// (d = 1: a multiple of b left a; d = 0: a multiple of a left b).  Bit 0
// is the sign so far; states 16 and above say that the symbol at the end
// is read with the operands exchanged.  JACOBI_BITS_FAIL marks a common
// factor, after which the symbol is 0.

#ifndef ZRV_MPN_JACOBI_H
#define ZRV_MPN_JACOBI_H

#include "zrv-impl.h"
#include "mpn/thresholds.h"

namespace zrv {

constexpr unsigned JACOBI_BITS_FAIL = 31;

extern const unsigned char jacobi_update_table[208];

// The starting state from the low limbs of a and b and the sign bit s.
inline unsigned jacobi_init(limb a, limb b, unsigned s) {
  return static_cast<unsigned>(((a & 3) << 2) + (b & 2) + s);
}

// The state after a quotient with low limb q was taken out of operand d.
inline unsigned jacobi_update(unsigned bits, unsigned d, limb q) {
  ZRV_ASSERT(bits < 26 && d < 2);
  return jacobi_update_table[(bits << 3) + (d << 2) + (q & 3)];
}

// +1 or -1 from bit 0 of a state.
inline int jacobi_finish(unsigned bits) { return 1 - 2 * static_cast<int>(bits & 1); }

// Sign bits in bit 1: the factor (2/b)^t for odd b, and reciprocity.
inline unsigned jacobi_twos_bit1(unsigned t, limb b) {
  return (t & 1) ? static_cast<unsigned>((b ^ (b >> 1)) & 2) : 0;
}
inline unsigned jacobi_recip_bit1(limb a, limb b) { return static_cast<unsigned>(a & b & 2); }

// Step observer of the Lehmer step and the half-GCD (mpn/halfgcd_steps.h)
// for the symbol: the state, moved through every recorded quotient.
struct jacobi_steps {
  unsigned bits;
  static constexpr mp_size_t RECURSE_MIN = HALFGCD_JACOBI_RECURSE_MIN;
  static constexpr bool APPROXIMATE = false;
  void quotient(unsigned d, limb q) { bits = jacobi_update(bits, d, q); }
  int lehmer(limb ah, limb al, limb bh, limb bl, halfgcd_matrix1 *M) {
    return mpn_halfgcd_2limb_jacobi(ah, al, bh, bl, M, &bits);
  }
  mp_size_t halfgcd(mp_ptr ap, mp_ptr bp, mp_size_t n, halfgcd_matrix *M, mp_ptr tp) {
    return mpn_halfgcd_jacobi(ap, bp, n, M, &bits, tp);
  }
};

// Hook of the subtract-and-divide step inside mpn_jacobi_n: ctx is the
// state.  A GCD other than 1 means a common factor.
void jacobi_hook(void *ctx, mp_srcptr gp, mp_size_t gn, mp_srcptr qp, mp_size_t qn, int d) noexcept;

}  // namespace zrv

#endif
