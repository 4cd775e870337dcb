// Addition and subtraction of limb vectors with carry/borrow chains.
//
// The n-limb loops handle n mod 4 first (one optional limb, then an optional
// pair) and then run a body of four limbs, so the carry stays in a register
// (the flags on x86-64) across the whole chain.  Every routine runs from the
// least significant limb upward, so rp may coincide exactly with a source.

#include "zrv-impl.h"
#include "mpn/kernel_select.h"

using namespace zrv;

namespace {

// {rp, n} = {up, n} + {vp, n} + c; returns the carry.
inline limb add_n_loop(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, limb c) {
  mp_size_t i = 0;
  if (n & 1) {
    rp[0] = addc(up[0], vp[0], c, c);
    i = 1;
  }
  if (n & 2) {
    rp[i] = addc(up[i], vp[i], c, c);
    rp[i + 1] = addc(up[i + 1], vp[i + 1], c, c);
    i += 2;
  }
  for (; i < n; i += 4) {
    limb a0 = up[i], a1 = up[i + 1], a2 = up[i + 2], a3 = up[i + 3];
    limb b0 = vp[i], b1 = vp[i + 1], b2 = vp[i + 2], b3 = vp[i + 3];
    rp[i] = addc(a0, b0, c, c);
    rp[i + 1] = addc(a1, b1, c, c);
    rp[i + 2] = addc(a2, b2, c, c);
    rp[i + 3] = addc(a3, b3, c, c);
  }
  return c;
}

// {rp, n} = {up, n} - {vp, n} - b; returns the borrow.
inline limb sub_n_loop(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, limb b) {
  mp_size_t i = 0;
  if (n & 1) {
    rp[0] = subb(up[0], vp[0], b, b);
    i = 1;
  }
  if (n & 2) {
    rp[i] = subb(up[i], vp[i], b, b);
    rp[i + 1] = subb(up[i + 1], vp[i + 1], b, b);
    i += 2;
  }
  for (; i < n; i += 4) {
    limb a0 = up[i], a1 = up[i + 1], a2 = up[i + 2], a3 = up[i + 3];
    limb b0 = vp[i], b1 = vp[i + 1], b2 = vp[i + 2], b3 = vp[i + 3];
    rp[i] = subb(a0, b0, b, b);
    rp[i + 1] = subb(a1, b1, b, b);
    rp[i + 2] = subb(a2, b2, b, b);
    rp[i + 3] = subb(a3, b3, b, b);
  }
  return b;
}

// Propagate a carry of 1 from index i of {up, n} into rp; copy the rest.
inline limb add_carry_tail(mp_ptr rp, mp_srcptr up, mp_size_t i, mp_size_t n, limb c) {
  while (c) {
    if (i >= n) return 1;
    limb x = up[i] + 1;
    rp[i] = x;
    ++i;
    c = (x == 0);
  }
  if (rp != up)
    for (; i < n; ++i) rp[i] = up[i];
  return 0;
}

inline limb sub_borrow_tail(mp_ptr rp, mp_srcptr up, mp_size_t i, mp_size_t n, limb b) {
  while (b) {
    if (i >= n) return 1;
    limb x = up[i];
    rp[i] = x - 1;
    ++i;
    b = (x == 0);
  }
  if (rp != up)
    for (; i < n; ++i) rp[i] = up[i];
  return 0;
}

}  // namespace

extern "C" {

mp_limb_t mpn_portable_add_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return add_n_loop(rp, up, vp, n, 0);
}

mp_limb_t mpn_portable_add_nc(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, mp_limb_t ci) noexcept {
  return add_n_loop(rp, up, vp, n, ci);
}

mp_limb_t mpn_portable_sub_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return sub_n_loop(rp, up, vp, n, 0);
}

mp_limb_t mpn_portable_sub_nc(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, mp_limb_t bi) noexcept {
  return sub_n_loop(rp, up, vp, n, bi);
}

// {rp, un} = {up, un} + {vp, vn}, un >= vn >= 0; returns the carry.
mp_limb_t mpn_add(mp_ptr rp, mp_srcptr up, mp_size_t un, mp_srcptr vp, mp_size_t vn) noexcept {
  ZRV_ASSERT(un >= vn && vn >= 0);
  limb c = vn > 0 ? add_n_loop(rp, up, vp, vn, 0) : 0;
  return add_carry_tail(rp, up, vn, un, c);
}

// {rp, un} = {up, un} - {vp, vn}, un >= vn >= 0; returns the borrow.
mp_limb_t mpn_sub(mp_ptr rp, mp_srcptr up, mp_size_t un, mp_srcptr vp, mp_size_t vn) noexcept {
  ZRV_ASSERT(un >= vn && vn >= 0);
  limb b = vn > 0 ? sub_n_loop(rp, up, vp, vn, 0) : 0;
  return sub_borrow_tail(rp, up, vn, un, b);
}

// {rp, n} = {up, n} + v, n >= 1; returns the carry.
mp_limb_t mpn_add_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  limb x = up[0] + v;
  rp[0] = x;
  return add_carry_tail(rp, up, 1, n, x < v);
}

// {rp, n} = {up, n} - v, n >= 1; returns the borrow.
mp_limb_t mpn_sub_1(mp_ptr rp, mp_srcptr up, mp_size_t n, mp_limb_t v) noexcept {
  limb x = up[0];
  rp[0] = x - v;
  return sub_borrow_tail(rp, up, 1, n, x < v);
}

}  // extern "C"
