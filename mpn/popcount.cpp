// Population count and Hamming distance.
//
// Bytes are counted in parallel (SWAR: pairs, nibbles, bytes) and the byte
// counts of several limbs are summed before the one horizontal add per
// group, the scalar form of counting bytes in vector lanes.  A group of
// 8 limbs gives byte counts of at most 64 per lane (fits in a byte, since
// each lane sums at most 8 bytes of value 8); the horizontal add then folds
// the lanes with one multiply.  On x86-64 with the popcnt instruction the
// compiler turns std::popcount into it directly.

#include "zrv-impl.h"

using namespace zrv;

namespace {

constexpr limb M1 = 0x5555555555555555ULL;
constexpr limb M2 = 0x3333333333333333ULL;
constexpr limb M4 = 0x0f0f0f0f0f0f0f0fULL;
constexpr limb H01 = 0x0101010101010101ULL;
constexpr limb M8 = 0x00ff00ff00ff00ffULL;
constexpr limb H0001 = 0x0001000100010001ULL;

// Byte-lane counts of one limb (each lane 0..8).
inline limb byte_counts(limb x) {
  x -= (x >> 1) & M1;
  x = (x & M2) + ((x >> 2) & M2);
  return (x + (x >> 4)) & M4;
}

template <typename Load>
inline mp_bitcnt_t count_bits(mp_size_t n, Load load) {
  mp_bitcnt_t total = 0;
  mp_size_t i = 0;
  // Groups of 8 limbs: lanes reach at most 8 * 8 = 64 < 256.
  for (; i + 8 <= n; i += 8) {
    limb acc = 0;
    for (int k = 0; k < 8; ++k) acc += byte_counts(load(i + k));
    acc = (acc & M8) + ((acc >> 8) & M8);
    total += (acc * H0001) >> 48;
  }
  for (; i < n; ++i) total += (byte_counts(load(i)) * H01) >> 56;
  return total;
}

}  // namespace

extern "C" {

mp_bitcnt_t mpn_popcount(mp_srcptr up, mp_size_t n) noexcept {
  return count_bits(n, [up](mp_size_t i) { return up[i]; });
}

mp_bitcnt_t mpn_hamdist(mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return count_bits(n, [up, vp](mp_size_t i) { return up[i] ^ vp[i]; });
}

}  // extern "C"
