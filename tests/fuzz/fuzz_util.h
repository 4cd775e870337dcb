// Shared pieces of the fuzz targets: a reader that turns the fuzzer's bytes
// into parameters and operands, integer records that clear themselves, the
// record invariants every result must satisfy, and the failure report.
//
// A failed check prints what failed and aborts, which libFuzzer reports as
// a crash and saves the input that caused it.

#ifndef ZRV_FUZZ_UTIL_H
#define ZRV_FUZZ_UTIL_H

#include "zrv.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

[[noreturn]] inline void fail(const char *file, int line, const char *cond, const std::string &what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, cond, what.c_str());
  std::abort();
}

// FUZZ_CHECK(condition, description): the description (a std::string or a
// C string) says which case failed; it is built only on failure.
#define FUZZ_CHECK(cond, what)                                 \
  do {                                                         \
    if (!(cond)) ::fuzz::fail(__FILE__, __LINE__, #cond, what); \
  } while (0)

// Reads parameters from the input front to back; past the end every read
// gives zero, so any input is a complete case.
class Bytes {
 public:
  Bytes(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}

  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  // Little-endian value of the next nbytes bytes (at most 8).
  uint64_t word(int nbytes = 8) {
    uint64_t v = 0;
    for (int i = 0; i < nbytes; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    return v;
  }
  // The next n bytes, or fewer at the end; *got receives the count.
  const uint8_t *take(size_t n, size_t *got) {
    const uint8_t *start = p_;
    *got = n < remaining() ? n : remaining();
    p_ += *got;
    return start;
  }
  // Everything not yet read.
  std::string rest() {
    std::string s(reinterpret_cast<const char *>(p_), remaining());
    p_ = end_;
    return s;
  }

 private:
  const uint8_t *p_;
  const uint8_t *end_;
};

// The base of the fuzz case from one selector byte: mostly the usual bases
// and base 0, otherwise anything from -4 to 65 (bases that must fail or
// admit almost nothing included).
inline int base_from(unsigned char selector) {
  static const int common[8] = {0, 10, 16, 2, 8, 36, 62, 37};
  return (selector & 0x80) ? common[selector & 7] : selector % 70 - 4;
}

// A text case: the base from the first byte (base_from), then the text.
// A terminated text runs to the first NUL byte of the input and keeps a
// terminator; otherwise it is the rest of the input, at most max_len bytes,
// without one.  The characters sit in a block of exactly their size, so a
// read past the end is caught.
struct TextCase {
  int base;
  std::vector<char> text;
  std::string shown;  // for failure reports

  TextCase(const uint8_t *data, size_t size, bool terminated, size_t max_len = SIZE_MAX) {
    Bytes in(data, size);
    base = base_from(in.byte());
    size_t len = 0;
    const uint8_t *p = in.take(max_len, &len);
    if (terminated) len = strnlen(reinterpret_cast<const char *>(p), len);
    text.reserve(len + terminated);
    text.assign(p, p + len);
    if (terminated) text.push_back('\0');
    shown = "base " + std::to_string(base) + " text \"" + std::string(p, p + len) + "\"";
  }
};

// An integer record that clears itself.
struct Z {
  mpz_struct z[1];
  Z() { mpz_init(z); }
  explicit Z(long v) { mpz_init_set_si(z, v); }
  Z(const Z &) = delete;
  Z &operator=(const Z &) = delete;
  ~Z() { mpz_clear(z); }
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
  mpz_struct *operator->() { return z; }  // for macros such as mpz_sgn
  const mpz_struct *operator->() const { return z; }
};

// A rational record that clears itself.
struct Q {
  mpq_struct q[1];
  Q() { mpq_init(q); }
  Q(const Q &) = delete;
  Q &operator=(const Q &) = delete;
  ~Q() { mpq_clear(q); }
  operator mpq_ptr() { return q; }
  operator mpq_srcptr() const { return q; }
  mpq_struct *operator->() { return q; }  // for macros such as mpq_numref
  const mpq_struct *operator->() const { return q; }
};

// A float record of a given precision that clears itself.
struct F {
  mpf_struct f[1];
  explicit F(mp_bitcnt_t bits) { mpf_init2(f, bits); }
  F(const F &) = delete;
  F &operator=(const F &) = delete;
  ~F() { mpf_clear(f); }
  operator mpf_ptr() { return f; }
  operator mpf_srcptr() const { return f; }
};

// Hexadecimal text of x for failure reports (shortened when long).
inline std::string hex(mpz_srcptr x) {
  char *s = mpz_get_str(nullptr, 16, x);
  std::string r = s;
  void (*free_func)(void *, size_t);
  zrv_get_memory_functions(nullptr, nullptr, &free_func);
  free_func(s, std::strlen(s) + 1);
  if (r.size() > 200) r = r.substr(0, 90) + "..." + r.substr(r.size() - 90);
  return r;
}

// A record is well formed: the size fits the block and the top limb of a
// non-zero value is non-zero.
inline bool well_formed(mpz_srcptr x) {
  int n = x->_mp_size < 0 ? -x->_mp_size : x->_mp_size;
  if (n == 0) return true;
  return n <= x->_mp_alloc && x->_mp_d[n - 1] != 0;
}

// splitmix64: expands a short seed from the input into long operands.
inline uint64_t mix(uint64_t &state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// x = an operand of at most max_limbs limbs drawn from the input.  A shape
// byte picks the form: limbs copied straight from the input (so the
// fuzzer's mutations reach the value directly), long pseudo-random values
// from an 8-byte seed, runs of one-bits and zero-bits, 2^k plus or minus a
// little, all-ones vectors less a little, one repeated limb, a single limb
// or zero.  Sizes are small unless the shape asks for a long operand; then
// they range over the whole 1 .. max_limbs.  Bit 3 of the shape byte makes
// the value negative.  With exact_limbs > 0 the operand has exactly that
// many limbs (the raw, single-limb and zero shapes become pseudo-random
// ones).
inline void operand(Bytes &in, mpz_ptr x, mp_size_t max_limbs, mp_size_t exact_limbs = 0) {
  uint8_t shape = in.byte();
  mp_size_t n = (shape & 0x10) ? static_cast<mp_size_t>(in.word(2) % static_cast<uint64_t>(max_limbs)) + 1
                               : static_cast<mp_size_t>(in.byte() % 8) + 1;
  if (n > max_limbs) n = max_limbs;
  if (exact_limbs > 0) {
    n = exact_limbs;
    if ((shape & 7) == 0 || (shape & 7) >= 6) shape = static_cast<uint8_t>((shape & ~7) | 1);
  }
  mp_ptr p = mpz_realloc(x, n);
  uint64_t seed = 0;
  switch (shape & 7) {
    case 0: {  // raw limbs from the input
      mp_size_t got = 0;
      while (got < n && in.remaining() > 0) p[got++] = in.word(8);
      n = got;
      break;
    }
    case 1:  // pseudo-random limbs
      seed = in.word(8);
      for (mp_size_t i = 0; i < n; ++i) p[i] = mix(seed);
      break;
    case 2: {  // runs of ones and zeros, run lengths from the seed
      seed = in.word(8);
      std::memset(p, 0, static_cast<size_t>(n) * sizeof(mp_limb_t));
      mp_bitcnt_t bits = 64 * static_cast<mp_bitcnt_t>(n), pos = 0;
      bool ones = true;
      while (pos < bits) {
        mp_bitcnt_t run = mix(seed) % 300 + 1;
        for (mp_bitcnt_t b = pos; b < pos + run && b < bits && ones; ++b) p[b / 64] |= mp_limb_t(1) << (b % 64);
        pos += run;
        ones = !ones;
      }
      break;
    }
    case 3: {  // 2^k + small (-128 .. 127), k below 64n
      mp_bitcnt_t k = in.word(2) % (64 * static_cast<mp_bitcnt_t>(n));
      if (exact_limbs > 0) k = 64 * static_cast<mp_bitcnt_t>(n - 1) + 8 + k % 56;  // keeps n limbs
      mpz_set_ui(x, 0);
      mpz_setbit(x, k);
      int8_t small = static_cast<int8_t>(in.byte());
      if (small >= 0)
        mpz_add_ui(x, x, static_cast<unsigned long>(small));
      else
        mpz_sub_ui(x, x, static_cast<unsigned long>(-small));
      if (shape & 8) mpz_neg(x, x);
      return;
    }
    case 4:  // B^n - 1 - small
      for (mp_size_t i = 0; i < n; ++i) p[i] = ~mp_limb_t(0);
      p[0] -= in.byte();
      break;
    case 5: {  // one limb repeated
      mp_limb_t v = in.word(8);
      for (mp_size_t i = 0; i < n; ++i) p[i] = v;
      break;
    }
    case 6:  // a single limb
      p[0] = in.word(8);
      n = 1;
      break;
    default:
      n = 0;
      break;
  }
  if (exact_limbs > 0 && p[n - 1] == 0) p[n - 1] = 1;
  while (n > 0 && p[n - 1] == 0) --n;
  x->_mp_size = static_cast<int>((shape & 8) ? -n : n);
}

}  // namespace fuzz

#endif  // ZRV_FUZZ_UTIL_H
