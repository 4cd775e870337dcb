// The bit sieve of Eratosthenes over the numbers coprime to 6.
//
// Layout.  Bit b of the array (bit b mod 64 of limb b/64) stands for the
// b-th number coprime to 6 from 5 upward -- 5, 7, 11, 13, 17, 19, 23, 25,
// ... -- so the multiples of 2 and 3 take no room and a limb covers 192
// numbers.  A set bit marks a composite, a clear bit a prime.  The maps
// between bits and numbers are sieve_number and sieve_index (numtheory.h).
// Consecutive numbers coprime to 6 alternate between the classes 5 and 1
// mod 6, so moving 2p bits moves 6p in value: the multiples of a prime p
// that the sieve holds form two arithmetic progressions of step 2p bits,
// one starting at p^2 and one at p times the next number coprime to 6.
//
// Method.
//   Patterns.  The multiples of 5 and 11 repeat every 2*5*11 = 110 bits and
//     those of 7 and 13 every 182 bits.  Both patterns are generated at
//     compile time with 64 bits of overlap, so the 64 bits of a pattern at
//     any phase are one double-limb shift; each limb of the sieve starts as
//     the OR of the two patterns at its phase, and the phases advance by 64
//     modulo the period from limb to limb.
//   First block.  Limb 0 (the numbers 5 .. 193) is the constant of its exact
//     composite marks; the limbs above it take the patterns.  Numbers up to
//     210 need nothing more (the first composite without a factor below 17
//     is 17^2 = 289).  Otherwise each prime p from 17 on, read from the
//     sieve itself, marks its two progressions from p^2 up, until p^2
//     passes the end.
//   Segments.  A sieve of more than 4096 limbs sieves a first block of
//     2048 + (size mod 2048) limbs as above, then blocks of 2048 limbs (16 KB,
//     which stay in the first-level cache while every prime marks them), each
//     taking its primes from the finished part below it.  A progression that
//     starts below a block is advanced to the block's first multiple in it.
//   Tail.  The bits above n's index in the last limb are set, so counting the
//     clear bits counts the primes from 5 to n.

#include "mpz/numtheory.h"

using namespace zrv;

