// Combined shift-and-add operations used by Toom-Cook evaluation and
// interpolation: up +/- (vp << s) and (vp << s) - up for s = 1, 2, and the
// halved sum and difference (up +/- vp) >> 1.  Each folds the shift into a
// single upward pass, so rp may coincide with either source.

#include "zrv-impl.h"

using namespace zrv;

namespace {

// {rp, n} = {up, n} + ({vp, n} << S); returns the overflow (0 .. 2^S).
template <unsigned S>
inline limb addlsh_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) {
  limb c = 0, prev = 0;
  for (mp_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    limb s = (v << S) | (prev >> (64 - S));
    prev = v;
    rp[i] = addc(up[i], s, c, c);
  }
  return c + (prev >> (64 - S));
}

// {rp, n} = {up, n} - ({vp, n} << S) mod B^n; returns the underflow.
template <unsigned S>
inline limb sublsh_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) {
  limb b = 0, prev = 0;
  for (mp_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    limb s = (v << S) | (prev >> (64 - S));
    prev = v;
    rp[i] = subb(up[i], s, b, b);
  }
  return b + (prev >> (64 - S));
}

// {rp, n} = ({vp, n} << S) - {up, n} mod B^n; returns the signed overflow.
template <unsigned S>
inline mp_limb_signed_t rsblsh_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) {
  limb b = 0, prev = 0;
  for (mp_size_t i = 0; i < n; ++i) {
    limb v = vp[i];
    limb s = (v << S) | (prev >> (64 - S));
    prev = v;
    rp[i] = subb(s, up[i], b, b);
  }
  return mp_limb_signed_t(prev >> (64 - S)) - mp_limb_signed_t(b);
}

}  // namespace

extern "C" {

mp_limb_t mpn_addlsh1_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return addlsh_n<1>(rp, up, vp, n);
}
mp_limb_t mpn_addlsh2_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return addlsh_n<2>(rp, up, vp, n);
}
mp_limb_t mpn_sublsh1_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return sublsh_n<1>(rp, up, vp, n);
}
mp_limb_t mpn_sublsh2_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return sublsh_n<2>(rp, up, vp, n);
}
mp_limb_signed_t mpn_rsblsh1_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return rsblsh_n<1>(rp, up, vp, n);
}
mp_limb_signed_t mpn_rsblsh2_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  return rsblsh_n<2>(rp, up, vp, n);
}

// {rp, n} = ({up, n} + {vp, n}) >> 1, the carry becoming the top bit;
// returns bit 0 of the sum.  The sum limb i is produced before limb i-1 of
// the result is stored, so rp may equal a source.
mp_limb_t mpn_rsh1add_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  limb c = 0;
  limb s = addc(up[0], vp[0], 0, c);
  limb ret = s & 1;
  for (mp_size_t i = 1; i < n; ++i) {
    limb t = addc(up[i], vp[i], c, c);
    rp[i - 1] = (s >> 1) | (t << 63);
    s = t;
  }
  rp[n - 1] = (s >> 1) | (c << 63);
  return ret;
}

mp_limb_t mpn_rsh1sub_n(mp_ptr rp, mp_srcptr up, mp_srcptr vp, mp_size_t n) noexcept {
  limb b = 0;
  limb s = subb(up[0], vp[0], 0, b);
  limb ret = s & 1;
  for (mp_size_t i = 1; i < n; ++i) {
    limb t = subb(up[i], vp[i], b, b);
    rp[i - 1] = (s >> 1) | (t << 63);
    s = t;
  }
  rp[n - 1] = (s >> 1) | (b << 63);
  return ret;
}

}  // extern "C"
