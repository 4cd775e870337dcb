// root.h -- internal pieces of the k-th root and perfect-power files.

#ifndef ZRV_MPN_ROOT_H
#define ZRV_MPN_ROOT_H

#include "zrv-impl.h"

namespace zrv {

// Eight-bit fixed-point logarithm and exponential tables of the root's
// first approximation (mpn/root_rem.cpp).
extern const unsigned char root_log_table[256];
extern const unsigned char root_exp_table[256];

// k-th root of {u, un} (mpn/root_rem.cpp); approx != 0 for an input padded
// with k zero limbs, whose root's low limb is dropped.
mp_size_t rootrem_internal(mp_ptr root, mp_ptr rem, mp_srcptr u, mp_size_t un, limb k, int approx);

}  // namespace zrv

#endif