namespace {

constexpr mp_size_t BLOCK_LIMBS = 2048;      // segment length
constexpr mp_size_t FIRST_BLOCK_MAX = 4096;  // one unsegmented block up to here
// Exact composite marks of the first 64 numbers coprime to 6 (5 .. 193).
constexpr limb FIRST_LIMB = 0x3294c9e069128480;

constexpr bool first_limb_is_exact() {
  limb w = 0;
  for (limb b = 0; b < 64; ++b) {
    limb v = sieve_number(b + 1);
    for (limb d = 5; d * d <= v; d += 2)
      if (v % d == 0) {
        w |= limb(1) << b;
        break;
      }
  }
  return w == FIRST_LIMB;
}
static_assert(first_limb_is_exact());

// A periodic pattern of period P bits: bit t is set when sieve_number(t + 1)
// is divisible by p or q, stored for t < P + 128 so that any 64-bit window
// starting below P lies inside it.
template <limb P>
struct Pattern {
  static constexpr size_t LIMBS = (P + 128 + 63) / 64;
  std::array<limb, LIMBS> w{};
  constexpr Pattern(limb p, limb q) {
    for (limb t = 0; t < 64 * LIMBS; ++t) {
      limb v = sieve_number(t + 1);
      if (v % p == 0 || v % q == 0) w[t / 64] |= limb(1) << (t % 64);
    }
  }
  // Bits s .. s + 63 of the pattern, s < P.
  limb window(limb s) const {
    limb k = s / 64, r = s % 64;
    return r == 0 ? w[k] : (w[k] >> r) | (w[k + 1] << (64 - r));
  }
};

constexpr limb PERIOD_5_11 = 110;
constexpr limb PERIOD_7_13 = 182;
constexpr Pattern<PERIOD_5_11> pattern_5_11(5, 11);
constexpr Pattern<PERIOD_7_13> pattern_7_13(7, 13);

// Fills {dst, limbs} with the patterns of 5, 7, 11 and 13; dst[0] bit 0 is
// sieve bit 64 + offset.  Returns 4, the bit of 17, the first prime the
// patterns leave to the marking loop.
limb bit_sieve_fill_pattern(mp_ptr dst, mp_size_t limbs, limb offset) {
  limb s1 = (64 + offset) % PERIOD_5_11, s2 = (64 + offset) % PERIOD_7_13;
  for (mp_size_t i = 0; i < limbs; ++i) {
    dst[i] = pattern_5_11.window(s1) | pattern_7_13.window(s2);
    s1 += 64;
    if (s1 >= PERIOD_5_11) s1 -= PERIOD_5_11;
    s2 += 64;
    if (s2 >= PERIOD_7_13) s2 -= PERIOD_7_13;
  }
  return 4;
}

inline bool bit_clear(mp_srcptr a, limb b) { return ((a[b / 64] >> (b % 64)) & 1) == 0; }

// Sets bits l, l + step, ... up to last in a.
inline void mark(mp_ptr a, limb l, limb step, limb last) {
  for (; l <= last; l += step) a[l / 64] |= limb(1) << (l % 64);
}

// The bit of p^2 and the bit of p times the next number coprime to 6, for
// the prime p = sieve_number(i).
inline limb square_bit(limb i, limb p) { return i * (p + 1) - 1 + ((i & 1) ? i + 1 : 0); }
inline limb second_bit(limb i) { return i * (3 * i + 6) + (i & 1); }

// Sets the bits above bit `bits` in its limb.
inline void set_tail(mp_ptr a, limb bits) {
  if ((bits + 1) % 64 != 0) a[bits / 64] |= LIMB_MAX << ((bits + 1) % 64);
}

// Sieves {a, sieve_index(n)/64 + 1} completely.
void bit_sieve_first_block(mp_ptr a, limb n) {
  const limb bits = sieve_index(n);
  if (bits / 64 > 0) bit_sieve_fill_pattern(a + 1, static_cast<mp_size_t>(bits / 64), 0);
  a[0] = FIRST_LIMB;
  set_tail(a, bits);
  if (n <= 210) return;
  for (limb b = 4;; ++b) {
    if (!bit_clear(a, b)) continue;
    const limb i = b + 1, p = sieve_number(i);
    limb l = square_bit(i, p);
    if (l > bits) break;
    mark(a, l, 2 * p, bits);
    mark(a, second_bit(i), 2 * p, bits);
  }
}

// First multiple bit at or above `offset` in the progression l, l + step, ...
inline limb advance_to(limb l, limb step, limb offset) {
  return l >= offset ? l : l + step * ((offset - l - 1) / step + 1);
}

// Sieves the block {blk, limbs} whose bit 0 is sieve bit `offset`, taking
// its primes from the finished sieve `base` below it.
void bit_sieve_block(mp_ptr blk, mp_size_t limbs, limb offset, mp_srcptr base) {
  bit_sieve_fill_pattern(blk, limbs, offset - 64);
  const limb last = offset + 64 * static_cast<limb>(limbs) - 1;
  const limb span = last - offset;
  for (limb b = 4;; ++b) {
    if (!bit_clear(base, b)) continue;
    const limb i = b + 1, p = sieve_number(i), step = 2 * p;
    limb l = square_bit(i, p);
    if (l > last) break;
    mark(blk, advance_to(l, step, offset) - offset, step, span);
    l = advance_to(second_bit(i), step, offset);
    if (l <= last) mark(blk, l - offset, step, span);
  }
}

}  // namespace

extern "C" {

mp_limb_t zrv_bit_sieve(mp_ptr a, mp_limb_t n) noexcept {
  if (n < 5) {  // no number coprime to 6 from 5 up: one limb of marks
    a[0] = LIMB_MAX;
    return 0;
  }
  const limb bits = sieve_index(n);
  const mp_size_t size = static_cast<mp_size_t>(bits / 64 + 1);
  if (size <= FIRST_BLOCK_MAX) {
    bit_sieve_first_block(a, n);
  } else {
    mp_size_t off = size % BLOCK_LIMBS + BLOCK_LIMBS;
    bit_sieve_first_block(a, sieve_number(64 * static_cast<limb>(off)));
    for (; off < size; off += BLOCK_LIMBS)
      bit_sieve_block(a + off, BLOCK_LIMBS, 64 * static_cast<limb>(off), a);
  }
  set_tail(a, bits);
  return 64 * static_cast<limb>(size) - mpn_popcount(a, size);
}

}  // extern "C"
