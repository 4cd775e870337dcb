// Integer records on temporary space, for the rational layer.
//
// The rational operations hold their GCDs, cofactors and cross products in
// integer records whose limbs are carved from the operation's temporary
// space.  Each is sized from the operand sizes so that no integer
// operation ever needs to grow it: a growth would hand a stack or
// temporary block to the reallocation hook.  Each use derives its size
// bound in a comment; the tests run large operands (heap temporaries)
// under a counting allocator, which reports a resize of a block it never
// handed out.

#ifndef ZRV_MPQ_TMP_RECORD_H
#define ZRV_MPQ_TMP_RECORD_H

#include "zrv-impl.h"

// Make z an empty record owning n (>= 1) limbs of scope's temporary space.
// A macro because the limbs may come from alloca in the caller's frame.
#define MPQ_TMP_INIT(z, n, scope) \
  do { \
    mp_size_t mpq_tmp_n_ = (n); \
    ZRV_ASSERT(mpq_tmp_n_ >= 1); \
    (z)->_mp_alloc = static_cast<int>(mpq_tmp_n_); \
    (z)->_mp_size = 0; \
    (z)->_mp_d = ZRV_TMP_LIMBS(scope, mpq_tmp_n_); \
  } while (0)

#endif
