// Small vector helpers shared by the Toom-Cook interpolations.

#ifndef ZRV_MPN_TOOM_INTERP_H
#define ZRV_MPN_TOOM_INTERP_H

#include "zrv-impl.h"

namespace zrv::interp {

constexpr limb BINV_9 = 0x8E38E38E38E38E39ull;
constexpr limb BINV_45 = 0x4FA4FA4FA4FA4FA5ull;
constexpr limb BINV_2835 = 0x938CC70553E3771Bull;
constexpr limb BINV_42525 = 0xE7B40D449F314C35ull;
constexpr limb BINV_48070897875 = 0x06DB993A6864275Bull;
constexpr limb BINV_46591793325 = 0x1B649A076FC4CB25ull;
constexpr limb BINV_255 = 0xFEFEFEFEFEFEFEFFull;
constexpr limb DBM1_3 = 0x5555555555555555ull;
constexpr limb DBM1_15 = 0x1111111111111111ull;
constexpr limb DBM1_255 = 0x0101010101010101ull;

// {r, rn} -= {s, sn} * 2^j, 0 < j < 64, sn < rn; the borrow runs through r
// (modulo B^rn, so two's complement values are fine).
inline void sub_lsh(mp_ptr r, mp_size_t rn, mp_srcptr s, mp_size_t sn, unsigned j) {
  limb b = 0, prev = 0;
  for (mp_size_t i = 0; i < sn; ++i) {
    limb v = s[i];
    r[i] = subb(r[i], (v << j) | (prev >> (64 - j)), b, b);
    prev = v;
  }
  r[sn] = subb(r[sn], prev >> (64 - j), b, b);
  if (b && sn + 1 < rn) mpn_sub_1(r + sn + 1, r + sn + 1, rn - sn - 1, 1);
}

// {r, rn} -= {s, sn} >> j (truncating), 0 < j < 64, sn <= rn.
inline void sub_rsh(mp_ptr r, mp_size_t rn, mp_srcptr s, mp_size_t sn, unsigned j) {
  limb b = 0;
  for (mp_size_t i = 0; i < sn; ++i) {
    limb hi = i + 1 < sn ? s[i + 1] << (64 - j) : 0;
    r[i] = subb(r[i], (s[i] >> j) | hi, b, b);
  }
  if (b && sn < rn) mpn_sub_1(r + sn, r + sn, rn - sn, 1);
}

// {r, rn} -= {s, sn}, sn <= rn, borrow through r.
inline void sub_in(mp_ptr r, mp_size_t rn, mp_srcptr s, mp_size_t sn) { mpn_sub(r, r, rn, s, sn); }

// {r, rn} -= c * {s, sn}, sn <= rn, borrow through r.
inline void submul_in(mp_ptr r, mp_size_t rn, mp_srcptr s, mp_size_t sn, limb c) {
  limb b = mpn_submul_1(r, s, sn, c);
  if (sn < rn) mpn_sub_1(r + sn, r + sn, rn - sn, b);
}

// {r, rn} += c * {s, sn}, sn <= rn, carry through r.
inline void addmul_in(mp_ptr r, mp_size_t rn, mp_srcptr s, mp_size_t sn, limb c) {
  limb cy = mpn_addmul_1(r, s, sn, c);
  if (sn < rn) mpn_add_1(r + sn, r + sn, rn - sn, cy);
}

// r[off..rn) += {v, vn}: only the limbs of v that fall below rn are added
// (the caller knows the rest are zero because the total fits).
inline void add_at(mp_ptr r, mp_size_t rn, mp_size_t off, mp_srcptr v, mp_size_t vn) {
  mp_size_t room = rn - off;
  if (room <= 0) return;
  mpn_add(r + off, r + off, room, v, std::min(vn, room));
}

// Exact division of a possibly negative (two's complement) value by
// d * 2^j: the 2-adic quotient, then the j vacated top bits restored from
// the sign (set when any of the top j+1 bits is set).
inline void divexact_signed(mp_ptr r, mp_size_t n, limb d, limb dinv, int j) {
  mpn_divexact_limb_pi(r, r, n, d, dinv, j);
  if (j > 0) {
    limb top = r[n - 1];
    if (top >> (63 - j)) r[n - 1] = top | ~(LIMB_MAX >> j);
  }
}

}  // namespace zrv::interp

#endif
