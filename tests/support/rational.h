// Rationals for tests: a record that clears itself, built from decimal
// text "num/den" and shown as "num/den" with the denominator always
// written, so the stored form (0/1, signs, reduction) is visible.  The
// decimal conversions here are the test's own (limb products and
// single-limb division), independent of the library's text routines.

#ifndef ZRV_TEST_RATIONAL_H
#define ZRV_TEST_RATIONAL_H

#include "zrv-impl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace testq {

// z = the decimal integer in text (optional '-', digits only).
inline void set_dec(mpz_ptr z, const char *text, size_t len) {
  bool neg = len > 0 && text[0] == '-';
  mpz_set_ui(z, 0);
  for (size_t i = neg; i < len; ++i) {
    mpz_mul_ui(z, z, 10);
    mpz_add_ui(z, z, static_cast<unsigned long>(text[i] - '0'));
  }
  if (neg) mpz_neg(z, z);
}

inline void set_dec(mpz_ptr z, const char *text) { set_dec(z, text, std::strlen(text)); }

inline std::string dec(mpz_srcptr z) {
  mp_size_t n = ABSIZ(z);
  if (n == 0) return "0";
  std::vector<mp_limb_t> t(z->_mp_d, z->_mp_d + n);
  std::string out;
  const mp_limb_t chunk = 10000000000000000000ul;  // 10^19
  while (n > 0) {
    mp_limb_t r = mpn_divrem_1(t.data(), 0, t.data(), n, chunk);
    n = zrv::normalize(t.data(), n);
    for (int i = 0; i < 19 && (n > 0 || r != 0); ++i) {
      out.push_back(static_cast<char>('0' + r % 10));
      r /= 10;
    }
  }
  if (z->_mp_size < 0) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

inline std::string show(mpq_srcptr q) { return dec(mpq_numref(q)) + "/" + dec(mpq_denref(q)); }

// q = the parts of "num/den" or "num" (over 1), stored as written.
inline void set_text(mpq_ptr q, const char *text) {
  const char *slash = std::strchr(text, '/');
  if (slash == nullptr) {
    set_dec(mpq_numref(q), text);
    mpz_set_ui(mpq_denref(q), 1);
  } else {
    set_dec(mpq_numref(q), text, static_cast<size_t>(slash - text));
    set_dec(mpq_denref(q), slash + 1);
  }
}

struct Rat {
  mpq_t q;
  Rat() { mpq_init(q); }
  explicit Rat(const char *text) {
    mpq_init(q);
    set_text(q, text);
  }
  ~Rat() { mpq_clear(q); }
  Rat(const Rat &) = delete;
  Rat &operator=(const Rat &) = delete;
  std::string str() const { return show(q); }
};

}  // namespace testq

#endif
