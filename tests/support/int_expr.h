// Integers written as small sums for test tables: "7", "-7", "2^64-1",
// "-1-2^64", "2^128+3*2^64" (terms are N, 2^K or N*2^K, joined by + and -).
// Built with the core integer operations only, so that tables of edge cases
// can be read beside the arithmetic they state.

#ifndef ZRV_TEST_INT_EXPR_H
#define ZRV_TEST_INT_EXPR_H

#include "zrv-impl.h"

#include <cstdlib>
#include <string>

namespace testint {

// Owns one integer record.
struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  explicit Z(const char *text);
  Z(const Z &o) { mpz_init_set(z, o.z); }
  Z &operator=(const Z &o) {
    mpz_set(z, o.z);
    return *this;
  }
  ~Z() { mpz_clear(z); }
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
  bool operator==(const Z &o) const { return mpz_cmp(z, o.z) == 0; }
};

// Value of text (see above) into x.
inline void set_expr(mpz_ptr x, const char *s) {
  mpz_set_ui(x, 0);
  mpz_t term;
  mpz_init(term);
  int sign = 1;
  while (*s) {
    if (*s == '+' || *s == '-') {
      sign = *s == '-' ? -1 : 1;
      ++s;
    }
    char *end;
    unsigned long n = std::strtoul(s, &end, 10);
    s = end;
    mpz_set_ui(term, n);
    bool times = *s == '*';
    if (times) {  // N*2^K: skip the 2
      std::strtoul(s + 1, &end, 10);
      s = end;
    }
    if (*s == '^') {  // 2^K, or the power of N*2^K
      unsigned long k = std::strtoul(s + 1, &end, 10);
      s = end;
      if (!times) mpz_set_ui(term, 1);
      mpz_mul_2exp(term, term, k);
    }
    if (sign < 0)
      mpz_sub(x, x, term);
    else
      mpz_add(x, x, term);
    sign = 1;
  }
  mpz_clear(term);
}

inline Z::Z(const char *text) {
  mpz_init(z);
  set_expr(z, text);
}

// Signed hexadecimal, for failure messages.
inline std::string hex(mpz_srcptr x) {
  mp_size_t n = ABSIZ(x);
  if (n == 0) return "0";
  std::string out = SIZ(x) < 0 ? "-0x" : "0x";
  char buf[24];
  std::snprintf(buf, sizeof buf, "%lx", PTR(x)[n - 1]);
  out += buf;
  for (mp_size_t i = n - 2; i >= 0; --i) {
    std::snprintf(buf, sizeof buf, "%016lx", PTR(x)[i]);
    out += buf;
  }
  return out;
}

// The record is normalised: no zero top limb, and alloc covers the size.
inline bool well_formed(mpz_srcptr x) {
  mp_size_t n = ABSIZ(x);
  return (n == 0 || PTR(x)[n - 1] != 0) && (n <= ALLOC(x) || ALLOC(x) == 0);
}

}  // namespace testint

#endif
