// prime_small.h -- primality of small odd numbers by trial division, for
// tables built at compile time and for the exact range of the
// probable-prime test.

#ifndef ZRV_MPN_PRIME_SMALL_H
#define ZRV_MPN_PRIME_SMALL_H

#include "zrv-impl.h"

namespace zrv {

// 1 if the odd t > 1 is prime, by trial division by the odd numbers up to
// its square root.
constexpr bool isprime_small(limb t) {
  for (limb i = 3; t / i >= i; i += 2)
    if (t % i == 0) return false;
  return true;
}
static_assert(isprime_small(3) && isprime_small(999983) && !isprime_small(1000001) && !isprime_small(9));

}  // namespace zrv

#endif
