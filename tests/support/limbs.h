// Test support for limb vectors: a seeded generator, operands of the shapes
// that drive carries, borrows and normalisation (uniform, all ones, long
// runs of one- and zero-bits, sparse, single bits), hex dumps for failure
// messages, a reference product independent of the library, canary-guarded
// buffers, and the switch for the long sweeps.  Every kernel test takes
// these from here.

#ifndef ZRV_TESTS_SUPPORT_LIMBS_H
#define ZRV_TESTS_SUPPORT_LIMBS_H

#include "zrv-impl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace zt {

using limb = mp_limb_t;
using Vec = std::vector<limb>;

inline size_t sz(mp_size_t n) { return static_cast<size_t>(n); }

// True when ZRV_LONG_TESTS is set to anything but "" or "0": the long
// sweeps then run in full (CI runs them with a bound, see .ci/run).
inline bool long_tests() {
  const char *e = std::getenv("ZRV_LONG_TESTS");
  return e != nullptr && *e != '\0' && !(e[0] == '0' && e[1] == '\0');
}

// A seeded 64-bit generator.
struct Rng {
  std::mt19937_64 g;
  explicit Rng(uint64_t seed) : g(seed) {}
  limb operator()() { return g(); }
  limb next() { return g(); }
  // Uniform in [0, n); 0 for n = 0.
  limb below(limb n) { return n ? g() % n : 0; }
  bool coin() { return g() & 1; }
};

// Operand shapes.  Runs alternate ones and zeros in runs of 1 to 300 bits;
// LongRuns in runs of 1 to 200 bits, one run in four up to 300 limbs long; Sparse has about one limb in eight
// non-zero; SingleBit one bit set anywhere; TopBit only the top bit.
enum class LimbShape { Uniform, Ones, Zeros, Runs, LongRuns, Sparse, SingleBit, TopBit };
constexpr LimbShape ALL_LIMB_SHAPES[] = {LimbShape::Uniform, LimbShape::Ones,   LimbShape::Zeros,     LimbShape::Runs,
                                LimbShape::LongRuns, LimbShape::Sparse, LimbShape::SingleBit, LimbShape::TopBit};

inline const char *limb_shape_name(LimbShape s) {
  switch (s) {
    case LimbShape::Uniform: return "uniform";
    case LimbShape::Ones: return "ones";
    case LimbShape::Zeros: return "zeros";
    case LimbShape::Runs: return "runs";
    case LimbShape::LongRuns: return "long-runs";
    case LimbShape::Sparse: return "sparse";
    case LimbShape::SingleBit: return "single-bit";
    default: return "top-bit";
  }
}

// n limbs of the given shape; the top limb is left as drawn.
template <class G>
Vec random_limbs(G &g, mp_size_t n, LimbShape s) {
  Vec v(sz(n), 0);
  if (n == 0) return v;
  const mp_bitcnt_t bits = mp_bitcnt_t(n) * 64;
  switch (s) {
    case LimbShape::Uniform:
      for (auto &x : v) x = g();
      break;
    case LimbShape::Ones:
      for (auto &x : v) x = ~limb(0);
      break;
    case LimbShape::Zeros:
      break;
    case LimbShape::Runs:
    case LimbShape::LongRuns: {
      bool one = g() & 1;
      for (mp_bitcnt_t pos = 0; pos < bits;) {
        mp_bitcnt_t run = 1 + (s == LimbShape::Runs ? g() % 300 : g() % (g() % 4 == 0 ? 64 * 300 : 200));
        if (one)
          for (mp_bitcnt_t b = pos; b < std::min(bits, pos + run); ++b) v[b / 64] |= limb(1) << (b % 64);
        pos += run;
        one = !one;
      }
      break;
    }
    case LimbShape::Sparse:
      for (auto &x : v) x = g() % 8 == 0 ? g() : 0;
      break;
    case LimbShape::SingleBit: {
      mp_bitcnt_t b = g() % bits;
      v[b / 64] = limb(1) << (b % 64);
      break;
    }
    case LimbShape::TopBit:
      v.back() = limb(1) << 63;
      break;
  }
  return v;
}

