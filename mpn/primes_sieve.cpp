// Small prime iterator: a sieve over blocks of 512 consecutive odd numbers.
//
// A block holds s0, s0 + 2, ..., s0 + 1022.  It is cleared and sieved by
// 3, 5 and 7, then by p = 11, 13, 17, ... up to floor(sqrt(s0 + 1022)),
// p stepping through the 48 gaps of the wheel modulo 210 (the numbers prime
// to 2, 3, 5 and 7).  Such p may be composite; sieving by one costs a
// little and marks nothing new.  Marking starts at max(p^2, the first odd
// multiple of p in the block), so p itself is never marked, and the
// primes of the first block (s0 = 3) survive their own sieving.  The
// iterator returns 2 first, then the unmarked positions in order, moving
// to the next block when a block is used up.

#include "zrv-impl.h"

#include <array>
#include <cstring>

using namespace zrv;

namespace {

constexpr unsigned BLOCK = 512;  // odd numbers per block

constexpr std::array<unsigned char, 48> WHEEL_GAPS = {2, 4, 2, 4, 6, 2, 6, 4, 2, 4, 6, 6, 2, 6, 4, 2,
                                                      6, 4, 6, 8, 4, 2, 4, 2, 4, 8, 6, 4, 6, 2, 4, 6,
                                                      2, 6, 6, 4, 2, 4, 6, 2, 6, 4, 2, 4, 2, 10, 2, 10};
static_assert([] {
  unsigned s = 0;
  for (unsigned char g : WHEEL_GAPS) s += g;
  return s == 210;
}());

// floor(sqrt(x)) for any limb.
limb isqrt(limb x) {
  limb r = static_cast<limb>(__builtin_sqrt(static_cast<double>(x)));
  while (r > 0 && (r > 0xffffffffu || r * r > x)) --r;
  while (r < 0xffffffffu && (r + 1) * (r + 1) <= x) ++r;
  return r;
}

// Marks the odd multiples of p in the block, from max(p^2, first in block).
void mark(zrv_prime_sieve *ps, limb p) {
  const limb s0 = ps->s0, end = s0 + 2 * (BLOCK - 1);
  limb m = p * p;
  if (m < s0) {
    m = (s0 + p - 1) / p * p;
    if ((m & 1) == 0) m += p;
  }
  for (; m <= end; m += 2 * p) ps->composite[(m - s0) / 2] = 1;
}

void sieve_block(zrv_prime_sieve *ps) {
  std::memset(ps->composite, 0, sizeof ps->composite);
  ps->sqrt_end = isqrt(ps->s0 + 2 * (BLOCK - 1));
  for (limb p : {3, 5, 7}) mark(ps, p);
  limb p = 11;
  for (unsigned i = 0; p <= ps->sqrt_end; i = (i + 1) % WHEEL_GAPS.size()) {
    mark(ps, p);
    p += WHEEL_GAPS[i];
  }
  ps->d = 0;
}

}  // namespace

extern "C" {

void __zrv_prime_sieve_init(zrv_prime_sieve *ps) noexcept {
  ps->s0 = 0;
  ps->sqrt_end = 0;
  ps->d = 0;
}

mp_limb_t __zrv_prime_sieve_next(zrv_prime_sieve *ps) noexcept {
  if (ps->s0 == 0) {  // first call: 2, and the first block from 3
    ps->s0 = 3;
    sieve_block(ps);
    return 2;
  }
  for (;;) {
    while (ps->d < BLOCK) {
      const unsigned i = ps->d++;
      if (!ps->composite[i]) return ps->s0 + 2 * i;
    }
    ps->s0 += 2 * BLOCK;
    sieve_block(ps);
  }
}

}  // extern "C"
