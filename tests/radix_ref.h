// Test helpers for radix conversion: slow, obviously correct conversions
// (one 128-bit division or product per limb per chunk of digits, computed
// without the library's tables), shaped random operands, and hex dumps for
// failure messages.

#ifndef ZRV_TESTS_RADIX_REF_H
#define ZRV_TESTS_RADIX_REF_H

#include "zrv-impl.h"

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

// Random limbs with shapes that stress carries and digit boundaries:
// uniform, long runs of ones and zeros, all ones, a single high bit.
inline Limbs shaped(std::mt19937_64 &rng, size_t n, int style) {
  Limbs v(n);
  switch (style % 4) {
    case 0:
      for (auto &l : v) l = rng();
      break;
    case 1: {
      size_t bit = 0;
      bool one = rng() & 1;
      while (bit < 64 * n) {
        size_t run = 1 + rng() % 150;
        for (size_t b = bit; b < std::min(bit + run, 64 * n); ++b)
          if (one) v[b / 64] |= limb(1) << (b % 64);
        bit += run;
        one = !one;
      }
      break;
    }
    case 2:
      for (auto &l : v) l = ~limb(0);
      break;
    case 3:
      if (n) v[n - 1] = limb(1) << (rng() % 64);
      break;
  }
  if (n && v[n - 1] == 0) v[n - 1] = 1;
  return v;
}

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

inline std::string hex(const Limbs &v) {
  if (v.empty()) return "0";
  std::string s;
  char b[24];
  for (size_t i = v.size(); i-- > 0;) {
    std::snprintf(b, sizeof b, i + 1 == v.size() ? "%lx" : "%016lx", v[i]);
    s += b;
  }
  return s.size() > 400 ? s.substr(0, 400) + "..." : s;
}

}  // namespace radix_ref

#endif
