// root.h -- internal pieces of the k-th root and perfect-power files.

#ifndef ZRV_MPN_ROOT_H
#define ZRV_MPN_ROOT_H

#include "zrv-impl.h"

#include <bitset>

namespace zrv {

// Eight-bit fixed-point logarithm and exponential tables of the root's
// first approximation (mpn/root_rem.cpp).
extern const unsigned char root_log_table[256];
extern const unsigned char root_exp_table[256];

// k-th root of {u, un} (mpn/root_rem.cpp); approx != 0 for an input padded
// with k zero limbs, whose root's low limb is dropped.
mp_size_t rootrem_internal(mp_ptr root, mp_ptr rem, mp_srcptr u, mp_size_t un, limb k, int approx);

// Exponents below this bound are screened by power residues before the
// perfect-power search computes their 2-adic roots (those of the small
// exponents are the costly ones); the moduli, primes q = 1 mod p, all stay
// below 2^16, four to a limb.
constexpr unsigned PERFPOW_FILTER_EXPONENTS = 1000;

// Bit p set: the number is certainly not a p-th power (p prime).
using perfpow_exponent_set = std::bitset<PERFPOW_FILTER_EXPONENTS>;

// Screens the prime exponents below min(dmax, PERFPOW_FILTER_EXPONENTS)
// for the odd number {a, n} (mpn/root_perfpow_filter.cpp): on return, bit
// p is set only if {a, n} is not a p-th power.  Bits already set on entry
// stay set and their exponents are not tested again.
void perfect_power_exponent_filter(mp_srcptr a, mp_size_t n, limb dmax, perfpow_exponent_set &excluded);

// True only if the odd number {a, n} is certainly not a p-th power (p
// prime): the same tests of p as the screen above, stopping at the first
// that fails (mpn/root_perfpow_filter.cpp).  False for p at or above
// PERFPOW_FILTER_EXPONENTS.
bool perfect_power_exponent_ruled_out(mp_srcptr a, mp_size_t n, limb p);

}  // namespace zrv

#endif
