// Test helpers for radix conversion: slow, obviously correct conversions
// (one 128-bit division or product per limb per chunk of digits, computed
// without the library's tables), shaped random operands and digit strings.
// Generators and hex dumps come from limbs.h.

#ifndef ZRV_TESTS_SUPPORT_RADIX_REF_H
#define ZRV_TESTS_SUPPORT_RADIX_REF_H

#include "limbs.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace radix_ref {

using limb = mp_limb_t;
using u128 = unsigned __int128;
using Limbs = std::vector<limb>;
using Digits = std::vector<unsigned char>;

inline void trim(Limbs &v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
}

// The largest power base^k that fits a limb, and k.
inline limb chunk_power(int base, int &k) {
  u128 p = 1;
  k = 0;
  while (p * unsigned(base) < (u128(1) << 64)) {
    p *= unsigned(base);
    ++k;
  }
  return limb(p);
}

// Digits of the number, most significant first, no leading zeros ("0" for 0).
inline Digits to_digits(Limbs n, int base) {
  trim(n);
  if (n.empty()) return Digits{0};
  int k;
  const limb chunk = chunk_power(base, k);
  Digits rev;  // least significant first
  while (!n.empty()) {
    u128 r = 0;
    for (size_t i = n.size(); i-- > 0;) {
      u128 cur = (r << 64) | n[i];
      n[i] = limb(cur / chunk);
      r = cur % chunk;
    }
    trim(n);
    limb rl = limb(r);
    for (int j = 0; j < k && (!n.empty() || rl != 0); ++j) {
      rev.push_back(static_cast<unsigned char>(rl % unsigned(base)));
      rl /= unsigned(base);
    }
  }
  return Digits(rev.rbegin(), rev.rend());
}

// The number whose digit values are given, most significant first.
inline Limbs from_digits(const Digits &d, int base) {
  Limbs n;
  int k;
  chunk_power(base, k);
  for (size_t i = 0; i < d.size();) {
    size_t len = std::min<size_t>(size_t(k), d.size() - i);
    limb v = 0, m = 1;
    for (size_t j = 0; j < len; ++j, ++i) {
      v = v * unsigned(base) + d[i];
      m *= unsigned(base);
    }
    limb carry = v;
    for (auto &l : n) {
      u128 p = u128(l) * m + carry;
      l = limb(p);
      carry = limb(p >> 64);
    }
    if (carry) n.push_back(carry);
  }
  trim(n);
  return n;
}

// n random limbs (top limb non-zero) in one of four shapes that stress
// carries and digit boundaries: style % 4 picks uniform, long runs of ones
// and zeros, all ones, or a single bit in the top limb.
inline Limbs shaped(std::mt19937_64 &rng, size_t n, int style) {
  static constexpr zt::LimbShape SHAPES[] = {zt::LimbShape::Uniform, zt::LimbShape::Runs, zt::LimbShape::Ones, zt::LimbShape::Zeros};
  Limbs v = zt::random_limbs(rng, static_cast<mp_size_t>(n), SHAPES[style % 4]);
  if (n && style % 4 == 3) v[n - 1] = limb(1) << (rng() % 64);
  if (n && v[n - 1] == 0) v[n - 1] = 1;
  return v;
}

inline std::string hex(const Limbs &v) { return zt::hex(v, 24); }

// Random digit string of length len in base, first digit non-zero (when
// len > 1) unless leading_zeros; styles add runs of zeros and of b - 1.
inline Digits random_digits(std::mt19937_64 &rng, size_t len, int base, int style, bool leading_zeros = false) {
  Digits d(len);
  for (size_t i = 0; i < len; ++i) {
    switch (style % 3) {
      case 0: d[i] = static_cast<unsigned char>(rng() % unsigned(base)); break;
      case 1: d[i] = (i / 37) % 2 ? static_cast<unsigned char>(base - 1) : 0; break;
      case 2: d[i] = (rng() % 8 == 0) ? static_cast<unsigned char>(rng() % unsigned(base)) : 0; break;
    }
  }
  if (!leading_zeros && len > 0 && d[0] == 0) d[0] = 1;
  return d;
}

}  // namespace radix_ref

#endif
