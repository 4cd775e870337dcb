// Cases shared by the division tests (and the root tests, which check
// remainders the same way): divisor and dividend shapes, the identity
// q d + r = n with r < d, and value comparisons.  The generators, hex
// dumps, reference product and guarded buffers come from limbs.h.

#ifndef ZRV_TESTS_SUPPORT_DIV_CASES_H
#define ZRV_TESTS_SUPPORT_DIV_CASES_H

#include "limbs.h"

#include <gtest/gtest.h>

#include <string>

namespace divtest {

using namespace zt;

// n random limbs in one of five styles: 0 and 1 uniform, 2 runs of ones
// and zeros, 3 all ones (sometimes with one random limb), 4 sparse; a negative style draws one.  The top
// limb is left as generated.
inline Vec random_vec(Rng &r, mp_size_t n, int style = -1) {
  static constexpr LimbShape STYLES[] = {LimbShape::Uniform, LimbShape::Uniform, LimbShape::Runs, LimbShape::Ones, LimbShape::Sparse};
  if (style < 0) style = static_cast<int>(r.below(5));
  Vec v = random_limbs(r, n, STYLES[style]);
  if (style == 3 && n && r.coin()) v[r.below(static_cast<limb>(n))] = r();  // one limb off all ones
  return v;
}

// Vector whose top limb is nonzero.
inline Vec random_top(Rng &r, mp_size_t n, int style = -1) {
  Vec v = random_vec(r, n, style);
  if (n && v.back() == 0) v.back() = 1 + r.below(~limb(0) - 1);
  return v;
}

// Divisor shapes used by the tables: normalized random, unnormalized
// random, B^k - 1, 2^(64k-1), runs of ones, top limb 1.
enum class DShape { Norm, Unnorm, AllOnes, HighBit, Runs, TopOne, Random };

inline Vec make_divisor(Rng &r, mp_size_t dn, DShape s) {
  Vec d;
  switch (s) {
    case DShape::Norm:
      d = random_vec(r, dn, 0);
      d.back() |= zrv::LIMB_HIGHBIT;
      break;
    case DShape::Unnorm:
      d = random_vec(r, dn, 0);
      d.back() >>= 1 + r.below(62);
      if (d.back() == 0) d.back() = 1;
      break;
    case DShape::AllOnes:
      d.assign(static_cast<size_t>(dn), ~limb(0));
      break;
    case DShape::HighBit:
      d.assign(static_cast<size_t>(dn), 0);
      d.back() = zrv::LIMB_HIGHBIT;
      break;
    case DShape::Runs:
      d = random_top(r, dn, 2);
      break;
    case DShape::TopOne:
      d = random_vec(r, dn, 0);
      d.back() = 1;
      break;
    default:
      d = random_top(r, dn);
      break;
  }
  return d;
}

// Compare two values of possibly different lengths.
inline int cmp_vals(const Vec &a, const Vec &b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = n; i-- > 0;) {
    limb x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// a + b as a new vector (one limb longer than the longer operand).
inline Vec add_vals(const Vec &a, const Vec &b) {
  size_t n = std::max(a.size(), b.size());
  Vec r(n + 1, 0);
  limb c = 0;
  for (size_t i = 0; i < n; ++i) {
    limb x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    r[i] = zrv::addc(x, y, c, c);
  }
  r[n] = c;
  return r;
}

// Dividend of nn limbs (top limb nonzero) for divisor d: random, or a
// multiple of d plus a small offset (0, 1, d - 1), or minus one.
inline Vec make_dividend(Rng &r, mp_size_t nn, const Vec &d, int kind) {
  const mp_size_t dn = static_cast<mp_size_t>(d.size());
  if (kind == 0 || nn - dn < 1) return random_top(r, nn, kind == 0 ? -1 : 0);
  // q of nn - dn limbs (random, or all ones), times d, then the offset.
  Vec q = kind == 4 ? Vec(static_cast<size_t>(nn - dn), ~limb(0)) : random_top(r, nn - dn);
  Vec p = ref_mul(q, d);
  switch (kind) {
    case 1:  // exact multiple
      break;
    case 2: {  // plus one
      limb one[1] = {1};
      mpn_add(p.data(), p.data(), static_cast<mp_size_t>(p.size()), one, 1);
      break;
    }
    case 3: {  // plus d - 1
      Vec dm = d;
      mpn_sub_1(dm.data(), dm.data(), dn, 1);
      mpn_add(p.data(), p.data(), static_cast<mp_size_t>(p.size()), dm.data(), dn);
      break;
    }
    default: {  // minus one
      limb one[1] = {1};
      mpn_sub(p.data(), p.data(), static_cast<mp_size_t>(p.size()), one, 1);
      break;
    }
  }
  mp_size_t pn = zrv::normalize(p.data(), static_cast<mp_size_t>(p.size()));
  p.resize(static_cast<size_t>(pn));
  if (pn < nn) {  // product shorter than wanted: fill the top
    p.resize(static_cast<size_t>(nn), 0);
    p.back() = 1;
  } else if (pn > nn) {
    p.resize(static_cast<size_t>(nn));
    if (p.back() == 0) p.back() = 1;
  }
  return p;
}

// "" when q * d + r == n and r < d, else a description.
inline std::string check_qr(const Vec &n, const Vec &d, const Vec &q, const Vec &r) {
  Vec p = ref_mul(q, d);
  Vec s = add_vals(p, r);
  if (cmp_vals(s, n) != 0) return "q*d + r != n";
  if (cmp_vals(r, d) >= 0) return "r >= d";
  return "";
}

inline std::string describe(const Vec &n, const Vec &d) {
  std::string s = "nn=" + std::to_string(n.size()) + " dn=" + std::to_string(d.size());
  if (n.size() + d.size() < 40) s += " n=" + hex(n) + " d=" + hex(d);
  return s;
}

// Quotient (with the top limb appended) and remainder by the reference
// route: mpn_tdiv_qr, itself checked by the identity.
inline void exact_qr(const Vec &n, const Vec &d, Vec &q, Vec &rem) {
  const mp_size_t nn = static_cast<mp_size_t>(n.size()), dn = static_cast<mp_size_t>(d.size());
  q.assign(static_cast<size_t>(nn - dn + 1), 0);
  rem.assign(static_cast<size_t>(dn), 0);
  mpn_tdiv_qr(q.data(), rem.data(), 0, n.data(), nn, d.data(), dn);
  ASSERT_EQ(check_qr(n, d, q, rem), "") << describe(n, d);
}

}  // namespace divtest

#endif
