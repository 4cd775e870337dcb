// Perfect-square test.
//
// Most numbers are not squares, and a residue test rejects nearly all of
// them for the cost of one pass over the limbs, before any root is taken:
//  1. The low byte: only 44 of the 256 residues modulo 256 are squares.
//  2. One residue r modulo 2^48 - 1 = 3^2 5 7 13 17 97 241 257 673 (from
//     mpn_mod_34lsub1, folded below 2^49), then the residues of r modulo
//     91 = 7 13, 85 = 5 17, 9 and 97 are looked up in bit maps of the
//     squares modulo each.  Of uniformly distributed non-squares the
//     filters pass (44/256)(28/91)(27/85)(4/9)(49/97), about one in 265.
//  3. Only the survivors pay for a square root (without remainder).
//
// Residues without division
// -------------------------
// For d | 2^48 - 1, d odd, and r < 2^49, let inv = d^-1 mod 2^49 and
// t = r inv mod 2^49.  Then idx = floor(t d / 2^49) satisfies
// t d = r + idx 2^49, so idx 2^49 = -r (mod d): idx determines r mod d
// (2^49 is invertible modulo d) and runs over 0..d-1.  Bit idx of d's map
// is therefore set exactly when (-idx 2^49) mod d is a square modulo d,
// and one multiplication, one mask and one more multiplication replace the
// division.

#include "mpn/sqrt.h"

namespace zrv {

namespace {

// Bit j set when j is a square modulo 256.
constexpr limb sq_mod256[4] = {0x0202021202030213, 0x0202021202020213, 0x0202021202030212, 0x0202021202020212};

struct ResidueFilter {
  limb d;
  limb inv;         // d^-1 mod 2^49
  limb map_lo;      // bits 0..63 of the map
  limb map_hi;      // bits 64..d-1
};

// In the order of testing: the stronger filters first.
constexpr ResidueFilter filters[4] = {
    {91, 0xFD2FD2FD2FD3, 0x8850A206953820E1, 0x2191240},
    {85, 0xFCFCFCFCFCFD, 0x10B48C4B4206A105, 0x82158},
    {9, 0xE38E38E38E39, 0x93, 0},
    {97, 0xFD5C5F02A3A1, 0x6067981B8B451B5F, 0x1EB628B47},
};

constexpr limb MASK49 = (limb(1) << 49) - 1;

}  // namespace

// Does the filter for d let the residue r < 2^49 through?
bool square_residue_ok(limb r, int which) {
  const ResidueFilter &f = filters[which];
  const limb idx = (((r * f.inv) & MASK49) * f.d) >> 49;
  const limb word = idx < 64 ? f.map_lo : f.map_hi;
  return (word >> (idx & 63)) & 1;
}

}  // namespace zrv

using namespace zrv;

extern "C" {

// 1 when {a, n} is a perfect square, else 0.  n >= 1, a[n-1] != 0.
int mpn_is_square(mp_srcptr a, mp_size_t n) noexcept {
  ZRV_ASSERT(n >= 1 && a[n - 1] != 0);
  const limb low = a[0] & 0xff;
  if (((sq_mod256[low >> 6] >> (low & 63)) & 1) == 0) return 0;

  limb r = mpn_mod_34lsub1(a, n);
  r = (r & ((limb(1) << 48) - 1)) + (r >> 48);
  for (int i = 0; i < 4; ++i)
    if (!square_residue_ok(r, i)) return 0;

  TmpScope tmp;
  mp_ptr root = ZRV_TMP_LIMBS(tmp, (n + 1) / 2);
  return mpn_sqrtrem(root, nullptr, a, n) == 0;
}

}  // extern "C"
