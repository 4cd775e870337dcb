// Copies, zeroing, negation, complement, comparison and bitwise logic.
//
// All run in one pass; copyi and the logic operations go upward (rp may
// equal a source, and copyi may move to a lower address), copyd goes
// downward (rp may start at or above up).

#include "zrv-impl.h"

using namespace zrv;

namespace {

template <typename Op>
inline void logic_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n, Op op) {
  mp_size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    limb a0 = up[i], a1 = up[i + 1], a2 = up[i + 2], a3 = up[i + 3];
    limb b0 = vp[i], b1 = vp[i + 1], b2 = vp[i + 2], b3 = vp[i + 3];
    rp[i] = op(a0, b0);
    rp[i + 1] = op(a1, b1);
    rp[i + 2] = op(a2, b2);
    rp[i + 3] = op(a3, b3);
  }
  for (; i < n; ++i) rp[i] = op(up[i], vp[i]);
}

}  // namespace

extern "C" {

void mpn_copyi(mp_ptr rp, mp_srcptr up, mp_size_t n) noexcept {
  for (mp_size_t i = 0; i < n; ++i) rp[i] = up[i];
}

void mpn_copyd(mp_ptr rp, mp_srcptr up, mp_size_t n) noexcept {
  for (mp_size_t i = n - 1; i >= 0; --i) rp[i] = up[i];
}

void mpn_zero(mp_ptr rp, mp_size_t n) noexcept {
  for (mp_size_t i = 0; i < n; ++i) rp[i] = 0;
}

// {rp, n} = B^n - {up, n}; returns 1 if up was non-zero.
mp_limb_t mpn_neg(mp_ptr rp, mp_srcptr up, mp_size_t n) noexcept {
  mp_size_t i = 0;
  while (up[i] == 0) {
    rp[i] = 0;
    if (++i == n) return 0;
  }
  rp[i] = -up[i];
  for (++i; i < n; ++i) rp[i] = ~up[i];
  return 1;
}

void mpn_com(mp_ptr rp, mp_srcptr up, mp_size_t n) noexcept {
  for (mp_size_t i = 0; i < n; ++i) rp[i] = ~up[i];
}

int mpn_cmp(mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  for (mp_size_t i = n - 1; i >= 0; --i) {
    limb a = up[i], b = vp[i];
    if (a != b) return a > b ? 1 : -1;
  }
  return 0;
}

int mpn_zero_p(mp_srcptr up, mp_size_t n) noexcept {
  for (mp_size_t i = 0; i < n; ++i)
    if (up[i] != 0) return 0;
  return 1;
}

void mpn_and_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  logic_n(rp, up, vp, n, [](limb a, limb b) { return a & b; });
}

void mpn_andn_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  logic_n(rp, up, vp, n, [](limb a, limb b) { return a & ~b; });
}

void mpn_ior_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  logic_n(rp, up, vp, n, [](limb a, limb b) { return a | b; });
}

void mpn_xor_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  logic_n(rp, up, vp, n, [](limb a, limb b) { return a ^ b; });
}

}  // extern "C"
