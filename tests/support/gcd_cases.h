// Cases shared by the GCD-family tests: plain reference arithmetic built
// only on the limb primitives (sum, difference, a quadratic binary GCD) and
// coprime pairs with chosen continued-fraction quotients.  Generators, hex
// dumps, the reference product and guarded buffers come from limbs.h.

#ifndef ZRV_TESTS_SUPPORT_GCD_CASES_H
#define ZRV_TESTS_SUPPORT_GCD_CASES_H

#include "limbs.h"

#include <gtest/gtest.h>

#include <string>

namespace gcdtest {

using namespace zt;

// n limbs, uniform half of the time, else long runs of ones and zeros
// (where carries and borrows travel far) or nearly all ones; the top limb
// is non-zero.
inline Vec random_vec(Rng &r, mp_size_t n) {
  static constexpr LimbShape STYLES[] = {LimbShape::Uniform, LimbShape::Uniform, LimbShape::Runs, LimbShape::Ones};
  const limb style = r.below(4);
  Vec v = random_limbs(r, n, STYLES[style]);
  if (style == 3) v[r.below(static_cast<limb>(n))] ^= r.next() >> r.below(64);
  if (v[n - 1] == 0) v[n - 1] = 1 + (r.next() >> r.below(64));
  return v;
}

// The product, normalised (zt::ref_mul keeps the full length).
inline Vec ref_mul_norm(const Vec &a, const Vec &b) { return trimmed(zt::ref_mul(trimmed(a), trimmed(b))); }

inline int ref_cmp(const Vec &a, const Vec &b) {
  mp_size_t an = norm(a), bn = norm(b);
  if (an != bn) return an < bn ? -1 : 1;
  return mpn_cmp(a.data(), b.data(), an);
}

inline Vec ref_add(const Vec &a, const Vec &b) {
  const Vec &x = norm(a) >= norm(b) ? a : b;
  const Vec &y = norm(a) >= norm(b) ? b : a;
  mp_size_t xn = norm(x), yn = norm(y);
  Vec r(static_cast<size_t>(xn + 1), 0);
  r[xn] = mpn_add(r.data(), x.data(), xn, y.data(), yn);
  r.resize(static_cast<size_t>(norm(r)));
  return r;
}

// a - b, requires a >= b.
inline Vec ref_sub(const Vec &a, const Vec &b) {
  mp_size_t an = norm(a), bn = norm(b);
  Vec r(static_cast<size_t>(an), 0);
  limb bw = mpn_sub(r.data(), a.data(), an, b.data(), bn);
  EXPECT_EQ(bw, 0u);
  r.resize(static_cast<size_t>(norm(r)));
  return r;
}

inline bool is_zero(const Vec &v) { return norm(v) == 0; }

// Binary GCD on vectors, quadratic: the slow, obviously correct reference.
inline Vec ref_gcd(Vec a, Vec b) {
  a.resize(static_cast<size_t>(norm(a)));
  b.resize(static_cast<size_t>(norm(b)));
  if (a.empty()) return b;
  if (b.empty()) return a;
  auto tz = [](const Vec &v) {
    size_t i = 0;
    while (v[i] == 0) ++i;
    return i * 64 + static_cast<size_t>(zrv::count_trailing_zeros(v[i]));
  };
  auto shr = [](Vec &v, size_t k) {
    size_t limbs = k / 64;
    unsigned bits = static_cast<unsigned>(k % 64);
    v.erase(v.begin(), v.begin() + static_cast<long>(limbs));
    if (bits) mpn_rshift(v.data(), v.data(), static_cast<mp_size_t>(v.size()), bits);
    v.resize(static_cast<size_t>(norm(v)));
  };
  size_t za = tz(a), zb = tz(b), z = std::min(za, zb);
  shr(a, za);
  shr(b, zb);
  while (!b.empty()) {
    int c = ref_cmp(a, b);
    if (c == 0) break;
    if (c > 0) std::swap(a, b);
    b = ref_sub(b, a);
    if (b.empty()) break;
    shr(b, tz(b));
  }
  // shift a left by z
  Vec r(z / 64, 0);
  r.insert(r.end(), a.begin(), a.end());
  r.push_back(0);
  if (z % 64)
    mpn_lshift(r.data() + z / 64, r.data() + z / 64, static_cast<mp_size_t>(a.size() + 1),
               static_cast<unsigned>(z % 64));
  r.resize(static_cast<size_t>(norm(r)));
  return r;
}

// Coprime p > q >= 1 with p of about n limbs, built from a continued
// fraction: consecutive convergent numerators are coprime, so the GCD of
// G p and G q is exactly G.  Partial quotients: 0 random limbs, 1 small
// (1 to 3: Fibonacci-like, Euclid's worst case), 2 mixed runs with an
// occasional multi-limb quotient (forcing the subtract-and-divide path).
inline void coprime_pair(Rng &r, mp_size_t n, int style, Vec &p, Vec &q) {
  p = {1};
  q = {};
  while (norm(p) < n) {
    Vec quot;
    switch (style) {
      case 0:
        quot = {r.next() | 1};
        break;
      case 1:
        quot = {1 + r.below(3)};
        break;
      default: {
        uint64_t k = r.below(100);
        if (k < 2)
          quot = random_vec(r, 1 + static_cast<mp_size_t>(r.below(static_cast<uint64_t>(n / 4 + 2))));
        else if (k < 60)
          quot = {1 + r.below(3)};
        else
          quot = {r.next() >> r.below(64) | 1};
      }
    }
    Vec next = ref_add(ref_mul_norm(quot, p), q);
    q = p;
    p = next;
  }
}

}  // namespace gcdtest

#endif
