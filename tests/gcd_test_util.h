// Test helpers for the GCD family: operand generators (uniform limbs and
// long runs of one- and zero-bits), plain reference arithmetic built only
// on the limb primitives, and canary-guarded scratch areas.

#ifndef ZRV_TESTS_GCD_TEST_UTIL_H
#define ZRV_TESTS_GCD_TEST_UTIL_H

#include "zrv-impl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace gcdtest {

using zrv::limb;
using Vec = std::vector<limb>;

struct Rng {
  std::mt19937_64 g;
  explicit Rng(uint64_t seed) : g(seed) {}
  limb next() { return g(); }
  uint64_t below(uint64_t n) { return g() % n; }
  bool coin() { return g() & 1; }
};

// n limbs: uniform, or runs of ones and zeros of random lengths (where
// carries and borrows travel far), or nearly all ones.  The top limb is
// forced non-zero.
inline Vec random_vec(Rng &r, mp_size_t n) {
  Vec v(static_cast<size_t>(n));
  switch (r.below(4)) {
    case 0:
    case 1:
      for (auto &x : v) x = r.next();
      break;
    case 2: {
      size_t bits = static_cast<size_t>(n) * 64, pos = 0;
      while (pos < bits) {
        size_t run = 1 + r.below(300);
        bool one = r.coin();
        for (size_t i = pos; i < std::min(bits, pos + run); ++i)
          if (one) v[i / 64] |= limb(1) << (i % 64);
        pos += run;
      }
      break;
    }
    default:
      for (auto &x : v) x = ~limb(0);
      v[r.below(static_cast<uint64_t>(n))] ^= r.next() >> r.below(64);
      break;
  }
  if (v[n - 1] == 0) v[n - 1] = 1 + (r.next() >> r.below(64));
  return v;
}

inline mp_size_t norm(const Vec &v) { return zrv::normalize(v.data(), static_cast<mp_size_t>(v.size())); }

inline std::string hex(const limb *p, mp_size_t n) {
  n = zrv::normalize(p, n);
  if (n == 0) return "0";
  std::string s;
  char b[24];
  std::snprintf(b, sizeof b, "%lx", p[n - 1]);
  s += b;
  for (mp_size_t i = n - 2; i >= 0; --i) {
    std::snprintf(b, sizeof b, "%016lx", p[i]);
    s += b;
  }
  return s;
}
inline std::string hex(const Vec &v) { return hex(v.data(), static_cast<mp_size_t>(v.size())); }

// Plain schoolbook product (normalised result), independent of mpn_mul.
inline Vec ref_mul(const Vec &a, const Vec &b) {
  mp_size_t an = norm(a), bn = norm(b);
  if (an == 0 || bn == 0) return {};
  Vec r(static_cast<size_t>(an + bn), 0);
  for (mp_size_t j = 0; j < bn; ++j) r[j + an] = mpn_addmul_1(r.data() + j, a.data(), an, b[j]);
  r.resize(static_cast<size_t>(norm(r)));
  return r;
}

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
    Vec next = ref_add(ref_mul(quot, p), q);
    q = p;
    p = next;
  }
}

// A scratch area of n limbs with canary limbs on both sides.
struct Guarded {
  static constexpr limb CANARY = 0x5ca1ab1edeadbeefULL;
  static constexpr size_t PAD = 8;
  Vec buf;
  explicit Guarded(mp_size_t n, limb fill = 0xa5a5a5a5a5a5a5a5ULL)
      : buf(static_cast<size_t>(n) + 2 * PAD, fill) {
    for (size_t i = 0; i < PAD; ++i) buf[i] = buf[buf.size() - 1 - i] = CANARY;
  }
  mp_ptr p() { return buf.data() + PAD; }
  bool intact() const {
    for (size_t i = 0; i < PAD; ++i)
      if (buf[i] != CANARY || buf[buf.size() - 1 - i] != CANARY) return false;
    return true;
  }
};

}  // namespace gcdtest

#endif