// A shape drawn at random: uniform half of the time, else runs, all ones
// or sparse.
template <class G>
LimbShape random_shape(G &g) {
  switch (g() % 6) {
    case 0:
    case 1:
    case 2: return LimbShape::Uniform;
    case 3: return LimbShape::Runs;
    case 4: return LimbShape::Ones;
    default: return LimbShape::Sparse;
  }
}

// n >= 1 limbs of the given (or a random) shape with a non-zero top limb.
template <class G>
Vec random_top(G &g, mp_size_t n, LimbShape s) {
  Vec v = random_limbs(g, n, s);
  if (n > 0 && v.back() == 0) v.back() = (g() >> (g() % 64)) | 1;
  return v;
}
template <class G>
Vec random_top(G &g, mp_size_t n) {
  return random_top(g, n, random_shape(g));
}

// Hex digits of {p, n}, most significant limb first, limbs separated by
// '_' ("0" for no limbs).  With max_limbs, only the top max_limbs limbs
// and the count of the rest.
inline std::string hex(const limb *p, mp_size_t n, mp_size_t max_limbs = -1) {
  if (n <= 0) return "0";
  std::string s;
  char b[40];
  mp_size_t shown = max_limbs < 0 ? n : std::min(n, max_limbs);
  for (mp_size_t i = n; i-- > n - shown;) {
    std::snprintf(b, sizeof b, i + 1 == n ? "%lx" : "_%016lx", p[i]);
    s += b;
  }
  if (shown < n) {
    std::snprintf(b, sizeof b, "_...(%ld more limbs)", static_cast<long>(n - shown));
    s += b;
  }
  return s;
}
inline std::string hex(const Vec &v, mp_size_t max_limbs = -1) {
  return hex(v.data(), static_cast<mp_size_t>(v.size()), max_limbs);
}

// {r, un + vn} = {u, un} * {v, vn} by the schoolbook method on 128-bit
// products, independent of the library; either size may be 0.  r must not
// overlap u or v.
inline void ref_mul(mp_ptr r, mp_srcptr u, mp_size_t un, mp_srcptr v, mp_size_t vn) {
  std::fill(r, r + un + vn, limb(0));
  for (mp_size_t j = 0; j < vn; ++j) {
    limb c = 0;
    for (mp_size_t i = 0; i < un; ++i) {
      zrv::u128 t = zrv::u128(u[i]) * v[j] + r[i + j] + c;
      r[i + j] = limb(t);
      c = limb(t >> 64);
    }
    r[un + j] = c;
  }
}
// The full product (u.size() + v.size() limbs, not normalised).
inline Vec ref_mul(const Vec &u, const Vec &v) {
  Vec r(u.size() + v.size());
  ref_mul(r.data(), u.data(), static_cast<mp_size_t>(u.size()), v.data(), static_cast<mp_size_t>(v.size()));
  return r;
}

// Normalised size of a vector, and the vector with its zero top limbs cut.
inline mp_size_t norm(const Vec &v) { return zrv::normalize(v.data(), static_cast<mp_size_t>(v.size())); }
inline Vec trimmed(Vec v) {
  v.resize(sz(norm(v)));
  return v;
}

// A buffer of n limbs between canary limbs, filled with a pattern so that
// reads of unwritten limbs show up; intact() tells whether the canaries
// survived.
struct Guarded {
  static constexpr limb CANARY = 0x5ca1ab1edeadbeefULL;
  static constexpr size_t PAD = 8;
  Vec buf;
  explicit Guarded(mp_size_t n, limb fill = 0xa5a5a5a5a5a5a5a5ULL) : buf(sz(n) + 2 * PAD, fill) {
    for (size_t i = 0; i < PAD; ++i) buf[i] = buf[buf.size() - 1 - i] = CANARY;
  }
  mp_ptr p() { return buf.data() + PAD; }
  mp_ptr data() { return p(); }
  mp_size_t size() const { return static_cast<mp_size_t>(buf.size() - 2 * PAD); }
  Vec value() const { return Vec(buf.begin() + PAD, buf.end() - PAD); }
  bool intact() const {
    for (size_t i = 0; i < PAD; ++i)
      if (buf[i] != CANARY || buf[buf.size() - 1 - i] != CANARY) return false;
    return true;
  }
};

}  // namespace zt

#endif  // ZRV_TESTS_SUPPORT_LIMBS_H
