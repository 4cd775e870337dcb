// Helpers shared by the division tests: operand generators with long runs
// of one- and zero-bits, a reference product built from mul_1/addmul_1
// only, canary-guarded buffers and hex dumps for failure messages.

#ifndef ZRV_TESTS_DIV_HELPERS_H
#define ZRV_TESTS_DIV_HELPERS_H

#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace divtest {

using zrv::limb;
using Vec = std::vector<mp_limb_t>;

inline bool long_tests() {
  const char *e = std::getenv("ZRV_LONG_TESTS");
  return e && *e && *e != '0';
}

struct Rng {
  std::mt19937_64 g;
  explicit Rng(uint64_t seed) : g(seed) {}
  limb operator()() { return g(); }
  limb below(limb n) { return n ? g() % n : 0; }
  bool coin() { return g() & 1; }
};

// n random limbs in one of several styles: uniform, long runs of ones and
// zeros, all ones, sparse.  The top limb is left as generated.
inline Vec random_vec(Rng &r, mp_size_t n, int style = -1) {
  Vec v(static_cast<size_t>(n));
  if (style < 0) style = static_cast<int>(r.below(5));
  switch (style) {
    case 0:
    case 1:
      for (auto &x : v) x = r();
      break;
    case 2: {  // runs
      mp_size_t bits = 64 * n, pos = 0;
      for (auto &x : v) x = 0;
      while (pos < bits) {
        mp_size_t run = 1 + static_cast<mp_size_t>(r.below(300));
        bool ones = r.coin();
        for (mp_size_t b = pos; b < pos + run && b < bits; ++b)
          if (ones) v[static_cast<size_t>(b / 64)] |= limb(1) << (b % 64);
        pos += run;
      }
      break;
    }
    case 3:
      for (auto &x : v) x = ~limb(0);
      if (n && r.coin()) v[static_cast<size_t>(r.below(static_cast<limb>(n)))] = r();
      break;
    default:
      for (auto &x : v) x = r.below(8) == 0 ? r() : 0;
      break;
  }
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

// {rp, un + vn} = {up, un} * {vp, vn}, schoolbook from the primitives.
inline void ref_mul(mp_ptr rp, mp_srcptr up, mp_size_t un, mp_srcptr vp, mp_size_t vn) {
  if (un == 0 || vn == 0) {
    for (mp_size_t i = 0; i < un + vn; ++i) rp[i] = 0;
    return;
  }
  rp[un] = mpn_mul_1(rp, up, un, vp[0]);
  for (mp_size_t i = 1; i < vn; ++i) rp[un + i] = mpn_addmul_1(rp + i, up, un, vp[i]);
}

inline Vec ref_mul(const Vec &a, const Vec &b) {
  Vec r(a.size() + b.size());
  if (a.size() >= b.size())
    ref_mul(r.data(), a.data(), static_cast<mp_size_t>(a.size()), b.data(), static_cast<mp_size_t>(b.size()));
  else
    ref_mul(r.data(), b.data(), static_cast<mp_size_t>(b.size()), a.data(), static_cast<mp_size_t>(a.size()));
  return r;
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

inline std::string hex(const limb *p, mp_size_t n) {
  std::string s;
  char buf[24];
  for (mp_size_t i = n; i-- > 0;) {
    std::snprintf(buf, sizeof buf, i + 1 == n ? "%lx" : "_%016lx", p[i]);
    s += buf;
  }
  return s.empty() ? "0" : s;
}
inline std::string hex(const Vec &v) { return hex(v.data(), static_cast<mp_size_t>(v.size())); }

// A buffer of n limbs with canary limbs on both sides.
struct Guarded {
  static constexpr limb CANARY = 0xdeadbeefcafef00dULL;
  static constexpr size_t PAD = 4;
  Vec buf;
  explicit Guarded(size_t n, limb fill = 0x5a5a5a5a5a5a5a5aULL) : buf(n + 2 * PAD, fill) {
    for (size_t i = 0; i < PAD; ++i) buf[i] = buf[buf.size() - 1 - i] = CANARY;
  }
  mp_ptr p() { return buf.data() + PAD; }
  size_t size() const { return buf.size() - 2 * PAD; }
  bool intact() const {
    for (size_t i = 0; i < PAD; ++i)
      if (buf[i] != CANARY || buf[buf.size() - 1 - i] != CANARY) return false;
    return true;
  }
  Vec value() const { return Vec(buf.begin() + PAD, buf.end() - PAD); }
};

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
